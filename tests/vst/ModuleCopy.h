#pragma once

#include "VstTestSupport.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

/** A private copy of the product module in a folder of its own: the plug-in
    keeps its user settings next to itself, and the editor tests change some. */
struct ModuleCopy
{
    explicit ModuleCopy (const juce::String& purpose)
    {
        folder = juce::File (::testing::TempDir()).getChildFile ("halvenor-" + purpose + "-" + juce::String (::getpid()));
        folder.createDirectory();
        const juce::File source (vsttest::productModulePath());
        path = folder.getChildFile (source.getFileName()).getFullPathName().toStdString();
        copied = source.copyFileTo (juce::File (path));
    }

    ~ModuleCopy() { folder.deleteRecursively(); }

    juce::File folder;
    std::string path;
    bool copied = false;
};
