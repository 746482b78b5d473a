#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/**
    Prepares a tree read from a state block so that restoring it moves no parameter
    for a bad reason, before it replaces the parameter tree:

    - an entry naming a parameter whose "value" is not a finite number (such as
      "nan", "inf", "1e40", an empty or non-numeric text) gets the parameter's current
      value instead, so that no NaN or infinity reaches the parameters, the host or
      the voice;
    - every parameter without an entry gets one holding its current value: the
      framework would otherwise return it to its default, while a block that does not
      mention a parameter leaves it as it is.

    Entries without "value" are left alone: they return their parameter to its default.
*/
void keepCurrentValuesWhereUnusable (juce::ValueTree& restored, juce::AudioProcessorValueTreeState& apvts);

/**
    True when an element of the document carries an attribute whose name starts with
    "base64:". The framework turns such an attribute into binary data and sizes the
    buffer from a number in the text itself, so a crafted block can ask for gigabytes
    or a negative size, and the allocation failure would leave the host's state call
    as an exception. This processor never writes such attributes.
*/
bool holdsBinaryAttributes (const juce::XmlElement& root);
