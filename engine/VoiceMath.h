#pragma once

#include <cmath>

/*
    The voice's small shared formulas. Every operation is written in the order in
    which it must be evaluated: files that include this header build without
    floating-point contraction, so every machine renders the same samples.
*/
namespace voiceMath
{
/** Band-limited step residual for phase t in [0, 1) and phase increment dt > 0; 0 away from the wrap. */
inline double polyBlep (double t, double dt)
{
    if (t < dt)
    {
        const double u = t / dt;
        return (u + u) - u * u - 1.0;
    }

    if (t > 1.0 - dt)
    {
        const double u = (t - 1.0) / dt;
        return ((u * u + u) + u) + 1.0;
    }

    return 0.0;
}

/**
    Soft clipper: odd, monotonic, -1 at -3 and 1 at 3, slope 1 at 0.
    The limiting is written so that a NaN falls to -3 and leaves as -1.
*/
inline float saturate (float x)
{
    x = x > -3.0f ? x : -3.0f;
    x = 3.0f > x ? x : 3.0f;
    return ((x * x + 27.0f) * x) / ((x * x) * 9.0f + 27.0f);
}

/** The oscillator's saw (waveform 0) or square (any other) at phase p, its jumps smoothed by polyBlep. */
inline float oscillatorSample (double p, double increment, int waveform)
{
    if (waveform == 0)
        return (float) polyBlep (p, increment) + (float) (1.0 - 2.0 * p);

    const float level = p < 0.5 ? 1.0f : -1.0f;
    return ((float) polyBlep (p, increment) + level) - (float) polyBlep (std::fmod (p + 0.5, 1.0), increment);
}

/** Ladder cut-off in Hz from the smoothed knobs, the filter envelope and the accent sweep; within 30 Hz..16
 * kHz. */
inline float cutoffFrequency (float cutoff, float reso, float envMod, float filterEnv, float accentSweep,
                              float accentAmount)
{
    const float base = std::pow (2.0f, cutoff * 4.9f - envMod * 0.8f) * 150.0f;
    const float modulation = std::pow (
        2.0f, filterEnv * (envMod * 4.2f) + ((accentSweep * accentAmount) * (reso * 0.6f + 1.0f)) * 3.0f);

    float fc = modulation * base;
    fc = fc > 30.0f ? fc : 30.0f; // a NaN lands on the floor
    fc = 16000.0f > fc ? fc : 16000.0f;
    return fc;
}

/** The ladder's integrator gain, split into enough sub-steps to keep each at or below 0.08. */
struct LadderGain
{
    float gainPerSubStep;
    int subSteps;
};

inline LadderGain ladderGain (float fc, double ladderRate)
{
    const double g = ((double) fc * 6.283185307179586 / ladderRate) * 0.7042253521126761; // 1 / 1.42
    int subSteps = (int) std::ceil (g / 0.08);
    subSteps = subSteps > 1 ? subSteps : 1;
    return { (float) (g / subSteps), subSteps };
}

/** Resonance feedback, shaped over frequency so that the resonance stays even across the range. */
inline float feedbackAmount (float fc, float reso)
{
    const double octavesFrom1k = std::log2 ((double) fc / 1000.0);

    double k0 = 21.75;
    if (octavesFrom1k < 0.0)
        k0 = 21.75 - 5.0 * octavesFrom1k;
    else if (fc > 3000.0f)
        k0 = 21.75 - 3.0 * std::log2 ((double) fc / 3000.0);

    k0 = k0 > 14.0 ? k0 : 14.0;
    k0 = 34.0 > k0 ? k0 : 34.0;
    return (float) (((double) reso * k0) * 0.985);
}

/** Linear output gain from "volume" in dB; the bottom of the range, -36 dB, is silence. */
inline float outputGainFromDecibels (float decibels)
{
    return decibels > -36.0f ? std::pow (10.0f, decibels * 0.05f) : 0.0f;
}
} // namespace voiceMath
