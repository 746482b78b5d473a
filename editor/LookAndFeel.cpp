/*
 * Gives the standard controls a dark panel style. The constructor sets colour ids once, and the
 * drawing overrides read some of them back through findColour; a component's own setColour
 * therefore wins for that control, which is how step toggles get their own LED colours. Combo
 * boxes are split across three overrides: drawComboBox paints only the field, positionComboBoxText
 * stretches the label over the whole box, and getComboBoxFont supplies the label's font.
 * drawRotarySlider takes its start and end angles from the slider, so scale, ticks and pointer
 * follow whatever travel each slider sets.
 */
#include "LookAndFeel.h"
#include "Palette.h"

#include <cmath>

namespace gorvishui
{
LookAndFeel::LookAndFeel()
{
    setColour (juce::ComboBox::backgroundColourId, panelColour);
    setColour (juce::ComboBox::textColourId, textColour);
    setColour (juce::ComboBox::outlineColourId, transparentColour);
    setColour (juce::ComboBox::arrowColourId, lineColour);
    setColour (juce::PopupMenu::backgroundColourId, columnColour);
    setColour (juce::PopupMenu::textColourId, textColour);
    // 0x40 is 64 of 255, a quarter-strength tint of the highlight.
    setColour (juce::PopupMenu::highlightedBackgroundColourId,
               highlightColour.withAlpha ((juce::uint8) 0x40));
    setColour (juce::PopupMenu::highlightedTextColourId, whiteColour);
    setColour (juce::Label::textColourId, lineColour);
    setColour (juce::Slider::textBoxTextColourId, textColour);
    setColour (juce::Slider::textBoxOutlineColourId, transparentColour);
    setColour (juce::Slider::textBoxBackgroundColourId, transparentColour);
    setColour (juce::TextButton::buttonColourId, panelColour);
    // Used only as the LED colour in drawButtonBackground; a button's face stays dark when on.
    setColour (juce::TextButton::buttonOnColourId, highlightColour);
    setColour (juce::TextButton::textColourOffId, textColour);
    // drawButtonText below reads only textColourOffId, so button text keeps that colour whether
    // the button is on or off.
    setColour (juce::TextButton::textColourOnId, deepColour);
}

// A dark key, lit from above, whatever colour the framework proposes; a toggled-on
// button shows its on-colour only as a small LED at the top.
void LookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                        bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // Insets the body 1.5 pixels on every side; jmax keeps the size at zero for buttons under 3
    // pixels.
    const auto bodyWidth = juce::jmax (0.0f, (float) button.getWidth() - 3.0f);
    const auto bodyHeight = juce::jmax (0.0f, (float) button.getHeight() - 3.0f);
    const juce::Rectangle<float> body{ 1.5f, 1.5f, bodyWidth, bodyHeight };

    // A pressed key is darker, and hovering brightens whichever base applies by 12 percent.
    auto base = juce::Colour (shouldDrawButtonAsDown ? 0xff16191bu : 0xff303638u);

    if (shouldDrawButtonAsHighlighted)
        base = base.brighter (0.12f);

    // A black rounded rectangle 1 pixel larger than the body shows as a dark rim around it.
    g.setColour (blackColour);
    g.fillRoundedRectangle (body.expanded (1.0f), 2.0f);

    // Brighter at the top and darker at the bottom, so the key reads as lit from above.
    g.setGradientFill (juce::ColourGradient (base.brighter (0.12f), body.getX(), body.getY(),
                                             base.darker (0.2f), body.getX(), body.getBottom(), false));
    g.fillRoundedRectangle (body, 2.0f);

    g.setColour (lineColour.withAlpha ((juce::uint8) 0x59));
    g.drawRoundedRectangle (body, 2.0f, 1.0f);

    // The LED is a 14 by 8 glow at alpha 0x2e (46 of 255) with a 5-pixel dot on top, both centred
    // across the body and kept within y 3.5 to 11.5.
    if (button.getToggleState())
    {
        // Read from the button itself, so a per-button on-colour overrides the one set in the
        // constructor.
        const auto on = button.findColour (juce::TextButton::buttonOnColourId);
        const auto centreX = body.getCentreX();

        g.setColour (on.withAlpha ((juce::uint8) 0x2e));
        g.fillEllipse (centreX - 7.0f, 3.5f, 14.0f, 8.0f);

        g.setColour (on);
        g.fillEllipse (centreX - 2.5f, 4.5f, 5.0f, 5.0f);
    }
}

void LookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setFont (juce::Font (juce::FontOptions (11.5f, juce::Font::bold)));

    auto colour = button.findColour (juce::TextButton::textColourOffId);

    // A disabled button's text keeps 40 percent of its alpha.
    if (!button.isEnabled())
        colour = colour.withMultipliedAlpha (0.4f);

    g.setColour (colour);

    // A lit button leaves its top rows to the LED.
    auto area = button.getLocalBounds();

    // On a 34-pixel button the text is centred in y 6 to 34 rather than 0 to 34, so it sits 3
    // pixels lower.
    if (button.getToggleState())
        area = { 0, 6, button.getWidth(), juce::jmax (0, button.getHeight() - 6) };

    // The text is limited to one line, so longer text is squeezed or cut to fit the area.
    g.drawFittedText (button.getButtonText(), area, juce::Justification::centred, 1);
}

// A flat rounded field without an arrow: the box's text is its label, centred by
// positionComboBoxText.
void LookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                juce::ComboBox& box)
{
    // A 1-pixel inset on each side keeps the 1-pixel outline inside the box.
    const juce::Rectangle<float> field{ 1.0f, 1.0f, (float) juce::jmax (0, width - 2),
                                        (float) juce::jmax (0, height - 2) };

    auto fill = box.findColour (juce::ComboBox::backgroundColourId);

    if (!box.isEnabled())
        fill = fill.withMultipliedAlpha (0.4f);

    g.setColour (fill);
    g.fillRoundedRectangle (field, 2.0f);

    // Alpha 102 of 255 is 40 percent.
    g.setColour (lineColour.withAlpha ((juce::uint8) 102));
    g.drawRoundedRectangle (field, 2.0f, 1.0f);
}

juce::Font LookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return juce::Font (juce::FontOptions (13.0f, juce::Font::bold));
}

// The label covers the whole box and no space is kept for an arrow, since drawComboBox draws none.
void LookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    label.setBounds (0, 0, box.getWidth(), box.getHeight());
    label.setJustificationType (juce::Justification::centred);
    label.setFont (getComboBoxFont (box));
}

// The dial sits in the given area inset by 4 pixels, with a radius of half its shorter side. For
// 110 by 100, the area is 102 by 92 and the radius is 46.
void LookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                    float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                                    juce::Slider& slider)
{
    const auto areaWidth = juce::jmax (0.0f, (float) width - 8.0f);
    const auto areaHeight = juce::jmax (0.0f, (float) height - 8.0f);
    const auto radius = juce::jmin (areaWidth, areaHeight) / 2.0f;
    const auto centreX = (float) x + 4.0f + areaWidth / 2.0f;
    const auto centreY = (float) y + 4.0f + areaHeight / 2.0f;
    // Linear in the slider position. With the Knob travel of 3.927 to 8.639 radians, position 0.5
    // gives 6.283, that is 2 pi, which points straight up.
    const auto angle = rotaryStartAngle + sliderPosProportional * (rotaryEndAngle - rotaryStartAngle);

    // Angles run clockwise from 12 o'clock.
    const auto pointAt = [centreX, centreY] (float distance, float a)
    { return juce::Point<float> (centreX + distance * std::sin (a), centreY - distance * std::cos (a)); };

    // Scale: 21 ticks over the travel, every fifth one long and brighter.
    for (int i = 0; i <= 20; ++i)
    {
        // Ticks fall every 5 percent of the travel, 13.5 degrees apart over 270 degrees; i = 0, 5,
        // 10, 15 and 20 make 5 long ticks and 16 short ones.
        const auto tickAngle = rotaryStartAngle + (rotaryEndAngle - rotaryStartAngle) * (float) i / 20.0f;
        const auto isLong = i % 5 == 0;

        g.setColour (lineColour.withAlpha ((juce::uint8) (isLong ? 242 : 128)));
        // Each tick runs inward from the rim, 7 pixels for long ones and 4 for short.
        g.drawLine (juce::Line<float> (pointAt (radius - (isLong ? 7.0f : 4.0f), tickAngle),
                                       pointAt (radius, tickAngle)),
                    1.0f);
    }

    // The body stops 10 pixels inside the scale radius, leaving a ring for the ticks.
    const auto bodyRadius = radius - 10.0f;

    // The shadow is 2 pixels larger in radius than the body, and its centre sits 3 pixels lower.
    g.setColour (blackColour.withAlpha ((juce::uint8) 0x99));
    g.fillEllipse (centreX - bodyRadius - 2.0f, centreY - bodyRadius + 1.0f, 2.0f * bodyRadius + 4.0f,
                   2.0f * bodyRadius + 4.0f);

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff454a4cu), centreX, centreY - bodyRadius,
                                             juce::Colour (0xff101213u), centreX, centreY + bodyRadius,
                                             false));
    g.fillEllipse (centreX - bodyRadius, centreY - bodyRadius, 2.0f * bodyRadius, 2.0f * bodyRadius);

    // Grips stay fixed around the rim; only the pointer turns with the value.
    g.setColour (blackColour.withAlpha ((juce::uint8) 0x73));

    // Forty grips, 9 degrees apart. The y term uses +cos where pointAt uses −cos, but a full, even
    // ring looks the same either way.
    for (int j = 0; j < 40; ++j)
    {
        const auto gripAngle = (float) j * 6.2831855f / 40.0f;
        const auto sine = std::sin (gripAngle);
        const auto cosine = std::cos (gripAngle);

        // Each grip is 3 pixels long and ends on the body's rim.
        g.drawLine (centreX + (bodyRadius - 3.0f) * sine, centreY + (bodyRadius - 3.0f) * cosine,
                    centreX + bodyRadius * sine, centreY + bodyRadius * cosine, 1.4f);
    }

    // The cap sits 5 pixels inside the body, leaving the grips visible in the ring between them.
    const auto capRadius = bodyRadius - 5.0f;
    const juce::Rectangle<float> cap{ centreX - capRadius, centreY - capRadius, 2.0f * capRadius,
                                      2.0f * capRadius };

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff414648u), centreX, centreY - capRadius,
                                             juce::Colour (0xff272a2cu), centreX, centreY + capRadius,
                                             false));
    g.fillEllipse (cap);

    g.setColour (blackColour);
    g.drawEllipse (cap, 1.8f);

    juce::Path pointer;
    // Built pointing straight up in a frame centred on the knob: 3.2 pixels wide, from 1 pixel
    // inside the cap's rim inward for 35 percent of the cap radius. Rotating by angle turns it
    // clockwise on screen, matching the ticks.
    pointer.addRoundedRectangle (-1.6f, 1.0f - capRadius, 3.2f, 0.35f * capRadius, 0.6f, 0.6f, true, true,
                                 true, true);

    // A disabled slider shows its pointer in the line colour instead of the accent.
    g.setColour (slider.isEnabled() ? accentColour : lineColour);
    g.fillPath (pointer, juce::AffineTransform::rotation (angle).translated (centreX, centreY));
}
} // namespace gorvishui
