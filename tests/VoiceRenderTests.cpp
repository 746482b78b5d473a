/*
 * Drives prepared voices through renderSample one host sample at a time. It checks the control
 * paths (amplitude and filter envelopes, glide, accent) and the signal path (phase, decimation
 * ring, DC blocker, output). Most tests plant fields, render once and compare with a one-pole
 * update computed here through onePole. One render advances four oversampled steps, writing four
 * ring entries, then yields one decimated sample; at the default arguments the output is the DC
 * blocker's result times 1.8.
 */
#include "engine/Voice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace
{
/** The arguments of one renderSample call, at the parameters' defaults unless a test changes them. */
struct RenderArgs
{
    int waveform = 0;
    float tune = 0.0f;
    float decay = 0.35f;
    float accentAmount = 0.7f;
    // Milliseconds, as the glide test reads it.
    float slideTime = 60.0f;
    float drive = 0.2f;
    float tone = 0.65f;
    float outputGain = 1.0f;
    float cutoff = 0.3f;
    float reso = 0.75f;
    float envMod = 0.55f;
};

float render (Voice& voice, const RenderArgs& a = {})
{
    return voice.renderSample (a.waveform, a.tune, a.decay, a.accentAmount, a.slideTime, a.drive, a.tone,
                               a.outputGain, a.cutoff, a.reso, a.envMod);
}

Voice preparedVoice (double sampleRate = 44100.0)
{
    Voice voice;
    voice.prepare (sampleRate);
    return voice;
}

/** The one-pole factor exp (-1 / (fs * seconds)) in single precision. */
float onePole (double sampleRate, float seconds)
{
    // Kept in float so that expectations compare closely with single-precision results under
    // EXPECT_FLOAT_EQ; at 44100 Hz and 1.5 ms the time constant is 66.15 samples.
    return std::exp (-1.0f / ((float) sampleRate * seconds));
}
} // namespace

TEST (VoiceControl, AmplitudeEnvelopePhases)
{
    struct Case
    {
        const char* name;
        bool gate;
        bool attack;
        float ampEnv;
        float expectedAmpEnv;
        bool expectedAttack;
    };

    const double fs = 44100.0;
    const float attackFactor = onePole (fs, 0.0015f);
    // Release scales by the 6 ms factor and leaves attack as it was. Attack covers 1 - a of the
    // remaining distance to 1, so 0.5 gains (1 - a) * 0.5. Hold, with the gate on and attack
    // clear, scales by the 3 s factor.
    const Case cases[] = {
        { "release keeps attack set", false, true, 0.5f, 0.5f * onePole (fs, 0.006f), true },
        { "release keeps attack clear", false, false, 0.5f, 0.5f * onePole (fs, 0.006f), false },
        { "attack rises from where it is", true, true, 0.5f, 0.5f + (1.0f - attackFactor) * 0.5f, true },
        { "hold decays slowly", true, false, 0.9f, 0.9f * onePole (fs, 3.0f), false },
    };

    for (const auto& c : cases)
    {
        auto voice = preparedVoice (fs);
        voice.gate = c.gate;
        voice.attack = c.attack;
        voice.ampEnv = c.ampEnv;

        render (voice);

        EXPECT_FLOAT_EQ (voice.ampEnv, c.expectedAmpEnv) << c.name;
        EXPECT_EQ (voice.attack, c.expectedAttack) << c.name;
    }
}

TEST (VoiceControl, AttackEndsOnTheFirstSampleAbovePoint99)
{
    auto voice = preparedVoice();
    voice.noteOn (48, false, false);

    // before holds the level from just ahead of the last render, which proves the crossing sample
    // was the first above 0.99; the 10000-sample cap keeps the loop finite.
    float before = voice.ampEnv;
    int samples = 0;
    while (voice.attack && samples < 10000)
    {
        before = voice.ampEnv;
        render (voice);
        ++samples;
    }

    EXPECT_FALSE (voice.attack);
    EXPECT_GT (voice.ampEnv, 0.99f);
    EXPECT_LE (before, 0.99f);
    // A 1.5 ms time constant reaches 0.99 after about 4.6 time constants.
    EXPECT_NEAR (samples, 0.0015 * 44100.0 * std::log (100.0), 2.0);
}

TEST (VoiceControl, AnAttackLandingExactlyOnPoint99StaysInAttack)
{
    // Look for a start level from which one attack sample lands exactly on 0.99f.
    for (double fs : { 44100.0, 48000.0, 96000.0, 22050.0, 88200.0, 192000.0 })
    {
        const float a = onePole (fs, 0.0015f);
        const auto next = [a] (float x) { return x + (1.0f - a) * (1.0f - x); };

        std::optional<float> exactStart;
        // Inverting one step, x + (1 - a)(1 - x) = 0.99, gives this start. Moving two floats down,
        // then trying eight upward, absorbs rounding in the inversion.
        float x = (0.99f - (1.0f - a)) / a;
        x = std::nextafter (x, 0.0f);
        x = std::nextafter (x, 0.0f);
        // A hit must land on 0.99f while the next float up lands above it, so the pair straddles
        // the threshold.
        for (int i = 0; i < 8 && !exactStart; ++i, x = std::nextafter (x, 1.0f))
            if (next (x) == 0.99f && next (std::nextafter (x, 1.0f)) > 0.99f)
                exactStart = x;

        // A rate with no exact landing is skipped; the test fails only when every rate is skipped.
        if (!exactStart)
            continue;

        auto voice = preparedVoice (fs);
        voice.gate = true;
        voice.ampEnv = *exactStart;
        render (voice);
        EXPECT_EQ (voice.ampEnv, 0.99f);
        EXPECT_TRUE (voice.attack) << "exactly 0.99 is not above it";

        voice = preparedVoice (fs);
        voice.gate = true;
        voice.ampEnv = std::nextafter (*exactStart, 1.0f);
        render (voice);
        EXPECT_GT (voice.ampEnv, 0.99f);
        EXPECT_FALSE (voice.attack);
        return;
    }

    FAIL() << "no start level lands exactly on 0.99 at the rates tried";
}

TEST (VoiceControl, FilterEnvelopeDecayTime)
{
    struct Case
    {
        const char* name;
        float decay;
        bool accent;
        float seconds;
    };

    // Decay 0 gives 0.2 s and decay 1 gives 2.5 s; decay 0.5 giving 0.2 * sqrt(12.5), about 0.71
    // s, shows the time is 0.2 * 12.5^decay.
    const Case cases[] = {
        { "decay 0", 0.0f, false, 0.2f },
        { "decay 1", 1.0f, false, 2.5f },
        { "decay 0.5", 0.5f, false, std::sqrt (12.5f) * 0.2f },
        { "an accented note is short whatever decay says", 1.0f, true, 0.2f },
    };

    for (const auto& c : cases)
    {
        auto voice = preparedVoice();
        voice.filterEnv = 1.0f;
        voice.accent = c.accent;

        RenderArgs args;
        args.decay = c.decay;
        render (voice, args);

        // 6.9 is about ln(1000), so each envelope falls by 60 dB over its decay time.
        EXPECT_NEAR (voice.filterEnv, std::exp (-6.9f / (44100.0f * c.seconds)), 1e-6f) << c.name;
    }
}

TEST (VoiceControl, GlideTimeConstantWithAFiveMillisecondFloor)
{
    struct Case
    {
        float slideTime;
        float effectiveMs;
    };

    // Below 5 ms the floor applies, so 2 ms expects the 5 ms step. Each sample covers 1 - exp(-1 /
    // (ms * 0.001 * fs)) of the 12 semitones left.
    for (const auto& c :
         { Case{ 10.0f, 10.0f }, Case{ 300.0f, 300.0f }, Case{ 5.0f, 5.0f }, Case{ 2.0f, 5.0f } })
    {
        auto voice = preparedVoice();
        voice.currentPitch = 36.0f;
        voice.targetPitch = 48.0f;

        RenderArgs args;
        args.slideTime = c.slideTime;
        render (voice, args);

        const float step = 1.0f - std::exp (-1.0f / (c.effectiveMs * 0.001f * 44100.0f));
        EXPECT_NEAR (voice.currentPitch, 36.0f + step * 12.0f, 1e-5f) << c.slideTime << " ms";
    }
}

TEST (VoiceControl, AccentLevelStacksAndTheSweepRisesFasterThanItFalls)
{
    auto voice = preparedVoice();
    voice.noteOn (48, true, false);
    EXPECT_FLOAT_EQ (voice.accentLevel, 0.65f);
    render (voice);
    voice.noteOn (48, true, false);
    // The render between the two accents decays 0.65 slightly, hence the 1e-4 tolerance around
    // 0.65 + 0.35 * 0.65 = 0.8775.
    EXPECT_NEAR (voice.accentLevel, 0.8775f, 1e-4f);

    struct Case
    {
        const char* name;
        float level;
        float sweep;
        float reso;
        float seconds;
    };

    // Sweep times grow with resonance: 3 to 35 ms when rising and 45 to 165 ms when falling.
    const Case cases[] = {
        { "rise at reso 0", 1.0f, 0.0f, 0.0f, 0.003f },
        { "rise at reso 1", 1.0f, 0.0f, 1.0f, 0.035f },
        { "fall at reso 0", 0.0f, 1.0f, 0.0f, 0.045f },
        { "fall at reso 1", 0.0f, 1.0f, 1.0f, 0.165f },
    };

    for (const auto& c : cases)
    {
        auto v = preparedVoice();
        v.accentLevel = c.level;
        v.accentSweep = c.sweep;

        RenderArgs args;
        args.reso = c.reso;
        render (v, args);

        const float level = c.level * onePole (44100.0, 0.18f);
        EXPECT_NEAR (v.accentLevel, level, 1e-7f) << c.name;
        // The sweep chases the level after its 0.18 s decay in the same sample, so the expectation
        // uses the decayed level.
        EXPECT_NEAR (v.accentSweep, c.sweep + (1.0f - onePole (44100.0, c.seconds)) * (level - c.sweep),
                     1e-6f)
            << c.name;
    }
}

TEST (VoiceControl, LegatoAccentShortensTheFilterDecayFromTheNextSample)
{
    auto voice = preparedVoice();
    RenderArgs args;
    args.decay = 1.0f;

    voice.noteOn (48, false, false);
    render (voice, args);
    const float envBefore = voice.filterEnv;
    const float levelBefore = voice.accentLevel;

    voice.noteOn (50, true, true);
    EXPECT_EQ (voice.filterEnv, envBefore) << "a tie does not restart the envelope";
    render (voice, args);

    // Decay 1 alone would give 2.5 s; the ratio shows that the tied accented note already uses the
    // 0.2 s accented rate.
    EXPECT_NEAR (voice.filterEnv / envBefore, std::exp (-6.9f / (44100.0f * 0.2f)), 1e-6f);
    EXPECT_LE (voice.accentLevel, levelBefore) << "a tie gives no accent boost";
    EXPECT_GT (voice.currentPitch, 48.0f);
    EXPECT_LT (voice.currentPitch, 50.0f) << "the pitch glides";
}

TEST (VoiceSignal, PhaseWrapsByOneSubtraction)
{
    auto voice = preparedVoice();
    voice.currentPitch = voice.targetPitch = 93.0f; // 1760 Hz: about 0.01 cycles per oversampled sample
    // 1760 Hz over 4 * 44100 = 176400 gives about 0.00998 cycles per oversampled step.
    const double inc = std::pow (2.0, (93.0 - 69.0) / 12.0) * 440.0 / 176400.0;

    // Starting 1.5 steps below 1, the four steps cross 1 once, so the phase ends 2.5 steps past 0,
    // under the 3-step bound.
    voice.phase = 1.0 - 1.5 * inc;
    double expected = voice.phase;
    for (int step = 0; step < 4; ++step)
    {
        expected += inc;
        if (expected >= 1.0)
            expected -= 1.0;
    }

    render (voice);
    EXPECT_DOUBLE_EQ (voice.phase, expected);
    EXPECT_GE (voice.phase, 0.0);
    EXPECT_LT (voice.phase, 3.0 * inc);
}

TEST (VoiceSignal, DecimationPairsTapZeroWithTheNewestRingEntry)
{
    struct Case
    {
        int tap;
        int entry; // ring entry that the tap meets after one sample written from index 0
    };

    // One sample writes entries 0..3; tap 3 meets entry 0, tap 4 the entry before it, 128.
    for (const auto& c : { Case{ 4, 128 }, Case{ 64, 68 }, Case{ 128, 4 } })
    {
        // Entry i holds 100 + i and only one tap is 1, so the output names the entry that tap
        // meets. Tap t meets entry (3 - t) mod 129; for example, tap 64 gives -61 + 129 = 68.
        auto voice = preparedVoice();
        for (int i = 0; i < Voice::firLength; ++i)
        {
            voice.firHistory[i] = 100.0f + (float) i;
            voice.firKernel[i] = i == c.tap ? 1.0f : 0.0f;
        }
        voice.dcCoeff = 1.0f; // pass the decimated sample through unchanged

        const float out = render (voice);

        EXPECT_EQ (voice.firIndex, 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ (voice.firHistory[i], 0.0f) << "a silent voice writes zeros into entry " << i;
        EXPECT_FLOAT_EQ (out, (100.0f + (float) c.entry) * 1.8f) << "tap " << c.tap;
    }
}

TEST (VoiceSignal, WithoutDriveEachOversampledOutputIsTheAmplifierOutput)
{
    auto voice = preparedVoice();
    RenderArgs args;
    args.drive = 0.0f;
    voice.noteOn (36, true, false);

    for (int i = 0; i < 200; ++i)
    {
        render (voice, args);
        // Rebuilt from the voice's fields after the render: 2.2 times accentAmount times the
        // sweep, on top of unity, all times ampEnv.
        const float vca = ((args.accentAmount * voice.accentSweep) * 2.2f + 1.0f) * voice.ampEnv;
        const int newest = (voice.firIndex + Voice::firLength - 1) % Voice::firLength;
        ASSERT_EQ (voice.firHistory[newest], (voice.ladderState4 * 2.0f) * vca) << "sample " << i;
    }
    // A nonzero last ladder stage keeps the loop from passing on silence.
    EXPECT_NE (voice.ladderState4, 0.0f);
}

TEST (VoiceSignal, UnpreparedVoiceRendersSilence)
{
    // Without prepare the kernel is all zero, so even an accented note renders 0.
    Voice voice;
    voice.noteOn (48, true, false);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ (render (voice), 0.0f) << i;
}

TEST (VoiceSignal, DcBlockerLetsAConstantDecayAway)
{
    auto voice = preparedVoice();
    for (auto& tap : voice.firKernel)
        tap = 0.0f;
    voice.firKernel[128] = 1.0f; // the oldest ring entry: a constant ring gives a constant y

    float first = 0.0f;
    float last = 0.0f;
    for (int i = 0; i < 300; ++i)
    {
        // Refilling before each render replaces the four entries that the render writes, so the
        // input stays at 0.5 and only the blocker's own memory evolves.
        for (auto& entry : voice.firHistory)
            entry = 0.5f;
        const float out = render (voice);
        if (i == 0)
            first = out;
        last = out;
    }

    // From zero state, the blocker's first output is 0.5 * dcCoeff.
    EXPECT_FLOAT_EQ (first, (0.5f * voice.dcCoeff) * 1.8f);
    EXPECT_LT (last, first * 0.5f); // 25 Hz: a time constant of 281 samples
    EXPECT_GT (last, 0.0f);
}

TEST (VoiceSignal, PlaysAFiniteBoundedNoteThatFadesAfterRelease)
{
    auto voice = preparedVoice();
    voice.noteOn (36, true, false);

    float peak = 0.0f;
    for (int i = 0; i < 4410; ++i)
    {
        const float out = render (voice);
        ASSERT_TRUE (std::isfinite (out));
        peak = std::max (peak, std::abs (out));
    }
    EXPECT_GT (peak, 0.05f);

    // Clearing the gate enters release; after one second at the 6 ms release factor the output is
    // below 1e-6.
    voice.gate = false;
    for (int i = 0; i < 44100; ++i)
        render (voice);
    EXPECT_LT (std::abs (render (voice)), 1e-6f);
}
