/*
 * Gives tests reach into private members of the editor, of each knob and of each step column
 * through static functions, each returning one member by reference, or by value for the two layout
 * rectangles. Tests can check the editor's controls, look-and-feel, layout and logo directly, and
 * can drive them, without going through mouse events. The editor's timer callback can also be run
 * straight from a test, so each tick happens when the test chooses rather than on a real timer.
 */
#pragma once

#include "editor/Knob.h"
#include "editor/StepColumn.h"
#include "editor/ZelbrinEditor.h"

/** Test-side access to the editor's controls (befriended by ZelbrinEditor, Knob and StepColumn). */
struct ZelbrinEditorTestAccess
{
    static gorvishui::LookAndFeel& lookAndFeel (ZelbrinEditor& e) { return e.lnf; }
    static juce::OwnedArray<Knob>& knobs (ZelbrinEditor& e) { return e.knobs; }
    static juce::OwnedArray<StepColumn>& stepColumns (ZelbrinEditor& e) { return e.stepColumns; }
    static juce::ComboBox& waveBox (ZelbrinEditor& e) { return e.waveBox; }
    static juce::ComboBox& modeBox (ZelbrinEditor& e) { return e.modeBox; }
    static juce::TextButton& runButton (ZelbrinEditor& e) { return e.runButton; }
    static juce::TextButton& randomButton (ZelbrinEditor& e) { return e.randomButton; }
    static juce::TextButton& clearButton (ZelbrinEditor& e) { return e.clearButton; }
    static juce::Slider& tempoSlider (ZelbrinEditor& e) { return e.tempoSlider; }
    static juce::Slider& transposeSlider (ZelbrinEditor& e) { return e.transposeSlider; }
    static juce::Slider& lengthSlider (ZelbrinEditor& e) { return e.lengthSlider; }
    static juce::Label& tempoLabel (ZelbrinEditor& e) { return e.tempoLabel; }
    static juce::Label& transposeLabel (ZelbrinEditor& e) { return e.transposeLabel; }
    static juce::Label& lengthLabel (ZelbrinEditor& e) { return e.lengthLabel; }
    static juce::Label& waveLabel (ZelbrinEditor& e) { return e.waveLabel; }
    static juce::Label& modeLabel (ZelbrinEditor& e) { return e.modeLabel; }
    /* Both areas are returned by value, so a test gets a copy of the rectangle as it is at the
       call. */
    static juce::Rectangle<int> soundArea (ZelbrinEditor& e) { return e.soundArea; }
    static juce::Rectangle<int> patternArea (ZelbrinEditor& e) { return e.patternArea; }
    /* Returns the raw pointer without taking ownership; the drawable stays owned by the editor,
       and the pointer is null when the editor holds no logo. */
    static juce::Drawable* logo (ZelbrinEditor& e) { return e.logo.get(); }
    /* Runs the callback at once on the calling thread, so a test can set state, tick once and
       check the result. */
    static void timerCallback (ZelbrinEditor& e) { e.timerCallback(); }

    static juce::Slider& slider (Knob& k) { return k.slider; }
    static juce::Label& label (Knob& k) { return k.label; }

    static juce::ComboBox& noteBox (StepColumn& c) { return c.noteBox; }
    static juce::ComboBox& octaveBox (StepColumn& c) { return c.octaveBox; }
    static juce::TextButton& gateButton (StepColumn& c) { return c.gateButton; }
    static juce::TextButton& accentButton (StepColumn& c) { return c.accentButton; }
    static juce::TextButton& slideButton (StepColumn& c) { return c.slideButton; }
};
