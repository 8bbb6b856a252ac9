#include "FileDialogs.h"

void FileDialogs::open (const juce::String& title, const juce::File& directory, const juce::String& patterns,
                        Callback callback)
{
    if (busy)
        return;

    busy = true;
    launch ({ false, title, directory, patterns },
            [this, callback] (const juce::File& chosen) { finish (callback, chosen); });
}

void FileDialogs::save (const juce::String& title, const juce::File& start, const juce::String& patterns,
                        const juce::String& extension, Callback callback)
{
    if (busy)
        return;

    busy = true;
    launchSave ({ true, title, start, patterns }, extension, std::move (callback));
}

void FileDialogs::launchSave (const Request& request, const juce::String& extension, Callback callback)
{
    launch (request, [this, request, extension, callback] (const juce::File& chosen)
    {
        const auto file = chosen == juce::File() ? chosen : withExtension (chosen, extension);

        // The dialog asked about the typed name only; ask again for the real target.
        if (file != chosen && file.exists())
        {
            auto again = request;
            again.start = file;
            launchSave (again, extension, callback);
            return;
        }

        finish (callback, file);
    });
}

void FileDialogs::finish (const Callback& callback, const juce::File& chosen)
{
    busy = false;
    if (callback)
        callback (chosen);
}

juce::File FileDialogs::withExtension (const juce::File& file, const juce::String& extension)
{
    if (extension.isEmpty() || file.hasFileExtension (extension))
        return file;

    const auto dotted = extension.startsWithChar ('.') ? extension : "." + extension;
    return file.getSiblingFile (file.getFileName() + dotted);
}

//==============================================================================
SystemFileDialogs::SystemFileDialogs (juce::Component* parentComponent, bool useNative)
    : parent (parentComponent), useNativeDialogs (useNative)
{
}

SystemFileDialogs::~SystemFileDialogs() = default;

void SystemFileDialogs::launch (const Request& request, Callback finished)
{
    // The previous chooser has called back; it may go now.
    chooser = std::make_unique<juce::FileChooser> (request.title, request.start, request.patterns,
                                                   useNativeDialogs, false, parent.getComponent());

    const int flags = request.saving
                        ? juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                              | juce::FileBrowserComponent::warnAboutOverwriting
                        : juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;

    chooser->launchAsync (flags, [finished] (const juce::FileChooser& done) { finished (done.getResult()); });
}
