#include "ZelbrinProcessor.h"

#include <algorithm>

// Last-note priority: heldNotes lists the keys that are down, most recent last.
// Its 128 reserved entries cover every valid note number, so it does not allocate here.
void ZelbrinProcessor::handleMidiMessage (const juce::MidiMessage& message)
{
    const auto release = [this] (int note)
    { heldNotes.erase (std::remove (heldNotes.begin(), heldNotes.end(), note), heldNotes.end()); };

    if (message.isNoteOn())
    {
        const auto note = message.getNoteNumber();
        const auto legato = !heldNotes.empty(); // a re-pressed key counts as legato too

        release (note);
        heldNotes.push_back (note);
        voice.noteOn (note, message.getVelocity() >= 100, legato);
    }
    else if (message.isNoteOff())
    {
        const auto note = message.getNoteNumber();
        const auto wasTop = !heldNotes.empty() && heldNotes.back() == note;

        release (note);

        if (heldNotes.empty())
        {
            voice.gate = false;
        }
        else if (wasTop)
        {
            // Back to the key held before: a glide while the gate is on, otherwise a
            // new start without accent that keeps the amplitude envelope's level.
            const auto previous = (float) heldNotes.back();
            voice.targetPitch = previous;
            voice.accent = false;

            if (!voice.gate)
            {
                voice.currentPitch = previous;
                voice.gate = true;
                voice.filterEnv = 1.0f;
                voice.attack = true;
            }
        }
    }
    else if (message.isAllNotesOff() || message.isAllSoundOff())
    {
        heldNotes.clear();
        voice.gate = false;
    }
}
