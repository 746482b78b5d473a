#pragma once

#include "Parameters.h"
#include "Step.h"
#include "Voice.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

/**
    The Zelbrin audio processor: one bass voice played by a 16-step sequencer
    (host transport or internal clock) or by MIDI notes. Every setting is a
    host parameter held by apvts; the audio thread reads the parameters'
    atomic raw values through pointers cached at construction.
*/
class ZelbrinProcessor : public juce::AudioProcessor
{
public:
    ZelbrinProcessor();
    ~ZelbrinProcessor() override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    /** Sets every step to C, Mid, gate on, no accent, no slide (80 host-notified writes). */
    void clearPattern();

    /** Draws a new random pattern (80 host-notified writes, five draws per step). */
    void randomisePattern();

    juce::AudioProcessorValueTreeState apvts;

    /** The playing step for the editor; -1 while the sequencer does not play. */
    std::atomic<std::int32_t> uiCurrentStep{ -1 };

private:
    void syncPatternFromParameters();
    void handleMidiMessage (const juce::MidiMessage& message);

    /** Where one block's musical clock stands: the host's transport, the internal clock, or stopped. */
    struct BlockClock
    {
        bool running = false;
        double startPpq = 0.0;
        double bpm = 0.0;
    };

    BlockClock decideClock (int numSamples, double tempo);
    void resetSequencer();
    void advanceSequencer (double positionPpq, int patternLength, int transpose);

    void applyStepValue (const juce::String& parameterId, float normalisedValue);

    Voice voice;
    std::int64_t lastStepCounter = -1;
    int currentStep = -1;
    bool stepReleased = false;
    bool slidePending = false;
    std::array<Step, 16> pattern{};

    std::atomic<float>* waveParam = nullptr;
    std::atomic<float>* tuneParam = nullptr;
    std::atomic<float>* cutoffParam = nullptr;
    std::atomic<float>* resoParam = nullptr;
    std::atomic<float>* envModParam = nullptr;
    std::atomic<float>* decayParam = nullptr;
    std::atomic<float>* accentParam = nullptr;
    std::atomic<float>* slideParam = nullptr;
    std::atomic<float>* driveParam = nullptr;
    std::atomic<float>* volumeParam = nullptr;
    std::atomic<float>* toneParam = nullptr;
    std::atomic<float>* modeParam = nullptr;
    std::atomic<float>* runParam = nullptr;
    std::atomic<float>* tempoParam = nullptr;
    std::atomic<float>* transposeParam = nullptr;
    std::atomic<float>* lengthParam = nullptr;
    std::array<StepParams, 16> stepParams{};

    juce::LinearSmoothedValue<float> cutoffSmoothed;
    juce::LinearSmoothedValue<float> resoSmoothed;
    juce::LinearSmoothedValue<float> envModSmoothed;

    double currentSampleRate = 44100.0;
    double clockPosition = 0.0;
    bool wasPlaying = false;
    std::vector<int> heldNotes;

    friend struct ZelbrinProcessorTestAccess;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZelbrinProcessor)
};
