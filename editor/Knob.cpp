#include "Knob.h"

Knob::Knob (juce::AudioProcessorValueTreeState& state, const juce::String& parameterID,
            const juce::String& caption)
    : attachment (state, parameterID, slider)
{
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 70, 16);
    // 270 degrees of travel from 7:30 to 4:30 o'clock that stops at both ends instead of
    // wrapping round. The framework takes angles only in [0, 4 pi), so the travel runs from
    // 5 pi / 4 to 11 pi / 4 rather than from -3 pi / 4 to 3 pi / 4: the same positions a
    // full turn on.
    slider.setRotaryParameters (3.9269908f, 8.6393798f, true);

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
