#include "PluginHost.h"

#include <gtest/gtest.h>

namespace
{
std::unique_ptr<juce::AudioPluginInstance> load()
{
    juce::String error;
    auto plugin = pluginHost::createInstance (44100.0, 256, error);
    EXPECT_NE (plugin, nullptr) << error;
    return plugin;
}

juce::MemoryBlock stateOf (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock state;
    plugin.getStateInformation (state);
    return state;
}
} // namespace

TEST (HostState, StateSavedFromOneInstanceRestoresIntoAnother)
{
    auto source = load();
    auto target = load();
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
