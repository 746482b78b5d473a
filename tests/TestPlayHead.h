#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

/** A host transport that a test sets by hand: playing or not, position and tempo each present or absent. */
class TestPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        if (!hasPosition)
            return {};

        PositionInfo info;
        info.setIsPlaying (playing);
        if (ppq)
            info.setPpqPosition (*ppq);
        if (bpm)
            info.setBpm (*bpm);
        return info;
    }

    bool hasPosition = true;
    bool playing = false;
    std::optional<double> ppq;
    std::optional<double> bpm;
};
