/*
 * Tests ZelbrinProcessor's fixed answers, its bus layouts, its state on construction and what
 * prepareToPlay resets or keeps, reaching private state through ZelbrinProcessorTestAccess.
 * LatencyListener counts only notifications flagged latencyChanged, so the prepare tests can check
 * that latency is announced once. outputLayout builds the layouts fed to isBusesLayoutSupported.
 * PrepareToPlay runs once per sample rate, each case carrying the expected ramp length in samples.
 */
#include "CaseNames.h"
#include "ProcessorTestAccess.h"

#include <gtest/gtest.h>

using Access = ZelbrinProcessorTestAccess;

namespace
{
/** Counts the host notifications that carry the latency-changed flag. */
struct LatencyListener : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    // Other change kinds are ignored, so only latency announcements are counted.
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (details.latencyChanged)
            ++latencyNotifications;
    }

    int latencyNotifications = 0;
};

// Inputs default to none, and an empty output list yields a layout with no output bus at all.
juce::AudioProcessor::BusesLayout outputLayout (std::initializer_list<juce::AudioChannelSet> outputs,
                                                std::initializer_list<juce::AudioChannelSet> inputs = {})
{
    juce::AudioProcessor::BusesLayout layout;
    for (const auto& set : outputs)
        layout.outputBuses.add (set);
    for (const auto& set : inputs)
        layout.inputBuses.add (set);
    return layout;
}
} // namespace

TEST (ProcessorObject, AnswersTheFixedQuestions)
{
    ZelbrinProcessor processor;

    EXPECT_EQ (processor.getName(), "Zelbrin");
    EXPECT_DOUBLE_EQ (processor.getTailLengthSeconds(), 0.5);
    EXPECT_TRUE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_FALSE (processor.supportsDoublePrecisionProcessing());
    EXPECT_EQ (processor.getBypassParameter(), nullptr);
    EXPECT_EQ (processor.getNumPrograms(), 1);

    // Every index, including the out-of-range 5 and -1, gets the same name, although there is only
    // one program.
    for (int index : { 0, 5, -1 })
        EXPECT_EQ (processor.getProgramName (index), "Default") << index;

    // Neither switching program nor renaming has any effect.
    processor.setCurrentProgram (3);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    processor.changeProgramName (0, "Renamed");
    EXPECT_EQ (processor.getProgramName (0), "Default");
}

TEST (ProcessorObject, DeclaresOneStereoOutputBusNamedOutput)
{
    ZelbrinProcessor processor;

    EXPECT_EQ (processor.getBusCount (true), 0);
    // ASSERT stops the test before getBus could be called on a bus that does not exist.
    ASSERT_EQ (processor.getBusCount (false), 1);
    auto* bus = processor.getBus (false, 0);
    EXPECT_EQ (bus->getName(), "Output");
    EXPECT_EQ (bus->getDefaultLayout(), juce::AudioChannelSet::stereo());
    EXPECT_TRUE (bus->isEnabledByDefault());
}

TEST (ProcessorObject, AcceptsOnlyMonoOrStereoMainOutputs)
{
    ZelbrinProcessor processor;
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();

    struct Case
    {
        const char* what;
        juce::AudioProcessor::BusesLayout layout;
        bool accepted;
    };
    // Only the main output's channel set decides: any input layout is accepted, and two discrete
    // channels are refused even though stereo also has two.
    const Case cases[] = {
        { "mono", outputLayout ({ mono }), true },
        { "stereo", outputLayout ({ stereo }), true },
        { "disabled output", outputLayout ({ juce::AudioChannelSet::disabled() }), false },
        { "no output bus", outputLayout ({}), false },
        { "two discrete channels", outputLayout ({ juce::AudioChannelSet::discreteChannels (2) }), false },
        { "three channels", outputLayout ({ juce::AudioChannelSet::createLCR() }), false },
        { "quadraphonic", outputLayout ({ juce::AudioChannelSet::quadraphonic() }), false },
        { "stereo with an input bus", outputLayout ({ stereo }, { stereo }), true },
        { "mono with an input bus", outputLayout ({ mono }, { juce::AudioChannelSet::quadraphonic() }),
          true },
        { "5.1 with an input bus", outputLayout ({ juce::AudioChannelSet::create5point1() }, { stereo }),
          false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (processor.isBusesLayoutSupported (c.layout), c.accepted) << c.what;
}

TEST (ProcessorObject, StartsUnpreparedWithEveryParameterPointerCached)
{
    ZelbrinProcessor processor;

    EXPECT_EQ (processor.uiCurrentStep.load(), -1);
    EXPECT_EQ (processor.getLatencySamples(), 0);
    // Before prepareToPlay the sample rate is already 44100.
    EXPECT_DOUBLE_EQ (Access::currentSampleRate (processor), 44100.0);
    EXPECT_TRUE (Access::heldNotes (processor).empty());
    // With at least 128 slots reserved, pushing held notes up to that count cannot reallocate the
    // vector.
    EXPECT_GE (Access::heldNotes (processor).capacity(), 128u);

    const char* globalIds[] = {
        "wave",  "tune",   "cutoff", "reso", "envmod", "decay", "accent",    "slide",
        "drive", "volume", "tone",   "mode", "run",    "tempo", "transpose", "length"
    };
    const auto globals = Access::globalParams (processor);
    for (size_t i = 0; i < globals.size(); ++i)
        EXPECT_EQ (globals[i], processor.apvts.getRawParameterValue (globalIds[i])) << globalIds[i];

    for (int step = 0; step < 16; ++step)
    {
        const auto& params = Access::stepParams (processor)[(size_t) step];
        // Step parameter ids are built by stepParameterId from the step and the suffixes note,
        // oct, gate, acc and sld.
        EXPECT_EQ (params.note, processor.apvts.getRawParameterValue (stepParameterId (step, "note")));
        EXPECT_EQ (params.octave, processor.apvts.getRawParameterValue (stepParameterId (step, "oct")));
        EXPECT_EQ (params.gate, processor.apvts.getRawParameterValue (stepParameterId (step, "gate")));
        EXPECT_EQ (params.accent, processor.apvts.getRawParameterValue (stepParameterId (step, "acc")));
        EXPECT_EQ (params.slide, processor.apvts.getRawParameterValue (stepParameterId (step, "sld")));
    }

    // The initial pattern matches what clearPattern writes: note 0, middle octave, gate on.
    for (const auto& step : Access::pattern (processor))
    {
        EXPECT_EQ (step.note, 0);
        EXPECT_EQ (step.octave, 0);
        EXPECT_TRUE (step.gate);
        EXPECT_FALSE (step.accent);
        EXPECT_FALSE (step.slide);
    }
}

// rampSamples is 20 ms at sampleRate: 44100 × 0.02 = 882 and 48000 × 0.02 = 960.
struct PrepareCase
{
    double sampleRate;
    int rampSamples;
};

void PrintTo (const PrepareCase& c, std::ostream* os)
{
    *os << c.sampleRate << " Hz, ramps of " << c.rampSamples << " samples";
}

class PrepareToPlay : public testing::TestWithParam<PrepareCase>
{
};

TEST_P (PrepareToPlay, SetsLatencyRampsAndStartsSmoothersAtTheParameters)
{
    ZelbrinProcessor processor;
    LatencyListener listener;
    processor.addListener (&listener);

    // Values away from the defaults show that the smoothers start at the current parameters.
    processor.apvts.getParameter ("cutoff")->setValueNotifyingHost (0.8f);
    processor.apvts.getParameter ("reso")->setValueNotifyingHost (0.1f);
    processor.apvts.getParameter ("envmod")->setValueNotifyingHost (0.45f);

    processor.prepareToPlay (GetParam().sampleRate, 256);

    // 16 samples at both rates, and whatever the block size.
    EXPECT_EQ (processor.getLatencySamples(), 16);
    EXPECT_EQ (listener.latencyNotifications, 1);
    EXPECT_DOUBLE_EQ (Access::currentSampleRate (processor), GetParam().sampleRate);

    const std::pair<juce::LinearSmoothedValue<float>*, const char*> smoothers[] = {
        { &Access::cutoffSmoothed (processor), "cutoff" },
        { &Access::resoSmoothed (processor), "reso" },
        { &Access::envModSmoothed (processor), "envmod" },
    };
    for (auto [smoother, id] : smoothers)
    {
        // Compared with the raw value, so the smoothers work in raw parameter units.
        const float raw = processor.apvts.getRawParameterValue (id)->load();
        EXPECT_EQ (smoother->getCurrentValue(), raw) << id;
        EXPECT_EQ (smoother->getTargetValue(), raw) << id;
        EXPECT_FALSE (smoother->isSmoothing()) << id;

        // A new target must take exactly the 20 ms ramp to arrive.
        smoother->setTargetValue (raw + 1.0f);
        // After rampSamples - 1 steps the smoother is still moving; the next value lands on the
        // target, e.g. at step 882 for 44100 Hz.
        smoother->skip (GetParam().rampSamples - 1);
        EXPECT_TRUE (smoother->isSmoothing()) << id;
        smoother->getNextValue();
        EXPECT_FALSE (smoother->isSmoothing()) << id;
    }

    // Same rate with a new block size: the latency stays 16, so no second announcement is made.
    processor.prepareToPlay (GetParam().sampleRate, 1024);
    EXPECT_EQ (listener.latencyNotifications, 1) << "an unchanged latency is not announced again";
    processor.removeListener (&listener);
}

INSTANTIATE_TEST_SUITE_P (Rates, PrepareToPlay,
                          testing::Values (PrepareCase{ 44100.0, 882 }, PrepareCase{ 48000.0, 960 }),
                          [] (const auto& testInfo)
                          { return caseNameForNumber (testInfo.param.sampleRate) + "Hz"; });

TEST (ProcessorObject, PrepareResetsTheSequencerButKeepsThePublishedStepAndSlide)
{
    ZelbrinProcessor processor;
    processor.prepareToPlay (44100.0, 512);

    // Fills each field with a value that a reset would have to change.
    Access::lastStepCounter (processor) = 41;
    Access::currentStep (processor) = 9;
    Access::stepReleased (processor) = true;
    Access::slidePending (processor) = true;
    Access::clockPosition (processor) = 12.5;
    Access::wasPlaying (processor) = true;
    Access::heldNotes (processor).assign ({ 36, 40, 43 });
    Access::pattern (processor)[3].note = 7;
    processor.uiCurrentStep = 9;

    // A new rate and block size; which fields are reset and which kept is checked below.
    processor.prepareToPlay (48000.0, 64);

    EXPECT_EQ (Access::lastStepCounter (processor), -1);
    EXPECT_EQ (Access::currentStep (processor), -1);
    EXPECT_FALSE (Access::stepReleased (processor));
    EXPECT_DOUBLE_EQ (Access::clockPosition (processor), 0.0);
    EXPECT_FALSE (Access::wasPlaying (processor));
    EXPECT_TRUE (Access::heldNotes (processor).empty());
    EXPECT_GE (Access::heldNotes (processor).capacity(), 128u);
    EXPECT_FALSE (Access::voice (processor).gate);

    // slidePending, uiCurrentStep and the pattern survive preparation untouched.
    EXPECT_TRUE (Access::slidePending (processor));
    EXPECT_EQ (processor.uiCurrentStep.load(), 9);
    EXPECT_EQ (Access::pattern (processor)[3].note, 7);
}

TEST (ProcessorObject, CreatesItsEditorAndFactoryCreatesProcessors)
{
    // The factory returns a ZelbrinProcessor that the unique_ptr now owns.
    std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
    ASSERT_NE (dynamic_cast<ZelbrinProcessor*> (processor.get()), nullptr);

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditor());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getWidth(), 1180);
    EXPECT_EQ (editor->getHeight(), 660);
    editor.reset();
}
