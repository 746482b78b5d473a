/*
 * Drives the processor's MIDI handling and checks the monophonic voice and its stack of held keys
 * after each step. The parameterised MidiSequence suite sends each Case's messages straight to
 * handleMidiMessage through the test-access hook. An optional setUp first puts the voice into a
 * state that plain MIDI cannot reach. Each Event pairs a message with the After state it must
 * leave. MidiRig instead sends timestamped events through process() in MIDI mode, covering block
 * ends, ordering within one sample, mode switches and the stack's reserved storage.
 */
#include "SequencerTestRig.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
// MIDI note numbers; the expected pitches are these same numbers as floats.
constexpr int C = 60, E = 64, G = 67;

juce::MidiMessage on (int note, int velocity, int channel = 1)
{
    // The uint8 cast selects noteOn's byte-velocity overload, so velocities such as 99 and 100
    // arrive exactly as written.
    return juce::MidiMessage::noteOn (channel, note, (juce::uint8) velocity);
}

juce::MidiMessage off (int note, int channel = 1)
{
    return juce::MidiMessage::noteOff (channel, note);
}

juce::MidiMessage controller (int number, int channel)
{
    // Controller value 0. The tests use numbers 120 and 123, which empty the stack and drop the
    // gate on whichever channel they arrive.
    return juce::MidiMessage::controllerEvent (channel, number, 0);
}

/** The voice and the stack as they must stand after one message. */
struct After
{
    // Whether the voice's gate is open.
    bool gate;
    float targetPitch;
    float currentPitch; // unchanged by a glide, set by a new start
    bool accent;
    bool newStart; // the filter envelope and the attack restarted
    // Held keys oldest first; the newest press is last, and its note is the target whenever more
    // than one key is held.
    std::vector<int> stack;
};

struct Event
{
    juce::MidiMessage message;
    After after;
};

struct Case
{
    const char* name;
    std::vector<Event> events;
    // The default does nothing, so most cases start from a freshly prepared processor.
    std::function<void (ZelbrinProcessor&)> setUp = [] (ZelbrinProcessor&) {};
};

// gtest calls this to print a parameter, so failure output shows the case name instead of the
// struct's raw bytes.
void PrintTo (const Case& c, std::ostream* os)
{
    *os << '"' << c.name << '"';
}

// The cases establish these rules. A note-on while the gate is open only moves targetPitch (a
// glide) without a new start. Velocity 100 and above sets accent. Velocity 0 acts as a note-off. A
// held key pressed again moves to the top of the stack. The channel does not distinguish keys.
class MidiSequence : public testing::TestWithParam<Case>
{
};

TEST_P (MidiSequence, EachMessageLeavesTheVoiceAndStackAsExpected)
{
    ZelbrinProcessor processor;
    // Prepared before setUp, so setup messages are handled by a processor in the same state as the
    // test's own messages.
    processor.prepareToPlay (44100.0, 256);
    GetParam().setUp (processor);

    auto& voice = ZelbrinProcessorTestAccess::voice (processor);
    int index = 0;
    for (const auto& [message, after] : GetParam().events)
    {
        // A new start sets both again.
        voice.filterEnv = 0.0f;
        voice.attack = false;
        ZelbrinProcessorTestAccess::handleMidiMessage (processor, message);

        const auto where =
            "after message " + std::to_string (index++) + " (" + message.getDescription().toStdString() + ")";
        EXPECT_EQ (voice.gate, after.gate) << where;
        // Exact float comparison holds because pitches are assigned whole note numbers, not
        // computed values.
        EXPECT_EQ (voice.targetPitch, after.targetPitch) << where;
        EXPECT_EQ (voice.currentPitch, after.currentPitch) << where;
        EXPECT_EQ (voice.accent, after.accent) << where;
        EXPECT_EQ (voice.filterEnv == 1.0f, after.newStart) << where;
        EXPECT_EQ (voice.attack, after.newStart) << where;
        EXPECT_EQ (ZelbrinProcessorTestAccess::heldNotes (processor), after.stack) << where;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P (
    MidiInput, MidiSequence,
    testing::Values (
        Case { "legato then glide back", {
            { on (C, 80),  { true,  60, 60, false, true,  { C } } },
            { on (E, 110), { true,  64, 60, true,  false, { C, E } } },
            { off (E),     { true,  60, 60, false, false, { C } } },
            { off (C),     { false, 60, 60, false, false, {} } } } },
        Case { "three keys released from the top walk back down the stack", {
            { on (C, 80),  { true,  60, 60, false, true,  { C } } },
            { on (E, 80),  { true,  64, 60, false, false, { C, E } } },
            { on (G, 110), { true,  67, 60, true,  false, { C, E, G } } },
            { off (G),     { true,  64, 60, false, false, { C, E } } },
            { off (E),     { true,  60, 60, false, false, { C } } },
            { off (C),     { false, 60, 60, false, false, {} } } } },
        Case { "lower key released first", {
            { on (C, 80),  { true,  60, 60, false, true,  { C } } },
            { on (E, 100), { true,  64, 60, true,  false, { C, E } } },
            { off (C),     { true,  64, 60, true,  false, { E } } },
            { off (E),     { false, 64, 60, true,  false, {} } } } },
        Case { "held key pressed again", {
            { on (C, 80),  { true,  60, 60, false, true,  { C } } },
            { on (E, 80),  { true,  64, 60, false, false, { C, E } } },
            { on (C, 120), { true,  60, 60, true,  false, { E, C } } },
            { off (C),     { true,  64, 60, false, false, { E } } } } },
        Case { "velocity 99 without accent, 100 with", {
            { on (C, 99),  { true,  60, 60, false, true,  { C } } },
            { off (C),     { false, 60, 60, false, false, {} } },
            { on (C, 100), { true,  60, 60, true,  true,  { C } } } } },
        Case { "note-on with velocity 0 is a note-off", {
            { on (C, 80),  { true,  60, 60, false, true,  { C } } },
            { on (C, 0),   { false, 60, 60, false, false, {} } } } },
        Case { "note-off for a key that is not held", {
            { on (C, 80),  { true,  60, 60, false, true,  { C } } },
            { on (E, 110), { true,  64, 60, true,  false, { C, E } } },
            { off (G),     { true,  64, 60, true,  false, { C, E } } } } },
        Case { "note-off with an empty stack releases a sounding voice", {
            { off (G),     { false, 60, 60, true,  false, {} } } },
            [] (ZelbrinProcessor& p) {
                // Velocity 127 sets the accent that the expected row keeps. Clearing the stack
                // behind the processor's back then leaves a gated voice with no held key, which a
                // stray note-off must still release.
                ZelbrinProcessorTestAccess::handleMidiMessage (p, on (C, 127));
                ZelbrinProcessorTestAccess::heldNotes (p).clear(); } },
        Case { "controller 123 on channel 5", {
            { on (C, 80),            { true,  60, 60, false, true,  { C } } },
            { on (E, 110),           { true,  64, 60, true,  false, { C, E } } },
            { controller (123, 5),   { false, 64, 60, true,  false, {} } },
            { on (G, 80),            { true,  67, 67, false, true,  { G } } } } },
        Case { "controller 120 on channel 16", {
            { on (C, 80),            { true,  60, 60, false, true,  { C } } },
            { controller (120, 16),  { false, 60, 60, false, false, {} } },
            { on (E, 80),            { true,  64, 64, false, true,  { E } } } } },
        Case { "one key on two channels is one entry", {
            { on (C, 80, 1),  { true,  60, 60, false, true,  { C } } },
            { on (C, 80, 2),  { true,  60, 60, false, false, { C } } },
            { off (C, 2),     { false, 60, 60, false, false, {} } } } },
        Case { "other messages change nothing", {
            { on (C, 110),                                         { true, 60, 60, true, true,  { C } } },
            { juce::MidiMessage::pitchWheel (1, 0),                { true, 60, 60, true, false, { C } } },
            { juce::MidiMessage::controllerEvent (1, 64, 127),     { true, 60, 60, true, false, { C } } },
            { juce::MidiMessage::controllerEvent (1, 121, 0),      { true, 60, 60, true, false, { C } } },
            { juce::MidiMessage::programChange (1, 5),             { true, 60, 60, true, false, { C } } },
            { juce::MidiMessage::aftertouchChange (1, C, 90),      { true, 60, 60, true, false, { C } } },
            { juce::MidiMessage::channelPressureChange (1, 90),    { true, 60, 60, true, false, { C } } },
            { juce::MidiMessage::createSysExMessage ("\x7e\x00", 2), { true, 60, 60, true, false, { C } } },
            { juce::MidiMessage::midiClock(),                      { true, 60, 60, true, false, { C } } } } },
        Case { "a stale key sounds again once the newer key is released", {
            { on (E, 80),  { true,  64, 64, false, true,  { C, E } } },
            { off (E),     { true,  60, 64, false, false, { C } } } },
            // C was held, then the sequencer released the voice.
            [] (ZelbrinProcessor& p) {
                // Leaves C on the stack of a silent voice. E then starts fresh at 64 with no
                // glide, and releasing it moves the target back to C while currentPitch stays at
                // 64.
                ZelbrinProcessorTestAccess::handleMidiMessage (p, on (C, 80));
                ZelbrinProcessorTestAccess::voice (p).gate = false; } },
        Case { "releasing the newest key of a silent voice restarts the one below", {
            { off (E),     { true,  60, 60, false, true,  { C } } } },
            // E glided all the way up from C, then the sequencer released the voice.
            [] (ZelbrinProcessor& p) {
                ZelbrinProcessorTestAccess::handleMidiMessage (p, on (C, 80));
                ZelbrinProcessorTestAccess::handleMidiMessage (p, on (E, 127));
                // Setting currentPitch as if the glide had finished makes the expected
                // currentPitch of 60 prove that releasing E restarted the note on C at C's own
                // pitch.
                ZelbrinProcessorTestAccess::voice (p).currentPitch = 64.0f;
                ZelbrinProcessorTestAccess::voice (p).gate = false; } }),
    [] (const testing::TestParamInfo<Case>& testInfo)
    {
        // Test names may hold only letters, digits and underscores. Spaces become underscores and
        // all other characters are dropped, so "velocity 99 without accent, 100 with" becomes
        // velocity_99_without_accent_100_with.
        return juce::String (testInfo.param.name).replaceCharacter (' ', '_').retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_").toStdString();
    });
// clang-format on

/** A prepared processor in mode "MIDI" driven block by block. */
struct MidiRig : SequencerTestRig
{
    // mode is a choice in which 1 selects MIDI and 0 the sequencer, as the block tests below
    // switch between them.
    MidiRig() { set ("mode", 1.0f); }

    void play (std::initializer_list<std::pair<juce::MidiMessage, int>> events, int numSamples = 64)
    {
        // Cleared first so that events from the previous call are not replayed in this block.
        midi.clear();
        for (const auto& [message, position] : events)
            midi.addEvent (message, position);
        process (numSamples);
    }

    // Returned by reference so tests can inspect the stack's data pointer and capacity, not only
    // its contents.
    std::vector<int>& stack() { return ZelbrinProcessorTestAccess::heldNotes (processor); }
};
} // namespace

// Positions 64 and 500 lie at or past the end of the 64-sample block, so only C at 63 is handled.
// The next, empty block does not pick up the skipped events either.
TEST (MidiBlocks, EventsAtOrPastTheBlockEndAreNeverHandled)
{
    MidiRig rig;
    rig.play ({ { on (C, 80), 63 }, { on (E, 80), 64 }, { on (G, 80), 500 } }, 64);
    EXPECT_EQ (rig.stack(), std::vector<int>{ C });

    rig.play ({}, 64);
    EXPECT_EQ (rig.stack(), std::vector<int>{ C });
}

// Four events at one sample are applied in the order they were added, so C ends up released rather
// than left held.
TEST (MidiBlocks, EventsAtOneSampleAreHandledInBufferOrder)
{
    MidiRig rig;
    rig.play ({ { on (C, 80), 5 }, { on (E, 80), 5 }, { off (E), 5 }, { off (C), 5 } });
    EXPECT_TRUE (rig.stack().empty());
    EXPECT_FALSE (rig.voice().gate);

    // A note-off for a key that is not held does no harm, and the note-on that follows at the same
    // sample still takes effect.
    rig.play ({ { off (C), 5 }, { on (C, 80), 5 } });
    EXPECT_EQ (rig.stack(), std::vector<int>{ C });
    EXPECT_TRUE (rig.voice().gate);
}

TEST (MidiBlocks, InSequencerModeNoEventIsRead)
{
    MidiRig rig;
    rig.set ("mode", 0.0f);
    rig.play ({ { on (C, 80), 0 } });
    EXPECT_TRUE (rig.stack().empty());
    EXPECT_FALSE (rig.voice().gate);
}

// The internal clock advances while MIDI events are still read, because the mode remains MIDI.
TEST (MidiBlocks, EventsAreReadWhileTheInternalClockRuns)
{
    MidiRig rig;
    rig.set ("run", 1.0f);
    rig.play ({ { on (C, 80), 0 } });
    EXPECT_EQ (rig.stack(), std::vector<int>{ C });
    EXPECT_GT (rig.clockPosition(), 0.0);
}

// The release sent in sequencer mode is never read, so C stays on the stack. Back in MIDI mode,
// pressing and releasing E returns the voice to C with the gate open.
TEST (MidiBlocks, AKeyReleasedInSequencerModeStaysHeldAndSoundsAgainInMidiMode)
{
    MidiRig rig;
    rig.play ({ { on (C, 80), 0 } });

    rig.set ("mode", 0.0f);
    rig.play ({ { off (C), 0 } });
    EXPECT_EQ (rig.stack(), std::vector<int>{ C });

    rig.set ("mode", 1.0f);
    rig.play ({ { on (E, 80), 0 }, { off (E), 10 } });
    EXPECT_EQ (rig.stack(), std::vector<int>{ C });
    EXPECT_TRUE (rig.voice().gate);
    EXPECT_EQ (rig.voice().targetPitch, 60.0f);
}

TEST (MidiBlocks, AfterLeavingAPlayingSequencerANoteStartsWithANewAttackDespiteStaleKeys)
{
    MidiRig rig;
    rig.play ({ { on (C, 80), 0 } });

    rig.set ("mode", 0.0f);
    rig.set ("run", 1.0f);
    rig.play ({});
    // The rest of the test depends on leaving a sequencer that was actually playing a step.
    ASSERT_TRUE (rig.voice().gate) << "the first step plays";

    rig.set ("mode", 1.0f);
    // The first MIDI-mode block drops the gate, although C is still on the stack.
    rig.play ({});
    EXPECT_FALSE (rig.voice().gate);
    EXPECT_EQ (rig.stack(), std::vector<int>{ C });

    // Legato by the stack, but the gate is off: the note starts at its own pitch, no glide.
    rig.play ({ { on (E, 80), 0 } }, 16);
    EXPECT_TRUE (rig.voice().gate);
    // currentPitch equal to the new key rather than 60 shows the note started without a glide.
    EXPECT_EQ (rig.voice().currentPitch, 64.0f);
    EXPECT_EQ (rig.stack(), (std::vector<int>{ C, E }));
}

// Presses every note 0 to 127, spread over all 16 channels and the first 32 samples. It then
// presses every third note again at sample 40.
TEST (MidiBlocks, AllKeysHeldAtOnceFitTheReservedStack)
{
    MidiRig rig;
    // The data pointer and capacity recorded before processing show whether the stack reallocated
    // at any point.
    const auto* storage = rig.stack().data();
    const auto capacity = rig.stack().capacity();
    ASSERT_GE (capacity, 128u);

    rig.midi.clear();
    for (int note = 0; note < 128; ++note)
        rig.midi.addEvent (on (note, 80, 1 + note % 16), note % 32);
    for (int note = 0; note < 128; note += 3)
        rig.midi.addEvent (on (note, 80), 40); // pressed again: moves to the top
    rig.process (64);

    EXPECT_EQ (rig.stack().size(), 128u);
    // 126 is the highest multiple of 3 below 128, so it is the last key pressed again and ends on
    // top.
    EXPECT_EQ (rig.stack().back(), 126);
    EXPECT_EQ (rig.stack().data(), storage);
    EXPECT_EQ (rig.stack().capacity(), capacity);

    // Controller 123 empties the stack without releasing its reserved storage.
    rig.play ({ { controller (123, 9), 0 } });
    EXPECT_TRUE (rig.stack().empty());
    EXPECT_EQ (rig.stack().capacity(), capacity);
}
