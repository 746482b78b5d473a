#include "EditorTestAccess.h"
#include "EditorTestSupport.h"
#include "editor/LookAndFeel.h"
#include "editor/Palette.h"
#include "engine/ZelbrinProcessor.h"

using Access = ZelbrinEditorTestAccess;

namespace
{
juce::Image snapshot (StepColumn& column)
{
    return column.createComponentSnapshot (column.getLocalBounds(), true, 1.0f);
}
} // namespace

TEST (StepColumn, ListsTheNoteAndOctaveChoicesInParameterOrder)
{
    ZelbrinProcessor processor;
    StepColumn column (processor.apvts, 0);

    const juce::StringArray notes{ "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B", "C'" };
    const juce::StringArray octaves{ "DN", "--", "UP" };

    const struct
    {
        const char* what;
        juce::ComboBox& box;
        const juce::StringArray& items;
    } boxes[]{ { "note", Access::noteBox (column), notes },
               { "octave", Access::octaveBox (column), octaves } };

    for (const auto& b : boxes)
    {
        SCOPED_TRACE (b.what);
        ASSERT_EQ (b.box.getNumItems(), b.items.size());

        for (int i = 0; i < b.items.size(); ++i)
        {
            EXPECT_EQ (b.box.getItemText (i), b.items[i]);
            EXPECT_EQ (b.box.getItemId (i), i + 1);
        }
    }

    // Choosing the last note, C', and the middle octave reach the matching choices.
    Access::noteBox (column).setSelectedId (13, juce::sendNotificationSync);
    Access::octaveBox (column).setSelectedId (2, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ (rawValue (processor.apvts, "s0_note"), 12.0f);
    EXPECT_FLOAT_EQ (rawValue (processor.apvts, "s0_oct"), 1.0f);
}

TEST (StepColumn, TogglesSwitchTheirParameterOnAndOffAndLightInTheirOwnColours)
{
    ZelbrinProcessor processor;
    gorvishui::LookAndFeel lnf;
    StepColumn column (processor.apvts, 2);
    column.setLookAndFeel (&lnf);
    column.setBounds (0, 0, 63, 196);

    // Step index 2 of the factory pattern: gate on, accent off, slide on.
    const struct
    {
        const char* text;
        const char* field;
        juce::TextButton& button;
        juce::Colour onColour;
    } toggles[]{ { "ON", "gate", Access::gateButton (column), accentColour },
                 { "ACC", "acc", Access::accentButton (column), accentColour },
                 { "SLD", "sld", Access::slideButton (column), slideColour } };

    for (const auto& t : toggles)
    {
        SCOPED_TRACE (t.text);
        const auto id = stepParameterId (2, t.field);
        ASSERT_TRUE (t.button.getClickingTogglesState());

        for (int flips = 0; flips < 2; ++flips)
        {
            const bool on = rawValue (processor.apvts, id) < 0.5f;

            // What the end of a click does: flip the toggle and tell the listeners at once.
            // (A real mouse click needs the column in an on-screen window, which a test
            // process cannot open under a bare X server.)
            t.button.setToggleState (on, juce::sendNotificationSync);

            EXPECT_EQ (t.button.getToggleState(), on);
            EXPECT_EQ (rawValue (processor.apvts, id), on ? 1.0f : 0.0f) << "the parameter follows at once";

            // The key's LED sits at the top centre of its body, (27.5, 7) in a 55 px wide key.
            const auto image = t.button.createComponentSnapshot (t.button.getLocalBounds(), true, 1.0f);
            const auto led = image.getPixelAt (27, 6);
            if (on)
                EXPECT_TRUE (coloursMatch (led, t.onColour, 2));
            else
                EXPECT_FALSE (coloursMatch (led, t.onColour, 40));
        }
    }

    column.setLookAndFeel (nullptr);
}

TEST (StepColumn, GateTextFollowsTheGateParameterWithoutAClick)
{
    ZelbrinProcessor processor;
    // Step index 5 is the one step of the factory pattern whose gate is off.
    StepColumn resting (processor.apvts, 5);
    StepColumn playing (processor.apvts, 0);
    auto& restingGate = Access::gateButton (resting);

    EXPECT_EQ (restingGate.getButtonText(), "REST");
    EXPECT_EQ (Access::gateButton (playing).getButtonText(), "ON");

    setParameter (processor.apvts, "s5_gate", 1.0f);
    EXPECT_TRUE (restingGate.getToggleState());
    EXPECT_EQ (restingGate.getButtonText(), "ON");

    // Hover and press states run the same callback and leave the text alone.
    restingGate.setState (juce::Button::buttonOver);
    EXPECT_EQ (restingGate.getButtonText(), "ON");

    setParameter (processor.apvts, "s5_gate", 0.0f);
    EXPECT_EQ (restingGate.getButtonText(), "REST");
    restingGate.setState (juce::Button::buttonDown);
    EXPECT_EQ (restingGate.getButtonText(), "REST");
    restingGate.setState (juce::Button::buttonNormal);
}

TEST (StepColumn, StacksFiveRowsBetweenTheLedAndTheNumberStrips)
{
    ZelbrinProcessor processor;
    StepColumn column (processor.apvts, 0);

    const std::array<juce::Component*, 5> controls{ &Access::noteBox (column), &Access::octaveBox (column),
                                                    &Access::gateButton (column),
                                                    &Access::accentButton (column),
                                                    &Access::slideButton (column) };

    column.setBounds (0, 0, 63, 196);
    for (size_t row = 0; row < controls.size(); ++row)
        EXPECT_EQ (controls[row]->getBounds(), juce::Rectangle<int> (4, 30 + 30 * (int) row, 55, 26)) << row;

    // 40 px leave 28 for the LED, 12 for the number and nothing for the rows.
    column.setBounds (0, 0, 63, 40);
    for (size_t row = 0; row < controls.size(); ++row)
        EXPECT_EQ (controls[row]->getBounds(), juce::Rectangle<int> (4, 30, 55, 0)) << row;
}

TEST (StepColumn, PaintsTheLedBackgroundAndDimLayerForItsFourLooks)
{
    ZelbrinProcessor processor;
    StepColumn column (processor.apvts, 3);
    column.setBounds (0, 0, 63, 196);

    // The LED is centred at (31.5, 15); x 1 at mid-height shows only the background.
    const juce::Point<int> led{ 31, 14 };
    const juce::Point<int> glow{ 38, 14 };
    const juce::Point<int> background{ 1, 100 };
    const auto darkLed = juce::Colour (0xff383b3cu);
    const auto dim = deepColour.withAlpha ((juce::uint8) 153);
    const auto playingBackground = panelColour.brighter (0.08f);

    const struct
    {
        const char* look;
        bool current;
        bool active;
        juce::Colour led;
        juce::Colour background;
    } looks[]{
        { "normal", false, true, darkLed, columnColour },
        { "playing", true, true, accentColour, playingBackground },
        { "dimmed", false, false, darkLed.overlaidWith (dim), columnColour.overlaidWith (dim) },
        { "playing and dimmed", true, false, accentColour.overlaidWith (dim),
          playingBackground.overlaidWith (dim) },
    };

    juce::Image normal;

    for (const auto& l : looks)
    {
        SCOPED_TRACE (l.look);
        column.isCurrentStep = l.current;
        column.isActiveStep = l.active;
        const auto image = snapshot (column);

        EXPECT_TRUE (coloursMatch (image.getPixelAt (led.x, led.y), l.led, 2));
        EXPECT_TRUE (coloursMatch (image.getPixelAt (background.x, background.y), l.background, 2));

        if (l.current && l.active)
        {
            EXPECT_TRUE (
                coloursMatch (image.getPixelAt (glow.x, glow.y),
                              playingBackground.overlaidWith (accentColour.withAlpha ((juce::uint8) 76)), 2));
        }

        if (!l.current && l.active)
        {
            normal = image;
        }
        else if (!l.current)
        {
            // The dim layer's wider corner leaves the background's corner rim undimmed.
            EXPECT_EQ (image.getPixelAt (0, 0), normal.getPixelAt (0, 0));
        }
    }
}

TEST (StepColumn, NumbersTheFirstStepOfEachBeatInTheBrighterTextColour)
{
    ZelbrinProcessor processor;

    // Text pixels mix the text colour into the background by their coverage; the mix's
    // red-to-blue ratio tells the two text colours apart whatever the coverage.
    const auto ratioOf = [] (juce::Colour colour)
    {
        return (float) (colour.getRed() - columnColour.getRed()) /
               (float) (colour.getBlue() - columnColour.getBlue());
    };

    for (int index = 0; index < 16; ++index)
    {
        SCOPED_TRACE (index);
        StepColumn column (processor.apvts, index);
        column.setBounds (0, 0, 63, 196);
        const auto image = snapshot (column);

        juce::Colour brightest = columnColour;

        for (int y = 180; y < 196; ++y)
            for (int x = 0; x < 63; ++x)
                if (image.getPixelAt (x, y).getBlue() > brightest.getBlue())
                    brightest = image.getPixelAt (x, y);

        ASSERT_GT (brightest.getBlue() - columnColour.getBlue(), 60)
            << "no step number was drawn: is a font installed?";

        const auto expected = index % 4 == 0 ? textColour : lineColour;
        EXPECT_NEAR (ratioOf (brightest), ratioOf (expected), 0.06f);
    }
}
