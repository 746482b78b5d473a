#include "StateGuards.h"
#include "StateTextCheck.h"
#include "ZelbrinProcessor.h"

void ZelbrinProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const auto state = apvts.copyState();
    const auto xml = state.createXml();
    copyXmlToBinary (*xml, destData);
}

void ZelbrinProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // Checked before parsing: the framework's parser recurses once per element level
    // and trusts its input to be well-formed UTF-8.
    if (!isSafeToParse (data, sizeInBytes))
        return;

    // The root's name is compared ignoring letter case. XmlElement::hasTagName compares
    // the same way but asserts on every match that differs in case, which would stop a
    // debugged host on a block this processor accepts.
    const auto xml = getXmlFromBinary (data, sizeInBytes);
    if (xml == nullptr || !xml->getTagName().equalsIgnoreCase (apvts.state.getType().toString()) ||
        holdsBinaryAttributes (*xml))
        return;

    auto restored = juce::ValueTree::fromXml (*xml);

    // A block without a "tone" entry gives "tone" its default instead of keeping its current value.
    if (!restored.getChildWithProperty ("id", "tone").isValid())
    {
        juce::ValueTree tone ("PARAM");
        tone.setProperty ("id", "tone", nullptr);
        tone.setProperty ("value", (double) 0.65f, nullptr);
        restored.appendChild (tone, nullptr);
    }

    keepCurrentValuesWhereUnusable (restored, apvts);
    apvts.replaceState (restored);
}
