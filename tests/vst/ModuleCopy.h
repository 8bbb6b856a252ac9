#pragma once

#include "VstTestSupport.h"

#include <juce_core/juce_core.h>

/** A private copy of the product module (vsttest::PrivateModule), with its
    folder as the toolkit's file. */
struct ModuleCopy : vsttest::PrivateModule
{
    explicit ModuleCopy (const juce::String& purpose)
        : PrivateModule (purpose.toStdString()), folder (PrivateModule::folder.string())
    {
    }

    juce::File folder;
};
