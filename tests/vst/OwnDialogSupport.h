#pragma once

// What the window tests of the product's own file dialog share: the user
// settings that name the dialogs' folder, and the dialog's "file:" box and
// list in the editor's picture.

#include "EditorHost.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <string>

namespace owndialog
{
// The dialog's "file:" box, which the dialog shows centred in the editor
// with the preset browser or the options shown: its middle and its ends.
constexpr int fileBoxX = 385, fileBoxY = 453, fileBoxLeft = 125, fileBoxRight = 645;
// The middle of the name of the first file in the dialog's list.
constexpr int firstFileX = 150, firstFileY = 103;

/** Why the toolkit's own dialog would not open here; empty when it would. */
inline std::string whyNotOpened()
{
    if (juce::File ("/usr/bin/zenity").existsAsFile() || juce::File ("/usr/bin/kdialog").existsAsFile())
        return "the desktop's own dialog would open";
    return {};
}

/** User settings beside the module copy that open the dialogs in folder. */
inline bool writeRecentlyUsedFolder (const juce::File& moduleFolder, const juce::File& folder)
{
    juce::XmlElement settings ("UserSettings");
    settings.setAttribute ("application", "Halvenor");
    settings.createNewChildElement ("PluginDirectories")
        ->createNewChildElement ("RecentlyUsed")
        ->setAttribute ("dir", folder.getFullPathName());
    return settings.writeTo (moduleFolder.getChildFile ("Halvenor.ini"));
}

/** The dialog's "file:" box is drawn in the picture: the dialog's own
    colour just outside it on every side. A window that has grown but is not
    drawn there yet shows white across the box's place too. */
inline bool fileBoxDrawn (const vsthost::Image& picture)
{
    const std::array<std::uint8_t, 3> white { 255, 255, 255 };
    constexpr int margin = 10; // beyond the box's outline, on the dialog
    if (picture.width <= fileBoxRight + margin || picture.height <= fileBoxY + margin + 3)
        return false;
    return picture.pixel (fileBoxLeft - margin, fileBoxY) != white && picture.pixel (fileBoxRight + margin, fileBoxY) != white
           && picture.pixel (fileBoxX, fileBoxY - margin - 3) != white && picture.pixel (fileBoxX, fileBoxY + margin + 3) != white;
}

/** The dialog's "file:" box shows in the window: drawn, with a white run
    across it (from its middle, when it may hold a short name). */
inline bool fileBoxShows (vsthost::EditorWindow& window, bool fromTheMiddle = false)
{
    const auto picture = window.capture();
    if (! fileBoxDrawn (picture))
        return false;
    const std::array<std::uint8_t, 3> white { 255, 255, 255 };
    for (int x = fromTheMiddle ? fileBoxX : fileBoxLeft; x <= fileBoxRight; x += 4)
        if (picture.pixel (x, fileBoxY) != white)
            return false;
    return true;
}

/** The dialog shows a file in the first row of its list: the list is filled
    by a thread of its own, after the dialog shows. */
inline bool firstFileListed (vsthost::EditorWindow& window)
{
    const auto picture = window.capture();
    if (! fileBoxDrawn (picture))
        return false;
    const std::array<std::uint8_t, 3> white { 255, 255, 255 };
    int text = 0;
    for (int y = firstFileY - 6; y < firstFileY + 6; ++y)
        for (int x = firstFileX - 40; x < firstFileX + 160; ++x)
            text += picture.pixel (x, y) != white ? 1 : 0;
    return text > 40;
}

/** The rightmost column of the "file:" box that holds something dark (a
    letter, the caret) in the picture; its left end when none does. Every
    letter typed moves it right by the letter's width, at least 3 pixels. */
inline int fileBoxTextEnd (const vsthost::Image& picture)
{
    // Inside the box's outline and the outline of a field over it.
    constexpr int halfHeight = 3, rightMargin = 6;
    if (picture.width <= fileBoxRight || picture.height <= fileBoxY + halfHeight)
        return fileBoxLeft;
    for (int x = fileBoxRight - rightMargin; x > fileBoxLeft; --x)
        for (int y = fileBoxY - halfHeight; y <= fileBoxY + halfHeight; ++y)
        {
            const auto p = picture.pixel (x, y);
            if (p[0] + p[1] + p[2] < 3 * 160)
                return x;
        }
    return fileBoxLeft;
}

} // namespace owndialog
