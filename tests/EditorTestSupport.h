#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <cstdlib>

/** Passes when every channel of actual lies within tolerance of expected (alpha included). */
inline testing::AssertionResult coloursMatch (juce::Colour actual, juce::Colour expected, int tolerance = 0)
{
    const auto distance = [] (juce::uint8 a, juce::uint8 b) { return std::abs ((int) a - (int) b); };
    const auto worst = juce::jmax (
        distance (actual.getAlpha(), expected.getAlpha()), distance (actual.getRed(), expected.getRed()),
        distance (actual.getGreen(), expected.getGreen()), distance (actual.getBlue(), expected.getBlue()));

    if (worst <= tolerance)
        return testing::AssertionSuccess();

    return testing::AssertionFailure()
           << "colour 0x" << actual.toDisplayString (true) << " is not 0x" << expected.toDisplayString (true)
           << " (tolerance " << tolerance << ")";
}

/** A transparent software image, so that pixels read back exactly as painted. */
inline juce::Image blankImage (int width, int height)
{
    return juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
}

/** Sets a parameter the way the host does, with a normalised value. */
inline void setParameter (juce::AudioProcessorValueTreeState& state, const juce::String& id, float normalised)
{
    auto* parameter = state.getParameter (id);
    ASSERT_NE (parameter, nullptr) << id;
    parameter->setValueNotifyingHost (normalised);
}

inline float rawValue (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    return state.getRawParameterValue (id)->load();
}
