/*
 * Checks a voice's defaults before prepare, what prepare derives from the sample rate, which
 * fields it clears and which it keeps, and how noteOn chooses between a retrigger and a tie.
 * Rate-dependent checks run once per rate in a parameterised suite. The reset test starts from
 * dirtyVoice, which moves each running field off its reset value, so any field left uncleared
 * shows up.
 */
#include "CaseNames.h"
#include "engine/Voice.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Summed in double so that rounding in the sum stays far below the 1e-6 tolerance of the unit-gain
// check.
double kernelSum (const Voice& voice)
{
    double sum = 0.0;
    for (float tap : voice.firKernel)
        sum += (double) tap;
    return sum;
}

/** A voice with every running field moved away from its reset value. */
Voice dirtyVoice()
{
    Voice voice;
    voice.prepare (44100.0);
    // noteOn runs before the planted values, so they overwrite what it set. The gate, accent,
    // target pitch 60 and raised accentLevel that it leaves also differ from their reset values.
    voice.noteOn (60, true, false);
    voice.phase = 0.7;
    voice.ladderState1 = voice.ladderState2 = voice.ladderState3 = voice.ladderState4 = 0.3f;
    voice.feedbackHpIn = voice.feedbackHpOut = 0.2f;
    voice.dcIn = voice.dcOut = 0.1f;
    voice.ampEnv = 0.5f;
    voice.accentSweep = 0.4f;
    voice.toneState = 0.25f;
    voice.driveSmoothed = 0.9f;
    voice.toneSmoothed = 0.1f;
    voice.attack = false;
    // Any nonzero entry and index will do: they show whether prepare empties the ring and rewinds
    // its write position.
    voice.firHistory[17] = 0.6f;
    voice.firIndex = 42;
    voice.ladderG = 0.07f;
    voice.ladderK = 12.0f;
    voice.ladderSubSteps = 4;
    return voice;
}
} // namespace

TEST (VoicePrepare, FreshVoiceHoldsItsInitialValues)
{
    // Both rates, including the 4x oversampled rate, are already set, but the kernel is all zero
    // and dcCoeff is 0 until prepare runs.
    const Voice voice;
    EXPECT_EQ (voice.sampleRate, 44100.0);
    EXPECT_EQ (voice.oversampledRate, 176400.0);
    EXPECT_EQ (voice.ladderRate, 176400.0);
    EXPECT_EQ (kernelSum (voice), 0.0);
    EXPECT_EQ (voice.dcCoeff, 0.0f);
    EXPECT_EQ (voice.toneSmoothed, 0.65f);
    EXPECT_EQ (voice.ladderG, 0.05f);
    EXPECT_EQ (voice.ladderSubSteps, 1);
    EXPECT_EQ (voice.currentPitch, 36.0f);
    EXPECT_TRUE (voice.attack);
    EXPECT_FALSE (voice.gate);
}

class VoicePrepareAtRate : public testing::TestWithParam<double>
{
};

TEST_P (VoicePrepareAtRate, DesignsRatesCoefficientsAndAUnitGainSymmetricKernel)
{
    const double fs = GetParam();
    Voice voice;
    voice.prepare (fs);

    EXPECT_EQ (voice.sampleRate, fs);
    EXPECT_EQ (voice.oversampledRate, 4.0 * fs);
    EXPECT_EQ (voice.ladderRate, 4.0 * fs);
    // EXPECT_EQ needs identical floats, so each expectation keeps its own precision. The 150 Hz
    // high-pass pole at the oversampled rate and the 25 Hz DC pole at the host rate are computed
    // in double and then narrowed; the 5 ms smoothing factor is computed in float.
    EXPECT_EQ (voice.feedbackHpCoeff, (float) std::exp (-2.0 * M_PI * 150.0 / (4.0 * fs)));
    EXPECT_EQ (voice.dcCoeff, (float) std::exp (-2.0 * M_PI * 25.0 / fs));
    EXPECT_EQ (voice.smoothingCoeff, 1.0f - std::exp (-1.0f / ((float) fs * 0.005f)));

    EXPECT_NEAR (kernelSum (voice), 1.0, 1e-6);
    for (int i = 0; i < Voice::firLength; ++i)
        EXPECT_EQ (voice.firKernel[i], voice.firKernel[Voice::firLength - 1 - i]) << "tap " << i;
}

INSTANTIATE_TEST_SUITE_P (Rates, VoicePrepareAtRate,
                          testing::Values (22050.0, 44100.0, 48000.0, 96000.0, 192000.0),
                          [] (const auto& testInfo) { return caseNameForNumber (testInfo.param) + "Hz"; });

TEST (VoicePrepare, KernelIsABlackmanWindowedSincAtPoint105OfTheOversampledRate)
{
    Voice voice;
    voice.prepare (48000.0);

    // Before normalising, the centre tap is 2 * 0.105 = 0.21; it ends just above that because the
    // raw windowed sum is slightly under 1.
    EXPECT_NEAR (voice.firKernel[64], 0.2100008f, 2e-7f);
    EXPECT_NEAR (voice.firKernel[63], 0.1949024f, 2e-7f);
    EXPECT_NEAR (voice.firKernel[65], 0.1949024f, 2e-7f);
    // At both ends the Blackman window is 0.42 - 0.5 + 0.08 = 0, so these taps vanish.
    EXPECT_NEAR (voice.firKernel[0], 0.0f, 1e-9f);
    EXPECT_NEAR (voice.firKernel[128], 0.0f, 1e-9f);

    // An independent evaluation of one off-centre tap: sinc times window, over the raw sum.
    const auto rawTap = [] (int i)
    {
        const double n = i - 64;
        const double h = n == 0 ? 0.21 : std::sin (2.0 * M_PI * 0.105 * n) / (M_PI * n);
        const double w =
            0.42 - 0.5 * std::cos (2.0 * M_PI * i / 128.0) + 0.08 * std::cos (4.0 * M_PI * i / 128.0);
        return w * h;
    };
    double rawSum = 0.0;
    for (int i = 0; i < 129; ++i)
        rawSum += rawTap (i);
    for (int i : { 10, 40, 60, 70 })
        EXPECT_NEAR (voice.firKernel[i], rawTap (i) / rawSum, 1e-7) << "tap " << i;
}

TEST (VoicePrepare, ResetsRunningStateButKeepsLadderControlValues)
{
    Voice voice = dirtyVoice();
    voice.prepare (48000.0);

    // Running state returns to its reset values, which are not all zero: toneSmoothed goes back to
    // 0.65 and both pitches to 36.
    EXPECT_EQ (voice.phase, 0.0);
    EXPECT_EQ (voice.ladderState1 + voice.ladderState2 + voice.ladderState3 + voice.ladderState4, 0.0f);
    EXPECT_EQ (voice.feedbackHpIn, 0.0f);
    EXPECT_EQ (voice.feedbackHpOut, 0.0f);
    EXPECT_EQ (voice.dcIn, 0.0f);
    EXPECT_EQ (voice.dcOut, 0.0f);
    EXPECT_EQ (voice.filterEnv, 0.0f);
    EXPECT_EQ (voice.ampEnv, 0.0f);
    EXPECT_EQ (voice.accentSweep, 0.0f);
    EXPECT_EQ (voice.accentLevel, 0.0f);
    EXPECT_EQ (voice.toneState, 0.0f);
    EXPECT_EQ (voice.driveSmoothed, 0.0f);
    EXPECT_EQ (voice.toneSmoothed, 0.65f);
    EXPECT_TRUE (voice.attack);
    EXPECT_EQ (voice.firIndex, 0);
    for (float sample : voice.firHistory)
        EXPECT_EQ (sample, 0.0f);
    EXPECT_FALSE (voice.gate);
    EXPECT_FALSE (voice.accent);
    EXPECT_EQ (voice.currentPitch, 36.0f);
    EXPECT_EQ (voice.targetPitch, 36.0f);

    // The ladder values planted by dirtyVoice survive instead of returning to 0.05 and 1.
    EXPECT_EQ (voice.ladderG, 0.07f);
    EXPECT_EQ (voice.ladderK, 12.0f);
    EXPECT_EQ (voice.ladderSubSteps, 4);
}

TEST (VoiceNoteOn, RetriggersOrTiesAsAsked)
{
    struct Case
    {
        const char* what;
        bool gateBefore;
        bool legato;
        bool accent;
        float accentLevelBefore;
        float ampEnvBefore;
        // expected
        float currentPitch;
        float filterEnv;
        float accentLevel;
        bool attack;
    };
    // Only legato with the gate on ties: pitch stays at 40 to glide, filterEnv keeps 0.25, attack
    // stays clear and accentLevel is unchanged. In every other case pitch jumps to 48, filterEnv
    // restarts at 1 and attack is set. An accent moves accentLevel 0.65 of the way to 1, so 0.65
    // becomes 0.65 + 0.35 * 0.65 = 0.8775.
    const Case cases[] = {
        { "plain retrigger", false, false, false, 0.0f, 0.5f, 48.0f, 1.0f, 0.0f, true },
        { "accented retrigger", false, false, true, 0.0f, 0.0f, 48.0f, 1.0f, 0.65f, true },
        { "accent on a decayed level", true, false, true, 0.65f, 0.2f, 48.0f, 1.0f,
          (1.0f - 0.65f) * 0.65f + 0.65f, true },
        { "legato with the gate off retriggers", false, true, false, 0.0f, 0.3f, 48.0f, 1.0f, 0.0f, true },
        { "legato with the gate on ties", true, true, true, 0.4f, 0.8f, 40.0f, 0.25f, 0.4f, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Voice voice;
        voice.prepare (44100.0);
        voice.currentPitch = voice.targetPitch = 40.0f;
        voice.gate = c.gateBefore;
        voice.accentLevel = c.accentLevelBefore;
        voice.ampEnv = c.ampEnvBefore;
        voice.filterEnv = 0.25f;
        voice.attack = false;

        voice.noteOn (48, c.accent, c.legato);

        EXPECT_EQ (voice.targetPitch, 48.0f);
        EXPECT_EQ (voice.currentPitch, c.currentPitch);
        EXPECT_EQ (voice.accent, c.accent);
        EXPECT_TRUE (voice.gate);
        EXPECT_EQ (voice.filterEnv, c.filterEnv);
        EXPECT_EQ (voice.accentLevel, c.accentLevel);
        EXPECT_EQ (voice.attack, c.attack);
        EXPECT_EQ (voice.ampEnv, c.ampEnvBefore) << "a note-on never resets the amplitude envelope";
    }
}
