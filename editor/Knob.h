#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/**
    A rotary control for one float parameter: the knob with its editable value box
    below it and an upper-case caption above it. The slider attachment keeps knob and
    parameter in step in both directions.
*/
class Knob : public juce::Component
{
public:
    Knob (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID,
          const juce::String& caption);
    ~Knob() override;

    void resized() override;

private:
    juce::Slider slider;
    juce::Label label;
    // Declared after the slider so that it detaches before the slider goes.
    juce::AudioProcessorValueTreeState::SliderAttachment attachment;

    friend struct ZelbrinEditorTestAccess;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Knob)
};
