#pragma once

#include <atomic>

/** One step of the pattern as the sequencer plays it. */
struct Step
{
    int note = 0;   // semitones above the step's C, 0..12
    int octave = 0; // -1 Down, 0 Mid, +1 Up
    bool gate = true;
    bool accent = false;
    bool slide = false;
};

/** The cached raw values of one step's five parameters. */
struct StepParams
{
    std::atomic<float>* note = nullptr;
    std::atomic<float>* octave = nullptr;
    std::atomic<float>* gate = nullptr;
    std::atomic<float>* accent = nullptr;
    std::atomic<float>* slide = nullptr;
};
