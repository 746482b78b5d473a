/*
 * Tests that clearPattern and randomisePattern write only the per-step parameters and report each
 * write to the host, in a fixed order and without gestures. PatternFixture moves every parameter
 * to a seeded random value and sets "length" to 4. It then snapshots the sixteen global raw values
 * and only after that attaches HostListener, so its own setup writes are never recorded. Each test
 * compares the recorded changes with a list built through indexOf, then reads raw values back
 * through stateTest::rawValues. The clear test also reads the processor's Step array after
 * syncPatternFromParameters.
 */
#include "ProcessorTestAccess.h"
#include "StateTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
/** Records what a host learns: every parameter change in order, and any gesture. */
struct HostListener : juce::AudioProcessorListener
{
    // One notification; equality compares floats exactly, so an expected value such as 7/12 must
    // come out bit for bit the same as the processor's.
    struct Change
    {
        int index;
        float value;
        bool operator== (const Change& other) const { return index == other.index && value == other.value; }
    };

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        // Appended in arrival order, so comparing whole vectors checks the order of writes as well
        // as their values.
        changes.push_back ({ index, value });
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    // Begin and end share one counter; the tests expect zero, so neither kind may occur.
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++gestures; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++gestures; }

    std::vector<Change> changes;
    int gestures = 0;
};

// Lets gtest print a readable Change when a vector comparison fails.
std::ostream& operator<< (std::ostream& out, const HostListener::Change& change)
{
    return out << "parameter " << change.index << " = " << change.value;
}

// Step parameters follow the sixteen globals; globals() takes exactly this many leading raw
// values.
constexpr int firstStepParameter = 16;
enum Field
{
    note,
    octave,
    gate,
    accent,
    slide
};

int indexOf (int step, Field field)
{
    // Five consecutive parameters per step, offset by the Field order: step 2, gate gives 16 + 10
    // + 2 = 28.
    return firstStepParameter + 5 * step + (int) field;
}

/** A processor whose every parameter stands away from its default, with a host listening. */
struct PatternFixture : testing::Test
{
    PatternFixture()
    {
        juce::Random random (3);
        for (auto* parameter : processor.getParameters())
            parameter->setValueNotifyingHost (random.nextFloat());
        // A length of 4 lets the tests show that both operations still write all sixteen steps.
        stateTest::set (processor, "length", 4.0f);
        // Taken after length is set, so later comparisons catch a write to any global, length
        // included.
        globalsBefore = globals();
        // Attached last, so none of the fixture's own writes reach the listener.
        processor.addListener (&host);
    }

    ~PatternFixture() override { processor.removeListener (&host); }

    std::vector<float> globals()
    {
        const auto values = stateTest::rawValues (processor);
        return { values.begin(), values.begin() + firstStepParameter };
    }

    float raw (int step, Field field)
    {
        // Raw values, not normalised ones: octave reads 1.0 here where the host was told 0.5.
        return stateTest::rawValues (processor)[(size_t) indexOf (step, field)];
    }

    ZelbrinProcessor processor;
    HostListener host;
    std::vector<float> globalsBefore;
};
} // namespace

TEST_F (PatternFixture, ClearWritesAPlainPatternToAllSixteenStepsAndTellsTheHostEveryWrite)
{
    std::vector<HostListener::Change> expected;
    // Per step the expected order is note, accent, slide, octave, gate, not the parameter order,
    // so the test pins clear's write order.
    for (int step = 0; step < 16; ++step)
        for (const auto& [field, value] : std::initializer_list<std::pair<Field, float>>{
                 { note, 0.0f }, { accent, 0.0f }, { slide, 0.0f }, { octave, 0.5f }, { gate, 1.0f } })
            expected.push_back ({ indexOf (step, field), value });

    // The second clear acts on an already clear pattern and must still report all 80 writes (16
    // steps by 5 fields).
    for (int call = 0; call < 2; ++call)
    {
        host.changes.clear();
        processor.clearPattern();

        EXPECT_EQ (host.changes, expected) << "call " << call;
        EXPECT_EQ (host.gestures, 0);
        EXPECT_EQ (globals(), globalsBefore);

        // The Step array is refreshed only by this call, so it must come before reading s.
        ZelbrinProcessorTestAccess::syncPatternFromParameters (processor);
        for (int step = 0; step < 16; ++step)
        {
            const auto& s = ZelbrinProcessorTestAccess::pattern (processor)[(size_t) step];
            EXPECT_EQ (raw (step, note), 0.0f) << "step " << step;
            EXPECT_EQ (raw (step, octave), 1.0f) << "step " << step; // "Mid"
            // Raw octave 1 shows up in the Step as octave 0.
            EXPECT_TRUE (s.note == 0 && s.octave == 0 && s.gate && !s.accent && !s.slide) << "step " << step;
        }
    }
}

TEST_F (PatternFixture, RandomiseWritesThePatternThatTheSameDrawsGive)
{
    // The note table and the thresholds of octave, gate, accent and slide, drawn five times per step.
    const int noteTable[] = { 0, 0, 0, 3, 5, 7, 7, 10, 12 };

    // The operation draws from the shared system generator, which must not be reseeded;
    // a generator of our own started from its current seed draws the very same sequence.
    for (int call = 0; call < 3; ++call)
    {
        // A copy seeded from the shared generator's current seed reproduces the draws
        // randomisePattern is about to make.
        juce::Random draws (juce::Random::getSystemRandom().getSeed());
        host.changes.clear();
        processor.randomisePattern();

        std::vector<HostListener::Change> expected;
        for (int step = 0; step < 16; ++step)
        {
            // Nine entries with 0 and 7 repeated, so those notes are drawn more often.
            const auto noteIndex = noteTable[draws.nextInt (9)];
            const auto octaveDraw = draws.nextFloat();
            // For example, a draw of 0.9 gives 2, 0.1 gives 0, and anything from 0.15 to 0.85
            // gives 1.
            const auto octaveIndex = octaveDraw < 0.15f ? 0 : octaveDraw > 0.85f ? 2 : 1;
            const auto gateOn = draws.nextFloat() < 0.82f;
            const auto accentOn = draws.nextFloat() < 0.25f;
            const auto slideOn = draws.nextFloat() < 0.2f;

            // The host sees the note index over 12: index 7 becomes 7/12.
            expected.push_back ({ indexOf (step, note), (float) noteIndex / 12.0f });
            expected.push_back ({ indexOf (step, octave), (float) octaveIndex * 0.5f });
            expected.push_back ({ indexOf (step, gate), gateOn ? 1.0f : 0.0f });
            expected.push_back ({ indexOf (step, accent), accentOn ? 1.0f : 0.0f });
            expected.push_back ({ indexOf (step, slide), slideOn ? 1.0f : 0.0f });

            EXPECT_EQ (raw (step, note), (float) noteIndex) << "call " << call << ", step " << step;
            EXPECT_EQ (raw (step, octave), (float) octaveIndex) << "call " << call << ", step " << step;
            EXPECT_EQ (raw (step, gate), gateOn ? 1.0f : 0.0f) << "call " << call << ", step " << step;
            EXPECT_EQ (raw (step, accent), accentOn ? 1.0f : 0.0f) << "call " << call << ", step " << step;
            EXPECT_EQ (raw (step, slide), slideOn ? 1.0f : 0.0f) << "call " << call << ", step " << step;
        }

        // Randomise reports note, octave, gate, accent, slide for each step, an order that differs
        // from clear's.
        EXPECT_EQ (host.changes, expected) << "call " << call;
        EXPECT_EQ (host.gestures, 0);
        EXPECT_EQ (globals(), globalsBefore);
    }
}

TEST_F (PatternFixture, RandomNotesComeOnlyFromTheTable)
{
    // 640 draws from the shared generator: the chance that one of the six notes never
    // comes up is below 1e-31.
    std::set<int> seen;
    // 40 calls by 16 steps give the 640 draws.
    for (int call = 0; call < 40; ++call)
    {
        processor.randomisePattern();
        for (int step = 0; step < 16; ++step)
            seen.insert ((int) raw (step, note));
    }
    // Set equality fails on a note outside the table as well as on a table note that never
    // appeared.
    EXPECT_EQ (seen, (std::set<int>{ 0, 3, 5, 7, 10, 12 }));
}
