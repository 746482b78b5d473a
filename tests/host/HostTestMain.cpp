#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

// Plug-in hosting runs on the message thread, so the message manager must exist.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    return RUN_ALL_TESTS();
}
