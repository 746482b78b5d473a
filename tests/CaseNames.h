#pragma once

#include <cctype>
#include <charconv>
#include <iterator>
#include <string>

/** The shortest text that reads back as exactly this number, such as "-0.005" for -0.005f,
    so that two cases a single step of the number's own precision apart read differently. */
template<typename Number>
std::string shortestText (Number value)
{
    char text[64];
    return { text, std::to_chars (std::begin (text), std::end (text), value).ptr };
}

/** A parameterised case's name made from a number, such as "minus0_005" for -0.005f: test
    names may hold only letters, digits and underscores. A negative zero keeps its sign. */
template<typename Number>
std::string caseNameForNumber (Number value)
{
    std::string name;
    for (char c : shortestText (value))
    {
        if (c == '-')
            name += "minus";
        else if (std::isalnum ((unsigned char) c))
            name += c;
        else
            name += '_';
    }
    return name;
}
