/*
 * Checks the processor's parameter layout as hosts see it. That means the count and order, then
 * the ids, names, kinds, ranges, defaults and value text of the sixteen global parameters,
 * followed by five parameters per step for sixteen steps. The globals table is compared with the
 * processor's parameters index by index. ParameterSet gives each test a fresh processor and
 * indexed access as ranged parameters. stepParameterId, semitonesText and percentText are also
 * tested directly, the last two with parameterised cases named after their input values.
 */
#include "CaseNames.h"
#include "engine/ZelbrinProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace
{
enum class Kind
{
    floating,
    integer,
    boolean,
    choice
};

struct GlobalParameter
{
    const char* id;
    const char* name;
    Kind kind;
    // Range fields as in the parameter's normalisable range. interval and skew are compared only
    // for floating kinds, and defaultValue is in real units, not normalised.
    float start, end, interval, skew, defaultValue;
    const char* label;
};

// The global parameters as hosts see them, in creation order.
const GlobalParameter globals[] = {
    { "wave", "Waveform", Kind::choice, 0, 1, 1, 1, 0, "" },
    { "tune", "Tune", Kind::floating, -12, 12, 0.01f, 1, 0, "st" },
    { "cutoff", "Cutoff", Kind::floating, 0, 1, 0, 1, 0.3f, "" },
    { "reso", "Resonance", Kind::floating, 0, 1, 0, 1, 0.75f, "" },
    { "envmod", "Env Mod", Kind::floating, 0, 1, 0, 1, 0.55f, "" },
    { "decay", "Decay", Kind::floating, 0, 1, 0, 1, 0.35f, "" },
    { "accent", "Accent", Kind::floating, 0, 1, 0, 1, 0.7f, "" },
    { "slide", "Slide Time", Kind::floating, 10, 300, 0.1f, 0.5f, 60, "ms" },
    { "drive", "Drive", Kind::floating, 0, 1, 0, 1, 0.2f, "" },
    { "tone", "Drive Tone", Kind::floating, 0, 1, 0, 1, 0.65f, "" },
    { "volume", "Volume", Kind::floating, -36, 6, 0.1f, 1, -6, "dB" },
    { "mode", "Mode", Kind::choice, 0, 1, 1, 1, 0, "" },
    { "run", "Run (internal clock)", Kind::boolean, 0, 1, 1, 1, 0, "" },
    { "tempo", "Internal Tempo", Kind::floating, 60, 200, 0.1f, 1, 128, "bpm" },
    { "transpose", "Transpose", Kind::integer, -12, 12, 1, 1, 0, "" },
    { "length", "Pattern Length", Kind::integer, 1, 16, 1, 1, 16, "" },
};

// Tries float, int and bool in that order. Anything else must be a choice; a parameter of none of
// the four classes fails the EXPECT_NE but still returns choice.
Kind kindOf (juce::AudioProcessorParameter* p)
{
    if (dynamic_cast<juce::AudioParameterFloat*> (p) != nullptr)
        return Kind::floating;
    if (dynamic_cast<juce::AudioParameterInt*> (p) != nullptr)
        return Kind::integer;
    if (dynamic_cast<juce::AudioParameterBool*> (p) != nullptr)
        return Kind::boolean;
    EXPECT_NE (dynamic_cast<juce::AudioParameterChoice*> (p), nullptr);
    return Kind::choice;
}

class ParameterSet : public testing::Test
{
protected:
    ZelbrinProcessor processor;
    // Safe to bind in the initialiser because processor is declared first and is therefore
    // constructed before this member.
    const juce::Array<juce::AudioProcessorParameter*>& parameters = processor.getParameters();

    juce::RangedAudioParameter& at (int index)
    {
        // The cast result is dereferenced directly, so every parameter must derive from
        // RangedAudioParameter.
        return *dynamic_cast<juce::RangedAudioParameter*> (parameters[index]);
    }
};
} // namespace

TEST_F (ParameterSet, HoldsTheGlobalsThenFiveParametersPerStep)
{
    // 96 is 16 globals plus 16 steps of 5 fields each.
    ASSERT_EQ (parameters.size(), 96);

    std::set<juce::String> ids;
    for (int i = 0; i < parameters.size(); ++i)
    {
        auto& p = at (i);
        ids.insert (p.getParameterID());
        EXPECT_EQ (p.getVersionHint(), 1) << p.getParameterID();
        EXPECT_TRUE (p.isAutomatable());
        EXPECT_FALSE (p.isMetaParameter());
        EXPECT_EQ (p.getCategory(), juce::AudioProcessorParameter::genericParameter);
    }
    // Any duplicate id would shrink the set below 96.
    EXPECT_EQ (ids.size(), 96u);

    EXPECT_EQ (at (0).getParameterID(), "wave");
    EXPECT_EQ (at (15).getParameterID(), "length");
    EXPECT_EQ (at (16).getParameterID(), "s0_note");
    EXPECT_EQ (at (16).getName (64), "Step 1 Note");
    // Index 95 is 16 + 5 * 15 + 4, the fifth field of the sixteenth step.
    EXPECT_EQ (at (95).getParameterID(), "s15_sld");
    EXPECT_EQ (at (95).getName (64), "Step 16 Slide");
}

TEST_F (ParameterSet, GlobalParametersHaveTheirNamesRangesDefaultsAndLabels)
{
    for (int i = 0; i < 16; ++i)
    {
        const auto& expected = globals[i];
        auto& p = at (i);
        SCOPED_TRACE (expected.id);

        EXPECT_EQ (p.getParameterID(), expected.id);
        EXPECT_EQ (p.getName (64), expected.name);
        EXPECT_EQ (kindOf (&p), expected.kind);
        EXPECT_EQ (p.getLabel(), expected.label);
        // The normalised default is converted back to real units so it can be compared with the
        // table's plain value.
        EXPECT_EQ (p.convertFrom0to1 (p.getDefaultValue()), expected.defaultValue);

        const auto& range = p.getNormalisableRange();
        EXPECT_EQ (range.start, expected.start);
        EXPECT_EQ (range.end, expected.end);
        // For integer, boolean and choice kinds, only start and end are checked.
        if (expected.kind == Kind::floating)
        {
            EXPECT_EQ (range.interval, expected.interval);
            EXPECT_EQ (range.skew, expected.skew);
            EXPECT_FALSE (range.symmetricSkew);
        }
    }
}

TEST_F (ParameterSet, StepParametersFollowTheIdAndNameRules)
{
    const char* fields[] = { "note", "oct", "gate", "acc", "sld" };
    const char* names[] = { "Note", "Octave", "Gate", "Accent", "Slide" };
    const Kind kinds[] = { Kind::choice, Kind::choice, Kind::boolean, Kind::boolean, Kind::boolean };

    for (int step = 0; step < 16; ++step)
    {
        for (int f = 0; f < 5; ++f)
        {
            // Steps are laid out step-major, so for example the third step's octave is at 16 + 5 *
            // 2 + 1 = 27.
            auto& p = at (16 + 5 * step + f);
            EXPECT_EQ (p.getParameterID(), stepParameterId (step, fields[f]));
            EXPECT_EQ (p.getName (64), "Step " + juce::String (step + 1) + " " + names[f]);
            EXPECT_EQ (kindOf (&p), kinds[f]);
            EXPECT_EQ (p.getLabel(), "");
        }
    }

    auto* note = dynamic_cast<juce::AudioParameterChoice*> (&at (16));
    auto* octave = dynamic_cast<juce::AudioParameterChoice*> (&at (17));
    // Thirteen note choices; the last is the C an octave up.
    EXPECT_EQ (note->choices,
               juce::StringArray ({ "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B", "C'" }));
    EXPECT_EQ (octave->choices, juce::StringArray ({ "Down", "Mid", "Up" }));
}

TEST_F (ParameterSet, StepDefaultsMakeTheFactoryPattern)
{
    // note index, octave index, gate, accent, slide for steps 1..16
    const int expected[16][5] = { { 0, 1, 1, 1, 0 }, { 0, 1, 1, 0, 0 },  { 12, 1, 1, 0, 1 },
                                  { 0, 1, 1, 0, 0 }, { 3, 1, 1, 1, 0 },  { 0, 1, 0, 0, 0 },
                                  { 0, 0, 1, 0, 1 }, { 0, 1, 1, 0, 0 },  { 7, 1, 1, 1, 0 },
                                  { 0, 1, 1, 0, 0 }, { 10, 1, 1, 0, 1 }, { 12, 1, 1, 1, 0 },
                                  { 0, 1, 1, 0, 0 }, { 5, 1, 1, 0, 1 },  { 3, 1, 1, 0, 0 },
                                  { 0, 2, 1, 1, 0 } };
    const char* fields[] = { "note", "oct", "gate", "acc", "sld" };

    for (int step = 0; step < 16; ++step)
        for (int f = 0; f < 5; ++f)
            EXPECT_EQ (processor.apvts.getRawParameterValue (stepParameterId (step, fields[f]))->load(),
                       (float) expected[step][f])
                << "step " << step + 1 << " " << fields[f];

    // Step 3's note index 12 is the last of its 13 choices, so its normalised value is exactly 1.
    EXPECT_EQ (processor.apvts.getParameter ("s2_note")->getValue(), 1.0f);
    EXPECT_EQ (processor.apvts.getRawParameterValue ("length")->load(), 16.0f);
    EXPECT_EQ (processor.apvts.getRawParameterValue ("tempo")->load(), 128.0f);
}

TEST_F (ParameterSet, SlideIsSkewedAndSnapsToTenthsOfAMillisecond)
{
    auto* slide = processor.apvts.getParameter ("slide");
    // With skew 0.5 the normalised value is the square root of (value - start) / (end - start), so
    // 60 ms maps to sqrt(50 / 290).
    EXPECT_NEAR (slide->getDefaultValue(), std::sqrt (50.0f / 290.0f), 1e-6f);
    // The inverse squares the proportion, so 0.5 maps to 10 + 290 * 0.25 = 82.5 ms, within the 0.1
    // snap.
    EXPECT_NEAR (slide->convertFrom0to1 (0.5f), 10.0f + 290.0f * 0.25f, 0.05f);
    EXPECT_FLOAT_EQ (slide->convertFrom0to1 (slide->convertTo0to1 (123.44f)), 123.4f);

    auto* volume = processor.apvts.getParameter ("volume");
    // The 0.1 interval also snaps volume, so -6.04 dB comes back as -6.0.
    EXPECT_FLOAT_EQ (volume->convertFrom0to1 (volume->convertTo0to1 (-6.04f)), -6.0f);
}

TEST_F (ParameterSet, FloatParametersUseTheirTextFunctions)
{
    struct Case
    {
        const char* id;
        float value;
        const char* text;
    };

    // Every float parameter: the proportions print percentages, "tune" semitones, and
    // the three with units in their labels keep the framework's text, one decimal
    // place for their 0.1 interval.
    const Case cases[] = { { "tune", 7.5f, "7.50 st" }, { "tune", -12.0f, "-12.00 st" },
                           { "cutoff", 0.3f, "30%" },   { "reso", 0.55f, "55%" },
                           { "envmod", 0.55f, "55%" },  { "decay", 0.55f, "55%" },
                           { "accent", 0.55f, "55%" },  { "drive", 0.0f, "0%" },
                           { "drive", 0.55f, "55%" },   { "tone", 1.0f, "100%" },
                           { "tone", 0.55f, "55%" },    { "slide", 60.0f, "60.0" },
                           { "volume", -6.0f, "-6.0" }, { "tempo", 128.0f, "128.0" } };

    for (const auto& c : cases)
    {
        auto* p = processor.apvts.getParameter (c.id);
        // The text is asked for with a maximum length of 0, as a host might pass.
        EXPECT_EQ (p->getText (p->convertTo0to1 (c.value), 0), c.text) << c.id;
    }
}

struct TextCase
{
    float value;
    const char* text;
};

// Prints the value in its shortest text form beside the expected string, so a failing case is
// readable.
void PrintTo (const TextCase& c, std::ostream* os)
{
    *os << shortestText (c.value) << " as \"" << c.text << '"';
}

// Names each parameterised case after its input number.
std::string nameByValue (const testing::TestParamInfo<TextCase>& testInfo)
{
    return caseNameForNumber (testInfo.param.value);
}

class SemitonesText : public testing::TestWithParam<TextCase>
{
};

TEST_P (SemitonesText, FormatsTwoDecimalsWithoutNegativeZero)
{
    EXPECT_EQ (semitonesText (GetParam().value, 0), GetParam().text);
    EXPECT_EQ (semitonesText (GetParam().value, 3), GetParam().text) << "maximum length must not truncate";
}

// Values within 0.005 of zero print unsigned, e.g. -0.004 gives "0.00 st", while -0.006 rounds to
// -0.01 and keeps its sign.
INSTANTIATE_TEST_SUITE_P (Values, SemitonesText,
                          testing::Values (TextCase{ 0.0f, "0.00 st" }, TextCase{ -0.0f, "0.00 st" },
                                           TextCase{ -0.004f, "0.00 st" }, TextCase{ 0.004f, "0.00 st" },
                                           TextCase{ -0.006f, "-0.01 st" }, TextCase{ 12.0f, "12.00 st" },
                                           TextCase{ -12.0f, "-12.00 st" }, TextCase{ 7.5f, "7.50 st" },
                                           // Both sides of the zero threshold at 0.005: just inside,
                                           // just outside, and on it (not strictly inside, so the
                                           // sign stays).
                                           TextCase{ -0.0049f, "0.00 st" }, TextCase{ -0.0051f, "-0.01 st" },
                                           TextCase{ -0.005f, "-0.00 st" }),
                          nameByValue);

class PercentText : public testing::TestWithParam<TextCase>
{
};

// The products 12.5, 0.5 and 1.5 from 0.125, 0.005 and 0.015 round to their even neighbours 12, 0
// and 2.
TEST_P (PercentText, RoundsHalfWayProductsToEven)
{
    EXPECT_EQ (percentText (GetParam().value, 0), GetParam().text);
    EXPECT_EQ (percentText (GetParam().value, 1), GetParam().text) << "maximum length must not truncate";
}

INSTANTIATE_TEST_SUITE_P (Values, PercentText,
                          testing::Values (TextCase{ 0.0f, "0%" }, TextCase{ 0.3f, "30%" },
                                           TextCase{ 0.55f, "55%" }, TextCase{ 0.125f, "12%" },
                                           TextCase{ 0.005f, "0%" }, TextCase{ 0.015f, "2%" },
                                           TextCase{ 1.0f, "100%" }),
                          nameByValue);

// Step indices are zero-based and printed without leading zeros, so the sixteenth step is s15.
TEST (StepParameterId, JoinsIndexAndFieldWithoutPadding)
{
    EXPECT_EQ (stepParameterId (0, "note"), "s0_note");
    EXPECT_EQ (stepParameterId (15, "sld"), "s15_sld");
    EXPECT_EQ (stepParameterId (9, "oct"), "s9_oct");
}
