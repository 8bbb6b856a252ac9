#pragma once

// What the window tests of the product's own file dialog share: the user
// settings that name the dialogs' folder, the dialog's "file:" box in the
// editor's picture, and a picture of the whole screen, for what opens
// beside the editor's window.

#include "EditorHost.h"

#include <juce_core/juce_core.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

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

/** The dialog's "file:" box shows in the window: a white run across it
    (from its middle, when it may hold a short name). */
inline bool fileBoxShows (vsthost::EditorWindow& window, bool fromTheMiddle = false)
{
    const auto picture = window.capture();
    const std::array<std::uint8_t, 3> white { 255, 255, 255 };
    for (int x = fromTheMiddle ? fileBoxX : fileBoxLeft; x <= fileBoxRight; x += 4)
        if (picture.pixel (x, fileBoxY) != white)
            return false;
    return true;
}

/** The dialog's list shows a file in its first row: the list is filled by
    a thread of its own, after the dialog shows. */
inline bool firstFileListed (vsthost::EditorWindow& window)
{
    const auto picture = window.capture();
    const std::array<std::uint8_t, 3> white { 255, 255, 255 };
    int text = 0;
    for (int y = firstFileY - 6; y < firstFileY + 6; ++y)
        for (int x = firstFileX - 40; x < firstFileX + 160; ++x)
            text += picture.pixel (x, y) != white ? 1 : 0;
    return text > 40;
}

/** The whole screen, what covers the host windows included. */
inline vsthost::Image screenPicture (Display* x)
{
    XSync (x, False);
    XWindowAttributes root;
    XGetWindowAttributes (x, DefaultRootWindow (x), &root);
    vsthost::Image image;
    XImage* picture = XGetImage (x, DefaultRootWindow (x), 0, 0, (unsigned) root.width, (unsigned) root.height,
                                 AllPlanes, ZPixmap);
    if (picture == nullptr)
        return image;
    image.width = root.width;
    image.height = root.height;
    const auto channel = [] (unsigned long pixel, unsigned long mask)
    {
        int shift = 0;
        while (mask != 0 && ((mask >> shift) & 1) == 0)
            ++shift;
        return (std::uint8_t) (mask == 0 ? 0 : ((pixel & mask) >> shift) * 255 / (mask >> shift));
    };
    image.rgb.reserve ((size_t) image.width * (size_t) image.height * 3);
    for (int row = 0; row < image.height; ++row)
        for (int column = 0; column < image.width; ++column)
        {
            const auto pixel = XGetPixel (picture, column, row);
            image.rgb.push_back (channel (pixel, picture->red_mask));
            image.rgb.push_back (channel (pixel, picture->green_mask));
            image.rgb.push_back (channel (pixel, picture->blue_mask));
        }
    XDestroyImage (picture);
    return image;
}
} // namespace owndialog
