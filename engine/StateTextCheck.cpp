#include "StateTextCheck.h"

#include <cstring>

// Each step below consumes the text exactly as juce::XmlDocument does on its
// error-free path; wherever the parser would report an error, the scan refuses.

namespace
{
using TextPointer = juce::String::CharPointerType;

bool startsWith (TextPointer p, const char* prefix)
{
    return juce::CharacterFunctions::compareUpTo (p, juce::CharPointer_ASCII (prefix),
                                                  (int) std::strlen (prefix)) == 0;
}

bool skipPast (TextPointer& p, const char* terminator)
{
    const auto index = p.indexOf (juce::CharPointer_ASCII (terminator));
    if (index < 0)
        return false;

    p += index + (int) std::strlen (terminator);
    return true;
}

// The parser's identifier characters: ASCII letters, digits and _ - : . and, from
// U+00A0 on, whatever the framework counts as a letter or digit.
bool isNameCharacter (juce::juce_wchar c)
{
    if (c >= 160)
        return juce::CharacterFunctions::isLetterOrDigit (c);

    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == ':' || c == '.';
}

bool skipName (TextPointer& p)
{
    if (!isNameCharacter (*p))
        return false;

    while (isNameCharacter (*p))
        ++p;

    return true;
}

// Whitespace, comments and processing instructions, wherever the parser skips them.
// Inside an element's content a processing instruction is refused: when text follows
// it, the parser steps back in front of it again and again and never returns.
enum class ProcessingInstructions
{
    skipped,
    refused
};

bool skipSpaceAndComments (TextPointer& p,
                           ProcessingInstructions instructions = ProcessingInstructions::skipped)
{
    for (;;)
    {
        p.incrementToEndOfWhitespace();

        if (startsWith (p, "<!--"))
        {
            p += 4;
            if (!skipPast (p, "-->"))
                return false;
        }
        else if (startsWith (p, "<?"))
        {
            if (instructions == ProcessingInstructions::refused)
                return false;

            p += 2;
            if (!skipPast (p, "?>"))
                return false;
        }
        else
        {
            return !p.isEmpty();
        }
    }
}

bool isDecimalDigit (juce::juce_wchar c)
{
    return c >= '0' && c <= '9';
}

// The five named references and decimal or hexadecimal character references: all
// that the framework writes, and none of them can stand for markup.
bool skipReference (TextPointer& p)
{
    ++p;

    for (const auto* name : { "amp;", "quot;", "apos;", "lt;", "gt;" })
    {
        const auto length = (int) std::strlen (name);
        if (p.compareIgnoreCaseUpTo (juce::CharPointer_ASCII (name), length) == 0)
        {
            p += length;
            return true;
        }
    }

    if (*p != '#')
        return false;

    ++p;
    const auto hexadecimal = *p == 'x' || *p == 'X';
    if (hexadecimal)
        ++p;

    int digits = 0;
    while (hexadecimal ? juce::CharacterFunctions::getHexDigitValue (*p) >= 0 : isDecimalDigit (*p))
    {
        ++p;
        ++digits;
    }

    if (*p != ';' || digits == 0 || digits > (hexadecimal ? 8 : 12))
        return false;

    ++p;
    return true;
}

bool skipQuotedValue (TextPointer& p)
{
    const auto quote = p.getAndAdvance();

    for (;;)
    {
        const auto c = *p;

        if (c == quote)
        {
            ++p;
            return true;
        }

        if (c == 0)
            return false;

        if (c == '&')
        {
            if (!skipReference (p))
                return false;
        }
        else
        {
            ++p;
        }
    }
}

// Character data up to the next markup other than a comment.
bool skipText (TextPointer& p)
{
    for (;;)
    {
        const auto c = *p;

        if (c == 0)
            return false;

        if (c == '<')
        {
            if (!startsWith (p, "<!--"))
                return true;

            p += 4;
            if (!skipPast (p, "-->"))
                return false;
        }
        else if (c == '&')
        {
            if (!skipReference (p))
                return false;
        }
        else
        {
            ++p;
        }
    }
}

enum class StartTag
{
    invalid,
    empty,
    open
};

// From the '<' of a start tag to just past its '>' or "/>".
StartTag skipStartTag (TextPointer& p)
{
    ++p;

    if (!isNameCharacter (*p) && !skipSpaceAndComments (p))
        return StartTag::invalid;

    if (!skipName (p))
        return StartTag::invalid;

    for (;;)
    {
        if (!skipSpaceAndComments (p))
            return StartTag::invalid;

        if (*p == '/' && p[1] == '>')
        {
            p += 2;
            return StartTag::empty;
        }

        if (*p == '>')
        {
            ++p;
            return StartTag::open;
        }

        if (!skipName (p) || !skipSpaceAndComments (p) || *p != '=')
            return StartTag::invalid;

        ++p;

        if (!skipSpaceAndComments (p) || (*p != '"' && *p != '\'') || !skipQuotedValue (p))
            return StartTag::invalid;
    }
}

// Strict UTF-8 up to the first zero byte, where the parser stops: no stray or
// missing continuation bytes, no overlong forms, no surrogates, nothing past U+10FFFF.
bool isWellFormedUtf8 (const juce::uint8* bytes, int size)
{
    static constexpr juce::uint32 smallestCodePoint[] = { 0, 0x80, 0x800, 0x10000 };

    for (int i = 0; i < size && bytes[i] != 0;)
    {
        const auto lead = bytes[i];
        if (lead < 0x80)
        {
            ++i;
            continue;
        }

        const int extra = lead >= 0xf0 ? 3 : (lead >= 0xe0 ? 2 : 1);
        if (lead < 0xc2 || lead > 0xf4 || size - i <= extra)
            return false;

        auto codePoint = (juce::uint32) (lead & (0x3f >> extra));
        for (int k = 1; k <= extra; ++k)
        {
            const auto continuation = bytes[i + k];
            if ((continuation & 0xc0) != 0x80)
                return false;
            codePoint = (codePoint << 6) | (juce::uint32) (continuation & 0x3f);
        }

        if (codePoint < smallestCodePoint[extra] || codePoint > 0x10ffff ||
            (codePoint >= 0xd800 && codePoint <= 0xdfff))
            return false;

        i += extra + 1;
    }

    return true;
}
} // namespace

bool isShallowXml (const juce::String& text)
{
    auto p = text.getCharPointer();

    // Before the root element: the declaration, comments and whitespace only.
    if (!skipSpaceAndComments (p) || *p != '<')
        return false;

    // The parser reads the root element and stops once it is closed.
    int depth = 0;

    for (;;)
    {
        // p stands at the '<' of a start tag.
        if (++depth > maxStateXmlDepth)
            return false;

        const auto tag = skipStartTag (p);
        if (tag == StartTag::invalid)
            return false;

        if (tag == StartTag::empty)
            --depth;

        // Content until the next start tag, closing any elements that end on the way.
        for (;;)
        {
            if (depth == 0)
                return true;

            if (!skipSpaceAndComments (p, ProcessingInstructions::refused))
                return false;

            if (*p != '<')
            {
                if (!skipText (p))
                    return false;
            }
            else if (p[1] == '/')
            {
                if (!skipPast (p, ">"))
                    return false;

                --depth;
            }
            else if (startsWith (p, "<![CDATA["))
            {
                p += 9;
                if (!skipPast (p, "]]>"))
                    return false;
            }
            else
            {
                break;
            }
        }
    }
}

bool isSafeToParse (const void* stateBlock, int sizeInBytes)
{
    if (sizeInBytes <= 8)
        return true;

    const auto* bytes = static_cast<const char*> (stateBlock);
    const auto textLength = (int) juce::ByteOrder::littleEndianInt (bytes + 4);
    if (textLength <= 0)
        return true;

    const auto* text = bytes + 8;
    const auto textSize = juce::jmin (sizeInBytes - 8, textLength);

    return isWellFormedUtf8 (reinterpret_cast<const juce::uint8*> (text), textSize) &&
           isShallowXml (juce::String::fromUTF8 (text, textSize));
}
