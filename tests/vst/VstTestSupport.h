#pragma once

// Shared by the tests that load a built plug-in module as a host does.

#include "VstHost.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace vsttest
{
/** The product module the build made (HALVENOR_SO). */
inline std::string productModulePath()
{
    const char* path = std::getenv ("HALVENOR_SO");
    return path != nullptr ? path : "";
}

/** The stand-in module: the same entry code and wrapper around a processor
    whose output is a known gain of its input. */
inline std::string standInModulePath()
{
    return HALVENOR_STANDIN_SO;
}

/** A private copy of the product module in a folder of its own. The plug-in
    reads its user settings from beside itself and writes them back when an
    instance closes: tests that loaded the build's module would share (and
    could change) one settings file while they run in parallel. */
struct PrivateModule
{
    explicit PrivateModule (const std::string& purpose)
    {
        namespace fs = std::filesystem;
        static std::atomic<int> made { 0 };
        folder = fs::path (::testing::TempDir())
                 / ("halvenor-" + purpose + "-" + std::to_string (::getpid()) + "-" + std::to_string (made++));
        std::error_code error;
        fs::remove_all (folder, error);
        const fs::path source (productModulePath());
        copied = ! source.empty() && fs::create_directories (folder, error)
              && fs::copy_file (source, folder / source.filename(), error);
        path = (folder / source.filename()).string();
    }

    ~PrivateModule()
    {
        std::error_code error;
        std::filesystem::remove_all (folder, error);
    }

    PrivateModule (const PrivateModule&) = delete;
    PrivateModule& operator= (const PrivateModule&) = delete;

    /** A file of the given name beside the copy. */
    std::string file (const std::string& name) const { return (folder / name).string(); }

    std::filesystem::path folder;
    std::string path;
    bool copied = false;
};

/** A loaded module with one open instance, closed before the module goes. */
struct Instance
{
    explicit Instance (const std::string& path, vsthost::HostSettings settings = {})
        : module (std::make_unique<vsthost::Module> (path)), plugin (std::make_unique<vsthost::Plugin> (*module, settings))
    {
        plugin->open();
    }

    ~Instance()
    {
        plugin.reset();
        module.reset();
    }

    vsthost::Plugin& operator*() { return *plugin; }
    vsthost::Plugin* operator->() { return plugin.get(); }

    std::unique_ptr<vsthost::Module> module;
    std::unique_ptr<vsthost::Plugin> plugin;
};

/** A host chunk as the plug-in writes them: "VC2!", length, text, 0, 0. */
inline std::vector<std::uint8_t> makeBlob (const std::string& xml, std::uint32_t declaredLength, bool terminate = true)
{
    std::vector<std::uint8_t> blob { 'V', 'C', '2', '!' };
    for (int shift = 0; shift < 32; shift += 8)
        blob.push_back ((std::uint8_t) (declaredLength >> shift));
    blob.insert (blob.end(), xml.begin(), xml.end());
    if (terminate)
        blob.insert (blob.end(), { 0, 0 });
    return blob;
}

/** The XML text inside a chunk the plug-in wrote, or empty. */
inline std::string blobText (const std::vector<std::uint8_t>& blob)
{
    if (blob.size() < 10 || std::memcmp (blob.data(), "VC2!", 4) != 0)
        return {};
    std::uint32_t length = 0;
    for (int i = 0; i < 4; ++i)
        length |= (std::uint32_t) blob[(size_t) (4 + i)] << (8 * i);
    if (length > blob.size() - 8)
        return {};
    return std::string (blob.begin() + 8, blob.begin() + 8 + (std::ptrdiff_t) length);
}

inline std::vector<float> parameterValues (vsthost::Plugin& plugin)
{
    std::vector<float> values;
    for (int i = 0; i < plugin.getNumParameters(); ++i)
        values.push_back (plugin.getParameter (i));
    return values;
}

inline std::vector<vsthost::HostEvent> automationOnly (const std::vector<vsthost::HostEvent>& events)
{
    std::vector<vsthost::HostEvent> automation;
    for (const auto& event : events)
        if (event.kind == vsthost::HostEvent::Kind::automate)
            automation.push_back (event);
    return automation;
}
} // namespace vsttest
