#include "engine/VoiceMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace voiceMath;

namespace
{
constexpr double nanPhase = std::numeric_limits<double>::quiet_NaN();

struct BlepCase
{
    double t;
    double dt;
    double expected;
};

struct SaturatorCase
{
    float x;
    float expected;
    float tolerance;
};
} // namespace

TEST (PolyBlep, ResidualAtTheWrapAndZeroElsewhere)
{
    const BlepCase cases[] = {
        { 0.0, 0.01, -1.0 },    // the jump itself
        { 0.005, 0.01, -0.25 }, // half an increment after the wrap
        { 0.995, 0.01, 0.25 },  // half an increment before it
        { 0.01, 0.01, 0.0 },    // t = dt is outside (strict comparison)
        { 0.99, 0.01, 0.0 },    // t = 1 - dt likewise
        { 0.5, 0.01, 0.0 },     // far from the wrap
        { 0.0, 0.3, -1.0 },     // a large increment
        { 0.15, 0.3, -0.25 },   { 0.85, 0.3, 0.25 }, { nanPhase, 0.01, 0.0 }, // a NaN phase fails both tests
    };

    for (const auto& c : cases)
        EXPECT_NEAR (polyBlep (c.t, c.dt), c.expected, 1e-12) << "t=" << c.t << " dt=" << c.dt;
}

TEST (PolyBlep, IsContinuousAcrossTheWrap)
{
    // The residual turns the saw's jump of +2 at the wrap into a smooth rise:
    // approaching from below it ends at 1, and it restarts at -1 after the wrap.
    const double dt = 0.02;
    EXPECT_NEAR (polyBlep (1.0 - 1e-12, dt), 1.0, 1e-9);
    EXPECT_NEAR (polyBlep (0.0, dt), -1.0, 1e-12);
}

TEST (Saturator, KnownValuesLimitsAndNaN)
{
    const SaturatorCase cases[] = {
        { 0.0f, 0.0f, 0.0f },
        { 0.5f, 0.46581f, 1e-5f },
        { 1.0f, 7.0f / 9.0f, 1e-6f },
        { 2.0f, 0.98413f, 1e-5f },
        { 3.0f, 1.0f, 0.0f },
        { 5.0f, 1.0f, 0.0f }, // limited to 3 first
        { -10.0f, -1.0f, 0.0f },
        { std::numeric_limits<float>::infinity(), 1.0f, 0.0f },
        { -std::numeric_limits<float>::infinity(), -1.0f, 0.0f },
        { std::numeric_limits<float>::quiet_NaN(), -1.0f, 0.0f }, // a NaN is taken as -3
    };

    for (const auto& c : cases)
        EXPECT_NEAR (saturate (c.x), c.expected, c.tolerance) << "x=" << c.x;
}

TEST (Saturator, IsOddMonotonicAndUnitSlopeAtZero)
{
    float previous = saturate (-3.0f);
    for (int i = -299; i <= 300; ++i)
    {
        const float x = (float) i * 0.01f;
        EXPECT_FLOAT_EQ (saturate (-x), -saturate (x)) << x;
        EXPECT_GE (saturate (x), previous - 1e-7f) << x; // flat at the limits, up to rounding
        previous = saturate (x);
    }

    EXPECT_NEAR (saturate (1e-4f) / 1e-4f, 1.0f, 1e-6f);
}

TEST (OutputGain, BottomOfTheRangeIsSilenceAndTheRestFollowsDecibels)
{
    struct Case
    {
        float decibels;
        float expected;
        float tolerance;
    };

    const Case cases[] = {
        { -36.0f, 0.0f, 0.0f }, // exactly silent, not 0.0158
        { -48.0f, 0.0f, 0.0f }, { -35.9f, 0.016032f, 1e-6f }, { -6.0f, 0.501187f, 1e-6f },
        { 0.0f, 1.0f, 0.0f },   { 6.0f, 1.99526f, 1e-5f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (outputGainFromDecibels (c.decibels), c.expected, c.tolerance) << c.decibels << " dB";
}

TEST (Oscillator, SawAndSquareAtTheirEdgesAndPlateaus)
{
    struct Case
    {
        int waveform;
        double phase;
        float expected;
    };

    const double inc = 0.01;
    const Case cases[] = {
        { 0, 0.0, 0.0f },                                          // saw: 1 + residual -1 at the wrap
        { 0, 0.25, 0.5f },                                         // falling ramp from +1 to -1
        { 0, 0.75, -0.5f }, { 1, 0.0, 0.0f },                      // square: rising edge, half-way
        { 1, 0.5, 0.0f },                                          // falling edge, half-way
        { 1, 0.25, 1.0f },  { 1, 0.75, -1.0f }, { 7, 0.25, 1.0f }, // any waveform other than 0 is the square
    };

    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (oscillatorSample (c.phase, inc, c.waveform), c.expected)
            << "wave " << c.waveform << " phase " << c.phase;
}

TEST (CutoffFrequency, ParameterExtremesAndLimits)
{
    struct Case
    {
        const char* name;
        float cutoff, reso, envMod, filterEnv, accentSweep, accentAmount;
        float expectedHz;
        float tolerance;
    };

    const float nanF = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        { "all knobs at 0", 0, 0, 0, 0, 0, 0, 150.0f, 1e-3f },
        { "cutoff 1", 1, 0, 0, 0, 0, 0, 4478.6f, 0.1f },
        { "envmod 1 with the envelope at rest is the lowest reachable", 0, 0, 1, 0, 0, 0, 86.15f, 0.01f },
        { "everything up is limited to 16 kHz", 1, 1, 1, 1, 1, 1, 16000.0f, 0.0f },
        { "envelope at 1 lifts by envmod * 4.2 octaves", 0, 0, 1, 1, 0, 0, 150.0f * std::exp2 (3.4f), 0.05f },
        { "a NaN lands on the floor", nanF, 0, 0, 0, 0, 0, 30.0f, 0.0f },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (cutoffFrequency (c.cutoff, c.reso, c.envMod, c.filterEnv, c.accentSweep, c.accentAmount),
                     c.expectedHz, c.tolerance)
            << c.name;
}

TEST (LadderGain, SubStepsKeepEachStepAtMostPoint08)
{
    struct Case
    {
        double sampleRate;
        float fc;
        int subSteps;
    };

    const Case cases[] = {
        { 44100.0, 16000.0f, 6 }, { 48000.0, 16000.0f, 5 },  { 88200.0, 16000.0f, 3 },
        { 96000.0, 16000.0f, 3 }, { 192000.0, 16000.0f, 2 }, { 44100.0, 1000.0f, 1 },
    };

    for (const auto& c : cases)
    {
        const double ladderRate = 4.0 * c.sampleRate;
        const auto gain = ladderGain (c.fc, ladderRate);
        const double total = (double) c.fc * 6.283185307179586 / ladderRate / 1.42;

        EXPECT_EQ (gain.subSteps, c.subSteps) << c.sampleRate << " Hz, fc " << c.fc;
        EXPECT_LE (gain.gainPerSubStep, 0.08f);
        EXPECT_NEAR ((double) gain.gainPerSubStep * gain.subSteps, total, 1e-6);
    }

    EXPECT_NEAR ((double) ladderGain (16000.0f, 176400.0).gainPerSubStep * 6, 0.40134, 1e-5);
}

TEST (FeedbackAmount, FlatInTheMiddleSteeperBelowGentlerAbove)
{
    struct Case
    {
        float fc;
        float reso;
        double k0;
    };

    const Case cases[] = {
        { 2000.0f, 0.0f, 0.0 }, // no resonance, no feedback
        { 16000.0f, 0.0f, 0.0 },    { 2000.0f, 1.0f, 21.75 },
        { 1000.0f, 1.0f, 21.75 },                             // both corners belong to the flat part
        { 3000.0f, 1.0f, 21.75 },   { 500.0f, 1.0f, 26.75 },  // 5 per octave below 1 kHz
        { 250.0f, 1.0f, 31.75 },    { 100.0f, 1.0f, 34.0 },   // limited
        { 30.0f, 1.0f, 34.0 },      { 6000.0f, 1.0f, 18.75 }, // 3 per octave above 3 kHz
        { 16000.0f, 1.0f, 14.505 }, { 500.0f, 0.5f, 26.75 },
    };

    for (const auto& c : cases)
    {
        const double expected = c.reso == 0.0f ? 0.0 : (double) c.reso * c.k0 * 0.985;
        EXPECT_NEAR (feedbackAmount (c.fc, c.reso), expected, 2e-3) << c.fc << " Hz, reso " << c.reso;
    }

    EXPECT_FLOAT_EQ (feedbackAmount (2000.0f, 1.0f), 21.42375f);
}
