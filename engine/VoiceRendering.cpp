/*
 * Renders one output sample. updateControls runs once per sample at the output rate: it advances
 * glide, envelopes and accent, derives the ladder cut-off, gain, sub-steps and feedback, smooths
 * drive and tone, and packs the shaping values. Four oversampled steps then each take oscillator,
 * high-passed resonance feedback, diode ladder, VCA, drive shaper and tone low-pass into the FIR
 * ring. decimate convolves that ring with the kernel, and a DC blocker follows. The ladder fields
 * written by updateControls are read by those same four steps.
 */
#include "Voice.h"
#include "VoiceMath.h"

#include <cmath>

namespace
{
constexpr int oversamplingFactor = 4;
// Once ampEnv exceeds this level, the attack hands over to the 3 s decay.
constexpr float attackEndLevel = 0.99f;
constexpr float outputScale = 1.8f;

/** Per-sample values that the control update hands to the oversampled signal path. */
struct SampleControls
{
    double phaseIncrement;
    float toneCoefficient;
    float preGain;
    float bias;
    float biasOffset;
    float normaliser;
    float vcaGain;
};

/** exp (-1 / (fs * seconds)): the per-sample factor of a one-pole with that time constant. */
float decayFactor (float sampleRate32, float seconds)
{
    return std::exp (-1.0f / (sampleRate32 * seconds));
}

void updateGlide (Voice& v, float slideTimeMs, float sampleRate32)
{
    // One-pole glide with a 5 ms floor on its time constant. noteOn sets currentPitch to the
    // target except on ties, so only ties audibly glide.
    const float timeMs = slideTimeMs > 5.0f ? slideTimeMs : 5.0f;
    v.currentPitch = v.currentPitch + (1.0f - std::exp (-1.0f / (timeMs * 0.001f * sampleRate32))) *
                                          (v.targetPitch - v.currentPitch);
}

void updateFilterEnvelope (Voice& v, float decay, float sampleRate32)
{
    // An accented note always gets the short sweep, whatever "decay" says.
    const float decaySeconds = v.accent ? 0.2f : std::pow (12.5f, decay) * 0.2f;
    // 6.9 is about ln 1000, so the envelope falls 60 dB over decaySeconds. Decay 0 gives 0.2 s and
    // decay 1 gives 2.5 s.
    v.filterEnv = v.filterEnv * std::exp (-6.9f / (sampleRate32 * decaySeconds));
}

void updateAmpEnvelope (Voice& v, float sampleRate32)
{
    // Released: 6 ms fall. Attack: 1.5 ms one-pole rise toward 1. Held after attack: slow 3 s
    // fall.
    if (!v.gate)
    {
        v.ampEnv = v.ampEnv * decayFactor (sampleRate32, 0.006f);
    }
    else if (v.attack)
    {
        const float a = decayFactor (sampleRate32, 0.0015f);
        v.ampEnv = v.ampEnv + (1.0f - a) * (1.0f - v.ampEnv);
        if (v.ampEnv > attackEndLevel)
            v.attack = false;
    }
    else
    {
        v.ampEnv = v.ampEnv * decayFactor (sampleRate32, 3.0f);
    }
}

void updateAccent (Voice& v, float reso, float sampleRate32)
{
    // The accent level fades with 0.18 s. The sweep chases it: rising takes 3 ms at reso 0 and 35
    // ms at reso 1; falling takes 45 to 165 ms.
    v.accentLevel = v.accentLevel * decayFactor (sampleRate32, 0.18f);

    // Higher resonance makes the accent sweep both slower to rise and slower to fall.
    const float timeConstant = v.accentLevel > v.accentSweep ? reso * 0.032f + 0.003f : reso * 0.12f + 0.045f;
    v.accentSweep =
        v.accentSweep + (1.0f - decayFactor (sampleRate32, timeConstant)) * (v.accentLevel - v.accentSweep);
}

double phaseIncrement (const Voice& v, float tune)
{
    // Standard note-to-Hz with note 69 at 440 Hz, divided by the oversampled rate to give cycles
    // per step. Note 36 at 44.1 kHz gives 65.4 Hz, about 0.00037.
    return std::pow (2.0, ((double) v.currentPitch + (double) tune - 69.0) / 12.0) * 440.0 /
           v.oversampledRate;
}

SampleControls updateControls (Voice& v, float tune, float decay, float accentAmount, float slideTime,
                               float drive, float tone, float cutoff, float reso, float envMod)
{
    const float sampleRate32 = (float) v.sampleRate;

    updateGlide (v, slideTime, sampleRate32);
    updateFilterEnvelope (v, decay, sampleRate32);
    updateAmpEnvelope (v, sampleRate32);
    updateAccent (v, reso, sampleRate32);

    const float fc =
        voiceMath::cutoffFrequency (cutoff, reso, envMod, v.filterEnv, v.accentSweep, accentAmount);
    const auto ladder = voiceMath::ladderGain (fc, v.ladderRate);
    v.ladderSubSteps = ladder.subSteps;
    v.ladderG = ladder.gainPerSubStep;
    v.ladderK = voiceMath::feedbackAmount (fc, reso);

    SampleControls controls{};
    controls.phaseIncrement = phaseIncrement (v, tune);

    v.driveSmoothed = (drive - v.driveSmoothed) * v.smoothingCoeff + v.driveSmoothed;
    v.toneSmoothed = (tone - v.toneSmoothed) * v.smoothingCoeff + v.toneSmoothed;

    // Tone corner from 1600 Hz to 16 kHz, at the oversampled rate.
    controls.toneCoefficient =
        std::exp (((std::pow (10.0f, v.toneSmoothed) * 1600.0f) * -6.2831855f) / (float) v.oversampledRate);
    // Drive 0 gives gain 1; drive 1 gives gain 23.
    controls.preGain = v.driveSmoothed * 22.0f + 1.0f;
    controls.bias = v.driveSmoothed * 0.12f;
    // Subtracting the shaper's output at zero input keeps silence at zero despite the bias.
    controls.biasOffset = voiceMath::saturate (controls.bias);
    // Scales a half-scale input back to about half scale. At drive 0, saturate(0.5) is about
    // 0.466, giving a normaliser of about 1.073.
    controls.normaliser = 0.5f / voiceMath::saturate (controls.preGain * 0.5f);
    // Accent can raise the VCA by up to 1 + 2.2 × accentAmount, on top of the amp envelope.
    controls.vcaGain = ((accentAmount * v.accentSweep) * 2.2f + 1.0f) * v.ampEnv;
    return controls;
}

void runDiodeLadder (Voice& v, float input)
{
    const float g = v.ladderG;
    // Each sub-step applies at most 0.08 of integrator gain. Stages update in order, each using
    // its neighbour's newest value.
    for (int pass = 0; pass < v.ladderSubSteps; ++pass)
    {
        v.ladderState1 = ((input - v.ladderState1) + v.ladderState2) * (g * 2.0f) + v.ladderState1;
        v.ladderState2 = ((v.ladderState1 - v.ladderState2 * 2.0f) + v.ladderState3) * g + v.ladderState2;
        v.ladderState3 = ((v.ladderState2 - v.ladderState3 * 2.0f) + v.ladderState4) * g + v.ladderState3;
        v.ladderState4 = (v.ladderState3 - v.ladderState4 * 2.0f) * g + v.ladderState4;
    }
}

/** One step at the oversampled rate; its result goes into the decimation ring. */
void renderOversampledStep (Voice& v, const SampleControls& controls, int waveform)
{
    const float osc = voiceMath::oscillatorSample (v.phase, controls.phaseIncrement, waveform);

    v.phase = v.phase + controls.phaseIncrement;
    // Keeps the phase in [0, 1), as polyBlep expects.
    if (v.phase >= 1.0)
        v.phase = v.phase - 1.0;

    // The feedback is high-passed so that heavy resonance does not thin out the bass.
    const float hp = ((v.ladderState4 + v.feedbackHpOut) - v.feedbackHpIn) * v.feedbackHpCoeff;
    v.feedbackHpIn = v.ladderState4;
    v.feedbackHpOut = hp;

    // The half-scale oscillator minus the scaled feedback is soft-clipped before entering the
    // ladder.
    runDiodeLadder (v, voiceMath::saturate (osc * 0.5f - hp * v.ladderK));

    const float amplified = (v.ladderState4 * 2.0f) * controls.vcaGain;
    const float shaped =
        (voiceMath::saturate (amplified * controls.preGain + controls.bias) - controls.biasOffset) *
        controls.normaliser;
    v.toneState = (shaped - v.toneState) * (1.0f - controls.toneCoefficient) + v.toneState;

    // Drive 0 passes the clean VCA signal. From drive 0.2 up, only the shaped and tone-filtered
    // signal is heard.
    const float driveMix = 1.0f > v.driveSmoothed * 5.0f ? v.driveSmoothed * 5.0f : 1.0f;
    v.firHistory[v.firIndex] = (v.toneState - amplified) * driveMix + amplified;
    // After the write, firIndex points one past the newest entry.
    v.firIndex = (v.firIndex + 1) % Voice::firLength;
}

/** The low-passed sample at the newest ring position: tap 0 meets the newest entry. */
float decimate (const Voice& v)
{
    const int newest = (v.firIndex + Voice::firLength - 1) % Voice::firLength;
    float y = 0.0f;
    for (int k = 0; k < Voice::firLength; ++k)
        y = v.firHistory[(newest - k + Voice::firLength) % Voice::firLength] * v.firKernel[k] + y;
    return y;
}
} // namespace

float Voice::renderSample (int waveform, float tune, float decay, float accentAmount, float slideTime,
                           float drive, float tone, float outputGain, float cutoff, float reso, float envMod)
{
    const auto controls =
        updateControls (*this, tune, decay, accentAmount, slideTime, drive, tone, cutoff, reso, envMod);

    for (int step = 0; step < oversamplingFactor; ++step)
        renderOversampledStep (*this, controls, waveform);

    const float y = decimate (*this);
    // One-pole DC blocker at 25 Hz.
    const float d = ((y + dcOut) - dcIn) * dcCoeff;
    dcIn = y;
    dcOut = d;
    return (d * outputScale) * outputGain;
}
