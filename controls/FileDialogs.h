#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** Open and save dialogs that complete asynchronously (a plug-in has no
    modal loops). One dialog at a time: while one is open, further requests
    are ignored, so a second click on a "Load" button does nothing. A
    component reaches the dialogs through a pointer its owner (the editor)
    hands it; tests hand in a fake that answers at once. Message thread only. */
class FileDialogs
{
public:
    /** Receives the chosen file, or a default juce::File when cancelled. */
    using Callback = std::function<void (const juce::File& chosen)>;

    /** What one dialog is asked. */
    struct Request
    {
        bool saving = false;
        juce::String title;
        juce::File start;
        juce::String patterns;
    };

    virtual ~FileDialogs() = default;

    /** Asks for one existing file, starting in directory. */
    void open (const juce::String& title, const juce::File& directory, const juce::String& patterns,
               Callback callback);

    /** Asks for a file to write, starting at start (a directory or a file),
        asking before an existing file is overwritten. A chosen name without
        extension gets it added; when that names another existing file the
        dialog opens again on it, so the overwrite question is asked for the
        file that will really be written. */
    void save (const juce::String& title, const juce::File& start, const juce::String& patterns,
               const juce::String& extension, Callback callback);

    /** A dialog is open. */
    bool isBusy() const noexcept { return busy; }

    /** file with extension appended, unless it already ends with it (case ignored). */
    static juce::File withExtension (const juce::File& file, const juce::String& extension);

protected:
    /** Shows the dialog for request; finished must be called exactly once,
        later or at once, with the choice or a default juce::File. */
    virtual void launch (const Request& request, Callback finished) = 0;

private:
    void launchSave (const Request& request, const juce::String& extension, Callback callback);
    void finish (const Callback& callback, const juce::File& chosen);

    bool busy = false;
};

/** The toolkit's file chooser: the operating system's dialog when zenity
    or kdialog is there, otherwise the toolkit's own dialog box, placed as a
    child of parent so that it shows inside the editor with its look and
    feel. The chooser lives until the next dialog or this object ends;
    destroying this object closes an open dialog without calling back.

    Inside a plug-in's window embedded in the host's, the toolkit's own
    dialog gets no keys, so a click on its "file:" box lifts the name into a
    field of its own on the desktop over it, as the preset name is edited;
    Return there acts as Return in the box. Its question before a file is
    overwritten opens inside the dialog, centred over it and above it, so
    where it shows never depends on where the host's window is. Its "New
    Folder" box stays on the desktop, where it gets keys, but is the
    dialog's: it goes with the dialog or when the editor's window goes. */
class SystemFileDialogs : public FileDialogs
{
public:
    /** parent (the editor, not owned) must outlive this object. */
    explicit SystemFileDialogs (juce::Component* parent, bool useNativeDialogs = true);
    ~SystemFileDialogs() override;

    /** The open chooser, for tests of the toolkit's own dialog; null when none. */
    juce::FileChooser* getChooser() const noexcept { return chooser.get(); }

protected:
    void launch (const Request& request, Callback finished) override;

private:
    class NameField;
    class OwnDialog;

    juce::Component::SafePointer<juce::Component> parent;
    const bool useNativeDialogs;
    std::unique_ptr<juce::FileChooser> chooser;
    // Declared after the chooser: it goes first, while the dialog box is still there.
    std::unique_ptr<OwnDialog> ownDialog;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SystemFileDialogs)
};
