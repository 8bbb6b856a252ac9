#include "FileDialogs.h"

#include "AncestorWatcher.h"
#include "FindDescendant.h"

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

/** The dialog's file name while it is typed: a field on the desktop at the
    place of the dialog's "file:" box, which the window manager lets take the
    keys. Every change goes to the box at once; Return hands over to the
    box's own Return, Escape puts the old name back, and a click elsewhere,
    a lost focus or the dialog's window going away ends the typing. Modal
    while it shows: the dialog beneath is modal too and would take its keys. */
class SystemFileDialogs::NameField : public juce::TextEditor,
                                     private juce::TextEditor::Listener
{
public:
    explicit NameField (juce::TextEditor& nameBox)
        : box (&nameBox), nameBefore (nameBox.getText())
    {
        setLookAndFeel (&nameBox.getLookAndFeel());
        setMultiLine (false);
        setPopupMenuEnabled (false);
        for (const int id : { backgroundColourId, textColourId, highlightColourId, highlightedTextColourId,
                              outlineColourId, focusedOutlineColourId, shadowColourId })
            setColour (id, nameBox.findColour (id));
        setFont (nameBox.getFont());
        setBorder (nameBox.getBorder());
        setIndents (nameBox.getLeftIndent(), nameBox.getTopIndent());
        setText (nameBefore, false);
        addListener (this);
        // The host may close its window while the name is typed.
        watcher = std::make_unique<AncestorWatcher> (nameBox, [this] (juce::Component*) { close(); });
    }

    ~NameField() override
    {
        watcher.reset();
        removeListener (this);
        setLookAndFeel (nullptr);
    }

    void show()
    {
        setBounds (box->getScreenBounds());
        addToDesktop (juce::ComponentPeer::windowIsTemporary);
        setVisible (true);
        enterModalState (false);
        grabKeyboardFocus();
        moveCaretToEnd();
    }

    void inputAttemptWhenModal() override { close(); }

private:
    void textEditorTextChanged (juce::TextEditor&) override
    {
        if (box != nullptr)
            box->setText (getText(), true);
    }

    void textEditorReturnKeyPressed (juce::TextEditor&) override
    {
        close();
        if (box != nullptr && box->onReturnKey)
            box->onReturnKey();
    }

    void textEditorEscapeKeyPressed (juce::TextEditor&) override
    {
        if (box != nullptr)
            box->setText (nameBefore, true);
        close();
    }

    void textEditorFocusLost (juce::TextEditor&) override { close(); }

    void close()
    {
        watcher.reset();
        if (isCurrentlyModal (false))
            exitModalState (0);
        setVisible (false);
        if (isOnDesktop())
            removeFromDesktop();
    }

    juce::Component::SafePointer<juce::TextEditor> box;
    const juce::String nameBefore;
    std::unique_ptr<AncestorWatcher> watcher;
};

/** What is added to the toolkit's own dialog box: the file name typed in a
    field of its own, and the overwrite question inside the dialog. */
class SystemFileDialogs::OwnDialog : private juce::MouseListener
{
public:
    OwnDialog (juce::FileChooserDialogBox& dialogBox, bool savingDialog)
        : box (&dialogBox), saving (savingDialog)
    {
        browser = findDescendant<juce::FileBrowserComponent> (dialogBox);
        if (browser == nullptr)
            return;
        // The browser's own child text editor is the "file:" box.
        for (auto* child : browser->getChildren())
            if (auto* editor = dynamic_cast<juce::TextEditor*> (child))
                nameBox = editor;
        if (nameBox != nullptr)
            nameBox->addMouseListener (this, false);

        const auto verb = browser->getActionVerb();
        okButton = findDescendant<juce::TextButton> (
            dialogBox, [&] (juce::TextButton& button) { return button.getButtonText() == verb; });
        if (okButton != nullptr && saving)
            okButton->onClick = [this] { okPressed(); };
        newFolderButton = findDescendant<juce::TextButton> (
            dialogBox, [] (juce::TextButton& button) { return button.getButtonText() == TRANS ("New Folder"); });
        if (newFolderButton != nullptr)
            newFolderButton->onClick = [this] { askForNewFolder(); };
    }

    ~OwnDialog() override
    {
        closeFolderBox();
        nameField.reset();
        prompt.reset();
        if (nameBox != nullptr)
            nameBox->removeMouseListener (this);
    }

private:
    void mouseUp (const juce::MouseEvent& event) override
    {
        // After the release, which tells the toolkit where the host's window is now.
        if (event.eventComponent != nameBox.getComponent() || nameBox->isReadOnly() || ! nameBox->isShowing()
            || (prompt != nullptr && prompt->isCurrentlyModal()))
            return;
        nameField = std::make_unique<NameField> (*nameBox);
        nameField->show();
    }

    void okPressed()
    {
        if (box == nullptr || browser == nullptr)
            return;
        const auto file = browser->getSelectedFile (0);
        if (! file.exists())
        {
            box->exitModalState (1);
            return;
        }

        prompt.reset (box->getLookAndFeel().createAlertWindow (
            TRANS ("File already exists"),
            TRANS ("There's already a file called: FLNM").replace ("FLNM", file.getFullPathName()) + "\n\n"
                + TRANS ("Are you sure you want to overwrite it?"),
            TRANS ("Overwrite"), TRANS ("Cancel"), {}, juce::MessageBoxIconType::WarningIcon, 2, box));
        showPromptInside ([safeBox = box] (int result)
                          {
                              if (result != 0 && safeBox != nullptr)
                                  safeBox->exitModalState (1);
                          });
    }

    /** The prompt as a child of the dialog: laid out again for it and
        centred over it while still hidden, then shown above it. It has
        buttons only, so it needs no keys of its own. */
    void showPromptInside (std::function<void (int)> answered)
    {
        if (prompt == nullptr || box == nullptr)
            return;
        box->addChildComponent (*prompt);
        prompt->sendLookAndFeelChange();
        prompt->setCentrePosition (box->getLocalBounds().getCentre());
        prompt->setVisible (true);
        prompt->toFront (true);
        prompt->enterModalState (true, juce::ModalCallbackFunction::create (std::move (answered)), false);
    }

    /** The toolkit's "New Folder" box, but this dialog's: it stays on the
        desktop, where its name field gets keys, and goes with the dialog or
        as soon as the editor's window goes. Left to the toolkit it would
        outlive the editor and the plug-in's display connection. */
    void askForNewFolder()
    {
        if (box == nullptr || browser == nullptr || ! browser->getRoot().isDirectory())
            return;
        closeFolderBox();
        folderBox = std::make_unique<juce::AlertWindow> (TRANS ("New Folder"), TRANS ("Please enter the name for the folder"),
                                                         juce::MessageBoxIconType::NoIcon, box);
        folderBox->addTextEditor ("Folder Name", {}, {}, false);
        folderBox->addButton (TRANS ("Create Folder"), 1, juce::KeyPress (juce::KeyPress::returnKey));
        folderBox->addButton (TRANS ("Cancel"), 0, juce::KeyPress (juce::KeyPress::escapeKey));
        folderWatcher = std::make_unique<AncestorWatcher> (*box, [this] (juce::Component*) { closeFolderBox(); });
        // The toolkit answers after the box is gone too: the box, when still
        // there, stands for this object.
        folderBox->enterModalState (true, juce::ModalCallbackFunction::create (
                                              [this, asked = juce::Component::SafePointer<juce::AlertWindow> (folderBox.get())] (int result)
                                              {
                                                  if (asked == nullptr)
                                                      return;
                                                  const auto name = asked->getTextEditorContents ("Folder Name");
                                                  closeFolderBox();
                                                  if (result != 0)
                                                      createFolder (name);
                                              }),
                                    true);
    }

    void closeFolderBox()
    {
        folderWatcher.reset();
        folderBox.reset();
    }

    void createFolder (const juce::String& typed)
    {
        const auto name = juce::File::createLegalFileName (typed);
        if (name.isEmpty() || box == nullptr || browser == nullptr)
            return;
        const bool created = browser->getRoot().getChildFile (name).createDirectory().wasOk();
        browser->refresh();
        if (created)
            return;
        prompt.reset (box->getLookAndFeel().createAlertWindow (TRANS ("New Folder"), TRANS ("Couldn't create the folder!"),
                                                               TRANS ("OK"), {}, {}, juce::MessageBoxIconType::WarningIcon,
                                                               1, box));
        showPromptInside ([] (int) {});
    }

    juce::Component::SafePointer<juce::FileChooserDialogBox> box;
    juce::Component::SafePointer<juce::FileBrowserComponent> browser;
    juce::Component::SafePointer<juce::TextEditor> nameBox;
    juce::Component::SafePointer<juce::TextButton> okButton;
    juce::Component::SafePointer<juce::TextButton> newFolderButton;
    const bool saving;
    std::unique_ptr<NameField> nameField;
    std::unique_ptr<juce::AlertWindow> prompt;
    std::unique_ptr<juce::AlertWindow> folderBox;
    std::unique_ptr<AncestorWatcher> folderWatcher;
};

//==============================================================================
SystemFileDialogs::SystemFileDialogs (juce::Component* parentComponent, bool useNative)
    : parent (parentComponent), useNativeDialogs (useNative)
{
}

SystemFileDialogs::~SystemFileDialogs()
{
    ownDialog.reset();
    chooser.reset();
}

void SystemFileDialogs::launch (const Request& request, Callback finished)
{
    // The previous chooser has called back; it may go now, after what was added to it.
    ownDialog.reset();
    chooser = std::make_unique<juce::FileChooser> (request.title, request.start, request.patterns,
                                                   useNativeDialogs, false, parent.getComponent());

    const int flags = request.saving
                        ? juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                              | juce::FileBrowserComponent::warnAboutOverwriting
                        : juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;

    chooser->launchAsync (flags, [finished] (const juce::FileChooser& done) { finished (done.getResult()); });

    // The toolkit's own dialog box, when it opened one, is the parent's newest child.
    if (parent != nullptr)
        for (int i = parent->getNumChildComponents(); --i >= 0;)
            if (auto* box = dynamic_cast<juce::FileChooserDialogBox*> (parent->getChildComponent (i)))
            {
                ownDialog = std::make_unique<OwnDialog> (*box, request.saving);
                break;
            }
}
