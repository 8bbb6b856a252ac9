#include "BasePluginEditor.h"

#include "GFXAnimation.h"
#include "GFXButton.h"
#include "GFXKnob.h"
#include "GFXPanel.h"
#include "GreyLevel.h"
#include "InstrumentControls.h"
#include "ListenerWalk.h"

#include <sys/stat.h>

namespace
{
constexpr int tooltipDelayMs = 850;
constexpr int aboutWindowWidth = 640;
constexpr int aboutWindowHeight = 480;
constexpr int optionsWindowWidth = 800;
constexpr int optionsWindowHeight = 600;
constexpr float noSkinGreyLevel = 0.9f;
} // namespace

//==============================================================================
/** The one timer of every editor on screen; it runs while any is registered. */
class BasePluginEditor::Ticker : private juce::Timer
{
public:
    ~Ticker() override { stopTimer(); }

    void add (BasePluginEditor& editor)
    {
        editors.addIfNotAlreadyThere (&editor);
        if (! isTimerRunning())
            startTimer (tickMilliseconds);
    }

    void remove (BasePluginEditor& editor)
    {
        editors.removeFirstMatchingValue (&editor);
        if (editors.isEmpty())
            stopTimer();
    }

private:
    void timerCallback() override
    {
        // A tick may take an editor off the screen, and with it off the list;
        // the ticker itself stays until the walk is over.
        const juce::SharedResourcePointer<Ticker> keepAlive;
        callLastToFirst (editors, [] (BasePluginEditor& editor) { editor.timerCallback(); });
    }

    juce::Array<BasePluginEditor*> editors;
};

BasePluginEditor::BasePluginEditor (BasePlugin* processor, const juce::String& skinResourceName)
    : plugin (processor)
{
    // Built when a window first opens, so the display is there; the faces go
    // when the editor leaves the screen.
    frameworkFonts.emplace();

    if (&getLookAndFeel() != &lookAndFeel)
        setLookAndFeel (&lookAndFeel);

    // The editor takes the keys a click on a control that takes none passes
    // on: else the first control in the focus order that takes keys would,
    // and the preset name would start a rename.
    setWantsKeyboardFocus (true);

    statusBar = std::make_unique<StatusBar>();
    addAndMakeVisible (*statusBar);

    aboutWindow = std::make_unique<AboutWindow> (plugin);
    aboutWindow->setSize (aboutWindowWidth, aboutWindowHeight);
    addChildComponent (*aboutWindow);

    optionsWindow = std::make_unique<OptionsWindow>();
    optionsWindow->setTitle ("Options");
    optionsWindow->getTabbedComponent().addListener (this);
    optionsWindow->setSize (optionsWindowWidth, optionsWindowHeight);
    addChildComponent (*optionsWindow);
    // Another instance may store a setting while the options are open.
    settingsFileTimer = std::make_unique<OnScreenTimer> (*optionsWindow, [this] { followSettingsFile(); });
    settingsFileTimer->start (settingsFileCheckMs);

    fileDialogs = std::make_unique<SystemFileDialogs> (this);
    const auto mapExtension = ("." + plugin->getPluginShortName() + "ccmap").toLowerCase();
    midiControlPage = std::make_unique<MidiControlComponent> (&plugin->getMidiControl(), mapExtension,
                                                              "*" + mapExtension);
    midiControlPage->setFileDialogs (fileDialogs.get());
    midiControlPage->onRefusedMapFile = [this] (const juce::File& refused)
    {
        // An answer to the user's choice, as for a refused user bank.
        showChoiceAnswer (MidiControlComponent::chosenMapRefusedText (refused));
    };
    midiControlPage->onSettingChosen = [this] (const juce::String& setting) { saveChosenSetting (setting); };
    optionsWindow->addTab ("Midi Control", midiControlPage.get(), -1);

    plugin->getMidiControl().addListener (this);
    plugin->getParameterManager().addAsyncListenerToAll (this);

    // Instrument tags join the controls library's before the skin is read.
    registerInstrumentControls (controlFactory);

    setEditorSize (defaultWidth, defaultHeight);
    skinLoaded = loadSkin (skinResourceName);
}

BasePluginEditor::~BasePluginEditor()
{
    // Off-thread learn notices stop at the map's lock; none is posted after this.
    plugin->getMidiControl().removeListener (this);
    plugin->getParameterManager().removeAsyncListenerFromAll (this);
    relayDemand.reset();
    if (ticker != nullptr)
        (*ticker)->remove (*this);
    ticker.reset();
    cancelPendingUpdate();
    stopTimer();

    debugButtons.clear();
    debugKnobs.clear();
    debugPanel.reset();
    statusBar.reset();
    tooltipWindow.reset();
    defaultLayoutComponents.clear();
    background = {};
    aboutWindow.reset();
    fileDialogs.reset();
    midiControlPage.reset();
    settingsFileTimer.reset();
    optionsWindow.reset();

    {
        const juce::ScopedLock scopedLock (controllersLock);
        controllers.clear();
    }
    skinComponents.clear();

    // Cleared once the children are gone: none of them asks for the toolkit's
    // default look and feel then (which would make the desktop, and open the
    // display, while no window is open). The look and feel itself goes last.
    setLookAndFeel (nullptr);
}

bool BasePluginEditor::hasGapAfter (int) { return false; }
bool BasePluginEditor::hasRowBreakAfter (int) { return false; }
bool BasePluginEditor::hasStatusBar() { return true; }

//==============================================================================
void BasePluginEditor::setEditorSize (int width, int height)
{
    contentHeight = height;
    const bool withBar = statusBar != nullptr && hasStatusBar();
    const int totalHeight = height + (withBar ? statusBar->getHeight() : 0);

    setBounds (getX(), getY(), width, totalHeight);

    if (withBar)
        statusBar->setBounds (0, height, getWidth(), statusBar->getHeight());

    if (auto* parent = getParentComponent())
        parent->setBounds (parent->getX(), parent->getY(), width, totalHeight);
}

void BasePluginEditor::paint (juce::Graphics& g)
{
    if (background.isValid())
    {
        const int w = background.getWidth(), h = background.getHeight();
        g.drawImage (background, 0, 0, w, h, 0, 0, w, h);
        return;
    }

    g.fillAll (greyLevel (noSkinGreyLevel));
    g.drawText (plugin->getPluginName(), getLocalBounds(), juce::Justification::topLeft, false);
}

void BasePluginEditor::resized()
{
    if (statusBar != nullptr && hasStatusBar())
        statusBar->setBounds (0, contentHeight, getWidth(), statusBar->getHeight());
    repaint();
}

void BasePluginEditor::childBoundsChanged (juce::Component* child)
{
    // The bar's height follows the look and feel; the editor follows the bar.
    if (child != nullptr && child == statusBar.get())
        setEditorSize (getWidth(), contentHeight);
}

//==============================================================================
void BasePluginEditor::visibilityChanged() { updateOnScreen(); }
void BasePluginEditor::parentHierarchyChanged() { updateOnScreen(); }

void BasePluginEditor::updateOnScreen()
{
    const bool showing = isShowing();
    if (showing == onScreen)
        return;
    onScreen = showing;
    if (showing)
        editorShown();
    else
        editorHidden();
}

void BasePluginEditor::editorShown()
{
    if (! frameworkFonts.has_value())
        frameworkFonts.emplace();

    if (tooltipWindow == nullptr)
    {
        // Always on top: it stays in front of every control.
        tooltipWindow = std::make_unique<juce::TooltipWindow> (this, tooltipDelayMs);
        tooltipWindow->setOpaque (false);
    }

    // Parameter updates from other threads flow while someone looks.
    if (relayDemand == nullptr)
        relayDemand = std::make_unique<RelayedAsyncTrigger::Demand>();

    if (ticker == nullptr)
        ticker = std::make_unique<juce::SharedResourcePointer<Ticker>>();
    (*ticker)->add (*this);
    timerTick(); // what the meters and displays show is true at once

    // The host closed the window with the options open: other instances may
    // have stored settings meanwhile.
    if (isOptionsWindowShown())
        showStoredSettings();
}

void BasePluginEditor::editorHidden()
{
    if (ticker != nullptr)
    {
        (*ticker)->remove (*this);
        ticker.reset();
    }
    // Listens to the desktop's mouse: it would make the desktop again when deleted later.
    tooltipWindow.reset();
    relayDemand.reset();
    frameworkFonts.reset();
}

void BasePluginEditor::timerCallback()
{
    // The timer runs only on screen; a tick already queued when the window
    // closed finds the editor hidden.
    if (! isVisible())
        return;
    if (auto* window = dynamic_cast<AudioProcessorEditorWrapper*> (getParentComponent()))
        window->endDragsWhoseReleaseWasLost();
    timerTick();
}

void BasePluginEditor::timerTick()
{
    if (midiActivityLed == nullptr)
        return;

    if (plugin->getMidiActivityFlag().exchange (0) == 1)
    {
        midiActivityLed->setFrame (1);
        midiActivityLed->startTimer (activityLightMs);
    }
}

//==============================================================================
int BasePluginEditor::getNumControllers() const
{
    const juce::ScopedLock scopedLock (controllersLock);
    return controllers.size();
}

GUIController* BasePluginEditor::getController (int position) const
{
    const juce::ScopedLock scopedLock (controllersLock);
    return controllers[position];
}

//==============================================================================
bool BasePluginEditor::FileStamp::operator== (const FileStamp& other) const noexcept
{
    return exists == other.exists && modifiedNs == other.modifiedNs && size == other.size && node == other.node;
}

BasePluginEditor::FileStamp BasePluginEditor::stampOf (const juce::File& file)
{
    FileStamp stamp;
    struct stat info;
    if (file == juce::File() || ::stat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return stamp;

    // The file is written whole into a new one put in its place: the node
    // tells a write even within the clock's resolution at the same size.
    stamp.exists = true;
    stamp.modifiedNs = (juce::int64) info.st_mtim.tv_sec * 1000000000 + info.st_mtim.tv_nsec;
    stamp.size = (juce::int64) info.st_size;
    stamp.node = (juce::int64) info.st_ino;
    return stamp;
}

void BasePluginEditor::followSettingsFile()
{
    // The choice a dialog was opened for is still to come: the pages stay.
    if (fileDialogs != nullptr && fileDialogs->isBusy())
        return;
    if (stampOf (plugin->getSettingsFile()) == shownFileStamp)
        return;
    showStoredSettings();
}
