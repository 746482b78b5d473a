/*
 * Loads the built plugin through pluginHost and keeps processBlock running on a separate thread
 * while the message thread opens and destroys the editor ten times. Each editor must measure 1180
 * by 660 and live through 20 ms of message dispatch before it is deleted.
 */
#include "PluginHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST (HostEditor, OpensAtItsFixedSizeAndClosesCleanlyWhileAudioRuns)
{
    constexpr double sampleRate = 44100.0;
    constexpr int blockSize = 256;

    auto plugin = pluginHost::load (sampleRate, blockSize);
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (sampleRate, blockSize);

    std::atomic<bool> keepRendering{ true };
    std::atomic<int> blocksRendered{ 0 };
    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, blockSize);
            juce::MidiBuffer midi;
            while (keepRendering)
            {
                plugin->processBlock (buffer, midi);
                ++blocksRendered;
                std::this_thread::sleep_for (std::chrono::milliseconds (1));
            }
        });

    for (int round = 0; round < 10; ++round)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditor());
        ASSERT_NE (editor, nullptr) << "round " << round;
        EXPECT_EQ (editor->getWidth(), 1180) << "round " << round;
        EXPECT_EQ (editor->getHeight(), 660) << "round " << round;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        editor.reset();
    }

    // The audio thread stops and joins before releaseResources, so no block is processed after
    // release.
    keepRendering = false;
    audio.join();
    EXPECT_GT (blocksRendered.load(), 0);
    plugin->releaseResources();
}
