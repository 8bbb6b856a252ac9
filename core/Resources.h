#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>

// Data built into the module, addressed by a file-like name such as
// "parameters.xml": the part after the last point is the type, the part
// before it the name; both match without regard to case. Any thread.

/** One embedded file: its original file name and its bytes. */
struct ResourceEntry
{
    const char* fileName;
    const void* data;
    int size;
};

/** A table of embedded files; the module's own one is the default. */
struct ResourceTable
{
    const ResourceEntry* entries = nullptr;
    int count = 0;
};

/** The module's table, generated at build time from resources/. */
const ResourceTable& getModuleResourceTable();

/** For tools and tests only: a table searched after the module's own by the
    lookups that take no table, so that skins outside the module (test
    fixtures) can be read through the controls. The table must outlive its
    use; null removes it. The plug-in never sets one. */
void setFallbackResourceTable (const ResourceTable* table);

/** The bytes of a resource in a new block the caller owns; null when the
    resource is missing or empty. */
std::unique_ptr<juce::MemoryBlock> getResourceData (const juce::String& name);
std::unique_ptr<juce::MemoryBlock> getResourceData (const ResourceTable& table, const juce::String& name);

/** The resource as UTF-8 text up to its end or its first zero byte; empty
    when it cannot be loaded. */
juce::String getResourceString (const juce::String& name);
juce::String getResourceString (const ResourceTable& table, const juce::String& name);

/** Decodes the resource into image. True whenever the resource was found
    (image becomes null when it does not decode); false, image untouched,
    when it was not found. */
bool getResourceImage (const juce::String& name, juce::Image& image);
bool getResourceImage (const ResourceTable& table, const juce::String& name, juce::Image& image);

/** Full path of the plug-in module, from the loader. */
juce::File getModuleFile();
