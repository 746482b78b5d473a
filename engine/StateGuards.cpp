#include "StateGuards.h"

#include <cmath>
#include <limits>
#include <set>

namespace
{
const juce::Identifier idProperty{ "id" };
const juce::Identifier valueProperty{ "value" };
const juce::Identifier entryType{ "PARAM" };

bool isDecimalDigit (juce::juce_wchar c)
{
    return c >= '0' && c <= '9';
}

int skipDigits (juce::String::CharPointerType& p)
{
    int count = 0;
    for (; isDecimalDigit (*p); ++p)
        ++count;

    return count;
}

bool fitsAFloat (double value)
{
    return std::abs (value) <= (double) std::numeric_limits<float>::max();
}

// A number that fits a float, or a text in plain decimal notation, optionally with
// a short exponent, whose value as the framework reads it fits a float. That reading
// is what the parameter would get, and it is not always the written number: the
// framework keeps only the first digits of a long mantissa, so a bare run of over a
// thousand digits reads as a finite number, passes, and is clamped to the range.
// The framework's own text conversion would also read "nan" and "inf", and read a
// non-number as 0.
bool isFiniteNumber (const juce::var& value)
{
    if (value.isDouble() || value.isInt() || value.isInt64())
        return fitsAFloat ((double) value);

    if (!value.isString())
        return false;

    const auto text = value.toString().trim();
    auto p = text.getCharPointer();

    if (*p == '+' || *p == '-')
        ++p;

    auto mantissaDigits = skipDigits (p);
    if (*p == '.')
        mantissaDigits += skipDigits (++p);

    if (mantissaDigits == 0)
        return false;

    if (*p == 'e' || *p == 'E')
    {
        ++p;
        if (*p == '+' || *p == '-')
            ++p;

        int leadingZeros = 0;
        for (; *p == '0'; ++p)
            ++leadingZeros;

        // The framework accumulates the exponent in an int, so a long one overflows
        // while it is read; four significant digits already leave any float's range.
        const auto significantDigits = skipDigits (p);
        if (leadingZeros + significantDigits == 0 || significantDigits > 4)
            return false;
    }

    return p.isEmpty() && fitsAFloat (text.getDoubleValue());
}
} // namespace

void keepCurrentValuesWhereUnusable (juce::ValueTree& restored, juce::AudioProcessorValueTreeState& apvts)
{
    std::set<juce::String> namedParameters;

    // The framework applies every child, whatever its type, whose "id" names a parameter.
    for (auto child : restored)
    {
        const auto id = child[idProperty].toString();
        const auto* currentValue = apvts.getRawParameterValue (id);
        if (currentValue == nullptr)
            continue;

        namedParameters.insert (id);

        if (child.hasProperty (valueProperty) && !isFiniteNumber (child[valueProperty]))
            child.setProperty (valueProperty, (double) currentValue->load(), nullptr);
    }

    // Every parameter of the processor belongs to apvts.
    for (auto* parameter : apvts.processor.getParameters())
    {
        const auto& id = dynamic_cast<juce::AudioProcessorParameterWithID&> (*parameter).paramID;

        if (namedParameters.count (id) == 0)
        {
            const auto currentValue = (double) apvts.getRawParameterValue (id)->load();
            restored.appendChild (
                juce::ValueTree (entryType, { { idProperty, id }, { valueProperty, currentValue } }),
                nullptr);
        }
    }
}

bool holdsBinaryAttributes (const juce::XmlElement& root)
{
    for (int i = 0; i < root.getNumAttributes(); ++i)
        if (root.getAttributeName (i).startsWith ("base64:"))
            return true;

    // The document is known to be shallow here, so recursion is bounded.
    for (const auto* child : root.getChildIterator())
        if (holdsBinaryAttributes (*child))
            return true;

    return false;
}
