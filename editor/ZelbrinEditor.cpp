/*
 * Builds the plugin window and binds every control to a parameter in the processor's apvts through
 * an attachment, so edits from the window and changes from the host, a restore or the pattern
 * buttons show up in both directions. resized() places each child at fixed pixel positions for the
 * 1180 by 660 size and records soundArea and patternArea, which the painting code draws around. A
 * 33 ms timer reads the processor's uiCurrentStep and the length and mode parameters, then flags
 * which step columns light and which dim. The look and feel is installed in the constructor and
 * removed in the destructor before its member goes.
 */
#include "ZelbrinEditor.h"
#include "Palette.h"
#include "engine/ZelbrinProcessor.h"

#include <ZelbrinResources.h>

#include <array>

ZelbrinEditor::ZelbrinEditor (ZelbrinProcessor& owner)
    : juce::AudioProcessorEditor (owner)
    , processorRef (owner)
{
    // Children added below take this look and feel from their parent.
    setLookAndFeel (&lnf);

    // An unreadable drawing leaves the window without a logo and otherwise intact.
    logo = juce::Drawable::createFromImageData (ZelbrinResources::logo_svg,
                                                (size_t) ZelbrinResources::logo_svgSize);

    // Black parts of the drawing are recoloured to the highlight colour.
    if (logo != nullptr)
        logo->replaceColour (blackColour, highlightColour);

    struct KnobDefinition
    {
        const char* parameterId;
        const char* caption;
    };

    // This order gives the knobs' left-to-right order in resized(), and their count sets the slot
    // width there.
    const std::array<KnobDefinition, 10> knobDefinitions{ {
        { "tune", "Tune" },
        { "cutoff", "Cutoff" },
        { "reso", "Resonance" },
        { "envmod", "Env Mod" },
        { "decay", "Decay" },
        { "accent", "Accent" },
        { "slide", "Slide Time" },
        { "drive", "Overdrive" },
        { "tone", "Drive Tone" },
        { "volume", "Volume" },
    } };

    auto& state = processorRef.apvts;

    for (const auto& definition : knobDefinitions)
        addAndMakeVisible (knobs.add (new Knob (state, definition.parameterId, definition.caption)));

    // Item order must match the order of the parameter's choices, because the attachment maps
    // between them by index.
    waveBox.addItemList ({ "SAW", "SQUARE" }, 1);
    modeBox.addItemList ({ "SEQUENCER", "MIDI" }, 1);
    addAndMakeVisible (waveBox);
    addAndMakeVisible (modeBox);

    using Attachments = juce::AudioProcessorValueTreeState;
    waveAttachment = std::make_unique<Attachments::ComboBoxAttachment> (state, "wave", waveBox);
    modeAttachment = std::make_unique<Attachments::ComboBoxAttachment> (state, "mode", modeBox);

    runButton.setClickingTogglesState (true);
    runButton.setTooltip ("Play the pattern from the internal clock when the host is stopped");
    addAndMakeVisible (runButton);
    // Through the attachment, each click-toggle becomes a change of the "run" parameter.
    runAttachment = std::make_unique<Attachments::ButtonAttachment> (state, "run", runButton);

    for (auto* bar : { &tempoSlider, &transposeSlider, &lengthSlider })
    {
        bar->setSliderStyle (juce::Slider::LinearBar);
        bar->setColour (juce::Slider::trackColourId, highlightColour.withAlpha ((juce::uint8) 0x40));
        bar->setColour (juce::Slider::backgroundColourId, panelColour);
        addAndMakeVisible (*bar);
    }

    tempoAttachment = std::make_unique<Attachments::SliderAttachment> (state, "tempo", tempoSlider);
    transposeAttachment =
        std::make_unique<Attachments::SliderAttachment> (state, "transpose", transposeSlider);
    lengthAttachment = std::make_unique<Attachments::SliderAttachment> (state, "length", lengthSlider);

    tempoSlider.setTextValueSuffix (" bpm");
    tempoSlider.setNumDecimalPlacesToDisplay (0);

    // All five labels share the font and left justification; only their text differs.
    for (auto [label, text] : { std::pair<juce::Label*, const char*>{ &tempoLabel, "TEMPO" },
                                { &transposeLabel, "TRANSPOSE" },
                                { &lengthLabel, "LENGTH" },
                                { &waveLabel, "WAVE" },
                                { &modeLabel, "MODE" } })
    {
        label->setText (text, juce::dontSendNotification);
        label->setFont (juce::Font (juce::FontOptions (11.0f, juce::Font::bold)));
        label->setJustificationType (juce::Justification::centredLeft);
        addAndMakeVisible (*label);
    }

    // The columns follow the rewritten step parameters through their own attachments.
    randomButton.onClick = [this] { processorRef.randomisePattern(); };
    clearButton.onClick = [this] { processorRef.clearPattern(); };

    randomButton.setColour (juce::TextButton::textColourOffId, textColour);
    clearButton.setColour (juce::TextButton::textColourOffId, textColour);
    addAndMakeVisible (randomButton);
    addAndMakeVisible (clearButton);

    // The index i picks which step's parameters a column binds to.
    for (int i = 0; i < 16; ++i)
        addAndMakeVisible (stepColumns.add (new StepColumn (state, i)));

    // setSize runs resized(), so the areas and bounds are in place before the first paint.
    setSize (1180, 660);
    // 33 ms gives about 30 updates a second.
    startTimer (33);

    // The columns show the playing and active steps from their first paint on.
    timerCallback();
}

ZelbrinEditor::~ZelbrinEditor()
{
    // The timer stops first so that no tick touches the columns during destruction. Clearing the
    // look and feel before the member lnf is destroyed keeps it from being deleted while still in
    // use.
    stopTimer();
    setLookAndFeel (nullptr);
}

void ZelbrinEditor::resized()
{
    modeLabel.setBounds (660, 32, 42, 42);
    modeBox.setBounds (702, 37, 150, 32);
    waveLabel.setBounds (876, 32, 44, 42);
    waveBox.setBounds (920, 37, 135, 32);

    soundArea = { 28, 100, 1124, 182 };

    // The knob row is cut into equal slots from the left; what the integer division
    // leaves over stays empty at the right end.
    juce::Rectangle<int> knobRow{ 42, 134, 1096, 139 };
    // 1096 / 10 = 109 pixels per slot, so 6 pixels stay empty at the right; each knob is 103
    // pixels wide after reduced (3, 0).
    const auto slotWidth = knobRow.getWidth() / knobs.size();

    for (auto* knob : knobs)
        knob->setBounds (knobRow.removeFromLeft (slotWidth).reduced (3, 0));

    patternArea = { 28, 302, 1124, 313 };

    runButton.setBounds (42, 336, 95, 34);
    tempoLabel.setBounds (157, 336, 52, 34);
    tempoSlider.setBounds (209, 336, 116, 34);
    transposeLabel.setBounds (349, 336, 78, 34);
    transposeSlider.setBounds (427, 336, 95, 34);
    lengthLabel.setBounds (546, 336, 54, 34);
    lengthSlider.setBounds (600, 336, 90, 34);
    clearButton.setBounds (1052, 336, 86, 34);
    randomButton.setBounds (940, 336, 100, 34);

    for (int i = 0; i < stepColumns.size(); ++i)
        stepColumns[i]->setBounds (42 + 68 * i, 405, 63, 196);
}

void ZelbrinEditor::timerCallback()
{
    // Read once per tick, so every column is compared against the same step.
    const auto playingStep = processorRef.uiCurrentStep.load();
    const auto length = processorRef.apvts.getRawParameterValue ("length")->load();
    const auto mode = processorRef.apvts.getRawParameterValue ("mode")->load();

    // In MIDI mode the pattern does not play: nothing lights and every step dims.
    const auto sequencerMode = mode < 0.5f;
    // Truncated to whole steps: a length of 8 makes columns 0 to 7 active and dims 8 to 15.
    const auto lengthInSteps = (int) length;

    // Only a change repaints, so a steady tick draws nothing.
    for (int i = 0; i < stepColumns.size(); ++i)
    {
        auto& column = *stepColumns[i];

        // A playing step outside 0 to 15 lights no column.
        const auto current = sequencerMode && i == playingStep;

        if (current != column.isCurrentStep)
        {
            column.isCurrentStep = current;
            column.repaint();
        }

        const auto active = sequencerMode && i < lengthInSteps;

        if (active != column.isActiveStep)
        {
            column.isActiveStep = active;
            column.repaint();
        }
    }
}
