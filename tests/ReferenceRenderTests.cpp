#include "SequencerTestRig.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <optional>
#include <sstream>
#include <vector>

/*
    The voice's arithmetic is fixed operation by operation, so its output is pinned
    sample for sample: each case renders a fraction of a second through processBlock
    and compares every sample of channel 0, bit for bit, with a stored reference
    render (raw little-endian 32-bit floats in tests/renders).

    Between them the cases switch on every stage: the drive shaper with its tone
    filter and dry mix, accents at high resonance, slides and MIDI glides, both
    waveforms, a resonance automated through its smoother, a host transport that
    starts before bar 1 at its own tempo, the internal clock, and MIDI notes.

    After a deliberate change of the sound, write new references with
    ZELBRIN_WRITE_REFERENCE_RENDERS=1 and listen to them before committing.
*/
namespace
{
struct MidiEvent
{
    int sample;
    juce::MidiMessage message;
};

/** A parameter's raw value, set the way a host sets it. */
struct Setting
{
    const char* id;
    float value;
};

struct HostTransport
{
    double startPpq;
    double bpm;
};

struct Automation
{
    int sample; // takes effect with the block that holds this sample
    Setting setting;
};

struct RenderCase
{
    const char* name;
    double sampleRate;
    int numSamples;
    std::vector<Setting> settings;     // before the first block
    std::optional<HostTransport> host; // a playing host; none: the host stays stopped
    std::vector<MidiEvent> midiEvents;
    std::vector<Automation> automation;
};

// Irregular block sizes, so that block boundaries fall anywhere in a step.
constexpr int blockSizes[] = { 97, 512, 31, 256, 1, 480 };

std::vector<float> render (const RenderCase& c)
{
    SequencerTestRig rig (c.sampleRate);
    for (const auto& setting : c.settings)
        rig.set (setting.id, setting.value);
    if (c.host)
        rig.playHost (c.host->startPpq, c.host->bpm);

    std::vector<float> output;
    output.reserve ((size_t) c.numSamples);
    size_t nextEvent = 0;

    for (int done = 0, block = 0; done < c.numSamples; ++block)
    {
        const int size = std::min (blockSizes[(size_t) block % std::size (blockSizes)], c.numSamples - done);

        // Parameters reach the audio thread at block boundaries, as from a host.
        for (const auto& change : c.automation)
            if (done <= change.sample && change.sample < done + size)
                rig.set (change.setting.id, change.setting.value);

        rig.midi.clear();
        for (; nextEvent < c.midiEvents.size() && c.midiEvents[nextEvent].sample < done + size; ++nextEvent)
            rig.midi.addEvent (c.midiEvents[nextEvent].message, c.midiEvents[nextEvent].sample - done);

        const auto& buffer = rig.process (size);
        output.insert (output.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + size);
        done += size;
    }

    return output;
}

juce::File referenceFile (const RenderCase& c)
{
    return juce::File (ZELBRIN_REFERENCE_RENDER_DIR).getChildFile (juce::String (c.name) + ".f32");
}

std::string describe (float value)
{
    std::ostringstream text;
    text << std::setprecision (9) << value << " (" << std::hexfloat << value << ")";
    return text.str();
}

/** Passes when both renders hold the same samples, bit for bit; otherwise names the first that differs. */
testing::AssertionResult sameSamples (const std::vector<float>& actual, const std::vector<float>& expected,
                                      double sampleRate)
{
    if (actual.size() != expected.size())
        return testing::AssertionFailure()
               << "rendered " << actual.size() << " samples, the reference holds " << expected.size();

    size_t first = actual.size();
    size_t differing = 0;
    for (size_t i = 0; i < actual.size(); ++i)
    {
        if (std::memcmp (&actual[i], &expected[i], sizeof (float)) != 0)
        {
            first = std::min (first, i);
            ++differing;
        }
    }

    if (differing == 0)
        return testing::AssertionSuccess();

    return testing::AssertionFailure()
           << "first differing sample " << first << " (at " << (double) first / sampleRate << " s): rendered "
           << describe (actual[first]) << ", reference " << describe (expected[first]) << "; " << differing
           << " of " << actual.size() << " samples differ";
}

juce::MidiMessage noteOn (int note, int velocity)
{
    return juce::MidiMessage::noteOn (1, note, (juce::uint8) velocity);
}

juce::MidiMessage noteOff (int note)
{
    return juce::MidiMessage::noteOff (1, note);
}

// clang-format off
const RenderCase renderCases[] = {
    // The factory patch and pattern at the internal clock's fastest tempo: the
    // accented C, the octave slide into step 4, the accented D#; the resonance is
    // turned down halfway through and follows its smoother.
    { "InternalClockFactoryPatch", 44100.0, 17640,
      { { "tempo", 200.0f }, { "run", 1.0f } },
      std::nullopt, {},
      { { 8820, { "reso", 0.3f } } } },

    // The host plays from half a beat before bar 1 at 300 bpm while "tempo" says 128:
    // the pre-roll plays the last two steps (a slide into the accented Up C), then
    // bar 1 begins. Square wave, heavy drive through a dark tone filter.
    { "HostPrerollSquareDrive", 48000.0, 9600,
      { { "wave", 1.0f }, { "drive", 0.6f }, { "tone", 0.2f }, { "tempo", 128.0f } },
      HostTransport { -0.5, 300.0 }, {}, {} },

    // MIDI: a legato accent glides up and back, the release, an accented new start,
    // then all notes off; no drive, so the amplifier reaches the output directly.
    { "MidiGlidesAndAccents", 44100.0, 12000,
      { { "mode", 1.0f }, { "drive", 0.0f }, { "slide", 120.0f }, { "reso", 0.9f } },
      std::nullopt,
      { { 0, noteOn (48, 80) }, { 2000, noteOn (55, 110) }, { 6000, noteOff (55) },
        { 8000, noteOff (48) }, { 9000, noteOn (60, 127) }, { 11000, juce::MidiMessage::allNotesOff (1) } },
      {} },

    // A bright, fully resonant sweep at 96 kHz: the ladder runs several sub-steps,
    // full drive meets the darkest tone, over a short pattern transposed up.
    { "InternalClockBright96k", 96000.0, 14400,
      { { "cutoff", 0.9f }, { "envmod", 1.0f }, { "reso", 1.0f }, { "decay", 1.0f }, { "accent", 1.0f },
        { "drive", 1.0f }, { "tone", 0.0f }, { "tune", -3.5f }, { "transpose", 7.0f }, { "length", 3.0f },
        { "tempo", 200.0f }, { "run", 1.0f } },
      std::nullopt, {}, {} },
};
// clang-format on

void PrintTo (const RenderCase& c, std::ostream* out)
{
    *out << c.name;
}

class ReferenceRender : public testing::TestWithParam<RenderCase>
{
};
} // namespace

TEST_P (ReferenceRender, MatchesTheStoredRenderSampleForSample)
{
    const auto& c = GetParam();
    const auto rendered = render (c);
    const auto file = referenceFile (c);

    if (std::getenv ("ZELBRIN_WRITE_REFERENCE_RENDERS") != nullptr)
    {
        ASSERT_TRUE (file.replaceWithData (rendered.data(), rendered.size() * sizeof (float)));
        GTEST_SKIP() << "wrote " << file.getFullPathName();
    }

    juce::MemoryBlock stored;
    ASSERT_TRUE (file.loadFileAsData (stored)) << "no reference render at " << file.getFullPathName();

    std::vector<float> expected (stored.getSize() / sizeof (float));
    std::memcpy (expected.data(), stored.getData(), expected.size() * sizeof (float));

    EXPECT_TRUE (sameSamples (rendered, expected, c.sampleRate)) << c.name;
}

INSTANTIATE_TEST_SUITE_P (Sound, ReferenceRender, testing::ValuesIn (renderCases),
                          [] (const testing::TestParamInfo<RenderCase>& testInfo)
                          { return std::string (testInfo.param.name); });
