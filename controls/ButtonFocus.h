#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The framework's buttons draw no keyboard focus, so none may hold it: a
    key would press a button that shows nothing of it. A click on one passes
    the focus on as a click on any other control that takes no keys does. */
inline void takeNoKeyboardFocus (juce::Button& button)
{
    button.setWantsKeyboardFocus (false);
}
