#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

/** Finds and instantiates the built Zelbrin.vst3 bundle through JUCE's VST3 hosting. */
namespace pluginHost
{
juce::File bundle();

/** The descriptions the VST3 format reports for the bundle (one for an instrument). */
juce::OwnedArray<juce::PluginDescription> scanBundle();

/** A fresh instance of the plug-in; on failure, null, with the host's error reported to the running test. */
std::unique_ptr<juce::AudioPluginInstance> load (double sampleRate, int blockSize);
} // namespace pluginHost
