// libFuzzer target: arbitrary bytes as a saved state, then one rendered block.
// Whatever the bytes, restoring must neither crash nor hang, and afterwards every
// parameter is finite and inside its range and the rendered block is finite.
#include "StateTestSupport.h"
#include "engine/StateTextCheck.h"

#include <cstdio>
#include <cstdlib>
#include <limits>

namespace
{
ZelbrinProcessor& processor()
{
    // Built once and kept for the whole run, like JUCE itself, which is never shut
    // down: libFuzzer ends the process from its own exit path. Each input starts
    // from whatever state the previous one left.
    static auto* instance = []
    {
        juce::initialiseJuce_GUI();
        auto* p = new ZelbrinProcessor();
        p->prepareToPlay (44100.0, 256);
        return p;
    }();
    return *instance;
}

void failIf (bool failed, const std::string& what)
{
    if (failed)
    {
        std::fprintf (stderr, "state fuzzer: %s\n", what.c_str());
        std::abort();
    }
}

// Element levels only: text between tags becomes a child node of its own, but the
// parser does not descend for it.
int depthOf (const juce::XmlElement& element)
{
    int deepest = 0;
    for (auto* child : element.getChildIterator())
        if (!child->isTextElement())
            deepest = std::max (deepest, depthOf (*child));
    return deepest + 1;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > (size_t) std::numeric_limits<int>::max())
        return 0;

    auto& target = processor();
    target.setStateInformation (data, (int) size);

    failIf (!stateTest::firstParameterOutOfRange (target).empty(),
            "parameter out of range: " + stateTest::firstParameterOutOfRange (target));
    failIf (!stateTest::rendersFinite (target, 1), "rendered a sample that is not finite");

    // Whatever passes the nesting scan must really be shallow for the framework's parser.
    if (isSafeToParse (data, (int) size))
        if (const auto xml = juce::AudioProcessor::getXmlFromBinary (data, (int) size))
            failIf (depthOf (*xml) > maxStateXmlDepth, "the nesting scan passed a deeper document");

    return 0;
}
