/*
 * Tests the processor's saved state block: 4 fixed leading bytes, a little-endian 32-bit text
 * length at offset 4, one line of XML holding one PARAM entry per parameter, and a final zero
 * byte. The helpers here cut the text out of a block, read or overwrite its length field, and
 * build a ChangedProcessor whose parameters are all moved to seeded random values. The save,
 * restore, rawValues, entry and blockWithText helpers from StateTestSupport do the round trips.
 * Each test compares the raw values after a restore, and often the next save, against what was
 * expected.
 */
#include "StateTestSupport.h"

#include <gtest/gtest.h>

#include <map>

using namespace stateTest;

namespace
{
/** The 96 parameters' defaults as raw values, from the parameter table. */
std::map<std::string, float> defaultRawValues()
{
    // Sixteen global parameters. The per-step loop below adds 16 × 5 = 80 more, giving the 96
    // entries the first test expects.
    std::map<std::string, float> values = {
        { "wave", 0.0f },    { "tune", 0.0f },    { "cutoff", 0.3f },    { "reso", 0.75f },
        { "envmod", 0.55f }, { "decay", 0.35f },  { "accent", 0.7f },    { "slide", 60.0f },
        { "drive", 0.2f },   { "tone", 0.65f },   { "volume", -6.0f },   { "mode", 0.0f },
        { "run", 0.0f },     { "tempo", 128.0f }, { "transpose", 0.0f }, { "length", 16.0f },
    };

    // Per step: note index, octave index (0 Down, 1 Mid, 2 Up), gate, accent, slide.
    const int pattern[16][5] = {
        { 0, 1, 1, 1, 0 }, { 0, 1, 1, 0, 0 }, { 12, 1, 1, 0, 1 }, { 0, 1, 1, 0, 0 },
        { 3, 1, 1, 1, 0 }, { 0, 1, 0, 0, 0 }, { 0, 0, 1, 0, 1 },  { 0, 1, 1, 0, 0 },
        { 7, 1, 1, 1, 0 }, { 0, 1, 1, 0, 0 }, { 10, 1, 1, 0, 1 }, { 12, 1, 1, 1, 0 },
        { 0, 1, 1, 0, 0 }, { 5, 1, 1, 0, 1 }, { 3, 1, 1, 0, 0 },  { 0, 2, 1, 1, 0 }
    };
    // These build ids such as s3_gate or s15_oct, in the pattern table's column order.
    const char* fields[] = { "note", "oct", "gate", "acc", "sld" };

    for (int step = 0; step < 16; ++step)
        for (int field = 0; field < 5; ++field)
            values["s" + std::to_string (step) + "_" + fields[field]] = (float) pattern[step][field];

    return values;
}

std::string textOf (const juce::MemoryBlock& block)
{
    const auto* bytes = static_cast<const char*> (block.getData());
    // Skips the 8-byte header and drops the final terminator, hence size - 9, so the block must
    // hold at least 9 bytes.
    return std::string (bytes + 8, block.getSize() - 9);
}

std::uint32_t lengthField (const juce::MemoryBlock& block)
{
    // Reads the length as little-endian from offset 4, whatever the host's byte order.
    return juce::ByteOrder::littleEndianInt (static_cast<const char*> (block.getData()) + 4);
}

void setLengthField (juce::MemoryBlock& block, std::uint32_t length)
{
    auto* bytes = static_cast<juce::uint8*> (block.getData());
    // Writes the low byte first, so 0x80000000 becomes bytes 00 00 00 80.
    for (int i = 0; i < 4; ++i)
        bytes[4 + i] = (juce::uint8) (length >> (8 * i));
}

// The block is taken by value, so each call returns a modified copy and the caller's block stays
// intact.
juce::MemoryBlock withLengthField (juce::MemoryBlock block, std::uint32_t length)
{
    setLengthField (block, length);
    return block;
}

/** A processor with every parameter moved away from its default, differently for each seed. */
struct ChangedProcessor
{
    explicit ChangedProcessor (juce::int64 seed)
    {
        processor.prepareToPlay (44100.0, 256);
        juce::Random random (seed);
        // Every parameter gets a random normalised value from the seeded generator, so a given
        // seed always reproduces the same state.
        for (auto* parameter : processor.getParameters())
            parameter->setValueNotifyingHost (random.nextFloat());
    }

    ZelbrinProcessor processor;
};

std::string replaceAll (std::string text, const std::string& from, const std::string& to)
{
    // The search resumes after the inserted text, so a replacement that contains the searched
    // text, such as GorvishState to GorvishStates, cannot loop forever.
    for (auto at = text.find (from); at != std::string::npos; at = text.find (from, at + to.size()))
        text.replace (at, from.size(), to);
    return text;
}

} // namespace

TEST (StateBlock, AFreshProcessorWritesItsDefaultsAsOneLineXmlInALengthPrefixedBlock)
{
    ZelbrinProcessor processor;
    const auto block = save (processor);
    const auto* bytes = static_cast<const juce::uint8*> (block.getData());

    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (bytes[0], 0x56);
    EXPECT_EQ (bytes[1], 0x43);
    EXPECT_EQ (bytes[2], 0x32);
    EXPECT_EQ (bytes[3], 0x21);
    // The length counts only the text, without the 8 header bytes or the final zero.
    EXPECT_EQ (lengthField (block), block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    const auto text = textOf (block);
    const std::string head = std::string (xmlDeclaration()) + "<GorvishState>";
    const std::string tail = "</GorvishState>";
    ASSERT_EQ (text.rfind (head, 0), 0u) << text.substr (0, 80);
    ASSERT_EQ (text.substr (text.size() - tail.size()), tail);
    // The text is one line: no carriage return, newline or tab anywhere.
    EXPECT_EQ (text.find_first_of ("\r\n\t"), std::string::npos);
    // No zero byte may appear inside the text; the only one is the final terminator.
    EXPECT_EQ (std::string (bytes + 8, bytes + block.getSize() - 1).find ('\0'), std::string::npos);

    // Between head and tail: exactly one entry per parameter holding its current value,
    // each byte for byte as the framework writes it. The order carries no meaning.
    auto expected = defaultRawValues();
    ASSERT_EQ (expected.size(), 96u);
    auto body = text.substr (head.size(), text.size() - head.size() - tail.size());

    // Entries are consumed one at a time up to each closing "/>", so every entry must be a
    // self-closing element.
    while (!body.empty())
    {
        const auto end = body.find ("/>");
        ASSERT_NE (end, std::string::npos) << body.substr (0, 80);
        const auto written = body.substr (0, end + 2);
        body.erase (0, end + 2);

        const auto idStart = written.find ("id=\"") + 4;
        const auto id = written.substr (idStart, written.find ('"', idStart) - idStart);
        const auto wanted = expected.find (id);
        // Each found entry is erased from expected below, so a repeated id also fails here.
        ASSERT_NE (wanted, expected.end()) << "unexpected or repeated entry " << written;
        const auto current = processor.apvts.getRawParameterValue (id)->load();
        EXPECT_EQ (written, entry (id, current));
        // The framework keeps a float default unsnapped, so it may sit a rounding step off the table.
        EXPECT_NEAR (current, wanted->second, 1.0e-6f * std::max (1.0f, std::abs (wanted->second))) << id;
        expected.erase (wanted);
    }
    // The streamed message is evaluated only when the check fails, which means expected is
    // non-empty, so begin() is valid there.
    EXPECT_TRUE (expected.empty()) << expected.size() << " parameters missing, e.g. "
                                   << expected.begin()->first;
}

TEST (StateBlock, ABlockRestoredIntoAFreshProcessorGivesItEveryValueAndIsWrittenAgainUnchanged)
{
    ChangedProcessor source (1234);
    const auto block = save (source.processor);

    ZelbrinProcessor restored;
    // The seed-1234 values differ from the defaults, so a restore that did nothing could not pass
    // the later equality.
    ASSERT_NE (rawValues (restored), rawValues (source.processor));
    restore (restored, block);

    EXPECT_EQ (rawValues (restored), rawValues (source.processor));
    // Byte-for-byte equality shows that the restored state writes the same header and the same
    // text again.
    EXPECT_EQ (save (restored), block);
}

TEST (StateBlock, UnrecognisedBlocksChangeNothing)
{
    ChangedProcessor source (99);
    const auto valid = save (source.processor);
    const auto text = textOf (valid);
    const auto length = lengthField (valid);

    auto bigEndianMagic = valid;
    const juce::uint8 bigEndian[] = { 0x21, 0x32, 0x43, 0x56 };
    // Only the 4 leading bytes are reversed and the rest stays valid, so those bytes alone must
    // cause the block to be rejected.
    bigEndianMagic.copyFrom (bigEndian, 0, 4);

    const std::pair<const char*, juce::MemoryBlock> cases[] = {
        { "empty", juce::MemoryBlock() },
        { "4 bytes", juce::MemoryBlock (valid.getData(), 4) },
        { "exactly 8 bytes", juce::MemoryBlock (valid.getData(), 8) },
        { "magic written big-endian", bigEndianMagic },
        { "length 0", withLengthField (valid, 0) },
        { "length with its top bit set", withLengthField (valid, 0x80000000u | length) },
        { "text cut short by a small length", withLengthField (valid, length / 2) },
        { "another root name", blockWithText (replaceAll (text, "GorvishState", "GorvishStates")) },
        { "text that is no XML", blockWithText ("GorvishState cutoff=1") },
        { "a binary attribute of negative size",
          blockWithText (
              replaceAll (text, "<PARAM id=\"tone\"", "<PARAM base64:x=\"-5.AAAA\" id=\"tone\"")) },
        { "a binary attribute of four gigabytes",
          blockWithText (
              replaceAll (text, "<GorvishState>", "<GorvishState base64:x=\"4000000000.AAAA\">")) },
    };

    // A different seed from the source, so a block that was wrongly applied would visibly change
    // the values.
    ChangedProcessor target (7);
    const auto valuesBefore = rawValues (target.processor);
    const auto stateBefore = save (target.processor);

    // Since no case may change anything, comparing every case against the state from before the
    // loop still checks each one on its own.
    for (const auto& [name, block] : cases)
    {
        restore (target.processor, block);
        EXPECT_EQ (rawValues (target.processor), valuesBefore) << name;
        EXPECT_EQ (save (target.processor), stateBefore) << name;
    }
}

TEST (StateBlock, SoundBlocksInOddWrappingsAreRestored)
{
    ChangedProcessor source (5);
    const auto valid = save (source.processor);
    const auto text = textOf (valid);

    auto withTrailer = valid;
    const char trailer[] = "\0\0\0\0\0\0\0\0<JUCEPrivateData Bypass=\"1\"/>JUCEPrivateData";
    // sizeof - 1 drops the literal's own terminating zero but keeps its eight leading zero bytes
    // after the valid block.
    withTrailer.append (trailer, sizeof (trailer) - 1);

    struct Case
    {
        const char* name;
        juce::MemoryBlock block;
        const char* rootInNextSave;
    };

    // The root name matches in any letter case, and the next save keeps the spelling that was
    // restored. A length field larger than the data is accepted too.
    const Case cases[] = {
        { "root name in lower case", blockWithText (replaceAll (text, "GorvishState", "gorvishstate")),
          "gorvishstate" },
        { "root name in upper case", blockWithText (replaceAll (text, "GorvishState", "GORVISHSTATE")),
          "GORVISHSTATE" },
        { "length field larger than the data", withLengthField (valid, lengthField (valid) + 1000),
          "GorvishState" },
        { "a wrapper trailer after the block", withTrailer, "GorvishState" },
    };

    for (const auto& c : cases)
    {
        ZelbrinProcessor target;
        restore (target, c.block);
        EXPECT_EQ (rawValues (target), rawValues (source.processor)) << c.name;

        const auto next = textOf (save (target));
        EXPECT_NE (next.find (std::string ("<") + c.rootInNextSave + ">"), std::string::npos) << c.name;
        EXPECT_NE (next.find (std::string ("</") + c.rootInNextSave + ">"), std::string::npos) << c.name;
    }
}

TEST (StateBlock, AMissingToneEntryIsAddedWithToneDefault)
{
    const auto defaultTone = 0.65f;
    // Index 9 is tone's place in rawValues' order, and 0.65 is its default.
    const auto toneIndex = 9;

    struct Case
    {
        const char* name;
        std::string children;
        float expectedTone;
        const char* expectedInNextSave;
    };

    // The id must be exactly tone, and the element name is not checked. Tone is kept as an unknown
    // child, and tone is appended with its default, the float 0.65 written as 0.6499999761581421.
    // A SETTING element with id tone is read as the tone entry.
    const Case cases[] = {
        { "no tone entry", entry ("cutoff", 0.875f), defaultTone,
          "<PARAM id=\"cutoff\" value=\"0.875\"/><PARAM id=\"tone\" value=\"0.6499999761581421\"/>" },
        { "tone in other letter case", "<PARAM id=\"Tone\" value=\"0.2\"/>", defaultTone,
          "<PARAM id=\"Tone\" value=\"0.2\"/><PARAM id=\"tone\" value=\"0.6499999761581421\"/>" },
        { "tone under another element name", "<SETTING id=\"tone\" value=\"0.25\"/>", 0.25f,
          "<SETTING id=\"tone\" value=\"0.25\"/>" },
        { "tone present", entry ("tone", 0.125f), 0.125f, "<PARAM id=\"tone\" value=\"0.125\"/>" },
    };

    for (const auto& c : cases)
    {
        ChangedProcessor target (11);
        // Moving tone to 0.4 first makes a return to the default visible.
        stateTest::set (target.processor, "tone", 0.4f);

        restore (target.processor, blockWithText (std::string (xmlDeclaration()) + "<GorvishState>" +
                                                  c.children + "</GorvishState>"));
        EXPECT_EQ (rawValues (target.processor)[toneIndex], c.expectedTone) << c.name;

        const auto next = textOf (save (target.processor));
        EXPECT_NE (next.find (c.expectedInNextSave), std::string::npos) << c.name << "\n" << next;
        // Searching again past the first match would find a second tone entry.
        EXPECT_EQ (next.find ("id=\"tone\"", next.find ("id=\"tone\"") + 1), std::string::npos)
            << c.name << ": one tone entry";
    }
}

TEST (StateBlock, AnEmptyRootChangesNothingButTone)
{
    ChangedProcessor target (21);
    auto expected = rawValues (target.processor);
    // The empty root changes only tone, back to 0.65 at index 9.
    expected[9] = 0.65f;

    restore (target.processor, blockWithText (std::string (xmlDeclaration()) + "<GorvishState/>"));
    EXPECT_EQ (rawValues (target.processor), expected);
}

TEST (StateBlock, ParametersMissingFromABlockKeepTheirValueAndAreSavedWithItNextTime)
{
    ChangedProcessor target (31);
    auto expected = rawValues (target.processor);

    const auto text = std::string (xmlDeclaration()) + "<GorvishState>" + entry ("cutoff", 0.875f) +
                      entry ("s3_gate", 0.0f) + entry ("tone", 0.5f) + "</GorvishState>";
    restore (target.processor, blockWithText (text));

    const auto ids = parameters (target.processor);
    // Only the three listed ids change; every other parameter keeps the value it had before the
    // restore.
    for (size_t i = 0; i < ids.size(); ++i)
    {
        if (ids[i]->paramID == "cutoff")
            expected[i] = 0.875f;
        else if (ids[i]->paramID == "s3_gate")
            expected[i] = 0.0f;
        else if (ids[i]->paramID == "tone")
            expected[i] = 0.5f;
    }
    EXPECT_EQ (rawValues (target.processor), expected);

    // The next save holds every parameter with its value, so it restores the same
    // values into a processor whose parameters all stand elsewhere.
    const auto next = save (target.processor);
    const auto nextText = textOf (next);
    size_t entries = 0;
    // Counts the PARAM entries in the saved text and checks that each one carries a value
    // attribute.
    for (auto at = nextText.find ("<PARAM id="); at != std::string::npos;
         at = nextText.find ("<PARAM id=", at + 1))
    {
        ++entries;
        EXPECT_NE (nextText.substr (at, nextText.find ("/>", at) - at).find (" value=\""), std::string::npos);
    }
    EXPECT_EQ (entries, 96u);

    // A processor with different values shows that the next save restores every parameter, not
    // just the three from the partial block.
    ChangedProcessor other (32);
    restore (other.processor, next);
    EXPECT_EQ (rawValues (other.processor), expected);
}

TEST (StateBlock, AnEntryWithoutValueReturnsItsParameterToItsDefault)
{
    ChangedProcessor target (41);
    restore (target.processor,
             blockWithText (std::string (xmlDeclaration()) + "<GorvishState><PARAM id=\"cutoff\"/>" +
                            "<PARAM id=\"s5_gate\"/></GorvishState>"));

    // An id without a value resets its parameter to the default: 0.3 for cutoff, and 0 for
    // s5_gate, from step 5 of the pattern table.
    EXPECT_EQ (target.processor.apvts.getRawParameterValue ("cutoff")->load(), 0.3f);
    EXPECT_EQ (target.processor.apvts.getRawParameterValue ("s5_gate")->load(), 0.0f);
}
