#pragma once

#include "GUIController.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <memory>

/** Makes skin controls from their element tags (matched without regard to
    case). It comes with the controls library's tags; other libraries add
    theirs through a registration function that the editor calls on the
    factory it owns, so neither the panels nor the skin loader know their
    classes. A tag is accepted everywhere or only inside panels (the
    instrument controls). Message thread only. */
class ControlFactory
{
public:
    /** Where a registered tag may stand. */
    enum class Placement
    {
        rootAndPanel,
        panelOnly
    };

    /** Where an element is being read. */
    enum class Site
    {
        root,
        panel
    };

    /** A new control: its component part owns the whole object; controller
        points into the same object. Both null when nothing was made. */
    struct Control
    {
        std::unique_ptr<juce::Component> component;
        GUIController* controller = nullptr;
    };

    /** Makes a control named name; panels hand the factory on to the
        panels they make. */
    using Creator = std::function<Control (const juce::String& name, const ControlFactory& factory)>;

    /** With the controls library's tags registered. */
    ControlFactory();

    /** Registers a tag, replacing an earlier creator of the same tag. */
    void add (const juce::String& tag, Placement placement, Creator creator);

    /** Registers a control class constructed from its name alone. */
    template <typename ControlType>
    void add (const juce::String& tag, Placement placement)
    {
        add (tag, placement,
             [] (const juce::String& name, const ControlFactory&) { return makeControl (std::make_unique<ControlType> (name)); });
    }

    /** Whether an element of that tag makes a control at that site. */
    bool accepts (const juce::String& tag, Site site) const;

    /** The control for the tag, constructed with the name; nothing for an
        unknown tag or one not accepted at that site. */
    Control create (const juce::String& tag, const juce::String& name, Site site) const;

    /** Wraps a control that is both a GUIController and a component. */
    template <typename ControlType>
    static Control makeControl (std::unique_ptr<ControlType> control)
    {
        Control made;
        made.controller = control.get();
        made.component = std::move (control);
        return made;
    }

private:
    struct Entry
    {
        Placement placement;
        Creator creator;
    };

    const Entry* find (const juce::String& tag, Site site) const;

    std::map<juce::String, Entry> entries;

    JUCE_DECLARE_NON_COPYABLE (ControlFactory)
};
