#include "VoiceMath.h"
#include "ZelbrinProcessor.h"

#include <cmath>

namespace
{
constexpr int maximumPatternLength = 16;
constexpr double sixteenthsPerQuarter = 4.0;
constexpr double midpointOfStep = 0.5;

// Beyond this a sixteenth position no longer fits a 64-bit counter.
constexpr double largestCountablePosition = 9.0e18;

bool isOn (const std::atomic<float>* parameter)
{
    return parameter->load() > 0.5f;
}
} // namespace

void ZelbrinProcessor::syncPatternFromParameters()
{
    for (size_t i = 0; i < pattern.size(); ++i)
    {
        const auto& source = stepParams[i];
        auto& step = pattern[i];
        step.note = (int) source.note->load();
        step.octave = (int) source.octave->load() - 1;
        step.gate = isOn (source.gate);
        step.accent = isOn (source.accent);
        step.slide = isOn (source.slide);
    }
}

ZelbrinProcessor::BlockClock ZelbrinProcessor::decideClock (int numSamples, double tempo)
{
    BlockClock clock;
    clock.bpm = tempo;

    if (auto* host = getPlayHead())
    {
        if (const auto position = host->getPosition())
        {
            if (const auto hostBpm = position->getBpm())
                clock.bpm = *hostBpm;

            // A host that plays without telling where it is counts as stopped.
            if (position->getIsPlaying())
            {
                if (const auto ppq = position->getPpqPosition())
                {
                    clock.running = true;
                    clock.startPpq = *ppq;
                }
            }
        }
    }

    const bool runInternalClock = isOn (runParam);

    if (clock.running)
    {
        // The host wins; the internal clock waits where it stands, or rewinds when "run" is off.
        if (!runInternalClock)
            clockPosition = 0.0;
    }
    else if (runInternalClock)
    {
        clock.running = true;
        clock.startPpq = clockPosition;
        clock.bpm = tempo;
        clockPosition = clockPosition + (double) numSamples * tempo / (currentSampleRate * 60.0);
    }
    else
    {
        clockPosition = 0.0;
    }

    return clock;
}

void ZelbrinProcessor::resetSequencer()
{
    voice.gate = false;
    lastStepCounter = -1;
    stepReleased = false;
    slidePending = false;
    currentStep = -1;
    uiCurrentStep.store (-1);
}

void ZelbrinProcessor::advanceSequencer (double positionPpq, int patternLength, int transpose)
{
    const int length = juce::jlimit (1, maximumPatternLength, patternLength);
    const double sixteenths = positionPpq * sixteenthsPerQuarter;

    // A position that cannot be placed on the grid (a host reporting NaN, an
    // infinite or an absurd position) leaves the sequencer where it is.
    if (!(std::abs (sixteenths) < largestCountablePosition))
        return;

    const auto counter = (std::int64_t) std::floor (sixteenths);
    const double fraction = sixteenths - (double) counter;

    // The step follows the absolute sixteenth counter, so the pattern stays
    // locked to the host's bar grid; counter -1 is the last step.
    int stepIndex = (int) (counter % length);
    if (stepIndex < 0)
        stepIndex += length;

    const auto& step = pattern[(size_t) stepIndex];

    if (counter != lastStepCounter)
    {
        const bool legato = slidePending && voice.gate;

        // Octave index 1 ("Mid") with transpose 0 puts the step's C at note 36.
        if (step.gate)
            voice.noteOn (step.note + 12 * (step.octave + 3) + transpose, step.accent, legato);
        else
            voice.gate = false;

        lastStepCounter = counter;
        currentStep = stepIndex;
        stepReleased = !step.gate;
        slidePending = false;
    }

    if (!stepReleased && fraction >= midpointOfStep)
    {
        // A slide into a gated step holds the gate over the boundary; otherwise
        // the note ends halfway through its sixteenth.
        const auto& nextStep = pattern[(size_t) ((stepIndex + 1) % length)];
        if (step.slide && nextStep.gate)
            slidePending = true;
        else
            voice.gate = false;

        stepReleased = true;
    }
}

void ZelbrinProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    juce::ScopedNoDenormals noDenormals;

    const int numSamples = buffer.getNumSamples();
    buffer.clear();

    // One snapshot of the parameters holds for the whole block.
    const int waveform = (int) waveParam->load();
    const float tune = tuneParam->load();
    const float decay = decayParam->load();
    const float accentAmount = accentParam->load();
    const float slideTime = slideParam->load();
    const float drive = driveParam->load();
    const float tone = toneParam->load();
    const float outputGain = voiceMath::outputGainFromDecibels (volumeParam->load());

    cutoffSmoothed.setTargetValue (cutoffParam->load());
    resoSmoothed.setTargetValue (resoParam->load());
    envModSmoothed.setTargetValue (envModParam->load());

    const bool sequencerMode = modeParam->load() < 0.5f;
    syncPatternFromParameters();
    const int patternLength = (int) lengthParam->load();
    const int transpose = (int) transposeParam->load();
    const double tempo = (double) tempoParam->load();

    const auto clock = decideClock (numSamples, tempo);
    const bool sequencerPlays = sequencerMode && clock.running;

    // Stopping the sequencer, or leaving it for MIDI while it plays, releases the voice.
    if (wasPlaying && (!sequencerMode || !clock.running))
        resetSequencer();
    wasPlaying = sequencerPlays;

    const double beatsPerSample = clock.bpm / (currentSampleRate * 60.0);

    auto* output = buffer.getWritePointer (0);
    auto nextEvent = midiMessages.cbegin();
    const auto endOfEvents = midiMessages.cend();

    for (int sample = 0; sample < numSamples; ++sample)
    {
        if (sequencerPlays)
        {
            advanceSequencer (clock.startPpq + (double) sample * beatsPerSample, patternLength, transpose);
        }
        else if (!sequencerMode)
        {
            for (; nextEvent != endOfEvents && (*nextEvent).samplePosition <= sample; ++nextEvent)
                handleMidiMessage ((*nextEvent).getMessage());
        }

        const float cutoff = cutoffSmoothed.getNextValue();
        const float reso = resoSmoothed.getNextValue();
        const float envMod = envModSmoothed.getNextValue();

        output[sample] = voice.renderSample (waveform, tune, decay, accentAmount, slideTime, drive, tone,
                                             outputGain, cutoff, reso, envMod);
    }

    if (sequencerPlays)
        uiCurrentStep.store (currentStep);

    if (numSamples > 0)
        for (int channel = 1; channel < buffer.getNumChannels(); ++channel)
            buffer.copyFrom (channel, 0, buffer, 0, 0, numSamples);
}
