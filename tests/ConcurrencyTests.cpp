// The audio thread shares only atomics with the message thread. This test renders
// on one thread while the message thread does everything a host and the editor may
// do meanwhile; the sanitizer script runs it under ThreadSanitizer.
#include "ProcessorTestAccess.h"
#include "StateTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace
{
/** One parameter's raw value as the audio thread reads it, with what it may hold. */
struct WatchedValue
{
    // The atomic that the parameter state exposes for this parameter; the audio thread loads it
    // after each block.
    const std::atomic<float>* raw;
    float lowest;
    float highest;
    bool whole; // choices, integers and booleans
};

std::vector<WatchedValue> watchEveryParameter (ZelbrinProcessor& processor)
{
    std::vector<WatchedValue> watched;
    for (auto* parameter : stateTest::parameters (processor))
    {
        const auto& range = parameter->getNormalisableRange();
        // Any parameter that is not an AudioParameterFloat counts as whole, so its raw value must
        // also have no fractional part; a float parameter only has to stay within its range.
        const bool whole = dynamic_cast<juce::AudioParameterFloat*> (parameter) == nullptr;
        watched.push_back (
            { processor.apvts.getRawParameterValue (parameter->paramID), range.start, range.end, whole });
    }
    return watched;
}

// Passes only for a finite value inside [lowest, highest] that, for a whole parameter, equals its
// floor; NaN fails the isfinite test, and 2.5 fails for a choice parameter.
bool holdsAllowedValue (const WatchedValue& watched)
{
    const auto value = watched.raw->load();
    return std::isfinite (value) && value >= watched.lowest && value <= watched.highest &&
           (!watched.whole || value == std::floor (value));
}

// The first step whose note lies outside 0..12 or whose octave lies outside -1..1 makes the
// pattern unplayable.
bool patternIsPlayable (ZelbrinProcessor& processor)
{
    for (const auto& step : ZelbrinProcessorTestAccess::pattern (processor))
        if (step.note < 0 || step.note > 12 || step.octave < -1 || step.octave > 1)
            return false;
    return true;
}

/** Blocks a restore must survive: hostile values and a block without most entries. */
std::vector<juce::MemoryBlock> hostileBlocks (ZelbrinProcessor& processor)
{
    std::vector<juce::MemoryBlock> blocks;
    // Each of the four texts gives one block that sets every parameter to that same text: NaN,
    // negative infinity, a value beyond the float range, and an empty value.
    for (const auto* value : { "nan", "-inf", "1e40", "" })
    {
        std::string text = std::string (stateTest::xmlDeclaration()) + "<GorvishState>";
        for (auto* parameter : stateTest::parameters (processor))
            text += "<PARAM id=\"" + parameter->paramID.toStdString() + "\" value=\"" + value + "\"/>";
        blocks.push_back (stateTest::blockWithText (text + "</GorvishState>"));
    }
    // The fifth block holds the state element with no parameter entries at all.
    blocks.push_back (
        stateTest::blockWithText (std::string (stateTest::xmlDeclaration()) + "<GorvishState/>"));
    return blocks;
}
} // namespace

TEST (Concurrency, TheAudioThreadSeesOnlyAllowedValuesWhileTheMessageThreadSavesRestoresAndEdits)
{
    ZelbrinProcessor processor;
    // Prepared before the audio thread starts, with a block size that matches the 128-sample
    // buffer it renders into.
    processor.prepareToPlay (44100.0, 128);
    // The watch list and the hostile blocks are built on this thread before the audio thread
    // exists, so the audio thread only reads them.
    const auto watched = watchEveryParameter (processor);
    const auto hostile = hostileBlocks (processor);

    std::atomic<bool> stop{ false };
    std::atomic<int> blocksRendered{ 0 };
    std::atomic<int> faults{ 0 };

    std::thread audioThread (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, 128);
            juce::MidiBuffer midi;
            midi.addEvent (juce::MidiMessage::noteOn (1, 48, (juce::uint8) 110), 0);
            midi.addEvent (juce::MidiMessage::noteOff (1, 48), 64);

            while (!stop.load())
            {
                processor.processBlock (buffer, midi);

                // A block counts as a fault when the pattern leaves its range, any sample of
                // channel 0 is not finite, or any watched value is outside what it may hold.
                bool sound = patternIsPlayable (processor);
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    sound = sound && std::isfinite (buffer.getSample (0, i));
                for (const auto& value : watched)
                    sound = sound && holdsAllowedValue (value);

                if (!sound)
                    ++faults;
                // Counted after the checks, so waitForBlocks returns only once a whole block and
                // its checks have finished.
                ++blocksRendered;
            }
        });

    const auto waitForBlocks = [&] (int count)
    {
        // The target is fixed from the count at the time of the call, so waiting for one block
        // means one more block rendered after the call.
        for (const auto target = blocksRendered.load() + count; blocksRendered.load() < target;)
            std::this_thread::yield();
    };

    // Makes sure rendering has begun before the edits start, so that the edits overlap it.
    waitForBlocks (1);

    // A fixed seed repeats the same parameter moves on each run, though their interleaving with
    // the audio thread still varies.
    juce::Random random (9);
    auto& parameters = processor.getParameters();
    for (int round = 0; round < 150; ++round)
    {
        const auto saved = stateTest::save (processor);
        // Round modulo five cycles through the hostile blocks, each restored 30 times in 150
        // rounds, and the saved block is restored straight after.
        stateTest::restore (processor, hostile[(size_t) round % hostile.size()]);
        stateTest::restore (processor, saved);
        processor.randomisePattern();
        processor.clearPattern();

        for (int move = 0; move < 20; ++move)
            parameters[random.nextInt (parameters.size())]->setValueNotifyingHost (random.nextFloat());
        // mode alternates between 1 on even rounds and 0 on odd rounds.
        processor.apvts.getParameter ("mode")->setValueNotifyingHost (round % 2 == 0 ? 1.0f : 0.0f);
    }

    // One more block after the last edit, so the final state is also rendered and checked before
    // the thread stops.
    waitForBlocks (1);
    stop = true;
    audioThread.join();

    EXPECT_EQ (faults.load(), 0) << "of " << blocksRendered.load() << " blocks";
    // Checked directly on the processor once the audio thread has stopped.
    EXPECT_EQ (stateTest::firstParameterOutOfRange (processor), "");
}
