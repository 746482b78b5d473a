// Cost of restoring state blocks, sound and hostile: every restore must stay far
// below a second, since hosts restore on their message thread.
#include "tests/StateTestSupport.h"

#include <benchmark/benchmark.h>

namespace
{
// Wraps child markup in the declaration and root element, so each hostile block differs only in
// what sits inside the root.
std::string stateAround (const std::string& children)
{
    return std::string (stateTest::xmlDeclaration()) + "<GorvishState>" + children + "</GorvishState>";
}

// A state saved from a freshly constructed processor; it is the only ordinary block of the four.
juce::MemoryBlock savedState()
{
    ZelbrinProcessor processor;
    return stateTest::save (processor);
}

// Builds 100000 levels of empty elements, all opened before any is closed, giving about 700000
// characters (3 + 4 per level).
juce::MemoryBlock deeplyNested()
{
    std::string open, close;
    for (int i = 0; i < 100000; ++i)
    {
        open += "<x>";
        close += "</x>";
    }
    return stateTest::blockWithText (stateAround (open + close));
}

// Alternates an entry for "cutoff" with one for "unknown" plus its index (i = 1 gives "unknown1"),
// so one id repeats 5000 times and 5000 ids appear once each.
juce::MemoryBlock tenThousandEntries()
{
    std::string entries;
    for (int i = 0; i < 10000; ++i)
        entries += stateTest::entry (i % 2 == 0 ? "cutoff" : "unknown" + std::to_string (i), 0.5f);
    return stateTest::blockWithText (stateAround (entries));
}

// One PARAM element with a valid id and value but a note attribute of 5 × 1024 × 1024 = 5242880
// 'z' characters.
juce::MemoryBlock fiveMegabyteAttribute()
{
    return stateTest::blockWithText (stateAround ("<PARAM id=\"reso\" value=\"0.5\" note=\"" +
                                                  std::string (5 * 1024 * 1024, 'z') + "\"/>"));
}

// Each block is built once before timing starts, and every iteration restores it into the same
// processor, so only the restore is measured.
void restore (benchmark::State& state, const juce::MemoryBlock& block)
{
    ZelbrinProcessor processor;
    for (auto _ : state)
        stateTest::restore (processor, block);
}

void restoreSavedState (benchmark::State& state)
{
    restore (state, savedState());
}

void restoreDeeplyNested (benchmark::State& state)
{
    restore (state, deeplyNested());
}

void restoreTenThousandEntries (benchmark::State& state)
{
    restore (state, tenThousandEntries());
}

void restoreFiveMegabyteAttribute (benchmark::State& state)
{
    restore (state, fiveMegabyteAttribute());
}
} // namespace

BENCHMARK (restoreSavedState)->Unit (benchmark::kMicrosecond);
// The hostile blocks report in milliseconds; the ordinary restore above reports in microseconds.
BENCHMARK (restoreDeeplyNested)->Unit (benchmark::kMillisecond);
BENCHMARK (restoreTenThousandEntries)->Unit (benchmark::kMillisecond);
BENCHMARK (restoreFiveMegabyteAttribute)->Unit (benchmark::kMillisecond);
