#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

/**
    The controls of one pattern step, top to bottom: status LED, note box, octave
    box, gate, accent and slide toggles, and the step number. Each control is bound
    to one of the step's parameters, so the column holds no step data of its own.

    The editor's timer sets isCurrentStep and isActiveStep and repaints the column;
    the column lights its LED for the playing step and dims itself outside the
    pattern length.
*/
class StepColumn : public juce::Component
{
public:
    StepColumn (juce::AudioProcessorValueTreeState& state, int index);
    ~StepColumn() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Box texts in the order of the step parameters' choices; the attachments map by index. */
    inline static const juce::StringArray noteBoxItems{ "C", "C#", "D", "D#", "E", "F", "F#",
                                                        "G", "G#", "A", "A#", "B", "C'" };
    inline static const juce::StringArray octaveBoxItems{ "DN", "--", "UP" };

private:
    const int stepIndex;

public:
    bool isCurrentStep = false;
    bool isActiveStep = true;

private:
    void gateButtonStateChanged();

    juce::ComboBox noteBox;
    juce::ComboBox octaveBox;
    juce::TextButton gateButton{ "ON" };
    juce::TextButton accentButton{ "ACC" };
    juce::TextButton slideButton{ "SLD" };

    // Declared after the controls so that each detaches before its control goes.
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> noteAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> octaveAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> gateAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> accentAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> slideAttachment;

    friend struct ZelbrinEditorTestAccess;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepColumn)
};
