#pragma once

/**
    The state of the one monophonic bass voice.

    A plain record: the processor owns it by value and only the audio thread
    touches it. The oscillator, ladder and drive stage run at four times the
    output rate; a 129-tap low-pass decimates back to the output rate.
*/
struct Voice
{
    static constexpr int firLength = 129;

    /** Sets the rates, designs the coefficients and the decimation kernel, and resets the voice. */
    void prepare (double sampleRate);

    /** Starts a note, or glides to it when legato is asked for while the gate is held. */
    void noteOn (int note, bool accent, bool legato);

    /**
        Renders one output sample: moves the glide, envelopes and accent on by one
        sample, runs four oversampled oscillator-ladder-drive steps, decimates,
        removes DC and applies the output gain. cutoff, reso and envMod are this
        sample's smoothed values; the other arguments are the block's snapshot.
    */
    float renderSample (int waveform, float tune, float decay, float accentAmount, float slideTime,
                        float drive, float tone, float outputGain, float cutoff, float reso, float envMod);

    double sampleRate = 44100.0;
    double oversampledRate = 176400.0;
    float firKernel[firLength] = {};
    float firHistory[firLength] = {};
    int firIndex = 0;
    float toneState = 0.0f;
    float driveSmoothed = 0.0f;
    float toneSmoothed = 0.65f;
    float smoothingCoeff = 0.0f;
    float accentLevel = 0.0f;
    double phase = 0.0;
    double ladderRate = 176400.0;
    float ladderG = 0.05f;
    float ladderK = 0.0f;
    int ladderSubSteps = 1;
    float ladderState1 = 0.0f;
    float ladderState2 = 0.0f;
    float ladderState3 = 0.0f;
    float ladderState4 = 0.0f;
    float feedbackHpCoeff = 0.0f;
    float feedbackHpIn = 0.0f;
    float feedbackHpOut = 0.0f;
    float dcCoeff = 0.0f;
    float dcIn = 0.0f;
    float dcOut = 0.0f;
    float filterEnv = 0.0f;
    float ampEnv = 0.0f;
    float accentSweep = 0.0f;
    float currentPitch = 36.0f;
    float targetPitch = 36.0f;
    bool gate = false;
    bool accent = false;
    bool attack = true;
};
