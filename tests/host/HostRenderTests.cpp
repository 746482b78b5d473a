/*
 * Loads the built plug-in, switches on its internal clock by parameter name and renders stereo
 * blocks with no MIDI input. It then checks that the output is finite, identical in both channels,
 * audible but bounded, and that the reported latency stays at 16 samples.
 */
#include "PluginHost.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Returns the first parameter whose name, cut to 256 characters, equals the text, or null when
// none does.
juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName (256) == name)
            return parameter;
    return nullptr;
}
} // namespace

TEST (HostRender, PlaysTheDefaultPatternFromItsInternalClockIntoEqualStereoChannels)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;

    auto plugin = pluginHost::load (sampleRate, blockSize);
    ASSERT_NE (plugin, nullptr);

    auto* run = parameterNamed (*plugin, "Run (internal clock)");
    ASSERT_NE (run, nullptr);
    run->setValueNotifyingHost (1.0f);

    plugin->prepareToPlay (sampleRate, blockSize);
    EXPECT_EQ (plugin->getLatencySamples(), 16);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    float peak = 0.0f;
    bool finite = true;
    bool channelsEqual = true;

    // Two seconds: a full bar of sixteenths at the default 128 bpm.
    for (int block = 0; block < (int) (2.0 * sampleRate) / blockSize; ++block)
    {
        // Integer division gives 96000 / 512 = 187 whole blocks, 95744 samples, just under two
        // seconds.
        plugin->processBlock (buffer, midi);
        for (int i = 0; i < blockSize; ++i)
        {
            const float left = buffer.getSample (0, i);
            finite = finite && std::isfinite (left);
            // A NaN in either channel also makes this comparison false.
            channelsEqual = channelsEqual && left == buffer.getSample (1, i);
            peak = std::max (peak, std::abs (left));
        }
    }

    EXPECT_TRUE (finite);
    EXPECT_TRUE (channelsEqual);
    EXPECT_GT (peak, 0.01f);
    EXPECT_LT (peak, 4.0f);
    EXPECT_EQ (plugin->getLatencySamples(), 16);
    plugin->releaseResources();
}
