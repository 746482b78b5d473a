#include "PluginHost.h"

namespace pluginHost
{
juce::File bundle()
{
    return juce::File (ZELBRIN_VST3_BUNDLE);
}

juce::OwnedArray<juce::PluginDescription> scanBundle()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, bundle().getFullPathName());
    return found;
}

std::unique_ptr<juce::AudioPluginInstance> createInstance (double sampleRate, int blockSize,
                                                           juce::String& error)
{
    const auto found = scanBundle();
    if (found.isEmpty())
    {
        error = "no plug-in found in " + bundle().getFullPathName();
        return nullptr;
    }

    juce::VST3PluginFormat format;
    return format.createInstanceFromDescription (*found.getFirst(), sampleRate, blockSize, error);
}
} // namespace pluginHost
