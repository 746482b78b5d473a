#pragma once

#include "ProcessorTestAccess.h"
#include "TestPlayHead.h"

#include <vector>

/**
    A prepared processor with a test transport. The default rate of 32768 Hz with
    a tempo of 120 bpm makes one sample exactly 2^-14 quarter notes, so a
    sixteenth is exactly 4096 samples and clock positions add up without rounding.
*/
struct SequencerTestRig
{
    static constexpr double defaultRate = 32768.0;
    static constexpr int samplesPerSixteenth = 4096;

    explicit SequencerTestRig (double sampleRate = defaultRate)
        : rate (sampleRate)
    {
        processor.setPlayHead (&playHead);
        processor.prepareToPlay (sampleRate, 512);
        set ("tempo", 120.0f);
    }

    ~SequencerTestRig() { processor.setPlayHead (nullptr); }

    /** Sets a parameter from its raw value, the way the editor and the host do. */
    void set (const juce::String& id, float rawValue)
    {
        auto* parameter = processor.apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (rawValue));
    }

    float raw (const juce::String& id) { return processor.apvts.getRawParameterValue (id)->load(); }

    /** Writes one step through its five parameters; octave is -1, 0 or +1. */
    void setStep (int index, int note, int octave, bool gate, bool accent, bool slide)
    {
        set (stepParameterId (index, stepField::note), (float) note);
        set (stepParameterId (index, stepField::octave), (float) (octave + 1));
        set (stepParameterId (index, stepField::gate), gate ? 1.0f : 0.0f);
        set (stepParameterId (index, stepField::accent), accent ? 1.0f : 0.0f);
        set (stepParameterId (index, stepField::slide), slide ? 1.0f : 0.0f);
    }

    /** Renders one block; while the host plays, its position then moves on by the block. */
    const juce::AudioBuffer<float>& process (int numSamples, int numChannels = 2)
    {
        buffer.setSize (numChannels, numSamples, false, false, true);
        processor.processBlock (buffer, midi);
        if (playHead.playing && playHead.ppq)
            *playHead.ppq += numSamples * playHead.bpm.value_or (120.0) / (rate * 60.0);
        return buffer;
    }

    /** Renders single-sample blocks and records the voice's gate after each. */
    std::vector<bool> gatesOverSamples (int numSamples)
    {
        std::vector<bool> gates;
        for (int i = 0; i < numSamples; ++i)
        {
            process (1);
            gates.push_back (voice().gate);
        }
        return gates;
    }

    void playHost (double ppq, double bpm = 120.0)
    {
        playHead.playing = true;
        playHead.ppq = ppq;
        playHead.bpm = bpm;
    }

    void stopHost() { playHead.playing = false; }

    Voice& voice() { return ZelbrinProcessorTestAccess::voice (processor); }
    int currentStep() { return ZelbrinProcessorTestAccess::currentStep (processor); }
    double clockPosition() { return ZelbrinProcessorTestAccess::clockPosition (processor); }

    double rate;
    ZelbrinProcessor processor;
    TestPlayHead playHead;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
};
