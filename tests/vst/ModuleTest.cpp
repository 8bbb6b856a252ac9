// The module as a whole: what it exports, how instances come and go, and
// unloading and loading it again in one process.

#include "VstTestSupport.h"

#include <dlfcn.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <thread>

using namespace vsttest;

namespace
{
class ModuleLife : public ::testing::TestWithParam<std::string>
{
protected:
    // The product path is the fixture's private copy, so a product test never touches the module
    // other tests load.
    std::string path() const { return GetParam() == "product" ? product.path : standInModulePath(); }

    const PrivateModule product { "module-life" };
};

std::set<std::string> definedDynamicSymbols (const std::string& path)
{
    std::set<std::string> symbols;
    // The library's defined dynamic symbols come from the nm tool; its errors are discarded, so a
    // failing nm yields an empty set.
    const std::string command = "nm -D --defined-only '" + path + "' 2>/dev/null";
    FILE* pipe = popen (command.c_str(), "r");
    if (pipe == nullptr)
        return symbols;
    char line[1024];
    while (std::fgets (line, sizeof (line), pipe) != nullptr)
    {
        // Each nm line reads as address, type and name; a line with fewer than three words is
        // skipped.
        std::istringstream words (line);
        std::string address, type, name;
        if (words >> address >> type >> name)
            symbols.insert (name);
    }
    pclose (pipe);
    return symbols;
}
} // namespace

INSTANTIATE_TEST_SUITE_P (Modules, ModuleLife, ::testing::Values ("product", "standIn"),
                         [] (const auto& info) { return info.param; });

TEST_P (ModuleLife, ExportsOnlyTheEntry)
{
    // Exactly one defined dynamic symbol is expected, the entry itself.
    EXPECT_EQ (definedDynamicSymbols (path()), std::set<std::string> { "VSTPluginMain" });
}

TEST_P (ModuleLife, VersionZeroGivesNoEffectAndLeavesTheModuleUsable)
{
    vsthost::Module module (path());
    vsthost::HostSettings refusing;
    // A host answering version 0 is refused; calling the entry twice shows the refusal leaves
    // nothing behind that breaks a later normal load.
    refusing.versionAnswer = 0;
    EXPECT_EQ (vsthost::Plugin::callEntry (module, refusing), nullptr);
    EXPECT_EQ (vsthost::Plugin::callEntry (module, refusing), nullptr);

    vsthost::Plugin plugin (module);
    EXPECT_EQ (plugin.getEffectName(), "Halvenor");
}

TEST_P (ModuleLife, TwoInstancesOpenAndCloseInEitherOrder)
{
    vsthost::Module module (path());
    // Both closing orders are tried, each with a fresh pair of instances on the same loaded
    // module.
    for (bool firstClosesFirst : { true, false })
    {
        auto first = std::make_unique<vsthost::Plugin> (module);
        auto second = std::make_unique<vsthost::Plugin> (module);
        first->open();
        second->open();
        first->setParameter (0, 0.1f);
        second->setParameter (0, 0.9f);
        EXPECT_NEAR (first->getParameter (0), 0.1f, 1e-6f);
        EXPECT_NEAR (second->getParameter (0), 0.9f, 1e-6f);

        second->setSampleRate (44100.0);
        second->setBlockSize (64);
        second->resume();
        if (firstClosesFirst)
            first.reset();
        else
            second.reset();

        // The survivor is prepared and rendered again after its sibling closed, to show closing
        // one instance leaves the other working.
        auto& remaining = firstClosesFirst ? *second : *first;
        vsthost::Channels input (2, std::vector<float> (64, 0.1f));
        remaining.setSampleRate (44100.0);
        remaining.setBlockSize (64);
        remaining.resume();
        const auto output = vsthost::render (remaining, input, 64, 64);
        EXPECT_EQ (output.size(), 2u);
    }
}

TEST_P (ModuleLife, UnloadsAndLoadsAgainInOneProcess)
{
    // Each round loads and unloads the module through its own Instance, so state left from a
    // previous load would show in later rounds.
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE (round);
        Instance instance { path() };
        instance->setSampleRate (48000.0);
        instance->setBlockSize (128);
        instance->resume();
        instance->setParameter (5, 0.4f);
        instance->idle();
        vsthost::Channels input (2, std::vector<float> (128, 0.1f));
        vsthost::render (*instance, input, 128, 128);
        EXPECT_NEAR (instance->getParameter (5), 0.4f, 1e-6f);
        EXPECT_EQ (instance->getEffect()->initialDelay, 32);
    }

    // Nothing of the module stays behind once its last instance is closed.
    void* stillLoaded = dlopen (path().c_str(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_EQ (stillLoaded, nullptr);
    if (stillLoaded != nullptr)
        dlclose (stillLoaded);
}

TEST_P (ModuleLife, LaterInstancesMayStartOnAnotherThread)
{
    // The module stays loaded while its only instance closes, so the next instance starts in a
    // process that already used it.
    vsthost::Module module (path());
    {
        vsthost::Plugin first (module);
        first.idle();
    }

    // With no instance left the toolkit was shut down; a host thread that
    // starts the next instance becomes the message thread.
    std::string name;
    std::thread other ([&] {
        vsthost::Plugin plugin (module);
        plugin.idle();
        name = plugin.getEffectName();
    });
    other.join();
    EXPECT_EQ (name, "Halvenor");
}
