/*
 * Locates the bundle from a path fixed at build time, asks JUCE's VST3 format which plug-ins it
 * holds and instantiates the first one at the given rate and block size. Failures are recorded
 * with ADD_FAILURE, which lets the test go on, so callers must check for null.
 */
#include "PluginHost.h"

#include <gtest/gtest.h>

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

std::unique_ptr<juce::AudioPluginInstance> load (double sampleRate, int blockSize)
{
    const auto found = scanBundle();
    if (found.isEmpty())
    {
        ADD_FAILURE() << "no plug-in found in " << bundle().getFullPathName();
        return nullptr;
    }

    juce::VST3PluginFormat format;
    juce::String error;
    auto plugin = format.createInstanceFromDescription (*found.getFirst(), sampleRate, blockSize, error);
    if (plugin == nullptr)
        ADD_FAILURE() << "the host could not load the plug-in: " << error;
    return plugin;
}
} // namespace pluginHost
