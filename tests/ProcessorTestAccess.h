/*
 * Gives tests references to ZelbrinProcessor's private members and forwards two of its private
 * methods, relying on the processor's friendship. Because each member accessor returns a
 * reference, tests can overwrite state as well as read it, as the prepare tests do before calling
 * prepareToPlay.
 */
#pragma once

#include "engine/ZelbrinProcessor.h"

/** Test-side access to the processor's private state (befriended by ZelbrinProcessor). */
struct ZelbrinProcessorTestAccess
{
    static Voice& voice (ZelbrinProcessor& p) { return p.voice; }
    static std::int64_t& lastStepCounter (ZelbrinProcessor& p) { return p.lastStepCounter; }
    static int& currentStep (ZelbrinProcessor& p) { return p.currentStep; }
    static bool& stepReleased (ZelbrinProcessor& p) { return p.stepReleased; }
    static bool& slidePending (ZelbrinProcessor& p) { return p.slidePending; }
    /* Both arrays hold one entry per step, sixteen in all. */
    static std::array<Step, 16>& pattern (ZelbrinProcessor& p) { return p.pattern; }
    static std::array<StepParams, 16>& stepParams (ZelbrinProcessor& p) { return p.stepParams; }
    static juce::LinearSmoothedValue<float>& cutoffSmoothed (ZelbrinProcessor& p) { return p.cutoffSmoothed; }
    static juce::LinearSmoothedValue<float>& resoSmoothed (ZelbrinProcessor& p) { return p.resoSmoothed; }
    static juce::LinearSmoothedValue<float>& envModSmoothed (ZelbrinProcessor& p) { return p.envModSmoothed; }
    static double& currentSampleRate (ZelbrinProcessor& p) { return p.currentSampleRate; }
    static double& clockPosition (ZelbrinProcessor& p) { return p.clockPosition; }
    static bool& wasPlaying (ZelbrinProcessor& p) { return p.wasPlaying; }
    static std::vector<int>& heldNotes (ZelbrinProcessor& p) { return p.heldNotes; }
    /* The Step array follows the parameters only after this call, so tests call it before reading
       pattern(). */
    static void syncPatternFromParameters (ZelbrinProcessor& p) { p.syncPatternFromParameters(); }
    static void handleMidiMessage (ZelbrinProcessor& p, const juce::MidiMessage& m)
    {
        p.handleMidiMessage (m);
    }

    /** The sixteen global raw-value pointers, in declaration order. */
    static std::array<std::atomic<float>*, 16> globalParams (ZelbrinProcessor& p)
    {
        /* The order matters: ProcessorTests checks each pointer by position against its id list,
           and PatternFixture's globals() assumes these sixteen come first. */
        return { p.waveParam,   p.tuneParam,  p.cutoffParam,    p.resoParam,   p.envModParam, p.decayParam,
                 p.accentParam, p.slideParam, p.driveParam,     p.volumeParam, p.toneParam,   p.modeParam,
                 p.runParam,    p.tempoParam, p.transposeParam, p.lengthParam };
    }
};
