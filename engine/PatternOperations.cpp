#include "ZelbrinProcessor.h"

#include <iterator>

// Both operations write the step parameters one by one through the host-notifying
// path, so the host, the editor's step controls and the next audio block all follow.
// They send no change gestures.

void ZelbrinProcessor::clearPattern()
{
    for (int step = 0; step < 16; ++step)
    {
        applyStepValue (stepParameterId (step, stepField::note), 0.0f);
        applyStepValue (stepParameterId (step, stepField::accent), 0.0f);
        applyStepValue (stepParameterId (step, stepField::slide), 0.0f);
        applyStepValue (stepParameterId (step, stepField::octave), 0.5f);
        applyStepValue (stepParameterId (step, stepField::gate), 1.0f);
    }
}

void ZelbrinProcessor::randomisePattern()
{
    // Note indices of the 13-way note choice; "C" three times and "G" twice weight the draw.
    static constexpr int randomNoteTable[] = { 0, 0, 0, 3, 5, 7, 7, 10, 12 };

    auto& random = juce::Random::getSystemRandom();

    for (int step = 0; step < 16; ++step)
    {
        // Five draws per step, always in this order, so that the generator's state alone decides the pattern.
        const auto noteIndex = randomNoteTable[random.nextInt ((int) std::size (randomNoteTable))];
        const auto octaveDraw = random.nextFloat();
        const auto octaveIndex = octaveDraw < 0.15f ? 0 : (octaveDraw > 0.85f ? 2 : 1);

        applyStepValue (stepParameterId (step, stepField::note), (float) noteIndex / 12.0f);
        applyStepValue (stepParameterId (step, stepField::octave), (float) octaveIndex * 0.5f);

        const auto gateDraw = random.nextFloat();
        applyStepValue (stepParameterId (step, stepField::gate), gateDraw < 0.82f ? 1.0f : 0.0f);

        const auto accentDraw = random.nextFloat();
        applyStepValue (stepParameterId (step, stepField::accent), accentDraw < 0.25f ? 1.0f : 0.0f);

        const auto slideDraw = random.nextFloat();
        applyStepValue (stepParameterId (step, stepField::slide), slideDraw < 0.20f ? 1.0f : 0.0f);
    }
}

void ZelbrinProcessor::applyStepValue (const juce::String& parameterId, float normalisedValue)
{
    if (auto* parameter = apvts.getParameter (parameterId))
        parameter->setValueNotifyingHost (normalisedValue);
}
