#pragma once

#include "PopupMenuEx.h"

/** The framework's drop-down selector: shows the text of the selected
    item of its menu and opens the menu below itself on any mouse press.
    Choosing another item selects it and tells the listeners; setting the
    selection in code tells nobody. Its menu's component waits as a hidden
    child until first shown, then lives in the editor's covering window.
    Message thread only. */
class ComboBoxEx : public juce::Component,
                   public PopupMenuEx::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void comboBoxChanged (ComboBoxEx* comboBox) = 0;
    };

    static constexpr int noSelection = -1;
    /** Shown for a selected id that no item carries. */
    static constexpr const char* unknownItemText = "---";

    ComboBoxEx();
    ~ComboBoxEx() override;

    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    /** The items to choose from; after filling it, updateText shows the
        selected one. */
    PopupMenuEx& getMenu() noexcept { return menu; }

    int getSelectedId() const noexcept { return selectedId; }
    /** Selects without telling the listeners; the same id changes nothing. */
    void setSelectedId (int id);

    const juce::String& getText() const noexcept { return text; }
    void setText (const juce::String& newText);
    bool isSelectedItemEnabled() const noexcept { return selectedItemEnabled; }

    /** Shows the selected item's text and ticks it alone. */
    void updateText();

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void popupMenuItemSelected (PopupMenuEx* menu, int itemId, bool itemTicked) override;

private:
    juce::String text;
    int selectedId = noSelection;
    bool selectedItemEnabled = false;
    PopupMenuEx menu;
    juce::Array<Listener*> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComboBoxEx)
};
