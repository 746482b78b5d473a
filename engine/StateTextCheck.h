#pragma once

#include <juce_core/juce_core.h>

/** The deepest element nesting a state block may have; a real state is two levels deep. */
inline constexpr int maxStateXmlDepth = 16;

/**
    True when the framework's XML parser can be given this text without risk.

    That parser descends one call per element level, so a crafted document nested
    a few ten thousand levels deep overflows the stack of whichever thread restores
    the state, and a few thousand levels already take seconds to tear down. This scan
    walks the text the way the parser will, without recursion, and says no when
    elements nest deeper than maxStateXmlDepth. It also says no to what it cannot
    follow the same way: a document type (whose entities can expand into more
    elements), references other than the five named ones and numeric character
    references, and every malformation at which the parser would report an error
    and carry on somewhere else. Such text is never a state this processor wrote.
*/
bool isShallowXml (const juce::String& text);

/**
    True when the text that juce::AudioProcessor::getXmlFromBinary would read from
    this block is well-formed UTF-8 and passes isShallowXml. A block too short to
    hold any text passes, since the framework reads nothing from it.

    Malformed UTF-8 is refused because the framework's text pointer steps over a
    character by its first byte alone: a truncated sequence carries the parser past
    the end of the text, and an overlong one reads as markup.
*/
bool isSafeToParse (const void* stateBlock, int sizeInBytes);
