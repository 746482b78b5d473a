#include "PluginHost.h"

#include <gtest/gtest.h>

namespace
{
juce::MemoryBlock stateOf (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock state;
    plugin.getStateInformation (state);
    return state;
}
} // namespace

TEST (HostState, StateSavedFromOneInstanceRestoresIntoAnother)
{
    auto source = pluginHost::load (44100.0, 256);
    auto target = pluginHost::load (44100.0, 256);
    ASSERT_TRUE (source != nullptr && target != nullptr);
    const auto untouched = stateOf (*target);

    // Move all 96 parameters (the wrapper's bypass, the 97th, stays).
    const auto& sourceParameters = source->getParameters();
    ASSERT_GE (sourceParameters.size(), 96);
    juce::Random random (1234);
    for (int i = 0; i < 96; ++i)
        sourceParameters[i]->setValueNotifyingHost (random.nextFloat());

    const auto saved = stateOf (*source);
    EXPECT_NE (saved, untouched);

    target->setStateInformation (saved.getData(), (int) saved.getSize());

    // The plug-in's own state block holds every parameter's value, so equal
    // blocks mean equal values; the texts show the same thing as a host would.
    EXPECT_EQ (stateOf (*target), saved);
    const auto& targetParameters = target->getParameters();
    for (int i = 0; i < 96; ++i)
        EXPECT_EQ (targetParameters[i]->getCurrentValueAsText(), sourceParameters[i]->getCurrentValueAsText())
            << sourceParameters[i]->getName (64);
}
