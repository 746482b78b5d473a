#include "SequencerTestRig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
const char* const floatParameterIds[] = { "tune",  "cutoff", "reso", "envmod", "decay", "accent",
                                          "slide", "drive",  "tone", "volume", "tempo" };
const double sampleRates[] = { 22050.0, 44100.0, 48000.0, 96000.0, 192000.0 };
const int blockSizes[] = { 1, 7, 64, 512, 4096 };

// The ladder's input is saturated into [-1, 1] and every later stage is bounded
// (amplifier gain at most 3.2, output gain at most 2, scale 1.8); a runaway filter
// or a NaN shows up as a peak far above this.
constexpr float peakLimit = 16.0f;

enum class Corner
{
    minimum,
    maximum,
    random
};

/** Sets every global parameter to its minimum, maximum, or a random pick of minimum, default and maximum. */
void setGlobals (SequencerTestRig& rig, Corner corner, juce::Random& random)
{
    auto pick = [&] (const juce::String& id)
    {
        auto* parameter = rig.processor.apvts.getParameter (id);
        const auto choice = corner == Corner::minimum   ? 0
                            : corner == Corner::maximum ? 2
                                                        : random.nextInt (3);
        const float normalised = choice == 0 ? 0.0f : choice == 2 ? 1.0f : parameter->getDefaultValue();
        parameter->setValueNotifyingHost (normalised);
    };

    for (const auto* id : floatParameterIds)
        pick (id);
    for (const auto* id : { "wave", "transpose", "length" })
        pick (id);
}

void setPattern (SequencerTestRig& rig, Corner corner, juce::Random& random)
{
    for (int step = 0; step < 16; ++step)
    {
        if (corner == Corner::random)
            rig.setStep (step, random.nextInt (13), random.nextInt (3) - 1, random.nextBool(),
                         random.nextBool(), random.nextBool());
        else if (corner == Corner::maximum)
            rig.setStep (step, 12, 1, true, true, true);
        else
            rig.setStep (step, 0, -1, true, false, false);
    }
}

/** Renders the given time in blocks; returns the peak, or NaN as soon as a sample is not finite. */
float renderPeak (SequencerTestRig& rig, double seconds, int blockSize)
{
    float peak = 0.0f;
    const auto total = (int) (seconds * rig.rate);
    for (int done = 0; done < total; done += blockSize)
    {
        const auto& buffer = rig.process (std::min (blockSize, total - done));
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                const float sample = buffer.getSample (ch, i);
                if (!std::isfinite (sample))
                    return std::numeric_limits<float>::quiet_NaN();
                peak = std::max (peak, std::abs (sample));
            }
    }
    return peak;
}
} // namespace

TEST (Robustness, AllMinimumAndAllMaximumCornersAtEveryRate)
{
    juce::Random unused (1);
    for (const auto corner : { Corner::minimum, Corner::maximum })
        for (const double rate : sampleRates)
        {
            SequencerTestRig rig (rate);
            setGlobals (rig, corner, unused);
            setPattern (rig, corner, unused);
            rig.set ("run", 1.0f);

            const float peak = renderPeak (rig, 1.0, 512);
            const auto name =
                juce::String (corner == Corner::minimum ? "min" : "max") + " at " + juce::String (rate);
            EXPECT_TRUE (std::isfinite (peak)) << name;
            EXPECT_LT (peak, peakLimit) << name;
            if (corner == Corner::maximum)
            {
                EXPECT_GT (peak, 0.01f) << name << " should be loud";
            }
        }
}

TEST (Robustness, SeededRandomExtremesStayFiniteAndBounded)
{
    constexpr int combinations = 300;
    float loudest = 0.0f;

    for (int combination = 0; combination < combinations; ++combination)
    {
        juce::Random random (0x5eed0000 + combination);
        const double rate = sampleRates[random.nextInt (5)];
        const int blockSize = blockSizes[random.nextInt (5)];

        SequencerTestRig rig (rate);
        setGlobals (rig, Corner::random, random);
        setPattern (rig, Corner::random, random);
        rig.set ("run", 1.0f);

        // Half-way through, every parameter jumps to a new extreme, as automation may.
        float peak = renderPeak (rig, 0.05, blockSize);
        setGlobals (rig, Corner::random, random);
        peak = std::max (peak, renderPeak (rig, 0.05, blockSize));

        ASSERT_TRUE (std::isfinite (peak)) << "combination " << combination;
        ASSERT_LT (peak, peakLimit) << "combination " << combination;
        loudest = std::max (loudest, peak);
    }

    EXPECT_GT (loudest, 0.1f) << "the sweep should make sound";
}
