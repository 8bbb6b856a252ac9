#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>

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
    when it was not found. An image of the module's own table is decoded
    once while a SharedResourceImages lives and then shared (see below):
    draw from it, never into it. */
bool getResourceImage (const juce::String& name, juce::Image& image);
bool getResourceImage (const ResourceTable& table, const juce::String& name, juce::Image& image);

/** The process's decoded images of data built into the module (the skin's
    background, strips and fonts, the framework's artwork), keyed by the
    address of their encoded bytes. Every instance's editor draws from the
    same pixels: an image is shared by reference count, so nobody may draw
    into one. The store has no timer; it lives while anyone holds a
    SharedResourceImages (each editor does) and takes its images with it
    (those still in use stay alive through their own count). Any thread. */
class ResourceImageStore
{
public:
    /** The image decoded from these bytes, decoded now the first time. */
    juce::Image get (const void* data, int size);
    /** How many images are held (for tests). */
    int getNumImages();

private:
    std::mutex lock;
    std::map<const void*, juce::Image> images;
};

using SharedResourceImages = juce::SharedResourcePointer<ResourceImageStore>;

/** Full path of the plug-in module, from the loader. */
juce::File getModuleFile();
