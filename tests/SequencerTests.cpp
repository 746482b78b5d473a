/*
 * Tests the step sequencer inside the processor using SequencerTestRig, which runs at 32768 Hz and
 * 120 bpm so that one sixteenth is exactly 4096 samples. Each test builds a fresh rig and sets
 * parameters, steps or the test play head first. It then renders blocks with process and inspects
 * the voice, the sequencer's private state through ZelbrinProcessorTestAccess, and the
 * uiCurrentStep atomic. Together the cases cover the internal clock against the host transport,
 * gate length, slides and ties, negative and non-finite host positions, stopping, MIDI mode,
 * channel layouts and silence at the bottom volume.
 */
#include "SequencerTestRig.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

using Access = ZelbrinProcessorTestAccess;

namespace
{
// At 32768 Hz and 120 bpm a sixteenth is 4096 samples. Half of it, 2048, is the offset at which a
// plain gated step releases.
constexpr int sixteenth = SequencerTestRig::samplesPerSixteenth;
constexpr int half = sixteenth / 2;

/** Counts the samples on which the gate is off. */
int gateOffCount (const std::vector<bool>& gates, size_t from, size_t to)
{
    // Counts over the half-open range [from, to), and to must not exceed gates.size(). For
    // example, (gates, 2048, 4096) checks the second half of step 0.
    int count = 0;
    for (size_t i = from; i < to; ++i)
        count += gates[i] ? 0 : 1;
    return count;
}
} // namespace

TEST (Sequencer, InternalClockStartsAtStepZeroAfterEveryPreparation)
{
    SequencerTestRig rig;
    rig.set ("run", 1.0f);

    // The second pass runs after prepareToPlay and must find the same start, which shows that
    // preparation rewinds the internal clock and the step state.
    for (int preparation = 0; preparation < 2; ++preparation)
    {
        rig.process (1);
        EXPECT_EQ (rig.currentStep(), 0);
        EXPECT_EQ (rig.processor.uiCurrentStep.load(), 0);
        EXPECT_TRUE (rig.voice().gate);
        EXPECT_EQ (rig.voice().targetPitch, 36.0f) << "the factory pattern opens on the Mid C";

        // One sample plus 5 × 3000 is 15001 samples, and 15001 / 4096 ≈ 3.66 sixteenths, so the
        // published step is 3.
        for (int i = 0; i < 5; ++i)
            rig.process (3000);
        EXPECT_EQ (rig.processor.uiCurrentStep.load(), 3);

        rig.processor.prepareToPlay (SequencerTestRig::defaultRate, 512);
    }
}

TEST (Sequencer, AGatedStepSoundsForHalfItsSixteenth)
{
    SequencerTestRig rig;
    // Octave 0 is Mid because setStep stores octave + 1. Step 1's note 4 on Mid gives pitch 36 + 4
    // = 40.
    rig.setStep (0, 0, 0, true, false, false);
    rig.setStep (1, 4, 0, true, false, false);
    rig.set ("run", 1.0f);

    // 4097 single-sample blocks: indices 0 to 4095 cover step 0, and index 4096 is the first
    // sample of step 1.
    const auto gates = rig.gatesOverSamples (sixteenth + 1);

    EXPECT_EQ (gateOffCount (gates, 0, half), 0);
    EXPECT_FALSE (gates[half]) << "released on the sample that reaches the midpoint";
    // Samples 2048 to 4095 are all off, exactly 2048 of them.
    EXPECT_EQ (gateOffCount (gates, half, sixteenth), half);
    EXPECT_TRUE (gates[sixteenth]) << "the next step starts on its first sample";
    EXPECT_EQ (rig.voice().targetPitch, 40.0f);
    EXPECT_TRUE (rig.voice().attack);
}

TEST (Sequencer, SlideIntoAGatedStepIsLegatoAndIntoARestEndsAtHalfAStep)
{
    struct Case
    {
        const char* name;
        bool nextGate;
    };

    for (const auto& c : { Case{ "into a gated step", true }, Case{ "into a rest", false } })
    {
        SequencerTestRig rig;
        // Step 0 slides into step 1, which is note 7 on Mid, pitch 36 + 7 = 43.
        rig.setStep (0, 0, 0, true, false, true);
        rig.setStep (1, 7, 0, c.nextGate, false, false);
        rig.set ("run", 1.0f);

        // Exactly one sixteenth is rendered, so the voice is on the last sample of step 0 when the
        // filter envelope is captured.
        const auto gates = rig.gatesOverSamples (sixteenth);
        ASSERT_FALSE (rig.voice().attack) << c.name << ": the first note's attack is over";
        // This is captured before the boundary. A restarted envelope would rise above it, while a
        // tie lets it keep decaying.
        const float filterEnvBefore = rig.voice().filterEnv;

        rig.process (1); // first sample of step 1

        if (c.nextGate)
        {
            EXPECT_EQ (gateOffCount (gates, 0, (size_t) sixteenth), 0)
                << "the gate is held over the boundary";
            EXPECT_TRUE (rig.voice().gate);
            EXPECT_FALSE (rig.voice().attack) << "no new attack";
            EXPECT_EQ (rig.voice().targetPitch, 43.0f);
            EXPECT_LT (rig.voice().currentPitch, 37.0f) << "the pitch glides from C to G";
            EXPECT_LT (rig.voice().filterEnv, filterEnvBefore) << "the filter envelope is not restarted";

            // Step 1's first sample is already rendered, so rest index 2047 is offset 2048 within
            // step 1, its midpoint.
            const auto rest = rig.gatesOverSamples (sixteenth - 1);
            EXPECT_FALSE (rest[(size_t) half - 1]) << "a tied step without slide ends at its midpoint";
        }
        else
        {
            // A slide into a rest behaves like a plain gated step: on for 2048 samples, off for
            // 2048, and the pending slide is dropped.
            EXPECT_EQ (gateOffCount (gates, 0, half), 0) << c.name;
            EXPECT_EQ (gateOffCount (gates, half, sixteenth), half) << c.name;
            EXPECT_FALSE (rig.voice().gate);
            EXPECT_FALSE (Access::slidePending (rig.processor));
        }
    }
}

TEST (Sequencer, LengthOneWithSlideSoundsWithoutABreak)
{
    SequencerTestRig rig;
    // With length 1 every sixteenth wraps back to step 0, which slides into itself.
    rig.setStep (0, 5, 0, true, false, true);
    rig.set ("length", 1.0f);
    rig.set ("run", 1.0f);

    int attacks = 0;
    bool attackBefore = false;
    // This covers 16384 samples, four sixteenths. Only rising edges of the attack flag are
    // counted, so a restarted note would add one.
    for (int i = 0; i < 4 * sixteenth; ++i)
    {
        rig.process (1);
        ASSERT_TRUE (rig.voice().gate) << "sample " << i;
        attacks += rig.voice().attack && !attackBefore ? 1 : 0;
        attackBefore = rig.voice().attack;
    }

    EXPECT_EQ (attacks, 1) << "every later sixteenth restarts step 0 as a tie";
    // The last sample, 16383, lies at 3.99 sixteenths, so the counter is 3 while the step is 3 mod
    // 1 = 0.
    EXPECT_EQ (Access::lastStepCounter (rig.processor), 3);
    EXPECT_EQ (rig.currentStep(), 0);
}

TEST (Sequencer, HostJumpRestartsAtTheNewStepInTheFirstBlockThatReportsIt)
{
    struct Case
    {
        const char* name;
        double playFrom; // played for 40 blocks of 64 samples, 0.625 of a sixteenth, before the jump
        bool legato;
    };

    // Factory pattern: step 10 slides into the gated step 11, step 12 does not slide.
    const Case cases[] = {
        { "plain jump back", 3.0, false },
        { "a pending slide makes the new note a tie", 2.5, true },
    };

    // Each 64-sample block adds 64 × 120 / (32768 × 60) = 1/256 quarter note, so 40 blocks add
    // 0.625 of a sixteenth. From 3.0 (counter 12) the sequencer sits on step 12; from 2.5 (counter
    // 10) it sits on step 10, whose slide is pending.
    for (const auto& c : cases)
    {
        SequencerTestRig rig;
        rig.playHost (c.playFrom);
        for (int i = 0; i < 40; ++i)
            rig.process (64);
        ASSERT_EQ (Access::slidePending (rig.processor), c.legato) << c.name;
        const float pitchBefore = rig.voice().currentPitch;

        rig.playHead.ppq = 1.0; // the host loops back to the second beat
        rig.process (64);

        // Quarter note 1.0 is sixteenth counter 4, so the first block after the jump must already
        // report step 4 in every place.
        EXPECT_EQ (rig.currentStep(), 4) << c.name;
        EXPECT_EQ (Access::lastStepCounter (rig.processor), 4) << c.name;
        EXPECT_EQ (rig.processor.uiCurrentStep.load(), 4) << c.name;
        EXPECT_EQ (rig.voice().targetPitch, 39.0f) << c.name << ": step 4 is the Mid D#";
        if (c.legato)
        {
            // The pitch stays within a semitone of its value before the jump: the tie keeps
            // gliding instead of setting the pitch to 39.
            EXPECT_NEAR (rig.voice().currentPitch, pitchBefore, 1.0f) << c.name << ": gliding, not jumping";
        }
        else
        {
            EXPECT_EQ (rig.voice().currentPitch, 39.0f) << c.name;
        }
    }
}

TEST (Sequencer, HostPositionsJustBeforeZeroLeaveTheLastStepSilent)
{
    SequencerTestRig rig;
    ASSERT_EQ (rig.raw ("s15_gate"), 1.0f) << "the last step has a gate: only the position keeps it silent";
    rig.playHost (-0.25);

    // -0.25 quarter notes at 120 bpm and 32768 Hz is 4096 samples: 64 blocks of 64.
    for (int block = 0; block < 64; ++block)
    {
        const auto& buffer = rig.process (64);
        // Every block in the sixteenth before zero keeps step -1, no gate and an all-zero first
        // channel.
        ASSERT_FALSE (rig.voice().gate) << "block " << block;
        ASSERT_EQ (rig.currentStep(), -1);
        ASSERT_EQ (rig.processor.uiCurrentStep.load(), -1);
        ASSERT_EQ (buffer.getMagnitude (0, 0, 64), 0.0f);
    }

    // Each block adds exactly 2^-8 quarter notes, so 64 of them land exactly on 0.0 without
    // rounding.
    ASSERT_DOUBLE_EQ (*rig.playHead.ppq, 0.0);
    rig.process (64);
    EXPECT_EQ (rig.currentStep(), 0);
    EXPECT_TRUE (rig.voice().gate);
}

TEST (Sequencer, AHostPrerollBeforeBarOnePlaysTheLastStepsOfThePattern)
{
    struct Case
    {
        double playFrom;
        int length;
        int expectedStep;
    };

    // Negative sixteenth counters wrap into the pattern: counter -2 is step len-2.
    const Case cases[] = {
        { -0.5, 16, 14 }, { -1.0, 16, 12 }, { -0.5, 5, 3 }, { -3.0, 5, 3 }, { -0.75, 1, 0 }
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("from " + std::to_string (c.playFrom) + " with length " + std::to_string (c.length));
        SequencerTestRig rig;
        rig.set ("length", (float) c.length);
        rig.playHost (c.playFrom);
        // Sixteen samples suffice because the step is set at the block's start. For example, -3.0
        // is counter -12, and -12 wrapped into length 5 is 3.
        rig.process (16);

        EXPECT_EQ (rig.currentStep(), c.expectedStep);
        EXPECT_EQ (rig.processor.uiCurrentStep.load(), c.expectedStep);
    }
}

TEST (Sequencer, PositionsInsideABlockFollowTheHostsTempo)
{
    SequencerTestRig rig; // "tempo" stays at 120 bpm
    rig.playHost (0.0, 240.0);

    // At 240 bpm a sixteenth lasts 2048 samples, so one block of 3000 reaches step 1;
    // at the parameter's 120 bpm it would still be on step 0.
    rig.process (3000);
    EXPECT_EQ (rig.currentStep(), 1);
    EXPECT_EQ (Access::lastStepCounter (rig.processor), 1);
}

TEST (Sequencer, HostTransportFreezesTheInternalClockAndItsTempoIsIgnoredWhileInternal)
{
    SequencerTestRig rig;
    rig.set ("run", 1.0f);
    rig.playHead.bpm = 60.0; // a stopped host that reports a tempo

    for (int i = 0; i < 10; ++i)
        rig.process (512);
    // At this rate and 120 bpm a quarter note is 16384 samples, so 10 × 512 samples is 0.3125
    // quarter notes. The host's 60 bpm would give half that.
    EXPECT_DOUBLE_EQ (rig.clockPosition(), 10 * 512 / 16384.0) << "advanced at the internal 120 bpm";

    rig.playHost (8.25, 90.0);
    for (int i = 0; i < 10; ++i)
        rig.process (512);
    EXPECT_DOUBLE_EQ (rig.clockPosition(), 10 * 512 / 16384.0) << "frozen while the host plays";
    // At 90 bpm, ten blocks move the host from 8.25 to about 8.48 quarter notes, counters 33 to
    // 33.9, and 33 mod 16 is step 1.
    EXPECT_EQ (rig.currentStep(), 1) << "the host's position drives the steps";

    rig.stopHost();
    // The clock resumes at 0.3125 quarter notes (1.25 sixteenths), and one block of 512 samples
    // brings it to 0.34375, still counter 1.
    rig.process (512);
    EXPECT_EQ (Access::lastStepCounter (rig.processor), 1) << "resumes from its own position, 0.3125";
    EXPECT_DOUBLE_EQ (rig.clockPosition(), 11 * 512 / 16384.0);

    rig.set ("run", 0.0f);
    rig.playHost (4.0);
    rig.process (512);
    EXPECT_EQ (rig.clockPosition(), 0.0) << "with run off the internal clock rewinds";
}

TEST (Sequencer, StopResetsAndPublishesMinusOne)
{
    SequencerTestRig rig;
    rig.set ("run", 1.0f);
    // 5000 samples is 1.22 sixteenths: step 1, 904 samples in, before its release at 2048.
    rig.process (5000);
    ASSERT_EQ (rig.processor.uiCurrentStep.load(), 1);
    ASSERT_TRUE (rig.voice().gate);

    // Turning run off takes effect on the next block. Step, counter, playing flag and clock
    // position all return to their stopped values, and the voice is released.
    rig.set ("run", 0.0f);
    rig.process (256);

    EXPECT_EQ (rig.processor.uiCurrentStep.load(), -1);
    EXPECT_FALSE (rig.voice().gate);
    EXPECT_EQ (rig.currentStep(), -1);
    EXPECT_EQ (Access::lastStepCounter (rig.processor), -1);
    EXPECT_FALSE (Access::wasPlaying (rig.processor));
    EXPECT_EQ (rig.clockPosition(), 0.0);
}

TEST (Sequencer, SwitchingToMidiWhilePlayingReleasesTheVoiceWhileTheClockGoesOn)
{
    SequencerTestRig rig;
    rig.set ("run", 1.0f);
    rig.process (1000);
    ASSERT_TRUE (rig.voice().gate);

    // Raw mode 1 selects MIDI input. The next block releases the voice and publishes -1, yet the
    // later position check shows the clock keeps counting.
    rig.set ("mode", 1.0f);
    rig.process (512);
    EXPECT_FALSE (rig.voice().gate);
    EXPECT_EQ (rig.processor.uiCurrentStep.load(), -1);
    const double position = rig.clockPosition();

    rig.process (8192);
    EXPECT_FALSE (rig.voice().gate) << "the sequencer stays silent";
    EXPECT_EQ (rig.currentStep(), -1);
    EXPECT_GT (rig.clockPosition(), position);
}

TEST (Sequencer, SequencerModeIgnoresMidiEvents)
{
    SequencerTestRig rig;
    // Run is never set and the mode stays at sequencer, so this note-on must neither start the
    // voice nor make a sound.
    rig.midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 110), 0);

    const auto& buffer = rig.process (256);
    EXPECT_FALSE (rig.voice().gate);
    EXPECT_EQ (buffer.getMagnitude (0, 256), 0.0f);
}

TEST (Sequencer, AZeroSampleBlockStillRunsTheClockDecisionAndTheTransportEdge)
{
    SequencerTestRig rig;
    rig.set ("run", 1.0f);
    rig.process (5000);
    const double position = rig.clockPosition();

    // Overwriting the published step shows that an empty block still republishes the running step,
    // which is 1 after 5000 samples.
    rig.processor.uiCurrentStep = 9;
    rig.process (0);
    EXPECT_EQ (rig.clockPosition(), position);
    EXPECT_EQ (rig.processor.uiCurrentStep.load(), 1) << "a playing block publishes even when empty";

    // A zero-sample block also carries the stop edge: it publishes -1 and releases the voice.
    rig.set ("run", 0.0f);
    rig.process (0);
    EXPECT_EQ (rig.processor.uiCurrentStep.load(), -1);
    EXPECT_FALSE (rig.voice().gate);
}

TEST (Sequencer, RendersIntoEveryChannelOfAMonoOrStereoBus)
{
    for (const auto& layout : { juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo() })
    {
        SequencerTestRig rig;
        juce::AudioProcessor::BusesLayout buses;
        buses.outputBuses.add (layout);
        // The processor must accept the layout before it gets a buffer with that many channels.
        ASSERT_TRUE (rig.processor.setBusesLayout (buses));
        rig.set ("run", 1.0f);

        const int channels = layout.size();
        // 4096 samples is the whole of step 0, which is gated in the factory pattern, so channel 0
        // must carry sound.
        const auto& buffer = rig.process (4096, channels);

        EXPECT_GT (buffer.getMagnitude (0, 0, 4096), 0.01f) << channels;
        // Every further channel must be a bit-exact copy of channel 0.
        for (int ch = 1; ch < channels; ++ch)
            for (int i = 0; i < 4096; ++i)
                ASSERT_EQ (buffer.getSample (ch, i), buffer.getSample (0, i));
    }
}

TEST (Sequencer, BottomVolumeRendersDigitalSilence)
{
    SequencerTestRig rig;
    rig.set ("run", 1.0f);
    // Volume sits at -36 with drive raised to 1, and the output must still be exact zeros.
    rig.set ("volume", -36.0f);
    rig.set ("drive", 1.0f);

    // Sixteen blocks of 1024 samples cover four sixteenths, so gated and released parts of the
    // pattern are both checked.
    for (int i = 0; i < 16; ++i)
    {
        const auto& buffer = rig.process (1024);
        for (int ch = 0; ch < 2; ++ch)
            for (int s = 0; s < 1024; ++s)
                ASSERT_EQ (buffer.getSample (ch, s), 0.0f);
    }

    // Just above -36 the output is no longer exactly zero, so digital silence holds only at the
    // bottom value.
    rig.set ("volume", -35.9f);
    EXPECT_GT (rig.process (1024).getMagnitude (0, 1024), 0.0f);
}

TEST (Sequencer, MidiModeHandsEventsOverAtTheirSamplesInBufferOrder)
{
    SequencerTestRig rig;
    rig.set ("mode", 1.0f);
    rig.midi.addEvent (juce::MidiMessage::noteOn (1, 36, (juce::uint8) 90), 10);
    // Same sample, buffer order: 48 is pressed, then released, so the voice falls back to 36.
    rig.midi.addEvent (juce::MidiMessage::noteOn (1, 48, (juce::uint8) 90), 30);
    rig.midi.addEvent (juce::MidiMessage::noteOff (1, 48), 30);
    // At and past the block's end: never read.
    rig.midi.addEvent (juce::MidiMessage::noteOff (1, 36), 64);
    rig.midi.addEvent (juce::MidiMessage::allNotesOff (1), 100);

    const auto& buffer = rig.process (64);

    // The note starts on sample 10, so samples 0 to 9 must be exactly zero.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ (buffer.getSample (0, i), 0.0f) << "silent before the note-on, sample " << i;
    EXPECT_NE (buffer.getSample (0, 10), 0.0f) << "the note starts on its own sample";
    EXPECT_TRUE (rig.voice().gate);
    EXPECT_EQ (rig.voice().targetPitch, 36.0f);
    // Only 36 is held: 48 was pressed and released at sample 30, and the note-off for 36 at sample
    // 64 lies past the block.
    EXPECT_EQ (Access::heldNotes (rig.processor), std::vector<int>{ 36 });

    // Clearing the buffer drops the unread events at 64 and 100. Had they been carried over, the
    // gate would close in this block.
    rig.midi.clear();
    rig.process (64);
    EXPECT_TRUE (rig.voice().gate) << "the events beyond the first block ended with it";
}

TEST (Sequencer, AHostWithoutAUsablePositionCountsAsStopped)
{
    struct Case
    {
        const char* name;
        bool hasPosition;
        bool playing;
        std::optional<double> ppq;
    };

    const Case cases[] = {
        { "no position at all", false, true, 4.0 },
        { "playing without a quarter-note position", true, true, std::nullopt },
        { "stopped with a position", true, false, 4.0 },
    };

    for (const auto& c : cases)
    {
        SequencerTestRig rig;
        // Each case lacks one of position, playing flag or quarter-note position, so the reported
        // 60 bpm must be ignored.
        rig.playHead.hasPosition = c.hasPosition;
        rig.playHead.playing = c.playing;
        rig.playHead.ppq = c.ppq;
        rig.playHead.bpm = 60.0;
        rig.set ("run", 1.0f);

        rig.process (512);
        EXPECT_EQ (rig.currentStep(), 0) << c.name << ": the internal clock plays from its own start";
        // 512 samples at the internal 120 bpm is 512 / 16384 = 0.03125 quarter notes.
        EXPECT_DOUBLE_EQ (rig.clockPosition(), 512 / 16384.0) << c.name << ": at the internal tempo";
    }
}

TEST (Sequencer, NonFiniteHostPositionsLeaveTheSequencerWhereItIs)
{
    // NaN, both infinities and 1e300 are all refused as positions: no step starts and the block is
    // silent.
    for (const double ppq :
         { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
           -std::numeric_limits<double>::infinity(), 1.0e300 })
    {
        SequencerTestRig rig;
        rig.playHost (ppq);

        const auto& buffer = rig.process (512);
        EXPECT_EQ (rig.currentStep(), -1) << ppq;
        EXPECT_FALSE (rig.voice().gate) << ppq;
        EXPECT_EQ (buffer.getMagnitude (0, 512), 0.0f) << ppq;

        // NaN plus the rig's advance stays NaN, so the position is reset by hand before checking
        // that a finite 0.0 plays step 0.
        rig.playHead.ppq = 0.0;
        rig.process (64);
        EXPECT_EQ (rig.currentStep(), 0) << "a sane position plays again, after " << ppq;
    }
}
