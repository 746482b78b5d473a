#include "StateTestSupport.h"
#include "engine/StateTextCheck.h"

#include <gtest/gtest.h>

namespace
{
int depthOf (const juce::XmlElement& element)
{
    int deepest = 0;
    for (auto* child : element.getChildIterator())
        deepest = std::max (deepest, depthOf (*child));
    return deepest + 1;
}

/** count copies of each piece, opened in turn and then closed in reverse. */
std::string repeated (const std::string& piece, int count)
{
    std::string result;
    for (int i = 0; i < count; ++i)
        result += piece;
    return result;
}

std::string nestedElements (int levels)
{
    return repeated ("<a>", levels) + repeated ("</a>", levels);
}
} // namespace

// The scan must never pass text that the framework's parser nests deeper than the bound;
// the texts marked "hides its depth" defeat a scan that merely counts tags.
TEST (StateTextCheck, TheScanFollowsTheParserThroughEveryConstructThatHidesDepth)
{
    const auto deep = maxStateXmlDepth + 4;

    struct Case
    {
        const char* name;
        std::string text;
        bool shallow;
        bool hidesItsDepth;
    };

    const Case cases[] = {
        { "declaration, comments, instructions, references and CDATA",
          "<?xml version=\"1.0\"?>\n<!-- c --><?pi x?>\n<a b='1' c = \"2 &quot;&#62;&#x3C;\"><!-- < > --><b/>"
          "text &amp; &LT; &#60; <![CDATA[ <x><x> ]]></a>",
          true, false },
        { "as deep as allowed", nestedElements (maxStateXmlDepth), true, false },
        { "a gap after the opening bracket", "< a><  <!-- --> b/></a>", true, false },
        { "whatever follows the root element", "<a/> <<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<", true, false },
        { "one level too deep", nestedElements (maxStateXmlDepth + 1), false, true },
        { "end markers in quoted values", repeated ("<a x=\"/>\" y='</a>'>", deep) + repeated ("</a>", deep),
          false, true },
        { "end markers in comments between elements",
          repeated ("<a><!-- </a> -->", deep) + repeated ("</a>", deep), false, true },
        { "end markers in CDATA", repeated ("<a><![CDATA[</a>]]>", deep) + repeated ("</a>", deep), false,
          true },
        { "a comment with a quote inside a start tag",
          repeated ("<a <!-- \" --> >", deep) + repeated ("</a>", deep), false, true },
        { "a processing instruction hiding an end marker",
          repeated ("<a><?x </a>?>", deep) + repeated ("</a>", deep), false, true },
        { "a document type", "<!DOCTYPE a [<!ENTITY e \"<b><b></b></b>\">]><a>&e;</a>", false, false },
        { "a reference that is not one of the five names", "<a>&<b><b><b>;</a>", false, false },
        { "a reference in a value that is not one of the five names", "<a x=\"&q\"></a>", false, false },
        { "an unterminated root", "<a><b/>", false, false },
        { "an unterminated value", "<a x=\"1></a>", false, false },
        { "an unterminated comment", "<a><!-- </a>", false, false },
        { "an attribute without a value", "<a x></a>", false, false },
        { "text before the root", "text<a/>", false, false },
        { "nothing", "", false, false },
    };

    for (const auto& c : cases)
    {
        const auto text = juce::String::fromUTF8 (c.text.data(), (int) c.text.size());
        EXPECT_EQ (isShallowXml (text), c.shallow) << c.name;

        // The texts are small enough for the parser itself to tell their true depth.
        if (auto parsed = juce::parseXML (text))
        {
            if (c.shallow)
            {
                EXPECT_LE (depthOf (*parsed), maxStateXmlDepth) << c.name;
            }
            if (c.hidesItsDepth)
            {
                EXPECT_GT (depthOf (*parsed), maxStateXmlDepth) << c.name;
            }
        }
        else
        {
            EXPECT_FALSE (c.hidesItsDepth) << c.name << ": the parser should read it";
        }
    }
}

TEST (StateTextCheck, ProcessingInstructionsInsideElementsAreRefused)
{
    // Followed by text, an instruction inside an element sends the framework's parser
    // into an endless loop, so these are never handed to it, not even here.
    for (const auto* text : { "<a><?x?>text</a>", "<a> <?x?> <b/></a>", "<a><b/><?x y?></a>" })
        EXPECT_FALSE (isShallowXml (text)) << text;

    EXPECT_TRUE (isShallowXml ("<?xml version=\"1.0\"?><?x?><a><b/></a>"));
}

TEST (StateTextCheck, OnlyWellFormedUtf8IsParsed)
{
    // 0xC0 0xBC is an overlong form that the framework's decoder reads as '<'.
    const std::string overlongOpen = "\xC0\xBC"
                                     "a>";
    const auto deep = maxStateXmlDepth + 4;
    const auto overlong = "<a>" + repeated (overlongOpen, deep) + repeated ("</a>", deep + 1);

    // The text the parser would read: the framework's decoder, stepping through the bytes
    // as the parser's text pointer does, turns the overlong text into nesting too deep.
    juce::String decoded;
    for (juce::CharPointer_UTF8 p (overlong.c_str()); !p.isEmpty();)
        decoded += juce::String::charToString (p.getAndAdvance());
    EXPECT_EQ (decoded, juce::String (nestedElements (deep + 1))) << "the overlong form does hide nesting";

    const std::pair<const char*, std::string> cases[] = {
        { "an overlong '<'", overlong },
        { "a truncated sequence at the end", "<a x=\"\xF0\x9F\x8E\"/>\xE2\x82" },
        { "a lead byte before the terminating zero", "<a/>\xF0" },
        { "a lead byte that no sequence starts with", "<a x=\"\xFF\xFF\xFF\"/>" },
        { "a stray continuation byte", "<a x=\"\x80\"/>" },
        { "a surrogate", "<a x=\"\xED\xA0\x80\"/>" },
        { "beyond U+10FFFF", "<a x=\"\xF4\x90\x80\x80\"/>" },
    };

    for (const auto& [name, text] : cases)
    {
        const auto block = stateTest::blockWithText (text);
        EXPECT_FALSE (isSafeToParse (block.getData(), (int) block.getSize())) << name;
    }

    const std::string wellFormed = "<a x=\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB9\"/>";
    const auto block = stateTest::blockWithText (wellFormed);
    EXPECT_TRUE (isSafeToParse (block.getData(), (int) block.getSize()));
}

TEST (StateTextCheck, ABlockFromWhichTheFrameworkReadsNoTextPasses)
{
    auto block = stateTest::blockWithText (nestedElements (maxStateXmlDepth + 1));
    auto* bytes = static_cast<juce::uint8*> (block.getData());
    EXPECT_FALSE (isSafeToParse (block.getData(), (int) block.getSize()));

    for (const auto size : { 0, 3, 8 })
        EXPECT_TRUE (isSafeToParse (block.getData(), size)) << size << " bytes";

    for (const auto lengthTopByte : { 0x00, 0x80 })
    {
        bytes[4] = bytes[5] = bytes[6] = 0;
        bytes[7] = (juce::uint8) lengthTopByte;
        EXPECT_TRUE (isSafeToParse (block.getData(), (int) block.getSize()))
            << "length byte " << lengthTopByte;
    }
}
