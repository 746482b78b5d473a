// Cost of rendering: processBlock on the sequencer's internal clock, reported as
// a real-time factor (seconds of audio rendered per second of CPU time).
#include "engine/ZelbrinProcessor.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

namespace
{
void setRaw (ZelbrinProcessor& processor, const juce::String& id, float rawValue)
{
    auto* parameter = processor.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (rawValue));
}

/** The heaviest patch: square wave, everything up, every step accented, so the ladder runs the most
 * sub-steps. */
void setWorstCase (ZelbrinProcessor& processor)
{
    setRaw (processor, "wave", 1.0f);
    for (const auto* id : { "cutoff", "envmod", "reso", "drive", "accent" })
        setRaw (processor, id, 1.0f);
    for (int step = 0; step < 16; ++step)
        setRaw (processor, stepParameterId (step, stepField::accent), 1.0f);
}

void renderBlocks (benchmark::State& state, double sampleRate, bool worstCase)
{
    const int blockSize = (int) state.range (0);

    ZelbrinProcessor processor;
    if (worstCase)
        setWorstCase (processor);
    setRaw (processor, "run", 1.0f);
    processor.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    const double audioSeconds = (double) state.iterations() * blockSize / sampleRate;
    state.counters["realtime_x"] = benchmark::Counter (audioSeconds, benchmark::Counter::kIsRate);
}

void defaultPatch44k (benchmark::State& state)
{
    renderBlocks (state, 44100.0, false);
}

void worstCase96k (benchmark::State& state)
{
    renderBlocks (state, 96000.0, true);
}

void defaultPatch48k (benchmark::State& state)
{
    renderBlocks (state, 48000.0, false);
}
} // namespace

BENCHMARK (defaultPatch44k)->Arg (512)->Unit (benchmark::kMicrosecond);
BENCHMARK (worstCase96k)->Arg (512)->Unit (benchmark::kMicrosecond);
BENCHMARK (defaultPatch48k)->Arg (512)->Arg (32)->Unit (benchmark::kMicrosecond);

int main (int argc, char** argv)
{
    // The parameter tree needs JUCE's message manager.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
