#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <iostream>

namespace
{
/**
    Where the framework logs its failed assertions (a Debug build routes them through
    juce::Logger), each one fails the running test with the assertion's file and line.
    Every other message goes to stderr, as it would without this logger.
*/
class AssertionsFailTests final : public juce::Logger
{
    void logMessage (const juce::String& message) override
    {
        if (message.startsWith ("JUCE Assertion failure"))
            ADD_FAILURE() << message;
        else
            std::cerr << message << std::endl;
    }
};
} // namespace

// JUCE's message manager must exist for parameter notifications, timers and components.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);

    AssertionsFailTests logger;
    juce::Logger::setCurrentLogger (&logger);

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juceInitialiser;
        result = RUN_ALL_TESTS();
    }

    juce::Logger::setCurrentLogger (nullptr);
    return result;
}
