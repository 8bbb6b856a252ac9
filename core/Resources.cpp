/*
 * Turns the build-time generated resource list into a table of file names and bytes, and answers
 * lookups by splitting the requested name at its last point and comparing name and type without
 * regard to case. Lookups that take no table go through tableHolding: it uses the module's table,
 * and uses a table set by setFallbackResourceTable only when the module lacks the name. Data
 * lookups copy the bytes into a new block, and string lookups stop at the first zero byte. Image
 * lookups decode the bytes; for the module's table they share the decoded images through a
 * process-wide store keyed by byte address.
 */
#include "Resources.h"

#include "HalvenorBinaryData.h"

#include <atomic>
#include <vector>

namespace
{
// The generator lists each file once under its original name; split it the
// way lookups split theirs, at the last point.
void splitResourceName (const juce::String& text, juce::String& name, juce::String& type)
{
    // Splitting at the last point means "a.b.xml" gives name "a.b" and type "xml".
    const int point = text.lastIndexOfChar ('.');
    if (point < 0)
    {
        // With no point the whole text becomes the type and the name is empty, so findEntry
        // refuses such a name. Likewise ".xml" has an empty name and "file." an empty type.
        name = {};
        type = text;
        return;
    }
    name = text.substring (0, point);
    type = text.substring (point + 1);
}

std::vector<ResourceEntry> buildModuleEntries()
{
    std::vector<ResourceEntry> entries;
    // The getter reports each entry's byte count through size, which is reset for every index.
    for (int i = 0; i < HalvenorBinaryData::namedResourceListSize; ++i)
    {
        int size = 0;
        const char* data = HalvenorBinaryData::getNamedResource (HalvenorBinaryData::namedResourceList[i], size);
        entries.push_back ({ HalvenorBinaryData::originalFilenames[i], data, size });
    }
    return entries;
}

const ResourceEntry* findEntry (const ResourceTable& table, const juce::String& resourceName)
{
    juce::String name, type;
    splitResourceName (resourceName, name, type);
    // Like the platform lookup: a name is needed, and case does not matter.
    if (name.isEmpty() || type.isEmpty())
        return nullptr;

    // This is a linear search, and the first entry that matches wins. An entry that differs from
    // an earlier one only in case can never be found.
    for (int i = 0; i < table.count; ++i)
    {
        juce::String entryName, entryType;
        splitResourceName (juce::String::fromUTF8 (table.entries[i].fileName), entryName, entryType);
        if (entryName.equalsIgnoreCase (name) && entryType.equalsIgnoreCase (type))
            return table.entries + i;
    }
    return nullptr;
}

// The pointer is atomic so that a setter on one thread and lookups on any thread do not race. The
// table it points to is not copied and must outlive its use.
std::atomic<const ResourceTable*> fallbackTable { nullptr };

/** The module's table, or the fallback when only that one holds the name. */
const ResourceTable& tableHolding (const juce::String& name)
{
    const auto& module = getModuleResourceTable();
    // The module wins when both tables hold the name. When neither holds it, the fallback is
    // returned and the lookup fails there instead.
    if (const auto* fallback = fallbackTable.load(); fallback != nullptr && findEntry (module, name) == nullptr)
        return *fallback;
    return module;
}
} // namespace

const ResourceTable& getModuleResourceTable()
{
    // Function-local statics are built once, on the first call, with thread-safe initialisation.
    // The table points into the vector, which is never changed afterwards, so that pointer stays
    // valid.
    static const std::vector<ResourceEntry> entries = buildModuleEntries();
    static const ResourceTable table { entries.data(), (int) entries.size() };
    return table;
}

void setFallbackResourceTable (const ResourceTable* table)
{
    fallbackTable.store (table);
}

std::unique_ptr<juce::MemoryBlock> getResourceData (const ResourceTable& table, const juce::String& name)
{
    const ResourceEntry* entry = findEntry (table, name);
    // An entry with zero size or no data reads as missing, so callers never get an empty block.
    if (entry == nullptr || entry->size <= 0 || entry->data == nullptr)
        return nullptr;
    return std::make_unique<juce::MemoryBlock> (entry->data, (size_t) entry->size);
}

std::unique_ptr<juce::MemoryBlock> getResourceData (const juce::String& name)
{
    return getResourceData (tableHolding (name), name);
}

juce::String getResourceString (const ResourceTable& table, const juce::String& name)
{
    const auto block = getResourceData (table, name);
    if (block == nullptr)
        return {};
    const auto* bytes = static_cast<const char*> (block->getData());
    size_t length = 0;
    // The scan is bounded by the block size, so bytes with no zero read to their end. For example,
    // the bytes "ab\0cd" read as "ab".
    while (length < block->getSize() && bytes[length] != 0)
        ++length;
    return juce::String::fromUTF8 (bytes, (int) length);
}

juce::String getResourceString (const juce::String& name)
{
    return getResourceString (tableHolding (name), name);
}

juce::Image ResourceImageStore::get (const void* data, int size)
{
    // The lock is held across the decode, so two threads asking for the same bytes decode them
    // once; the second one waits.
    const std::lock_guard<std::mutex> guard (lock);
    auto found = images.find (data);
    if (found == images.end())
        found = images.emplace (data, juce::ImageFileFormat::loadFrom (data, (size_t) size)).first;
    return found->second;
}

int ResourceImageStore::getNumImages()
{
    const std::lock_guard<std::mutex> guard (lock);
    return (int) images.size();
}

bool getResourceImage (const ResourceTable& table, const juce::String& name, juce::Image& image)
{
    const ResourceEntry* entry = findEntry (table, name);
    if (entry == nullptr || entry->size <= 0 || entry->data == nullptr)
        return false;

    // The module's bytes live as long as the process: their address is a
    // key. Other tables (tests, tools) may be rebuilt at the same address.
    if (&table == &getModuleResourceTable())
    {
        // Holding the pointer keeps the store alive for this call. If no one else holds one, the
        // store is made and destroyed right here, and nothing stays cached.
        const SharedResourceImages store;
        image = store->get (entry->data, entry->size);
    }
    else
    {
        // Other tables decode afresh on each call, and nothing is kept.
        image = juce::ImageFileFormat::loadFrom (entry->data, (size_t) entry->size);
    }
    return true;
}

bool getResourceImage (const juce::String& name, juce::Image& image)
{
    return getResourceImage (tableHolding (name), name, image);
}

juce::File getModuleFile()
{
    // JUCE resolves this with dladdr on its own code, i.e. this module.
    return juce::File::getSpecialLocation (juce::File::currentExecutableFile);
}
