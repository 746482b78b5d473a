#pragma once

#include <juce_graphics/juce_graphics.h>

// The editor's named colours, shared by every painter of the window. A translucent
// variant is made where it is used (juce::Colour::withAlpha), so these never change.

/** Bottom of the plate, section title text, dimming of steps outside the pattern. */
inline const juce::Colour deepColour{ 0xff151719 };

/** Combo box and button faces, bar slider backgrounds, the playing step's column. */
inline const juce::Colour panelColour{ 0xff30373b };

/** The one warm accent: knob pointers, the step LED, gate and accent toggles. */
inline const juce::Colour accentColour{ 0xffff4938 };

/** Section title bands, header texts, the logo and the buttons' default LED. */
inline const juce::Colour highlightColour{ 0xff9db7c8 };

inline const juce::Colour whiteColour{ 0xffffffff };

inline const juce::Colour blackColour{ 0xff000000 };

/** Lines and secondary text: outlines, captions, scale ticks, legend and footer. */
inline const juce::Colour lineColour{ 0xff91aab9 };

/** Primary text of boxes, buttons and value read-outs. */
inline const juce::Colour textColour{ 0xffdce5e8 };

/** On-colour of the slide toggles. */
inline const juce::Colour slideColour{ 0xffb5cbd5 };

/** Background of a step column that is not playing, and of popup menus. */
inline const juce::Colour columnColour{ 0xff202427 };

inline const juce::Colour transparentColour{ 0x00000000u };
