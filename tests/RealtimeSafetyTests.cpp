// Runs in its own executable: it replaces the global allocation functions and
// interposes pthread_mutex_lock to count what the rendering thread does.
#include "SequencerTestRig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <dlfcn.h>
#include <mutex>
#include <new>
#include <pthread.h>

namespace
{
// thread_local, so allocations on other threads, such as the test framework's, never count; only
// the thread inside a CountingScope counts.
thread_local bool countingOnThisThread = false;
std::atomic<int> allocations{ 0 };
std::atomic<int> deallocations{ 0 };
std::atomic<int> lockAcquisitions{ 0 };

// Alignments up to max_align_t go to malloc and larger ones to posix_memalign; a size of 0 becomes
// 1, so a zero-size new still gets its own non-null block.
void* countedAllocate (std::size_t size, std::size_t alignment = 0)
{
    if (countingOnThisThread)
        ++allocations;

    void* memory = nullptr;
    if (alignment > alignof (std::max_align_t))
    {
        // posix_memalign reports failure through its return value; memory is set to null so
        // allocateOrThrow throws bad_alloc.
        if (posix_memalign (&memory, alignment, size == 0 ? 1 : size) != 0)
            memory = nullptr;
    }
    else
    {
        memory = std::malloc (size == 0 ? 1 : size);
    }
    return memory;
}

void countedFree (void* memory)
{
    // Freeing null is not counted, matching a delete on null doing nothing.
    if (memory != nullptr && countingOnThisThread)
        ++deallocations;
    std::free (memory);
}

// Used by the throwing forms; the nothrow forms call countedAllocate directly and return null on
// failure.
void* allocateOrThrow (std::size_t size, std::size_t alignment = 0)
{
    if (auto* memory = countedAllocate (size, alignment))
        return memory;
    throw std::bad_alloc();
}

/** Counts allocations, frees and lock acquisitions made on this thread while alive. */
struct CountingScope
{
    // Each scope counts from zero; since its destructor switches counting off, a nested scope on
    // the same thread would end counting for the outer one too.
    CountingScope()
    {
        allocations = 0;
        deallocations = 0;
        lockAcquisitions = 0;
        countingOnThisThread = true;
    }

    ~CountingScope() { countingOnThisThread = false; }
};
} // namespace

// clang-format off
void* operator new (std::size_t size) { return allocateOrThrow (size); }
// Every form pairs with countedFree; the aligned deletes can ignore the alignment because
// posix_memalign memory is released with free.
void* operator new[] (std::size_t size) { return allocateOrThrow (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return countedAllocate (size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return countedAllocate (size); }
void* operator new (std::size_t size, std::align_val_t a) { return allocateOrThrow (size, (std::size_t) a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocateOrThrow (size, (std::size_t) a); }
void operator delete (void* p) noexcept { countedFree (p); }
void operator delete[] (void* p) noexcept { countedFree (p); }
void operator delete (void* p, std::size_t) noexcept { countedFree (p); }
void operator delete[] (void* p, std::size_t) noexcept { countedFree (p); }
void operator delete (void* p, std::align_val_t) noexcept { countedFree (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { countedFree (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { countedFree (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { countedFree (p); }
// clang-format on

// Every mutex lock in this executable (JUCE's CriticalSection, std::mutex) ends up here.
extern "C" int pthread_mutex_lock (pthread_mutex_t* mutex)
{
    using LockFunction = int (*) (pthread_mutex_t*);
    // The real function is looked up once through RTLD_NEXT, the next definition after this one;
    // two threads racing here both store the same pointer.
    static std::atomic<LockFunction> realLock{ nullptr };

    auto lock = realLock.load();
    if (lock == nullptr)
    {
        lock = reinterpret_cast<LockFunction> (dlsym (RTLD_NEXT, "pthread_mutex_lock"));
        realLock = lock;
    }

    // Counted before the lock is taken, so a call that then blocks is still seen.
    if (countingOnThisThread)
        ++lockAcquisitions;
    return lock (mutex);
}

namespace
{
/** Moves every parameter to a random place, as a host's automation may between two blocks. */
void automateEverything (ZelbrinProcessor& processor, juce::Random& random, float mode)
{
    for (auto* parameter : processor.getParameters())
    {
        // "mode" is held at the caller's value so that each test stays in one mode while
        // everything else moves at random.
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (ranged != nullptr && ranged->getParameterID() == "mode")
            ranged->setValueNotifyingHost (mode);
        else
            parameter->setValueNotifyingHost (random.nextFloat());
    }
}
} // namespace

TEST (RealtimeSafety, TheCountersSeeAllocationsAndLocks)
{
    std::mutex mutex;
    juce::CriticalSection section;
    {
        CountingScope scope;
        // One allocation and one free; the two guards that follow give two acquisitions, showing
        // that both lock kinds pass through the interposed function.
        delete new int (1);
        {
            const std::lock_guard<std::mutex> guard (mutex);
        }
        {
            const juce::ScopedLock guard (section);
        }
        EXPECT_EQ (allocations.load(), 1);
        EXPECT_EQ (deallocations.load(), 1);
        EXPECT_EQ (lockAcquisitions.load(), 2);
    }
}

TEST (RealtimeSafety, SequencerBlocksUnderFullAutomationNeitherAllocateNorLock)
{
    struct Case
    {
        const char* name;
        double sampleRate;
        int blockSize;
        bool hostPlays;
    };

    for (const auto& c :
         { Case{ "internal clock", 44100.0, 256, false }, Case{ "host transport", 48000.0, 64, true },
           Case{ "large blocks", 96000.0, 2048, true } })
    {
        SequencerTestRig rig (c.sampleRate);
        juce::Random random (42);
        if (c.hostPlays)
            rig.playHost (0.0);

        // Sized before the loop and outside any scope, so the buffer's allocation is not counted.
        rig.buffer.setSize (2, c.blockSize);
        for (int block = 0; block < 400; ++block)
        {
            automateEverything (rig.processor, random, 0.0f);
            // Blocks 49, 99, 149 and so on see the host stopped, exercising stop and restart.
            rig.playHead.playing = c.hostPlays && block % 50 != 49; // the host stops now and then

            // The scope covers only processBlock; the automation writes above stay uncounted.
            CountingScope scope;
            rig.processor.processBlock (rig.buffer, rig.midi);
            ASSERT_EQ (allocations.load(), 0) << c.name << ", block " << block;
            ASSERT_EQ (deallocations.load(), 0) << c.name << ", block " << block;
            ASSERT_EQ (lockAcquisitions.load(), 0) << c.name << ", block " << block;

            // Advances by the beats the block lasts at two beats a second: 64 samples at 48000 Hz
            // add about 0.00267.
            if (c.hostPlays)
                *rig.playHead.ppq += c.blockSize * 2.0 / c.sampleRate;
        }
    }
}

TEST (RealtimeSafety, MidiBlocksWithShortMessagesNeitherAllocateNorLock)
{
    SequencerTestRig rig (44100.0);
    juce::Random random (7);
    rig.buffer.setSize (2, 256);

    for (int block = 0; block < 300; ++block)
    {
        automateEverything (rig.processor, random, 1.0f);
        // Cleared before the scope opens, so refilling the MIDI buffer is not counted.
        rig.midi.clear();
        for (int event = 0; event < 8; ++event)
        {
            const int note = random.nextInt (128);
            const auto message = random.nextBool()
                                     ? juce::MidiMessage::noteOn (1, note, (juce::uint8) random.nextInt (128))
                                     : juce::MidiMessage::noteOff (1, note);
            // Positions from 0 to 255 fall inside the 256-sample block.
            rig.midi.addEvent (message, random.nextInt (256));
        }

        CountingScope scope;
        rig.processor.processBlock (rig.buffer, rig.midi);
        // The three counts are summed, so any allocation, free or lock fails the block.
        ASSERT_EQ (allocations.load() + deallocations.load() + lockAcquisitions.load(), 0)
            << "block " << block;
    }
}
