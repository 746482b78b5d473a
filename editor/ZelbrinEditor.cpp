#include "ZelbrinEditor.h"
#include "engine/ZelbrinProcessor.h"

ZelbrinEditor::ZelbrinEditor (ZelbrinProcessor& owner)
    : juce::AudioProcessorEditor (owner)
    , processorRef (owner)
{
    setSize (1180, 660);
}

void ZelbrinEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff0e1011));
}
