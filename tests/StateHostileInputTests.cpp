/*
 * These tests feed crafted state blocks to a processor and check that hostile content never leaves
 * a parameter non-finite or out of range. Each case builds a fresh Target, snapshots its raw
 * values, restores a block made from XML text, then compares the result with the snapshot or with
 * an expected set of changes. Values that are not finite numbers must leave every parameter
 * untouched, and finite values outside a range must end inside it. Blocks nested too deeply are
 * ignored whole, while huge but shallow blocks are still applied.
 */
#include "StateTestSupport.h"
#include "engine/StateTextCheck.h"

#include <gtest/gtest.h>

#include <map>

using namespace stateTest;

namespace
{
/** A prepared processor with every parameter away from its default. */
struct Target
{
    // Prepares the processor before anything renders, then sets random normalised values from the
    // fixed seed 77, so every Target starts identical and a restore that fell back to defaults
    // shows up as a change.
    Target()
    {
        processor.prepareToPlay (44100.0, 256);
        juce::Random random (77);
        for (auto* parameter : processor.getParameters())
            parameter->setValueNotifyingHost (random.nextFloat());
    }

    ZelbrinProcessor processor;
};

/** A block whose every parameter entry carries the given attribute text instead of a value. */
juce::MemoryBlock blockWithEveryEntry (ZelbrinProcessor& processor, const std::string& attributes)
{
    // One PARAM per parameter, in processor order, with the caller's attribute text standing where
    // the value attribute would be.
    std::string text = std::string (xmlDeclaration()) + "<GorvishState>";
    for (auto* parameter : parameters (processor))
        text += "<PARAM id=\"" + parameter->paramID.toStdString() + "\" " + attributes + "/>";
    return blockWithText (text + "</GorvishState>");
}

// Checks three things: every parameter is finite and in range, the saved text contains no "nan" or
// "inf", and audio stays finite in both modes.
void expectSoundState (ZelbrinProcessor& processor, const std::string& context)
{
    EXPECT_EQ (firstParameterOutOfRange (processor), "") << context;

    const auto saved = save (processor);
    // Reads only the text between the 8-byte header (magic, then length) and the trailing zero
    // byte, the layout blockWithText writes; a 100-byte block gives 91 bytes of text.
    const auto text =
        juce::String::fromUTF8 (static_cast<const char*> (saved.getData()) + 8, (int) saved.getSize() - 9);
    EXPECT_FALSE (text.containsIgnoreCase ("nan") || text.containsIgnoreCase ("inf")) << context;

    // Each mode is rendered in turn, so a restored value that upsets only one mode's path still
    // fails.
    for (const auto mode : { 0.0f, 1.0f })
    {
        stateTest::set (processor, "mode", mode);
        EXPECT_TRUE (rendersFinite (processor)) << context << ", mode " << mode;
    }
}
} // namespace

TEST (StateHostileInput, ValuesThatAreNoFiniteNumberLeaveEveryParameterAtItsCurrentValue)
{
    // Each value must be refused for every parameter. These include values past float's largest
    // value (about 3.4e38, so 3.5e38 as well as 1e40), malformed exponents and trailing junk.
    const char* values[] = { "nan",
                             "NaN",
                             "-nan",
                             "inf",
                             "-inf",
                             "Infinity",
                             "1e40",
                             "-1e40",
                             "3.5e38",
                             "",
                             " ",
                             "abc",
                             "0x10",
                             "1.5.2",
                             "1e",
                             "--1",
                             ".",
                             "12abc",
                             "0.1e40460677146912",
                             "1e-99999999999" };

    for (const auto* value : values)
    {
        // A fresh Target per value keeps a partial restore from one case out of the next.
        Target target;
        const auto before = rawValues (target.processor);

        restore (target.processor,
                 blockWithEveryEntry (target.processor, std::string ("value=\"") + value + "\""));

        EXPECT_EQ (rawValues (target.processor), before) << '"' << value << '"';
        expectSoundState (target.processor, std::string ("value \"") + value + "\"");
    }
}

TEST (StateHostileInput, AValueGivenAsBinaryDataIsNoNumber)
{
    // An attribute "base64:value" holding the framework's base-64 form becomes a
    // binary "value" property in the framework's tree.
    Target target;
    const auto before = rawValues (target.processor);
    // Four fixed bytes in base-64 form, so the attribute holds binary data rather than text.
    const auto binary = juce::MemoryBlock ("\x7f\x7f\x7f\x7f", 4).toBase64Encoding().toStdString();

    restore (target.processor, blockWithEveryEntry (target.processor, "base64:value=\"" + binary + "\""));

    EXPECT_EQ (rawValues (target.processor), before);
    expectSoundState (target.processor, "binary value");
}

TEST (StateHostileInput, FiniteValuesOutsideTheRangesEndInsideThem)
{
    // Each value reads as a finite number, leading '+' and padding included. Only landing inside
    // the range is required, not which end.
    for (const auto* value : { "1e30", "-1e30", "-5", "999", "0.5e3", "+2", " 7 " })
    {
        Target target;
        restore (target.processor,
                 blockWithEveryEntry (target.processor, std::string ("value=\"") + value + "\""));
        expectSoundState (target.processor, std::string ("value \"") + value + "\"");
    }
}

TEST (StateHostileInput, ValidEntriesBesideHostileOnesAreApplied)
{
    Target target;
    // Valid entries sit on both sides of hostile ones, so refusing a bad entry must not abandon
    // the rest of the block.
    const auto text = std::string (xmlDeclaration()) + "<GorvishState>" + entry ("cutoff", 0.125f) +
                      "<PARAM id=\"reso\" value=\"nan\"/>" + entry ("tempo", 90.0f) +
                      "<PARAM id=\"volume\" value=\"-inf\"/></GorvishState>";
    const auto reso = target.processor.apvts.getRawParameterValue ("reso")->load();
    const auto volume = target.processor.apvts.getRawParameterValue ("volume")->load();

    restore (target.processor, blockWithText (text));

    // Exact equality holds because entry writes the float widened to double, which reads back to
    // the same float.
    EXPECT_EQ (target.processor.apvts.getRawParameterValue ("cutoff")->load(), 0.125f);
    EXPECT_EQ (target.processor.apvts.getRawParameterValue ("tempo")->load(), 90.0f);
    EXPECT_EQ (target.processor.apvts.getRawParameterValue ("reso")->load(), reso);
    EXPECT_EQ (target.processor.apvts.getRawParameterValue ("volume")->load(), volume);
}

TEST (StateHostileInput, DeepNestingIsIgnoredWhileHugeButShallowBlocksAreRestored)
{
    const auto nested = [] (int levels)
    {
        std::string open, close;
        for (int i = 0; i < levels; ++i)
        {
            open += "<x>";
            close += "</x>";
        }
        return open + close;
    };

    // The filler goes inside the cutoff PARAM, so depth counts root, PARAM, then the filler
    // levels.
    const auto stateWith = [] (const std::string& insideFirstEntry, const std::string& moreEntries)
    {
        return blockWithText (std::string (xmlDeclaration()) +
                              "<GorvishState><PARAM id=\"cutoff\" value=\"0.125\">" + insideFirstEntry +
                              "</PARAM>" + moreEntries + "</GorvishState>");
    };

    std::string manyEntries;
    for (int i = 0; i < 10000; ++i)
        manyEntries += "<PARAM id=\"unknown" + std::to_string (i) + "\" value=\"1\"/>";

    std::string manyCutoffs;
    for (int i = 0; i <= 10000; ++i)
        manyCutoffs += entry ("cutoff", (float) i / 10000.0f);

    const std::string fiveMegabytes (5 * 1024 * 1024, 'z');

    // What each block changes; nothing when it is ignored. "tone" is absent from
    // all of them, so every accepted one sets it to its default.
    using Changes = std::map<juce::String, float>;
    const Changes ignored;

    struct Case
    {
        const char* name;
        juce::MemoryBlock block;
        Changes changes;
    };

    // With root and PARAM as two levels, maxStateXmlDepth - 2 filler levels reach exactly the
    // bound, and one more exceeds it. Among repeated cutoff entries the last one, i = 10000, sets
    // 1.0.
    const Case cases[] = {
        { "100,000 nested levels", stateWith (nested (100000), ""), ignored },
        { "one level too deep", stateWith (nested (maxStateXmlDepth - 1), ""), ignored },
        { "as deep as allowed",
          stateWith (nested (maxStateXmlDepth - 2), ""),
          { { "cutoff", 0.125f }, { "tone", 0.65f } } },
        { "10,000 unknown entries",
          stateWith ("", manyEntries),
          { { "cutoff", 0.125f }, { "tone", 0.65f } } },
        { "10,000 entries for one parameter",
          stateWith ("", manyCutoffs),
          { { "cutoff", 1.0f }, { "tone", 0.65f } } },
        { "a 5 MB attribute",
          stateWith ("", "<PARAM id=\"reso\" value=\"0.5\" note=\"" + fiveMegabytes + "\"/>"),
          { { "cutoff", 0.125f }, { "reso", 0.5f }, { "tone", 0.65f } } },
        { "a 5 MB number",
          stateWith ("", "<PARAM id=\"reso\" value=\"" + std::string (5 * 1024 * 1024, '7') + "\"/>"),
          { { "cutoff", 0.125f }, { "reso", 1.0f }, { "tone", 0.65f } } }, // beyond the range: its end
        { "a 5 MB text value",
          stateWith ("", "<PARAM id=\"reso\" value=\"" + fiveMegabytes + "\"/>"),
          { { "cutoff", 0.125f }, { "tone", 0.65f } } },
        { "a 5 MB id",
          stateWith ("", "<PARAM id=\"" + fiveMegabytes + "\" value=\"1\"/>"),
          { { "cutoff", 0.125f }, { "tone", 0.65f } } },
    };

    // Expected values start from the Target's own snapshot; only ids listed in the case are
    // overwritten, so an ignored block must change nothing.
    for (const auto& c : cases)
    {
        Target target;
        auto expected = rawValues (target.processor);
        // parameters and rawValues share the processor's order, so index i names the same
        // parameter in both.
        const auto all = parameters (target.processor);
        for (size_t i = 0; i < all.size(); ++i)
            if (const auto change = c.changes.find (all[i]->paramID); change != c.changes.end())
                expected[i] = change->second;

        restore (target.processor, c.block);

        EXPECT_EQ (rawValues (target.processor), expected) << c.name;
        EXPECT_EQ (firstParameterOutOfRange (target.processor), "") << c.name;
    }
}
