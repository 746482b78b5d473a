#pragma once

#include "engine/ZelbrinProcessor.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

/** Helpers shared by the saved-state tests, the concurrency test and the fuzz target. */
namespace stateTest
{
/** The processor's state block. */
inline juce::MemoryBlock save (ZelbrinProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

inline void restore (ZelbrinProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), (int) block.getSize());
}

/** A state block around the given XML text: little-endian magic, text length, text, a zero byte. */
inline juce::MemoryBlock blockWithText (const std::string& text)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    out.writeInt (0x21324356);
    out.writeInt ((int) text.size());
    out.write (text.data(), text.size());
    out.writeByte (0);
    out.flush();
    return block;
}

inline const char* xmlDeclaration()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?> ";
}

/** One entry as the framework writes it: the value a float widened to double. */
inline std::string entry (const std::string& id, float value)
{
    return "<PARAM id=\"" + id + "\" value=\"" + juce::var ((double) value).toString().toStdString() + "\"/>";
}

/** The parameters in the processor's order. */
inline std::vector<juce::RangedAudioParameter*> parameters (ZelbrinProcessor& processor)
{
    std::vector<juce::RangedAudioParameter*> result;
    for (auto* parameter : processor.getParameters())
        result.push_back (dynamic_cast<juce::RangedAudioParameter*> (parameter));
    return result;
}

/** Every parameter's raw value (its own units), in the processor's order. */
inline std::vector<float> rawValues (ZelbrinProcessor& processor)
{
    std::vector<float> values;
    for (auto* parameter : parameters (processor))
        values.push_back (processor.apvts.getRawParameterValue (parameter->paramID)->load());
    return values;
}

/** Sets a parameter from a raw value through the host-notifying path. */
inline void set (ZelbrinProcessor& processor, const juce::String& id, float rawValue)
{
    auto* parameter = processor.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (rawValue));
}

/** Empty when every parameter is finite and inside its range (raw and normalised); else the first fault. */
inline std::string firstParameterOutOfRange (ZelbrinProcessor& processor)
{
    for (auto* parameter : parameters (processor))
    {
        const auto raw = processor.apvts.getRawParameterValue (parameter->paramID)->load();
        const auto normalised = parameter->getValue();
        const auto& range = parameter->getNormalisableRange();

        if (!std::isfinite (raw) || raw < range.start || raw > range.end || !std::isfinite (normalised) ||
            normalised < 0.0f || normalised > 1.0f)
            return parameter->paramID.toStdString() + " = " + std::to_string (raw);
    }
    return {};
}

/** Renders a few blocks; true when every sample is finite. */
inline bool rendersFinite (ZelbrinProcessor& processor, int blocks = 4)
{
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 48, (juce::uint8) 110), 0);

    for (int block = 0; block < blocks; ++block)
    {
        processor.processBlock (buffer, midi);
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                if (!std::isfinite (buffer.getSample (channel, i)))
                    return false;
    }
    return true;
}
} // namespace stateTest
