#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

/** One built-in image: its file name, fixed size, role and how it is drawn
    into a cleared ARGB image of that size. */
struct ArtEntry
{
    juce::String fileName;
    int width;
    int height;
    juce::String role;
    std::function<void (juce::Graphics&, int width, int height)> draw;
};

/** Every compiled-in image the framework sizes, in a fixed order. */
std::vector<ArtEntry> makeArtCatalogue();

/** The entry drawn into a new image. */
juce::Image renderArt (const ArtEntry& entry);
