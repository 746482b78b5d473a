/*
 * Checks a Knob built on the processor's parameter state: its caption in capitals, the unit suffix
 * in its text box, its rotary style and arc, double-click return to the default, typed text
 * reaching the parameter, and how its height is split between caption and slider. Each test makes
 * its own processor and constructs knobs from a parameter id and a caption, then reaches the
 * knob's slider and label through the test access struct.
 */
#include "EditorTestAccess.h"
#include "EditorTestSupport.h"
#include "engine/ZelbrinProcessor.h"

using Access = ZelbrinEditorTestAccess;

TEST (Knob, ShowsItsCaptionInCapitalsAndOnlySlideAndVolumeAddUnits)
{
    ZelbrinProcessor processor;

    const struct
    {
        const char* id;
        const char* caption;
        const char* shownCaption;
        const char* suffix;
    } cases[]{
        { "tune", "Tune", "TUNE", "" },
        { "envmod", "Env Mod", "ENV MOD", "" },
        { "slide", "Slide Time", "SLIDE TIME", " ms" },
        { "drive", "Overdrive", "OVERDRIVE", "" },
        { "tone", "Drive Tone", "DRIVE TONE", "" },
        { "volume", "Volume", "VOLUME", " dB" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        Knob knob (processor.apvts, c.id, c.caption);
        auto& slider = Access::slider (knob);

        EXPECT_EQ (Access::label (knob).getText(), c.shownCaption);
        // Only slide and volume get a non-empty suffix.
        EXPECT_EQ (slider.getTextValueSuffix(), c.suffix);

        // The suffix follows the parameter's own value text.
        auto* parameter = processor.apvts.getParameter (c.id);
        // The slider's text for its current value must be the parameter's own value text followed
        // by the suffix, so the knob adds only the unit.
        EXPECT_EQ (slider.getTextFromValue (slider.getValue()),
                   parameter->getCurrentValueAsText() + c.suffix);
    }
}

TEST (Knob, TurnsThroughAStoppedArcWithAnEditableBoxBelow)
{
    ZelbrinProcessor processor;
    Knob knob (processor.apvts, "cutoff", "Cutoff");
    auto& slider = Access::slider (knob);

    EXPECT_EQ (slider.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ (slider.getTextBoxPosition(), juce::Slider::TextBoxBelow);
    EXPECT_EQ (slider.getTextBoxWidth(), 70);
    EXPECT_EQ (slider.getTextBoxHeight(), 16);
    EXPECT_TRUE (slider.isTextBoxEditable());

    // From 7:30 o'clock (5 pi / 4 clockwise from 12) 270 degrees clockwise to 4:30, inside
    // the [0, 4 pi) that the framework takes.
    const auto pi = juce::MathConstants<float>::pi;
    const auto rotary = slider.getRotaryParameters();
    // A start of 1.25 π plus a sweep of 1.5 π puts the end at 2.75 π.
    EXPECT_FLOAT_EQ (rotary.startAngleRadians, pi * 1.25f);
    EXPECT_FLOAT_EQ (rotary.endAngleRadians - rotary.startAngleRadians, pi * 1.5f);
    EXPECT_LT (rotary.endAngleRadians, pi * 4.0f);
    EXPECT_TRUE (rotary.stopAtEnd);

    EXPECT_EQ (Access::label (knob).getJustificationType(), juce::Justification::centred);
    EXPECT_FLOAT_EQ (Access::label (knob).getFont().getHeight(), 12.0f);
    EXPECT_TRUE (Access::label (knob).getFont().isBold());
}

TEST (Knob, DoubleClickReturnsToTheParametersDefault)
{
    ZelbrinProcessor processor;

    const struct
    {
        const char* id;
        double defaultValue;
    } cases[]{ { "cutoff", 0.3 }, { "slide", 60.0 }, { "volume", -6.0 }, { "tune", 0.0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        Knob knob (processor.apvts, c.id, c.id);
        auto& slider = Access::slider (knob);

        EXPECT_TRUE (slider.isDoubleClickReturnEnabled());
        // The defaults are in the parameter's own units, such as −6 for volume and 60 for slide.
        EXPECT_NEAR (slider.getDoubleClickReturnValue(), c.defaultValue, 1.0e-4);
    }
}

TEST (Knob, ValueTypedIntoTheBoxSetsTheParameter)
{
    ZelbrinProcessor processor;

    const struct
    {
        const char* id;
        const char* typed;
        float expected;
    } cases[]{ { "slide", "250 ms", 250.0f }, { "slide", "120", 120.0f }, { "volume", "-12.5 dB", -12.5f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        Knob knob (processor.apvts, c.id, c.id);
        // Bounds are set so that the slider has room for its text box; if the slider has several
        // Label children, the last one found is used.
        knob.setBounds (0, 0, 103, 139);

        juce::Label* textBox = nullptr;

        for (auto* child : Access::slider (knob).getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                textBox = label;

        ASSERT_NE (textBox, nullptr);
        // Synchronous notification makes the text reach the parameter before the check, and both
        // "250 ms" and a bare "120" must be read as numbers.
        textBox->setText (c.typed, juce::sendNotificationSync);

        EXPECT_NEAR (rawValue (processor.apvts, c.id), c.expected, 1.0e-3f);
    }
}

TEST (Knob, KeepsTheTopEighteenPixelsForTheCaption)
{
    ZelbrinProcessor processor;
    Knob knob (processor.apvts, "decay", "Decay");

    const struct
    {
        int height;
        juce::Rectangle<int> caption;
        juce::Rectangle<int> slider;
    } cases[]{
        { 139, { 0, 0, 103, 18 }, { 0, 18, 103, 121 } },
        { 18, { 0, 0, 103, 18 }, { 0, 18, 103, 0 } },
        { 10, { 0, 0, 103, 10 }, { 0, 10, 103, 0 } },
    };

    // A height of 139 leaves 121 px for the slider below an 18 px caption; at 18 the slider has
    // zero height, and at 10 the caption shrinks to the whole 10 px while the slider stays at
    // zero.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.height);
        knob.setBounds (0, 0, 103, c.height);

        EXPECT_EQ (Access::label (knob).getBounds(), c.caption);
        EXPECT_EQ (Access::slider (knob).getBounds(), c.slider);
    }
}
