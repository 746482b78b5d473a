// The editor window's own drawing: everything that is not a control.

#include "Palette.h"
#include "ZelbrinEditor.h"

namespace
{
// The sound panel's title names its three groups of knobs, spaced to stand over them.
juce::String soundPanelTitle()
{
    // The gaps are plain runs of 38 spaces, so the three titles stand over their groups only at
    // the title font and the panel width used below.
    const auto gap = juce::String::repeatedString (" ", 38);
    return "SOUND CONTROL" + gap + "VCO / VCF / ENVELOPE" + gap + "MOD / FX / OUTPUT";
}

juce::Font panelFont (float height, int style)
{
    return juce::Font (juce::FontOptions (height, style));
}
} // namespace

void ZelbrinEditor::paint (juce::Graphics& g)
{
    const auto width = getWidth();
    const auto height = getHeight();

    // Filled before the plate so that the 5-pixel margin left by reduced (5) shows this
    // near-black.
    g.fillAll (juce::Colour (0xff0e1011u));

    // The plate: a vertical gradient, its outline, and a faint scan-line texture.
    const auto plate = getLocalBounds().reduced (5).toFloat();
    // The gradient spans the full window height rather than the plate's, so the plate's bottom
    // edge stops a little short of deepColour.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff303536u), 0.0f, 0.0f, deepColour, 0.0f,
                                             (float) height, false));
    g.fillRoundedRectangle (plate, 9.0f);

    g.setColour (lineColour.withAlpha ((juce::uint8) 0x73));
    g.drawRoundedRectangle (plate.reduced (4.0f), 6.0f, 1.0f);

    // Every third row from y 14 to 10 pixels above the bottom, inset 14 pixels at each side; at
    // height 660 that is y 14, 17, … 647, or 212 lines. Alpha 3 of 255 keeps each line barely
    // visible.
    for (int y = 14; y < height - 10; y += 3)
    {
        g.setColour (whiteColour.withAlpha ((juce::uint8) 3));
        g.drawHorizontalLine (y, 14.0f, (float) (width - 14));
    }

    // Four screw heads, each 18 pixels in from a corner.
    const juce::Point<float> screws[]{ { 18.0f, 18.0f },
                                       { (float) width - 18.0f, 18.0f },
                                       { 18.0f, (float) height - 18.0f },
                                       { (float) width - 18.0f, (float) height - 18.0f } };

    for (const auto screw : screws)
    {
        g.setColour (juce::Colour (0xff0e1112u));
        // An 8-pixel dark disc with a 4-pixel diagonal slot drawn across it from lower left to
        // upper right.
        g.fillEllipse (screw.x - 4.0f, screw.y - 4.0f, 8.0f, 8.0f);
        g.setColour (lineColour.withAlpha ((juce::uint8) 0x73));
        g.drawLine (screw.x - 2.0f, screw.y + 2.0f, screw.x + 2.0f, screw.y - 2.0f, 1.0f);
    }

    // Header: logo, name, description, maker and engine line.
    g.setColour (highlightColour);
    // This font serves the product name below; the logo ignores it.
    g.setFont (panelFont (34.0f, juce::Font::bold));

    // The logo is null when its image data could not be read, and then only the text is drawn.
    if (logo != nullptr)
        logo->drawWithin (g, { 36.0f, 29.0f, 98.0f, 38.0f }, juce::RectanglePlacement::centred, 1.0f);

    g.drawText ("Zebo", juce::Rectangle<float>{ 145.0f, 23.0f, 100.0f, 47.0f },
                juce::Justification::centredLeft, true);

    g.setFont (panelFont (12.0f, juce::Font::plain));
    g.drawText ("MODIFIED ACID BASS SYNTHESIZER", juce::Rectangle<float>{ 36.0f, 62.0f, 320.0f, 20.0f },
                juce::Justification::centredLeft, true);

    g.setFont (panelFont (11.0f, juce::Font::bold));
    g.drawText ("HOLLOWMERE", juce::Rectangle<float>{ 390.0f, 33.0f, 190.0f, 18.0f },
                juce::Justification::centredLeft, true);

    g.setColour (lineColour);
    g.setFont (panelFont (10.0f, juce::Font::plain));
    g.drawText ("DIODE LADDER  /  4x ENGINE", juce::Rectangle<float>{ 390.0f, 53.0f, 210.0f, 18.0f },
                juce::Justification::centredLeft, true);

    // Each panel gets an outline, an 18-pixel title band just inside it, and its title in
    // deepColour inset 10 pixels. The jmax calls keep widths at zero rather than negative for
    // areas narrower than 2 or 20 pixels.
    const auto drawSectionPanel = [&g] (juce::Rectangle<int> area, const juce::String& title)
    {
        g.setColour (lineColour.withAlpha ((juce::uint8) 0xb2));
        g.drawRoundedRectangle (area.toFloat(), 3.0f, 1.0f);

        const juce::Rectangle<int> band{ area.getX() + 1, area.getY() + 1,
                                         juce::jmax (0, area.getWidth() - 2), 18 };
        g.setColour (highlightColour);
        g.fillRect (band);

        g.setColour (deepColour);
        g.setFont (panelFont (11.0f, juce::Font::bold));
        const juce::Rectangle<int> titleArea{ band.getX() + 10, band.getY(),
                                              juce::jmax (0, band.getWidth() - 20), 18 };
        g.drawText (title, titleArea.toFloat(), juce::Justification::centredLeft, true);
    };

    // soundArea and patternArea are set by resized(), so these panels follow the layout there.
    drawSectionPanel (soundArea, soundPanelTitle());
    drawSectionPanel (patternArea, "PATTERN CONTROL  /  16 STEPS");

    g.setColour (lineColour);
    g.setFont (panelFont (10.0f, juce::Font::bold));
    // The legend names the five control rows of every step column, in their top-to-bottom order,
    // just above the columns at y 405.
    g.drawText ("PITCH     /     OCTAVE     /     GATE     /     ACCENT     /     SLIDE",
                juce::Rectangle<float>{ 40.0f, 380.0f, 700.0f, 18.0f }, juce::Justification::centredLeft,
                true);

    // Footer: a small logo, the licence notice and the slogan.
    if (logo != nullptr)
        logo->drawWithin (g, { 36.0f, 630.0f, 28.0f, 11.0f }, juce::RectanglePlacement::centred, 1.0f);

    // Drawn in the lineColour and 10-point bold font set for the legend, since neither has changed
    // since.
    g.drawText ("ZELBRIN 1.1.2  (C) HOLLOWMERE  /  BUILT ON JUCE AND THE VST3 SDK UNDER THEIR LICENCES",
                juce::Rectangle<float>{ 78.0f, 627.0f, 480.0f, 16.0f }, juce::Justification::centredLeft,
                true);
    // Right-justified, so the slogan ends at x 1140 whatever its length.
    g.drawText ("SIXTEEN STEPS, ONE SLIPPERY LINE", juce::Rectangle<float>{ 870.0f, 627.0f, 270.0f, 16.0f },
                juce::Justification::centredRight, true);
}
