/*
 * Builds the processor's parameter layout from sixteen global parameters followed by five
 * parameters for each of the sixteen steps, and every parameter is registered with version 1. The
 * step parameters take their defaults from defaultPattern. The file also defines the step id
 * format, the value-to-text functions used by "tune" and the 0..1 parameters, and the note and
 * octave choice lists. createParameterLayout is the only entry point; the helpers that add
 * parameters stay in the anonymous namespace.
 */
#include "Parameters.h"
#include "ZelbrinProcessor.h"

#include <cmath>
#include <memory>

namespace
{
// Every id made by makeId shares this version number.
constexpr int parameterVersion = 1;

juce::ParameterID makeId (const juce::String& id)
{
    return { id, parameterVersion };
}

using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;
using FloatAttributes = juce::AudioParameterFloatAttributes;

void addFloat (Layout& layout, const juce::String& id, const juce::String& name,
               juce::NormalisableRange<float> range, float defaultValue, FloatAttributes attributes = {})
{
    layout.add (
        std::make_unique<juce::AudioParameterFloat> (makeId (id), name, range, defaultValue, attributes));
}

void addProportion (Layout& layout, const juce::String& id, const juce::String& name, float defaultValue)
{
    // Interval 0 makes the range continuous and skew 1 keeps it linear, so 0.3 shows as "30%".
    addFloat (layout, id, name, { 0.0f, 1.0f, 0.0f, 1.0f }, defaultValue,
              FloatAttributes().withStringFromValueFunction (percentText));
}

void addChoice (Layout& layout, const juce::String& id, const juce::String& name,
                const juce::StringArray& choices, int defaultIndex)
{
    layout.add (std::make_unique<juce::AudioParameterChoice> (makeId (id), name, choices, defaultIndex));
}

void addBool (Layout& layout, const juce::String& id, const juce::String& name, bool defaultValue)
{
    layout.add (std::make_unique<juce::AudioParameterBool> (makeId (id), name, defaultValue));
}

void addInt (Layout& layout, const juce::String& id, const juce::String& name, int minimum, int maximum,
             int defaultValue)
{
    layout.add (
        std::make_unique<juce::AudioParameterInt> (makeId (id), name, minimum, maximum, defaultValue));
}

void addGlobalParameters (Layout& layout)
{
    addChoice (layout, "wave", "Waveform", { "Saw", "Square" }, 0);
    addFloat (layout, "tune", "Tune", { -12.0f, 12.0f, 0.01f, 1.0f }, 0.0f,
              FloatAttributes().withLabel ("st").withStringFromValueFunction (semitonesText));
    addProportion (layout, "cutoff", "Cutoff", 0.3f);
    addProportion (layout, "reso", "Resonance", 0.75f);
    addProportion (layout, "envmod", "Env Mod", 0.55f);
    addProportion (layout, "decay", "Decay", 0.35f);
    addProportion (layout, "accent", "Accent", 0.7f);
    // A skew below 1 gives more knob travel to the short end of the 10 to 300 ms range.
    addFloat (layout, "slide", "Slide Time", { 10.0f, 300.0f, 0.1f, 0.5f }, 60.0f,
              FloatAttributes().withLabel ("ms"));
    addProportion (layout, "drive", "Drive", 0.2f);
    addProportion (layout, "tone", "Drive Tone", 0.65f);
    addFloat (layout, "volume", "Volume", { -36.0f, 6.0f, 0.1f, 1.0f }, -6.0f,
              FloatAttributes().withLabel ("dB"));
    addChoice (layout, "mode", "Mode", { "Sequencer", "MIDI" }, 0);
    addBool (layout, "run", "Run (internal clock)", false);
    addFloat (layout, "tempo", "Internal Tempo", { 60.0f, 200.0f, 0.1f, 1.0f }, 128.0f,
              FloatAttributes().withLabel ("bpm"));
    // The processor adds transpose in semitones straight to the played note number.
    addInt (layout, "transpose", "Transpose", -12, 12, 0);
    // The upper bound 16 matches the sequencer's largest pattern length, which clamps this value
    // again when it reads it.
    addInt (layout, "length", "Pattern Length", 1, 16, 16);
}

void addStepParameters (Layout& layout)
{
    // The note list has 13 entries, so index 12 plays an octave above index 0.
    const auto notes = parameterChoices::noteNames();
    const auto octaves = parameterChoices::octaveChoiceNames();

    for (int i = 0; i < 16; ++i)
    {
        const auto& step = defaultPattern[(size_t) i];
        // Names count steps from 1 and ids count them from 0, so step 0 is named "Step 1 Note"
        // with the id "s0_note".
        const auto prefix = "Step " + juce::String (i + 1) + " ";

        addChoice (layout, stepParameterId (i, stepField::note), prefix + "Note", notes, step.noteIndex);
        addChoice (layout, stepParameterId (i, stepField::octave), prefix + "Octave", octaves,
                   step.octaveIndex);
        addBool (layout, stepParameterId (i, stepField::gate), prefix + "Gate", step.gate);
        addBool (layout, stepParameterId (i, stepField::accent), prefix + "Accent", step.accent);
        addBool (layout, stepParameterId (i, stepField::slide), prefix + "Slide", step.slide);
    }
}
} // namespace

// clang-format off
const std::array<DefaultStep, 16> defaultPattern { {
    //  note  octave  gate   accent slide
    {  0,    1,      true,  true,  false },
    {  0,    1,      true,  false, false },
    { 12,    1,      true,  false, true  },
    {  0,    1,      true,  false, false },
    {  3,    1,      true,  true,  false },
    {  0,    1,      false, false, false },
    {  0,    0,      true,  false, true  },
    {  0,    1,      true,  false, false },
    {  7,    1,      true,  true,  false },
    {  0,    1,      true,  false, false },
    { 10,    1,      true,  false, true  },
    { 12,    1,      true,  true,  false },
    {  0,    1,      true,  false, false },
    {  5,    1,      true,  false, true  },
    {  3,    1,      true,  false, false },
    {  0,    2,      true,  true,  false },
} };
// clang-format on

juce::String stepParameterId (int stepIndex, const char* field)
{
    // For example, stepParameterId (3, stepField::octave) gives "s3_oct".
    return "s" + juce::String (stepIndex) + "_" + field;
}

juce::String semitonesText (float value, int)
{
    // Small values strictly inside +-0.005 print as a plain zero instead of "-0.00".
    // Exactly -0.005 is not inside and still prints "-0.00"; the parameter's 0.01
    // steps never produce that value.
    if (std::abs (value) < 0.005f)
        value = 0.0f;

    // The last argument turns off scientific notation, so 1.5 prints as "1.50 st".
    return juce::String ((double) value, 2, false) + " st";
}

juce::String percentText (float value, int)
{
    // roundToInt rounds to the nearest integer, so 0.754 becomes 75.4 and prints as "75%".
    const float percent = value * 100.0f;
    return juce::String (juce::roundToInt (percent)) + "%";
}

namespace parameterChoices
{
juce::StringArray noteNames()
{
    // The 13-way choice maps normalised value n / 12 to index n; randomisePattern writes notes in
    // this form, and 0.0 from clearPattern selects "C".
    return { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B", "C'" };
}

juce::StringArray octaveChoiceNames()
{
    // A normalised value of 0.5 selects "Mid", which syncPatternFromParameters turns into octave
    // offset 0.
    return { "Down", "Mid", "Up" };
}
} // namespace parameterChoices

// Globals are added before steps, and within each step the order is note, octave, gate, accent and
// slide.
juce::AudioProcessorValueTreeState::ParameterLayout ZelbrinProcessor::createParameterLayout()
{
    Layout layout;
    addGlobalParameters (layout);
    addStepParameters (layout);
    return layout;
}
