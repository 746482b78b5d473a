/*
 * Builds the processor: apvts gets the parameter layout, and the atomic raw value of every global
 * and per-step parameter is cached so processBlock reads them without lookups. prepareToPlay
 * prepares the voice, reports the decimation delay as latency, resets sequencer and MIDI state,
 * and snaps the three knob smoothers to their current values. The remaining methods give fixed
 * answers to the host.
 */
#include "ZelbrinProcessor.h"
#include "editor/ZelbrinEditor.h"

namespace
{
// The 129-tap kernel centred on tap 64 delays by 64 oversampled steps, which is 64 / 4 = 16 output
// samples.
constexpr int decimationLatencySamples = 16;
// Cutoff, reso and envmod ramp over 20 ms.
constexpr double smootherRampSeconds = 0.02;
constexpr size_t heldNoteCapacity = 128;
} // namespace

ZelbrinProcessor::ZelbrinProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    , apvts (*this, nullptr, "GorvishState", createParameterLayout())
{
    waveParam = apvts.getRawParameterValue ("wave");
    tuneParam = apvts.getRawParameterValue ("tune");
    cutoffParam = apvts.getRawParameterValue ("cutoff");
    resoParam = apvts.getRawParameterValue ("reso");
    envModParam = apvts.getRawParameterValue ("envmod");
    decayParam = apvts.getRawParameterValue ("decay");
    accentParam = apvts.getRawParameterValue ("accent");
    slideParam = apvts.getRawParameterValue ("slide");
    driveParam = apvts.getRawParameterValue ("drive");
    volumeParam = apvts.getRawParameterValue ("volume");
    toneParam = apvts.getRawParameterValue ("tone");
    modeParam = apvts.getRawParameterValue ("mode");
    runParam = apvts.getRawParameterValue ("run");
    tempoParam = apvts.getRawParameterValue ("tempo");
    transposeParam = apvts.getRawParameterValue ("transpose");
    lengthParam = apvts.getRawParameterValue ("length");

    // 16 steps × 5 fields gives 80 cached step parameters.
    for (int i = 0; i < 16; ++i)
    {
        auto& step = stepParams[(size_t) i];
        step.note = apvts.getRawParameterValue (stepParameterId (i, stepField::note));
        step.octave = apvts.getRawParameterValue (stepParameterId (i, stepField::octave));
        step.gate = apvts.getRawParameterValue (stepParameterId (i, stepField::gate));
        step.accent = apvts.getRawParameterValue (stepParameterId (i, stepField::accent));
        step.slide = apvts.getRawParameterValue (stepParameterId (i, stepField::slide));
    }

    // MIDI mode keeps every held key in this stack; with room for all 128 note
    // numbers it never allocates on the audio thread.
    heldNotes.reserve (heldNoteCapacity);
}

ZelbrinProcessor::~ZelbrinProcessor() = default;

const juce::String ZelbrinProcessor::getName() const
{
    return "Zelbrin";
}

void ZelbrinProcessor::prepareToPlay (double sampleRate, int)
{
    currentSampleRate = sampleRate;
    voice.prepare (sampleRate);
    setLatencySamples (decimationLatencySamples);

    // Clears the sequencer position so playback starts afresh, with no step held.
    lastStepCounter = -1;
    stepReleased = false;
    currentStep = -1;
    clockPosition = 0.0;
    wasPlaying = false;
    heldNotes.clear();

    const std::pair<juce::LinearSmoothedValue<float>*, std::atomic<float>*> smoothers[] = {
        { &cutoffSmoothed, cutoffParam }, { &resoSmoothed, resoParam }, { &envModSmoothed, envModParam }
    };
    // reset sets the ramp length for the new rate. setCurrentAndTargetValue then starts each
    // smoother at the parameter's value, with no ramp from a stale value.
    for (auto [smoother, parameter] : smoothers)
    {
        smoother->reset (sampleRate, smootherRampSeconds);
        smoother->setCurrentAndTargetValue (parameter->load());
    }
}

void ZelbrinProcessor::releaseResources() {}

double ZelbrinProcessor::getTailLengthSeconds() const
{
    // Half a second for the release and the filter ring-out after input stops.
    return 0.5;
}

bool ZelbrinProcessor::acceptsMidi() const
{
    return true;
}

bool ZelbrinProcessor::producesMidi() const
{
    return false;
}

juce::AudioProcessorEditor* ZelbrinProcessor::createEditor()
{
    return new ZelbrinEditor (*this);
}

bool ZelbrinProcessor::hasEditor() const
{
    return true;
}

int ZelbrinProcessor::getNumPrograms()
{
    return 1;
}

int ZelbrinProcessor::getCurrentProgram()
{
    return 0;
}

void ZelbrinProcessor::setCurrentProgram (int) {}

const juce::String ZelbrinProcessor::getProgramName (int)
{
    return "Default";
}

void ZelbrinProcessor::changeProgramName (int, const juce::String&) {}

bool ZelbrinProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    // Checks the bus list for emptiness before asking for the main bus. Only mono or stereo output
    // is accepted.
    const auto mainOutput =
        layouts.outputBuses.isEmpty() ? juce::AudioChannelSet::disabled() : layouts.getMainOutputChannelSet();
    return mainOutput == juce::AudioChannelSet::mono() || mainOutput == juce::AudioChannelSet::stereo();
}

// Plugin factory that the wrapper calls; the caller takes ownership.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new ZelbrinProcessor();
}
