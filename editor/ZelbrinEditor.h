#pragma once

#include "Knob.h"
#include "LookAndFeel.h"
#include "StepColumn.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class ZelbrinProcessor;

/**
    The plug-in window: a fixed 1180 x 660 panel with the ten sound knobs, the wave
    and mode boxes, the transport and pattern controls and the sixteen step columns.

    Every control is bound to a parameter of the processor's tree, so the window
    keeps no settings of its own. A 33 ms timer lights the playing step and dims
    the steps outside the pattern length.
*/
class ZelbrinEditor : public juce::AudioProcessorEditor, private juce::Timer
{
public:
    explicit ZelbrinEditor (ZelbrinProcessor& owner);
    ~ZelbrinEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void timerCallback() override;

    ZelbrinProcessor& processorRef;
    // Declared before every control so that it outlives them all.
    gorvishui::LookAndFeel lnf;
    std::unique_ptr<juce::Drawable> logo;

    juce::OwnedArray<Knob> knobs;
    juce::OwnedArray<StepColumn> stepColumns;

    juce::ComboBox waveBox;
    juce::ComboBox modeBox;
    juce::TextButton runButton{ "RUN" };
    juce::TextButton randomButton{ "RANDOM" };
    juce::TextButton clearButton{ "CLEAR" };
    juce::Slider tempoSlider;
    juce::Slider transposeSlider;
    juce::Slider lengthSlider;
    juce::Label tempoLabel;
    juce::Label transposeLabel;
    juce::Label lengthLabel;
    juce::Label waveLabel;
    juce::Label modeLabel;

    // Declared after the controls so that each detaches before its control goes.
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> waveAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> modeAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> runAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> tempoAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> transposeAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> lengthAttachment;

    // The two section panels, placed by resized and drawn by paint.
    juce::Rectangle<int> soundArea;
    juce::Rectangle<int> patternArea;

    friend struct ZelbrinEditorTestAccess;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZelbrinEditor)
};
