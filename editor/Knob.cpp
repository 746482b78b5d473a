#include "Knob.h"

Knob::Knob (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID,
            const juce::String& caption)
    : attachment (state, parameterID, slider)
{
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 70, 16);
    // 270 degrees of travel that stops at both ends instead of wrapping round.
    slider.setRotaryParameters (-2.3561945f, 2.3561945f, true);

    if (auto* parameter = state.getParameter (parameterID))
        slider.setDoubleClickReturnValue (true, parameter->convertFrom0to1 (parameter->getDefaultValue()));

    if (parameterID == "slide")
        slider.setTextValueSuffix (" ms");

    if (parameterID == "volume")
        slider.setTextValueSuffix (" dB");

    addAndMakeVisible (slider);

    label.setText (caption.toUpperCase(), juce::dontSendNotification);
    label.setJustificationType (juce::Justification::centred);
    label.setFont (juce::Font (juce::FontOptions (12.0f, juce::Font::bold)));
    addAndMakeVisible (label);
}

Knob::~Knob() = default;

void Knob::resized()
{
    const auto captionHeight = juce::jmin (getHeight(), 18);

    label.setBounds (0, 0, getWidth(), captionHeight);
    slider.setBounds (0, captionHeight, getWidth(), getHeight() - captionHeight);
}
