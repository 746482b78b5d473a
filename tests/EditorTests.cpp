/*
 * Checks the plugin editor against its processor: every control bound both ways to its parameter,
 * every child at a fixed pixel position, the timer lighting and dimming step columns and
 * repainting only the columns that change, and a rendered snapshot showing the expected colours at
 * chosen pixels. The EditorTest fixture builds a processor and its editor for each test and
 * collects the slider, combo-box and button bindings as pairs of an id and a control reference, so
 * each test can loop over them. Parameters are driven through setValueNotifyingHost, as a host
 * would drive them, and controls through their own setters with synchronous notification, so each
 * effect can be checked straight after the call. The timer is run by hand, after the playing step
 * and the mode and length parameters have been set.
 */
#include "EditorTestAccess.h"
#include "EditorTestSupport.h"
#include "editor/Palette.h"
#include "engine/Parameters.h"
#include "engine/ZelbrinProcessor.h"

#include <array>
#include <memory>
#include <vector>

using Access = ZelbrinEditorTestAccess;

namespace
{
// The sound knobs from left to right, with the captions they show.
const struct
{
    const char* id;
    // The caption in capitals, as the knob's label shows it.
    const char* caption;
} knobRow[]{ { "tune", "TUNE" },        { "cutoff", "CUTOFF" },   { "reso", "RESONANCE" },
             { "envmod", "ENV MOD" },   { "decay", "DECAY" },     { "accent", "ACCENT" },
             { "slide", "SLIDE TIME" }, { "drive", "OVERDRIVE" }, { "tone", "DRIVE TONE" },
             { "volume", "VOLUME" } };

// Each binding pairs a parameter id with a reference to the control that shows it, so the
// reference must not outlive the editor.
struct SliderBinding
{
    juce::String id;
    juce::Slider& slider;
};

struct ComboBinding
{
    juce::String id;
    juce::ComboBox& box;
};

struct ButtonBinding
{
    juce::String id;
    juce::TextButton& button;
};

class EditorTest : public testing::Test
{
protected:
    ZelbrinProcessor processor;
    // Members are initialised in declaration order, so the processor exists before createEditor is
    // called on it, and the editor is destroyed before the processor.
    std::unique_ptr<ZelbrinEditor> editor{ static_cast<ZelbrinEditor*> (processor.createEditor()) };

    juce::AudioProcessorValueTreeState& state() { return processor.apvts; }
    // The index must be 0..15, one for each column the editor holds.
    StepColumn& column (int index) { return *Access::stepColumns (*editor)[index]; }

    /** Publishes a playing step and a mode and length, then runs one timer tick. */
    void tick (int playingStep, bool midiMode, int length)
    {
        processor.uiCurrentStep.store (playingStep);
        setParameter (state(), "mode", midiMode ? 1.0f : 0.0f);
        // Maps a length of 1..16 onto 0..1 as (length − 1) / 15, so 1 gives 0 and 16 gives 1.
        setParameter (state(), "length", (float) (length - 1) / 15.0f);
        Access::timerCallback (*editor);
    }

    std::vector<SliderBinding> sliderBindings()
    {
        std::vector<SliderBinding> rows;
        auto& knobs = Access::knobs (*editor);

        // Knob k is paired with knobRow entry k, so this relies on the editor creating its knobs
        // in row order.
        for (size_t k = 0; k < std::size (knobRow); ++k)
            rows.push_back ({ knobRow[k].id, Access::slider (*knobs[(int) k]) });

        rows.push_back ({ "tempo", Access::tempoSlider (*editor) });
        rows.push_back ({ "transpose", Access::transposeSlider (*editor) });
        rows.push_back ({ "length", Access::lengthSlider (*editor) });
        return rows;
    }

    std::vector<ComboBinding> comboBindings()
    {
        std::vector<ComboBinding> rows{ { "wave", Access::waveBox (*editor) },
                                        { "mode", Access::modeBox (*editor) } };

        // Each of the 16 columns adds a note box and an octave box, which makes 34 bindings with
        // wave and mode.
        for (int i = 0; i < 16; ++i)
        {
            rows.push_back ({ stepParameterId (i, "note"), Access::noteBox (column (i)) });
            rows.push_back ({ stepParameterId (i, "oct"), Access::octaveBox (column (i)) });
        }

        return rows;
    }

    std::vector<ButtonBinding> buttonBindings()
    {
        std::vector<ButtonBinding> rows{ { "run", Access::runButton (*editor) } };

        // With run, three toggles per column make 49 bindings.
        for (int i = 0; i < 16; ++i)
        {
            rows.push_back ({ stepParameterId (i, "gate"), Access::gateButton (column (i)) });
            rows.push_back ({ stepParameterId (i, "acc"), Access::accentButton (column (i)) });
            rows.push_back ({ stepParameterId (i, "sld"), Access::slideButton (column (i)) });
        }

        return rows;
    }

    /** Every step column shows exactly what its five parameters hold. */
    void expectColumnsShowTheirParameters()
    {
        for (int i = 0; i < 16; ++i)
        {
            SCOPED_TRACE ("step index " + std::to_string (i));
            auto& c = column (i);
            // The same 0.5 threshold decides the gate, accent and slide toggles from their raw
            // values.
            const auto gateOn = rawValue (state(), stepParameterId (i, "gate")) > 0.5f;

            // The raw value of a choice parameter is its choice index, so it must equal the
            // selected index of the box.
            EXPECT_EQ (Access::noteBox (c).getSelectedItemIndex(),
                       (int) rawValue (state(), stepParameterId (i, "note")));
            EXPECT_EQ (Access::octaveBox (c).getSelectedItemIndex(),
                       (int) rawValue (state(), stepParameterId (i, "oct")));
            EXPECT_EQ (Access::gateButton (c).getToggleState(), gateOn);
            EXPECT_EQ (Access::gateButton (c).getButtonText(), gateOn ? "ON" : "REST");
            EXPECT_EQ (Access::accentButton (c).getToggleState(),
                       rawValue (state(), stepParameterId (i, "acc")) > 0.5f);
            EXPECT_EQ (Access::slideButton (c).getToggleState(),
                       rawValue (state(), stepParameterId (i, "sld")) > 0.5f);
        }
    }
};

/** Counts whole-component repaints of the column that it is installed on. */
class RepaintCounter : public juce::CachedComponentImage
{
public:
    // The counter is held by reference, so the array it points into must outlive this image, which
    // its column owns once it is installed.
    explicit RepaintCounter (int& counterToUse)
        : counter (counterToUse)
    {
    }

    void paint (juce::Graphics&) override {}
    // Counts every invalidation of the whole component.
    bool invalidateAll() override
    {
        ++counter;
        return true;
    }
    // Invalidations of part of the column are not counted.
    bool invalidate (const juce::Rectangle<int>&) override { return true; }
    void releaseResources() override {}

private:
    int& counter;
};
} // namespace

TEST_F (EditorTest, OpensAtItsOneFixedSize)
{
    EXPECT_EQ (editor->getWidth(), 1180);
    EXPECT_EQ (editor->getHeight(), 660);
    EXPECT_FALSE (editor->isResizable());
    // The first knob must use the editor's own look-and-feel object.
    EXPECT_EQ (&editor->getLookAndFeel(), &Access::knobs (*editor)[0]->getLookAndFeel());
}

TEST_F (EditorTest, DrawsItselfAndEveryKindOfControlWithItsOwnLookAndFeel)
{
    // Compares addresses, so each control must use this very object and not merely one that draws
    // the same way.
    auto* own = &Access::lookAndFeel (*editor);
    EXPECT_EQ (&editor->getLookAndFeel(), own);

    // One control of each kind, taken from the first knob and from the last column.
    const std::pair<const char*, juce::Component*> children[]{
        { "knob slider", &Access::slider (*Access::knobs (*editor)[0]) },
        { "wave box", &Access::waveBox (*editor) },
        { "random button", &Access::randomButton (*editor) },
        { "tempo slider", &Access::tempoSlider (*editor) },
        { "step gate button", &Access::gateButton (column (15)) },
        { "step note box", &Access::noteBox (column (15)) },
    };

    for (const auto& [what, child] : children)
        EXPECT_EQ (&child->getLookAndFeel(), own) << what;
}

TEST_F (EditorTest, KnobsShowTheirCaptionsInRowOrder)
{
    auto& knobs = Access::knobs (*editor);
    ASSERT_EQ (knobs.size(), (int) std::size (knobRow));

    for (int k = 0; k < knobs.size(); ++k)
        EXPECT_EQ (Access::label (*knobs[k]).getText(), knobRow[k].caption) << k;
}

TEST_F (EditorTest, EverySliderFollowsItsParameterAndSetsIt)
{
    for (const auto& row : sliderBindings())
    {
        SCOPED_TRACE (row.id);
        auto* parameter = state().getParameter (row.id);
        ASSERT_NE (parameter, nullptr);
        // The tolerance is 1e-4 of the parameter's full range, so it is as strict for a wide range
        // as for a narrow one.
        const auto span = parameter->getNormalisableRange().getRange().getLength();

        // From host to slider: the slider must show the denormalised value of each normalised
        // value.
        for (auto normalised : { 0.0f, 0.25f, 1.0f })
        {
            parameter->setValueNotifyingHost (normalised);
            EXPECT_NEAR (row.slider.getValue(), parameter->convertFrom0to1 (normalised), 1.0e-4 * span);
        }

        // From slider to parameter, in an order where each value differs from the one set before
        // it, so every setValue really moves the slider.
        for (auto normalised : { 0.75f, 0.0f, 0.5f })
        {
            const auto target = parameter->convertFrom0to1 (normalised);
            row.slider.setValue (target, juce::sendNotificationSync);
            EXPECT_NEAR (rawValue (state(), row.id), target, 1.0e-4f * span);
        }
    }
}

TEST_F (EditorTest, EveryComboBoxFollowsItsChoiceAndSetsIt)
{
    for (const auto& row : comboBindings())
    {
        SCOPED_TRACE (row.id);
        auto* parameter = state().getParameter (row.id);
        ASSERT_NE (parameter, nullptr);
        // For a choice parameter the number of steps is its number of choices, which must equal
        // the number of items in the box.
        const auto items = parameter->getNumSteps();
        ASSERT_EQ (row.box.getNumItems(), items);

        for (int choice = 0; choice < items; ++choice)
        {
            // Choice c of n items maps to the normalised value c / (n − 1); with three items,
            // choices 0, 1 and 2 map to 0, 0.5 and 1.
            parameter->setValueNotifyingHost ((float) choice / (float) (items - 1));
            EXPECT_EQ (row.box.getSelectedItemIndex(), choice);
        }

        for (int choice = items - 1; choice >= 0; --choice)
        {
            row.box.setSelectedItemIndex (choice, juce::sendNotificationSync);
            // The raw value must equal the chosen index exactly.
            EXPECT_FLOAT_EQ (rawValue (state(), row.id), (float) choice);
        }
    }
}

TEST_F (EditorTest, WaveAndModeBoxesShowTheirOwnShortTexts)
{
    const struct
    {
        juce::ComboBox& box;
        juce::StringArray items;
    } boxes[]{ { Access::waveBox (*editor), { "SAW", "SQUARE" } },
               { Access::modeBox (*editor), { "SEQUENCER", "MIDI" } } };

    for (const auto& b : boxes)
    {
        ASSERT_EQ (b.box.getNumItems(), b.items.size());

        for (int i = 0; i < b.items.size(); ++i)
        {
            EXPECT_EQ (b.box.getItemText (i), b.items[i]);
            // Item ids start at 1, since a ComboBox keeps id 0 for no selection.
            EXPECT_EQ (b.box.getItemId (i), i + 1);
        }
    }
}

TEST_F (EditorTest, EveryToggleFollowsItsSwitchAndSetsIt)
{
    for (const auto& row : buttonBindings())
    {
        SCOPED_TRACE (row.id);
        // A click must flip the toggle; the second loop below does what a click does.
        EXPECT_TRUE (row.button.getClickingTogglesState());

        for (auto on : { true, false, true })
        {
            setParameter (state(), row.id, on ? 1.0f : 0.0f);
            EXPECT_EQ (row.button.getToggleState(), on);
        }

        // What a click does: flip the toggle and tell the listeners at once.
        for (auto on : { false, true, false })
        {
            row.button.setToggleState (on, juce::sendNotificationSync);
            EXPECT_FLOAT_EQ (rawValue (state(), row.id), on ? 1.0f : 0.0f);
        }
    }
}

TEST_F (EditorTest, GateSwitchedByTheHostChangesRestAndOnWithoutAClick)
{
    // The text follows the parameter alone, with no click on the button.
    auto& gate = Access::gateButton (column (9));

    setParameter (state(), "s9_gate", 0.0f);
    EXPECT_EQ (gate.getButtonText(), "REST");

    setParameter (state(), "s9_gate", 1.0f);
    EXPECT_EQ (gate.getButtonText(), "ON");
}

TEST_F (EditorTest, ClearAndRandomReachTheColumnsThroughTheParameters)
{
    // The factory pattern rests on step index 5 and drops step index 6 an octave.
    ASSERT_EQ (Access::gateButton (column (5)).getButtonText(), "REST");
    // Both steps start out unlike a cleared step, so the checks after CLEAR show a real change.
    ASSERT_EQ (Access::octaveBox (column (6)).getSelectedItemIndex(), 0);

    // onClick runs the button's handler directly, with no mouse event.
    Access::clearButton (*editor).onClick();

    for (int i = 0; i < 16; ++i)
    {
        SCOPED_TRACE (i);
        auto& c = column (i);
        EXPECT_EQ (Access::noteBox (c).getText(), "C");
        EXPECT_EQ (Access::octaveBox (c).getText(), "--");
        EXPECT_EQ (Access::gateButton (c).getButtonText(), "ON");
        EXPECT_FALSE (Access::accentButton (c).getToggleState());
        EXPECT_FALSE (Access::slideButton (c).getToggleState());
    }

    expectColumnsShowTheirParameters();

    // A random pattern can match the cleared one only with a chance of about 1e-15.
    const auto stepsDifferingFromCleared = [this]
    {
        int differing = 0;
        for (int i = 0; i < 16; ++i)
        {
            // A cleared step holds note 0, octave index 1, gate on, and accent and slide off,
            // which matches the texts checked above.
            const bool cleared = rawValue (state(), stepParameterId (i, "note")) == 0.0f &&
                                 rawValue (state(), stepParameterId (i, "oct")) == 1.0f &&
                                 rawValue (state(), stepParameterId (i, "gate")) == 1.0f &&
                                 rawValue (state(), stepParameterId (i, "acc")) == 0.0f &&
                                 rawValue (state(), stepParameterId (i, "sld")) == 0.0f;
            differing += cleared ? 0 : 1;
        }
        return differing;
    };

    for (int round = 0; round < 3; ++round)
    {
        // Clearing first means each random draw is compared with a freshly cleared pattern.
        Access::clearButton (*editor).onClick();
        Access::randomButton (*editor).onClick();
        EXPECT_GT (stepsDifferingFromCleared(), 0) << "RANDOM must draw a new pattern";
        expectColumnsShowTheirParameters();
    }
}

TEST_F (EditorTest, PlacesEveryChildAtItsFixedPosition)
{
    using R = juce::Rectangle<int>;
    std::vector<std::pair<juce::Component*, R>> placements{
        { &Access::modeLabel (*editor), R (660, 32, 42, 42) },
        { &Access::modeBox (*editor), R (702, 37, 150, 32) },
        { &Access::waveLabel (*editor), R (876, 32, 44, 42) },
        { &Access::waveBox (*editor), R (920, 37, 135, 32) },
        { &Access::runButton (*editor), R (42, 336, 95, 34) },
        { &Access::tempoLabel (*editor), R (157, 336, 52, 34) },
        { &Access::tempoSlider (*editor), R (209, 336, 116, 34) },
        { &Access::transposeLabel (*editor), R (349, 336, 78, 34) },
        { &Access::transposeSlider (*editor), R (427, 336, 95, 34) },
        { &Access::lengthLabel (*editor), R (546, 336, 54, 34) },
        { &Access::lengthSlider (*editor), R (600, 336, 90, 34) },
        { &Access::clearButton (*editor), R (1052, 336, 86, 34) },
        { &Access::randomButton (*editor), R (940, 336, 100, 34) },
    };

    // Ten 109 px slots from x 42, each knob inset by 3 px; the last 6 px stay empty.
    for (int k = 0; k < 10; ++k)
        placements.push_back ({ Access::knobs (*editor)[k], R (45 + 109 * k, 134, 103, 139) });

    // Columns are 68 px apart and 63 px wide, leaving 5 px between them; column 15 ends at x 42 +
    // 68 × 15 + 63 = 1125.
    for (int i = 0; i < 16; ++i)
        placements.push_back ({ &column (i), R (42 + 68 * i, 405, 63, 196) });

    for (const auto& [child, bounds] : placements)
    {
        // Each child must sit directly in the editor, be visible and have exactly these bounds.
        EXPECT_EQ (child->getParentComponent(), editor.get());
        EXPECT_TRUE (child->isVisible());
        EXPECT_EQ (child->getBounds(), bounds) << child->getBounds().toString();
    }

    // Nothing else sits in the window unplaced.
    EXPECT_EQ (editor->getNumChildComponents(), (int) placements.size());

    // Both areas run from x 28 to 1152; the sound area covers y 100 to 282, and the pattern area y
    // 302 to 615.
    EXPECT_EQ (Access::soundArea (*editor), R (28, 100, 1124, 182));
    EXPECT_EQ (Access::patternArea (*editor), R (28, 302, 1124, 313));
}

TEST_F (EditorTest, TimerLightsThePlayingStepAndDimsStepsOutsideThePattern)
{
    const struct
    {
        const char* what;
        int playingStep;
        bool midiMode;
        int length;
        int expectedCurrent; // -1: no column lit
        int expectedActive;  // columns 0 .. expectedActive - 1 are active
    } cases[]{
        { "stopped, full length", -1, false, 16, -1, 16 },
        { "playing step 2 of 5", 2, false, 5, 2, 5 },
        { "length 1", 0, false, 1, 0, 1 },
        { "last step", 15, false, 16, 15, 16 },
        { "published step beyond the length", 9, false, 4, 9, 4 },
        { "MIDI mode", 3, true, 16, -1, 0 },
        { "MIDI mode, stopped", -1, true, 8, -1, 0 },
    };

    // In the case beyond the length, column 9 is lit while only columns 0..3 are active, so the
    // lit flag follows the published step and is not clipped to the length.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        tick (c.playingStep, c.midiMode, c.length);

        for (int i = 0; i < 16; ++i)
        {
            EXPECT_EQ (column (i).isCurrentStep, i == c.expectedCurrent) << i;
            EXPECT_EQ (column (i).isActiveStep, i < c.expectedActive) << i;
        }
    }
}

TEST_F (EditorTest, TimerRepaintsOnlyTheColumnsWhoseFlagsChange)
{
    // Puts the columns into a known state, with step 4 lit and all 16 active, before the counters
    // are installed.
    tick (4, false, 16);

    std::array<int, 16> repaints{};
    // Each counter passes to its column, and all are removed before the array goes out of scope,
    // because the editor outlives the test body.
    for (int i = 0; i < 16; ++i)
        column (i).setCachedComponentImage (new RepaintCounter (repaints[(size_t) i]));

    const auto expectRepaints = [&] (std::array<int, 16> expected)
    {
        EXPECT_EQ (repaints, expected);
        repaints.fill (0);
    };

    // Installing an image invalidates its whole column once.
    expectRepaints ({ 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 }); // installing the counters

    Access::timerCallback (*editor);
    // An empty list is all zeros.
    expectRepaints ({}); // a steady tick repaints nothing

    tick (5, false, 16);
    // Column 4 loses the light and column 5 gains it, one repaint each; the shorter list leaves
    // the rest at zero.
    expectRepaints ({ 0, 0, 0, 0, 1, 1 }); // the light moves from index 4 to 5

    tick (5, false, 12);
    expectRepaints ({ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1 }); // 12 to 15 dim

    // Switching to MIDI dims the active columns and also puts out the lit one, whose
    // two flags change; the columns already dimmed stay as they are. And back.
    tick (5, true, 12);
    // Columns 12 to 15 are left out of the list and so must stay at zero.
    expectRepaints ({ 1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1 });

    tick (5, false, 12);
    // Column 5 again counts two repaints, becoming active and lit again.
    expectRepaints ({ 1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1 });

    for (int i = 0; i < 16; ++i)
        column (i).setCachedComponentImage (nullptr);
}

TEST (EditorConstruction, ColumnsMatchTheProcessorBeforeTheFirstTick)
{
    ZelbrinProcessor processor;
    // The step and length are published before the editor exists, so its constructor must set the
    // column flags itself, with no timer tick.
    processor.uiCurrentStep.store (7);
    // 9 / 15 is a length of 10, so columns 0..9 are active.
    setParameter (processor.apvts, "length", 9.0f / 15.0f);

    std::unique_ptr<ZelbrinEditor> editor (static_cast<ZelbrinEditor*> (processor.createEditor()));
    auto& columns = Access::stepColumns (*editor);
    ASSERT_EQ (columns.size(), 16);

    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ (columns[i]->isCurrentStep, i == 7) << i;
        EXPECT_EQ (columns[i]->isActiveStep, i < 10) << i;
    }
}

TEST_F (EditorTest, LogoIsEmbeddedAndRecolouredToTheHighlight)
{
    auto* logo = Access::logo (*editor);
    ASSERT_NE (logo, nullptr);

    // Replacing a colour by itself reports whether the drawing still uses it.
    EXPECT_FALSE (logo->replaceColour (blackColour, blackColour));
    // Black is absent from the drawing while the highlight colour is present, which shows the logo
    // was recoloured to the highlight.
    EXPECT_TRUE (logo->replaceColour (highlightColour, highlightColour));
}

TEST_F (EditorTest, RendersThePanelAroundItsControls)
{
    // One lit step, steps from index 12 on outside the pattern.
    tick (4, false, 12);

    // The snapshot includes the children at scale 1, so pixel coordinates equal component
    // coordinates.
    const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    ASSERT_EQ (image.getWidth(), 1180);
    ASSERT_EQ (image.getHeight(), 660);

    // Into the build directory that ctest names, else below the working directory.
    const auto buildDir = juce::File::getCurrentWorkingDirectory().getChildFile (
        juce::SystemStats::getEnvironmentVariable ("ZELBRIN_BUILD_DIR", {}));
    const auto file = buildDir.getChildFile ("screenshots").getChildFile ("zelbrin-editor.png");
    file.getParentDirectory().createDirectory();
    // Deleted first, since a FileOutputStream writes onto the end of an existing file instead of
    // replacing it.
    file.deleteFile();
    {
        // The inner scope closes the stream, so the file is complete once it ends.
        juce::FileOutputStream stream (file);
        ASSERT_TRUE (stream.openedOk()) << file.getFullPathName();
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, stream));
    }

    const auto pixel = [&image] (int x, int y) { return image.getPixelAt (x, y); };
    const auto windowFill = juce::Colour (0xff0e1011u);
    const auto screwHead = juce::Colour (0xff0e1112u);
    const auto darkLed = juce::Colour (0xff383b3cu);
    // An alpha of 153 of 255 is 60 % opacity.
    const auto dim = deepColour.withAlpha ((juce::uint8) 153);
    // The LED point is 31 px into its column and 14 px below its top at 405, and the background
    // point is 1 px in and 100 px down; column 4's LED is at (42 + 272 + 31, 419) = (345, 419).
    const auto ledOf = [] (int index) { return juce::Point<int> (42 + 68 * index + 31, 405 + 14); };
    const auto backgroundOf = [] (int index) { return juce::Point<int> (42 + 68 * index + 1, 405 + 100); };

    // Outside the rounded plate only the window fill shows.
    EXPECT_TRUE (coloursMatch (pixel (1, 1), windowFill));
    EXPECT_TRUE (coloursMatch (pixel (2, 330), windowFill));
    EXPECT_TRUE (coloursMatch (pixel (1178, 658), windowFill));

    // Each screw head, up and left of its slot.
    for (auto [x, y] : { std::pair{ 16, 16 }, { 1160, 16 }, { 16, 640 }, { 1160, 640 } })
        EXPECT_TRUE (coloursMatch (pixel (x, y), screwHead)) << x << ", " << y;

    // The two title bands, beside their text.
    EXPECT_TRUE (coloursMatch (pixel (32, 110), highlightColour));
    EXPECT_TRUE (coloursMatch (pixel (1146, 110), highlightColour));
    EXPECT_TRUE (coloursMatch (pixel (32, 312), highlightColour));

    EXPECT_TRUE (coloursMatch (pixel (ledOf (0).x, ledOf (0).y), darkLed));
    EXPECT_TRUE (coloursMatch (pixel (backgroundOf (0).x, backgroundOf (0).y), columnColour));

    // Column 4 is lit by the tick above, so its LED shows the accent colour and its background is
    // brightened.
    EXPECT_TRUE (coloursMatch (pixel (ledOf (4).x, ledOf (4).y), accentColour));
    EXPECT_TRUE (coloursMatch (pixel (backgroundOf (4).x, backgroundOf (4).y), panelColour.brighter (0.08f)));

    // Column 13 lies past the length of 12, so the dim layer is blended over it; a tolerance of 2
    // allows for rounding in the blend.
    EXPECT_TRUE (coloursMatch (pixel (ledOf (13).x, ledOf (13).y), darkLed.overlaidWith (dim), 2));
    EXPECT_TRUE (
        coloursMatch (pixel (backgroundOf (13).x, backgroundOf (13).y), columnColour.overlaidWith (dim), 2));

    // The dim layer lies under the controls: a dimmed column's gate key matches a lit one's.
    const auto gateKey = [] (int index) { return juce::Point<int> (42 + 68 * index + 8, 405 + 110); };
    // Both gates are set to rest, one on a dimmed column and one on an active column, so their
    // keys should look alike unless the dim layer covers them.
    setParameter (state(), "s13_gate", 0.0f);
    setParameter (state(), "s11_gate", 0.0f);
    const auto again = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
    EXPECT_EQ (again.getPixelAt (gateKey (13).x, gateKey (13).y),
               again.getPixelAt (gateKey (11).x, gateKey (11).y));
}
