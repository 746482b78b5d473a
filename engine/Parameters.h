#pragma once

#include <juce_core/juce_core.h>

#include <array>

/** The id of one step parameter: "s" + step index + "_" + field word, e.g. "s0_note". */
juce::String stepParameterId (int stepIndex, const char* field);

/** Value text of "tune": two decimals and " st", never a negative zero. */
juce::String semitonesText (float value, int maximumLength);

/** Value text of the 0..1 parameters: a whole percentage with "%". */
juce::String percentText (float value, int maximumLength);

namespace parameterChoices
{
/** Note choices of a step: the index is the distance in semitones above the step's C. */
juce::StringArray noteNames();

/** Octave choices of a step: index 0, 1, 2 play as -1, 0, +1 octaves. */
juce::StringArray octaveChoiceNames();
} // namespace parameterChoices

/** One step of the factory pattern, as the defaults of the step parameters hold it. */
struct DefaultStep
{
    int noteIndex;
    int octaveIndex;
    bool gate;
    bool accent;
    bool slide;
};

extern const std::array<DefaultStep, 16> defaultPattern;

namespace stepField
{
inline constexpr const char* note = "note";
inline constexpr const char* octave = "oct";
inline constexpr const char* gate = "gate";
inline constexpr const char* accent = "acc";
inline constexpr const char* slide = "sld";
} // namespace stepField
