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
    /** Writes the file the user chose to save; true when it was written. */
    using Writer = std::function<bool (const juce::File& file)>;
    /** What a dialog is told of a choice (a default juce::File when
        cancelled): ok, and the dialog is done; or a failure, which the
        dialog shows while it stays open for another choice. */
    using Answer = std::function<juce::Result (const juce::File& chosen)>;

    /** What one dialog is asked. */
    struct Request
    {
        bool saving = false;
        juce::String title;
        juce::File start;
        juce::String patterns;
        // Saving: added to a chosen name without it. Opening: the file a
        // typed name stands for when the name itself is nothing there.
        juce::String extension;
    };

    virtual ~FileDialogs() = default;

    /** Asks for one existing file, starting in directory. A name typed
        without extension that is nothing there chooses the file of that name
        with the first pattern's extension, when there is one. */
    void open (const juce::String& title, const juce::File& directory, const juce::String& patterns,
               Callback callback);

    /** Asks for a file to write, starting at start (a directory or a file),
        asking before an existing file is overwritten, and writes it with
        write while the dialog is open: a write that fails is shown to the
        user and the dialog stays, so nothing closes as saved that was not.
        A chosen name without extension gets it added; when that names
        another existing file the dialog opens again on it, so the overwrite
        question is asked for the file that will really be written. */
    void save (const juce::String& title, const juce::File& start, const juce::String& patterns,
               const juce::String& extension, Writer write);

    /** A dialog is open. */
    bool isBusy() const noexcept { return busy; }

    /** file with extension appended, unless it already ends with it (case ignored). */
    static juce::File withExtension (const juce::File& file, const juce::String& extension);

    /** The extension of the first of patterns ("*.hvprs; *.x" gives
        ".hvprs"); empty when that one is no plain "*.extension". */
    static juce::String extensionOf (const juce::String& patterns);

    /** What the user is told when file could not be written. */
    static juce::String describeFailedWrite (const juce::File& file);

protected:
    /** Shows the dialog for request. answer must be called later or at once
        with the choice or a default juce::File; when it fails, the dialog
        shows its message and lets the user choose again, and answer is
        called again; once it succeeds it must not be called again. */
    virtual void launch (const Request& request, Answer answer) = 0;

private:
    void launchSave (const Request& request, Writer write);

    bool busy = false;
};

/** The toolkit's file dialogs: the operating system's dialog when zenity
    or kdialog is there, otherwise the toolkit's own dialog box, placed as a
    child of parent so that it shows inside the editor with its look and
    feel. The dialog box lives until the next dialog or this object ends;
    destroying this object closes an open dialog without calling back.

    The own dialog box is modal to its editor only: a cover behind it takes
    the clicks on the rest of that editor, and no state of the toolkit's,
    which is one per process, is used. A host runs many instances in one
    process, and each editor's input stays its own.

    Inside a plug-in's window embedded in the host's, the toolkit's own
    dialog gets no keys, so the name goes into a field of its own over its
    "file:" box, as the dialog opens (a load's as a save's), whenever what
    opened over the dialog closes and it waits for a name again, or on a
    click on the box: a window inside the editor's window, which takes the
    keys, shows only there, and leaves the host's window the one the window
    manager sees active, so its keys (Alt+F4) act on it. Return there acts
    as Return in the box, and Escape drops what was typed.
    Both keep the keys in the field: none typed while the dialog waits for a
    name goes to the host's window. When another window takes the keys, the
    field takes them back as soon as the host's window has the focus again,
    with its text and caret as they were.
    Its questions and messages open inside the dialog, centred over it and
    above it, so where they show never depends on where the host's window
    is. So does its "New Folder" box, whose name is typed in a field of the
    same kind, with the keys as soon as the box shows: Return there creates
    the folder, Escape cancels. */
class SystemFileDialogs : public FileDialogs,
                          private juce::AsyncUpdater
{
public:
    /** parent (the editor, not owned) must outlive this object. */
    explicit SystemFileDialogs (juce::Component* parent, bool useNativeDialogs = true);
    ~SystemFileDialogs() override;

    /** The open dialog box of the toolkit's own, for tests; null when none. */
    juce::FileChooserDialogBox* getDialogBox() const noexcept;

    /** The question before file is overwritten, in lines that the toolkit's
        alert box shows whole inside a parent of that width: the file's
        whole name, wrapped if it must be, and its folder shortened in the
        middle when it is too long. */
    static juce::String overwriteQuestion (const juce::File& file, const juce::Font& font, int parentWidth);
    /** message wrapped for the toolkit's alert box inside a parent of that width. */
    static juce::String fitMessage (const juce::String& message, const juce::Font& font, int parentWidth);

protected:
    void launch (const Request& request, Answer answer) override;

private:
    class Cover;
    class Prompt;
    class NameField;
    class FolderBox;
    class OwnDialog;

    void launchNative (const Request& request, Answer answer);
    void handleAsyncUpdate() override;

    juce::Component::SafePointer<juce::Component> parent;
    const bool useNativeDialogs;
    std::unique_ptr<juce::FileChooser> chooser;
    // After the chooser: a failed write of a native dialog's choice is told in the editor.
    std::unique_ptr<Prompt> nativeFailure;
    std::unique_ptr<OwnDialog> ownDialog;
    // The dialog before, which may still be running its last answer.
    std::unique_ptr<OwnDialog> retired;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SystemFileDialogs)
};
