/*
 * Sets up and triggers the one bass voice. prepare derives the oversampled rates, the coefficients
 * for the feedback high-pass, the knob smoothing and the DC blocker, and the decimation kernel,
 * then zeroes every running state; it must run before rendering, since the kernel is only built
 * there. noteOn either retriggers the envelopes or, for a tie while the gate is held, only moves
 * the pitch target.
 */
#include "Voice.h"

#include <cmath>

namespace
{
constexpr double minusTwoPiTimes150Hz = -942.4777960769379;
constexpr double minusTwoPiTimes25Hz = -157.07963267948966;
constexpr double kernelCentreGain = 0.21; // the ideal low-pass at n = 0: twice the cut-off of 0.105
constexpr double twoPiTimesCutoff = 0.6597344572538565;
constexpr double pi = 3.141592653589793;
constexpr double twoPi = 6.283185307179586;
constexpr double fourPi = 12.566370614359172;
constexpr double inverseKernelSpan = 0.0078125; // 1 / 128
constexpr int kernelCentre = 64;

/** Windowed-sinc low-pass at 0.105 of the oversampled rate (0.42 of the output rate), unit DC gain. */
void designDecimationKernel (float (&kernel)[Voice::firLength])
{
    // Blackman-windowed sinc over i = 0..128; the window is 0 at both ends and 1.0 at the centre,
    // so the centre tap starts as 0.21.
    double sum = 0.0;
    for (int i = 0; i < Voice::firLength; ++i)
    {
        const double n = (double) (i - kernelCentre);
        const double ideal =
            i == kernelCentre ? kernelCentreGain : std::sin (twoPiTimesCutoff * n) / (pi * n);
        const double position = (double) i * inverseKernelSpan;
        const double blackman =
            (0.42 - 0.5 * std::cos (twoPi * position)) + 0.08 * std::cos (fourPi * position);
        kernel[i] = (float) (blackman * ideal);
        sum += (double) kernel[i];
    }

    // Dividing by the tap sum makes the taps add up to 1, so a constant input passes at unit gain.
    const float normaliser = (float) sum;
    for (auto& tap : kernel)
        tap = tap / normaliser;
}
} // namespace

void Voice::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    oversampledRate = 4.0 * newSampleRate;
    ladderRate = 4.0 * newSampleRate;

    // One-pole high-pass at 150 Hz, at the ladder rate. At 44.1 kHz this is exp(-942.48 / 176400),
    // about 0.9947.
    feedbackHpCoeff = (float) std::exp (minusTwoPiTimes150Hz / (4.0 * newSampleRate));
    ladderState1 = ladderState2 = ladderState3 = ladderState4 = 0.0f;
    feedbackHpIn = feedbackHpOut = 0.0f;

    designDecimationKernel (firKernel);

    const float sampleRate32 = (float) newSampleRate;
    // Time constant of 5 ms at the output rate. At 44.1 kHz this is about 0.0045 per sample.
    smoothingCoeff = 1.0f - std::exp (-1.0f / (sampleRate32 * 0.005f));
    dcCoeff = (float) std::exp (minusTwoPiTimes25Hz / newSampleRate);

    phase = 0.0;
    dcIn = dcOut = 0.0f;
    filterEnv = ampEnv = 0.0f;
    accentSweep = accentLevel = 0.0f;
    toneState = 0.0f;
    driveSmoothed = 0.0f;
    attack = true;
    toneSmoothed = 0.65f;
    for (auto& sample : firHistory)
        sample = 0.0f;
    firIndex = 0;
    gate = false;
    accent = false;
    targetPitch = currentPitch = 36.0f;
}

void Voice::noteOn (int note, bool isAccented, bool legato)
{
    targetPitch = (float) note;

    if (legato && gate)
    {
        // A tie: the pitch glides to the new target, envelopes run on untouched.
        accent = isAccented;
        return;
    }

    currentPitch = (float) note;
    accent = isAccented;
    gate = true;

    // Accent builds up: the level moves 65% of the way to 1, so from 0 it goes to 0.65, and a
    // second accent takes it to 0.8775.
    if (isAccented)
        accentLevel = (1.0f - accentLevel) * 0.65f + accentLevel;

    // The filter envelope jumps to full. The amp attack restarts from wherever ampEnv stands.
    filterEnv = 1.0f;
    attack = true;
}
