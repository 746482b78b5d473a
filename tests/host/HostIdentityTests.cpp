/*
 * Scans the built VST3 bundle and loads it through pluginHost, then checks what a host sees: the
 * scanned description, parameter names and order, fixed capabilities, latency once prepared and
 * accepted output layouts. LoadedPlugin loads a fresh instance at 48 kHz with 512-sample blocks
 * before each test.
 */
#include "PluginHost.h"

#include <gtest/gtest.h>

namespace
{
juce::StringArray expectedParameterNames()
{
    juce::StringArray names{ "Waveform",
                             "Tune",
                             "Cutoff",
                             "Resonance",
                             "Env Mod",
                             "Decay",
                             "Accent",
                             "Slide Time",
                             "Drive",
                             "Drive Tone",
                             "Volume",
                             "Mode",
                             "Run (internal clock)",
                             "Internal Tempo",
                             "Transpose",
                             "Pattern Length" };
    // Sixteen global names come first, then five per step for steps 1 to 16 in Note, Octave, Gate,
    // Accent, Slide order, giving 16 + 80 = 96.
    for (int step = 1; step <= 16; ++step)
        for (auto* field : { "Note", "Octave", "Gate", "Accent", "Slide" })
            names.add ("Step " + juce::String (step) + " " + field);
    return names;
}

class LoadedPlugin : public testing::Test
{
protected:
    void SetUp() override
    {
        plugin = pluginHost::load (48000.0, 512);
        // A fatal failure here skips the test body, so no test reaches a null plugin.
        ASSERT_NE (plugin, nullptr);
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
};
} // namespace

TEST (HostScan, DescribesOneInstrumentWithTheProductIdentity)
{
    const auto found = pluginHost::scanBundle();
    // Exactly one description: the bundle must hold a single plugin.
    ASSERT_EQ (found.size(), 1);

    const auto& description = *found.getFirst();
    EXPECT_EQ (description.name, "Zelbrin");
    EXPECT_EQ (description.manufacturerName, "Hollowmere");
    EXPECT_EQ (description.version, ZELBRIN_EXPECTED_VERSION);
    EXPECT_EQ (description.pluginFormatName, "VST3");
    EXPECT_EQ (description.category, "Instrument|Synth");
    EXPECT_TRUE (description.isInstrument);
}

TEST_F (LoadedPlugin, ListsTheParametersInOrderFollowedByTheWrappersBypass)
{
    const auto expected = expectedParameterNames();
    ASSERT_EQ (expected.size(), 96);

    juce::StringArray names;
    for (auto* parameter : plugin->getParameters())
        names.add (parameter->getName (256));

    // The wrapper appends its bypass after the plugin's own 96 parameters, so index 96 must both
    // be named Bypass and be the object that getBypassParameter returns.
    ASSERT_GE (names.size(), 97);
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ (names[i], expected[i]) << "parameter " << i;

    EXPECT_EQ (names[96], "Bypass");
    EXPECT_EQ (plugin->getBypassParameter(), plugin->getParameters()[96]);
}

TEST_F (LoadedPlugin, AnswersTheHostsFixedQuestions)
{
    EXPECT_EQ (plugin->getName(), "Zelbrin");
    EXPECT_TRUE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
    EXPECT_TRUE (plugin->hasEditor());
    EXPECT_DOUBLE_EQ (plugin->getTailLengthSeconds(), 0.5);
    // No input channels: the instrument takes only MIDI in.
    EXPECT_EQ (plugin->getTotalNumInputChannels(), 0);
    EXPECT_EQ (plugin->getTotalNumOutputChannels(), 2);
}

TEST_F (LoadedPlugin, ShowsNoProgramListForItsSingleProgram)
{
    // The processor has exactly one program, "Default"; the VST3 wrapper then
    // publishes no program list and no program-change parameter.
    EXPECT_EQ (plugin->getNumPrograms(), 0);
    for (auto* parameter : plugin->getParameters())
        EXPECT_FALSE (parameter->isMetaParameter() && parameter->getName (64).containsIgnoreCase ("program"));
}

TEST_F (LoadedPlugin, ReportsTheDecimatorsLatencyOncePrepared)
{
    // Latency is read only after prepareToPlay; releaseResources then leaves the instance
    // unprepared.
    plugin->prepareToPlay (48000.0, 512);
    EXPECT_EQ (plugin->getLatencySamples(), 16);
    plugin->releaseResources();
}

TEST_F (LoadedPlugin, AcceptsMonoAndStereoOutputOnly)
{
    struct Case
    {
        juce::AudioChannelSet output;
        bool accepted;
    };
    // Each layout gets only an output bus, matching the zero input channels checked above.
    const Case cases[] = { { juce::AudioChannelSet::mono(), true },
                           { juce::AudioChannelSet::stereo(), true },
                           { juce::AudioChannelSet::createLCR(), false },
                           { juce::AudioChannelSet::quadraphonic(), false } };

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.outputBuses.add (c.output);
        EXPECT_EQ (plugin->checkBusesLayoutSupported (layout), c.accepted) << c.output.getDescription();
    }
}
