#include "StepColumn.h"
#include "Palette.h"
#include "engine/Parameters.h"

StepColumn::StepColumn (juce::AudioProcessorValueTreeState& state, int index)
    : stepIndex (index)
{
    noteBox.addItemList (noteBoxItems, 1);
    octaveBox.addItemList (octaveBoxItems, 1);
    addAndMakeVisible (noteBox);
    addAndMakeVisible (octaveBox);

    gateButton.setColour (juce::TextButton::buttonOnColourId, accentColour);
    accentButton.setColour (juce::TextButton::buttonOnColourId, accentColour);
    slideButton.setColour (juce::TextButton::buttonOnColourId, slideColour);

    for (auto* toggle : { &gateButton, &accentButton, &slideButton })
    {
        toggle->setClickingTogglesState (true);
        addAndMakeVisible (*toggle);
    }

    // onStateChange rather than onClick: the text must follow the gate however it
    // changes, host automation, a restored state and the pattern buttons included.
    gateButton.onStateChange = [this] { gateButtonStateChanged(); };

    using Attachments = juce::AudioProcessorValueTreeState;
    noteAttachment = std::make_unique<Attachments::ComboBoxAttachment> (
        state, stepParameterId (stepIndex, stepField::note), noteBox);
    octaveAttachment = std::make_unique<Attachments::ComboBoxAttachment> (
        state, stepParameterId (stepIndex, stepField::octave), octaveBox);
    gateAttachment = std::make_unique<Attachments::ButtonAttachment> (
        state, stepParameterId (stepIndex, stepField::gate), gateButton);
    accentAttachment = std::make_unique<Attachments::ButtonAttachment> (
        state, stepParameterId (stepIndex, stepField::accent), accentButton);
    slideAttachment = std::make_unique<Attachments::ButtonAttachment> (
        state, stepParameterId (stepIndex, stepField::slide), slideButton);

    // A gate that starts off changes no toggle state, so no callback has set its text.
    gateButtonStateChanged();
}

StepColumn::~StepColumn() = default;

void StepColumn::gateButtonStateChanged()
{
    gateButton.setButtonText (gateButton.getToggleState() ? "ON" : "REST");
}

void StepColumn::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();

    g.setColour (isCurrentStep ? panelColour.brighter (0.08f) : columnColour);
    g.fillRoundedRectangle (bounds, 2.0f);

    const juce::Point<float> led{ (float) getWidth() / 2.0f,
                                  (float) juce::jmin (getHeight(), 26) / 2.0f + 2.0f };

    if (isCurrentStep)
    {
        g.setColour (accentColour.withAlpha ((juce::uint8) 76));
        g.fillEllipse (led.x - 9.0f, led.y - 9.0f, 18.0f, 18.0f);
    }

    g.setColour (isCurrentStep ? accentColour : juce::Colour (0xff383b3cu));
    g.fillEllipse (led.x - 5.0f, led.y - 5.0f, 10.0f, 10.0f);

    // The first step of every bar of four stands out.
    g.setColour (stepIndex % 4 == 0 ? textColour : lineColour);
    g.setFont (juce::Font (juce::FontOptions (10.0f, juce::Font::bold)));
    const auto numberHeight = (float) juce::jmin (getHeight(), 16);
    g.drawText (juce::String (stepIndex + 1), bounds.withTop (bounds.getBottom() - numberHeight),
                juce::Justification::centred, true);

    // Painted under the children: the dim layer darkens the column but leaves its
    // controls bright and usable.
    if (!isActiveStep)
    {
        g.setColour (deepColour.withAlpha ((juce::uint8) 153));
        g.fillRoundedRectangle (bounds, 6.0f);
    }
}

void StepColumn::resized()
{
    auto area = getLocalBounds();
    area.removeFromTop (28);
    area.removeFromBottom (16);

    // The 0 to 4 pixels that the division leaves over stay empty below the last row.
    const auto rowHeight = area.getHeight() / 5;

    for (auto* control : std::initializer_list<juce::Component*>{ &noteBox, &octaveBox, &gateButton,
                                                                  &accentButton, &slideButton })
        control->setBounds (area.removeFromTop (rowHeight).reduced (4, 2));
}
