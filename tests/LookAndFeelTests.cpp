/*
 * Checks the editor's palette constants and its custom look and feel. The look and feel's button,
 * knob and combo box routines are rendered into blank images, and chosen pixels are compared with
 * expected colours. Each painting helper builds a fresh image on every call, so images of one
 * control in different states can be compared pixel by pixel. ScopedLookAndFeel installs the look
 * and feel on a control only for the test's lifetime. Colour checks go through coloursMatch, with
 * a third argument passed where gradients or blending make exact values unlikely.
 */
#include "EditorTestSupport.h"
#include "editor/LookAndFeel.h"
#include "editor/Palette.h"

namespace
{
/** Installs a look and feel on a control for the length of a test and removes it again. */
struct ScopedLookAndFeel
{
    // Holds only the control, not the look and feel, so both must outlive the guard; every use
    // declares it after the control and the look and feel, so it is destroyed first.
    ScopedLookAndFeel (juce::Component& c, juce::LookAndFeel& lnf)
        : component (c)
    {
        component.setLookAndFeel (&lnf);
    }

    // Resetting to nullptr leaves the control without a pointer to a look and feel that is
    // destroyed after the test.
    ~ScopedLookAndFeel() { component.setLookAndFeel (nullptr); }

    juce::Component& component;
};

// Paints only the background, over the button's full size. The green base passed here never
// appears in the button tests' expected colours, which use fixed idle and pressed bases instead.
juce::Image paintButtonBackground (gorvishui::LookAndFeel& lnf, juce::Button& button, bool highlighted,
                                   bool down)
{
    auto image = blankImage (button.getWidth(), button.getHeight());
    juce::Graphics g (image);
    lnf.drawButtonBackground (g, button, juce::Colours::green, highlighted, down);
    return image;
}

/** Paints a knob over the knob's own travel, 7:30 to 4:30 o'clock. */
juce::Image paintKnob (gorvishui::LookAndFeel& lnf, juce::Slider& slider, float position)
{
    // A 100 by 100 area puts the knob's centre at (50, 50), which the knob tests' pixel
    // coordinates rely on.
    auto image = blankImage (100, 100);
    juce::Graphics g (image);
    // The two angles are in radians, as rotary sliders take them. Position 0 draws the pointer at
    // the start angle and 1 at the end angle.
    lnf.drawRotarySlider (g, 0, 0, 100, 100, position, 3.9269908f, 8.6393798f, slider);
    return image;
}
} // namespace

// The entry's name is streamed into the failure message, so a mismatch names the palette constant
// that differs.
TEST (Palette, HoldsTheElevenNamedColours)
{
    const struct
    {
        const char* name;
        juce::Colour colour;
        juce::uint32 argb;
    } palette[]{
        { "deep", deepColour, 0xff151719 },
        { "panel", panelColour, 0xff30373b },
        { "accent", accentColour, 0xffff4938 },
        { "highlight", highlightColour, 0xff9db7c8 },
        { "white", whiteColour, 0xffffffff },
        { "black", blackColour, 0xff000000 },
        { "line", lineColour, 0xff91aab9 },
        { "text", textColour, 0xffdce5e8 },
        { "slide", slideColour, 0xffb5cbd5 },
        { "column", columnColour, 0xff202427 },
        { "transparent", transparentColour, 0x00000000 },
    };

    for (const auto& entry : palette)
        EXPECT_EQ (entry.colour.getARGB(), entry.argb) << entry.name;
}

// Each row reads the colour the look and feel registers for a component colour id. The menu
// highlight row expects the highlight colour's RGB with alpha 0x40 instead of full opacity.
TEST (LookAndFeel, SetsItsColourTableOverTheDarkScheme)
{
    gorvishui::LookAndFeel lnf;

    const struct
    {
        const char* what;
        int id;
        juce::Colour colour;
    } table[]{
        { "combo background", juce::ComboBox::backgroundColourId, panelColour },
        { "combo text", juce::ComboBox::textColourId, textColour },
        { "combo outline", juce::ComboBox::outlineColourId, transparentColour },
        { "combo arrow", juce::ComboBox::arrowColourId, lineColour },
        { "menu background", juce::PopupMenu::backgroundColourId, columnColour },
        { "menu text", juce::PopupMenu::textColourId, textColour },
        { "menu highlight", juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0x409db7c8u) },
        { "menu highlighted text", juce::PopupMenu::highlightedTextColourId, whiteColour },
        { "label text", juce::Label::textColourId, lineColour },
        { "slider box text", juce::Slider::textBoxTextColourId, textColour },
        { "slider box outline", juce::Slider::textBoxOutlineColourId, transparentColour },
        { "slider box background", juce::Slider::textBoxBackgroundColourId, transparentColour },
        { "button", juce::TextButton::buttonColourId, panelColour },
        { "button on", juce::TextButton::buttonOnColourId, highlightColour },
        { "button text off", juce::TextButton::textColourOffId, textColour },
        { "button text on", juce::TextButton::textColourOnId, deepColour },
    };

    for (const auto& row : table)
        EXPECT_TRUE (coloursMatch (lnf.findColour (row.id), row.colour)) << row.what;

    // Everything the table leaves out keeps the framework's dark scheme.
    juce::LookAndFeel_V4 dark;
    // Two ids that the table does not set must match a plain LookAndFeel_V4 exactly, because its
    // default scheme is the dark one.
    EXPECT_EQ (lnf.findColour (juce::ResizableWindow::backgroundColourId),
               dark.findColour (juce::ResizableWindow::backgroundColourId));
    EXPECT_EQ (lnf.findColour (juce::Slider::thumbColourId), dark.findColour (juce::Slider::thumbColourId));
}

// Paints one button in its four hover and press combinations and samples one row near the top and
// one near the bottom of its gradient.
TEST (LookAndFeelButton, BodyRunsFromTheBrightenedToTheDarkenedBaseInAllFourStates)
{
    gorvishui::LookAndFeel lnf;
    juce::TextButton button ("key");
    ScopedLookAndFeel scoped (button, lnf);
    // A tall body makes the first and last body rows the gradient's end colours.
    button.setBounds (0, 0, 41, 403);

    // Fixed bases for the released and pressed key; hovering adds a further brighter(0.12) on top
    // of either one.
    const auto idle = juce::Colour (0xff303638u);
    const auto pressed = juce::Colour (0xff16191bu);

    const struct
    {
        const char* state;
        bool highlighted;
        bool down;
        juce::Colour base;
    } cases[]{
        { "idle", false, false, idle },
        { "under the mouse", true, false, idle.brighter (0.12f) },
        { "pressed", false, true, pressed },
        { "pressed under the mouse", true, true, pressed.brighter (0.12f) },
    };

    // For a hovered idle key, the top row is the idle base brightened twice by 0.12, and the
    // bottom row is the once-brightened base darkened by 0.2.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.state);
        const auto image = paintButtonBackground (lnf, button, c.highlighted, c.down);

        // Rows 2 and 400 sit near both ends of the 403-pixel body; a tolerance of 2 absorbs the
        // gradient's small change between neighbouring rows.
        EXPECT_TRUE (coloursMatch (image.getPixelAt (20, 2), c.base.brighter (0.12f), 2));
        EXPECT_TRUE (coloursMatch (image.getPixelAt (20, 400), c.base.darker (0.2f), 2));
    }
}

// Paints the same button off and then on, so any difference between the two images comes only from
// the toggle state.
TEST (LookAndFeelButton, LightsItsLedOnlyWhileToggledOn)
{
    gorvishui::LookAndFeel lnf;

    const struct
    {
        const char* what;
        bool ownOnColour;
        juce::Colour expected;
    } cases[]{
        { "default on-colour", false, highlightColour },
        { "button's own on-colour", true, accentColour },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::TextButton button ("ON");
        ScopedLookAndFeel scoped (button, lnf);
        button.setBounds (0, 0, 41, 30);

        // A colour set on the button itself takes precedence over the look and feel's
        // buttonOnColourId, so the LED must follow it.
        if (c.ownOnColour)
            button.setColour (juce::TextButton::buttonOnColourId, accentColour);

        const auto off = paintButtonBackground (lnf, button, false, false);
        button.setToggleState (true, juce::dontSendNotification);
        const auto on = paintButtonBackground (lnf, button, false, false);

        // The LED dot sits at the top centre of the body: (20.5, 7).
        EXPECT_TRUE (coloursMatch (on.getPixelAt (20, 6), c.expected));
        // Off, the LED spot must differ from the on-colour by more than a tolerance of 40, so even
        // a dimly lit dot fails.
        EXPECT_FALSE (coloursMatch (off.getPixelAt (20, 6), c.expected, 40));

        // Beside the dot the glow tints the body faintly.
        const auto body = off.getPixelAt (15, 7);
        // The expected glow is the off image's body pixel overlaid with the on-colour at alpha
        // 0x2e, within 2.
        EXPECT_TRUE (coloursMatch (on.getPixelAt (15, 7),
                                   body.overlaidWith (c.expected.withAlpha ((juce::uint8) 0x2e)), 2));

        // Below the LED the key looks the same whether on or off.
        EXPECT_EQ (on.getPixelAt (20, 20), off.getPixelAt (20, 20));
    }
}

// Renders the same half-way knob enabled and disabled, then requires every pixel outside the
// pointer's box to be identical in both.
TEST (LookAndFeelKnob, PointerTurnsGreyWhenDisabledAndNothingElseChanges)
{
    gorvishui::LookAndFeel lnf;
    juce::Slider slider;

    // Half-way the pointer stands upright from radius 30 (y 20) down to y 30.85, x 48.4 to 51.6.
    const auto enabled = paintKnob (lnf, slider, 0.5f);
    slider.setEnabled (false);
    const auto disabled = paintKnob (lnf, slider, 0.5f);

    EXPECT_TRUE (coloursMatch (enabled.getPixelAt (49, 25), accentColour));
    EXPECT_TRUE (coloursMatch (disabled.getPixelAt (49, 25), lineColour));

    // Covers x 48 to 51 and y 19 to 30, which encloses the pointer span given above with one pixel
    // of margin at the top.
    const juce::Rectangle<int> pointerBox{ 48, 19, 4, 12 };

    for (int y = 0; y < 100; ++y)
    {
        for (int x = 0; x < 100; ++x)
        {
            if (!pointerBox.contains (x, y))
            {
                // ASSERT stops at the first differing pixel instead of reporting up to ten
                // thousand failures.
                ASSERT_EQ (enabled.getPixelAt (x, y), disabled.getPixelAt (x, y)) << x << ", " << y;
            }
        }
    }
}

TEST (LookAndFeelKnob, DrawsTheCapAtTheCentreOfTheArea)
{
    gorvishui::LookAndFeel lnf;
    juce::Slider slider;

    // With the pointer at the start of the travel the centre shows the cap's gradient
    // half-way between its top and bottom colours.
    const auto image = paintKnob (lnf, slider, 0.0f);
    // The two literals are the cap gradient's top and bottom colours; the centre pixel should fall
    // half-way between them.
    const auto capMiddle = juce::Colour (0xff414648u).interpolatedWith (juce::Colour (0xff272a2cu), 0.5f);
    EXPECT_TRUE (coloursMatch (image.getPixelAt (50, 50), capMiddle, 2));

    // The corners of the area lie outside the scale and stay untouched.
    EXPECT_EQ (image.getPixelAt (1, 1).getAlpha(), 0);
}

TEST (LookAndFeelComboBox, FillsAFlatFieldThatFadesWhenDisabled)
{
    gorvishui::LookAndFeel lnf;
    juce::ComboBox box;
    ScopedLookAndFeel scoped (box, lnf);
    box.setBounds (0, 0, 60, 30);

    const auto paintBox = [&]
    {
        auto image = blankImage (60, 30);
        juce::Graphics g (image);
        // The arrow button's area starts at x 40, so the sample at (30, 15) lands on the flat
        // field and not on the arrow.
        lnf.drawComboBox (g, 60, 30, false, 40, 0, 20, 30, box);
        return image;
    };

    EXPECT_TRUE (coloursMatch (paintBox().getPixelAt (30, 15), panelColour));

    box.setEnabled (false);
    // When disabled, the same panel colour comes out with alpha 102 of 255, so the fill fades
    // rather than changing hue.
    EXPECT_TRUE (coloursMatch (paintBox().getPixelAt (30, 15), panelColour.withAlpha ((juce::uint8) 102), 2));
}

// positionComboBoxText sets the label's bounds, justification and font directly, so the box needs
// bounds but no installed look and feel.
TEST (LookAndFeelComboBox, CentresItsTextInABoldFontOverTheWholeBox)
{
    gorvishui::LookAndFeel lnf;
    juce::ComboBox box;
    box.setBounds (0, 0, 80, 24);
    juce::Label label;

    lnf.positionComboBoxText (box, label);

    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (0, 0, 80, 24));
    EXPECT_EQ (label.getJustificationType(), juce::Justification::centred);
    EXPECT_FLOAT_EQ (label.getFont().getHeight(), 13.0f);
    EXPECT_TRUE (label.getFont().isBold());
}
