#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class ZelbrinProcessor;

/** The plug-in window: a fixed 1180 x 660 panel. */
class ZelbrinEditor : public juce::AudioProcessorEditor
{
public:
    explicit ZelbrinEditor (ZelbrinProcessor& owner);

    void paint (juce::Graphics& g) override;

private:
    ZelbrinProcessor& processorRef;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZelbrinEditor)
};
