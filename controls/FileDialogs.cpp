#include "FileDialogs.h"

#include "AncestorWatcher.h"
#include "FindDescendant.h"
#include "HostFocus.h"

void FileDialogs::open (const juce::String& title, const juce::File& directory, const juce::String& patterns,
                        Callback callback)
{
    if (busy)
        return;

    busy = true;
    launch ({ false, title, directory, patterns, extensionOf (patterns) },
            [this, callback] (const juce::File& chosen)
            {
                busy = false;
                if (callback)
                    callback (chosen);
                return juce::Result::ok();
            });
}

void FileDialogs::save (const juce::String& title, const juce::File& start, const juce::String& patterns,
                        const juce::String& extension, Writer write)
{
    if (busy)
        return;

    busy = true;
    launchSave ({ true, title, start, patterns, extension }, std::move (write));
}

void FileDialogs::launchSave (const Request& request, Writer write)
{
    launch (request, [this, request, write] (const juce::File& chosen)
    {
        if (chosen == juce::File())
        {
            busy = false;
            return juce::Result::ok();
        }

        // The dialog asked about the typed name only; ask again for the real target.
        const auto file = withExtension (chosen, request.extension);
        if (file != chosen && file.exists())
        {
            auto again = request;
            again.start = file;
            launchSave (again, write);
            return juce::Result::ok();
        }

        if (! write || ! write (file))
            return juce::Result::fail (describeFailedWrite (file));

        busy = false;
        return juce::Result::ok();
    });
}

juce::File FileDialogs::withExtension (const juce::File& file, const juce::String& extension)
{
    if (extension.isEmpty() || file.hasFileExtension (extension))
        return file;

    const auto dotted = extension.startsWithChar ('.') ? extension : "." + extension;
    return file.getSiblingFile (file.getFileName() + dotted);
}

juce::String FileDialogs::extensionOf (const juce::String& patterns)
{
    const auto first = juce::StringArray::fromTokens (patterns, ";,", {})[0].trim();
    const auto extension = first.fromFirstOccurrenceOf ("*", false, false);
    if (! first.startsWith ("*.") || extension.length() < 2 || extension.containsAnyOf ("*?"))
        return {};
    return extension;
}

juce::String FileDialogs::describeFailedWrite (const juce::File& file)
{
    const auto folder = file.getParentDirectory();
    if (! folder.isDirectory())
        return TRANS ("There's no folder called: FLDR").replace ("FLDR", folder.getFullPathName()) + "\n\n"
               + TRANS ("\"FLNM\" was not saved.").replace ("FLNM", file.getFileName());

    return TRANS ("\"FLNM\" could not be written in FLDR.").replace ("FLNM", file.getFileName())
               .replace ("FLDR", folder.getFullPathName())
           + "\n\n" + TRANS ("The folder may be read-only or the disk full.");
}

//==============================================================================
namespace
{
/** text broken into lines no wider than width: between words where it
    can, inside a word that is wider on its own. */
juce::String wrapToWidth (const juce::String& text, const juce::Font& font, float width)
{
    juce::StringArray lines;
    juce::String line;
    const auto fits = [&] (const juce::String& candidate) { return font.getStringWidthFloat (candidate) <= width; };
    for (auto word : juce::StringArray::fromTokens (text, " ", {}))
    {
        const auto joined = line.isEmpty() ? word : line + " " + word;
        if (fits (joined))
        {
            line = joined;
            continue;
        }
        if (line.isNotEmpty())
            lines.add (line);
        line.clear();
        while (! fits (word))
        {
            int length = 1;
            while (length < word.length() && fits (word.substring (0, length + 1)))
                ++length;
            lines.add (word.substring (0, length));
            word = word.substring (length);
        }
        line = word;
    }
    if (line.isNotEmpty())
        lines.add (line);
    return lines.joinIntoString ("\n");
}

/** path shortened in its middle until it fits width, its start and its end kept. */
juce::String shortenInTheMiddle (const juce::String& path, const juce::Font& font, float width)
{
    if (font.getStringWidthFloat (path) <= width)
        return path;
    const juce::String ellipsis (juce::CharPointer_UTF8 ("\xe2\x80\xa6"));
    for (int kept = path.length() - 1; kept > 1; --kept)
    {
        const int head = kept / 2;
        const auto shortened = path.substring (0, head) + ellipsis + path.substring (path.length() - (kept - head));
        if (font.getStringWidthFloat (shortened) <= width)
            return shortened;
    }
    return ellipsis;
}

// The alert box lays its text out as wide as it may be itself, and then
// leaves this much of its width to its icon and its edges.
constexpr int alertIconAndEdges = 80 + 4 * 10;
// The alert box is at most this part of its parent's width.
constexpr float alertShareOfParent = 0.7f;
} // namespace

juce::String SystemFileDialogs::overwriteQuestion (const juce::File& file, const juce::Font& font, int parentWidth)
{
    const auto width = (float) juce::jmax (40, (int) ((float) parentWidth * alertShareOfParent) - alertIconAndEdges - 4);
    // The whole name, wrapped if need be; the folder may lose its middle.
    return wrapToWidth (TRANS ("There's already a file called:"), font, width) + "\n"
           + wrapToWidth (file.getFileName(), font, width) + "\n"
           + TRANS ("in") + " " + shortenInTheMiddle (file.getParentDirectory().getFullPathName(), font,
                                                      width - font.getStringWidthFloat (TRANS ("in") + " "))
           + "\n\n" + wrapToWidth (TRANS ("Are you sure you want to overwrite it?"), font, width);
}

juce::String SystemFileDialogs::fitMessage (const juce::String& message, const juce::Font& font, int parentWidth)
{
    const auto width = (float) juce::jmax (40, (int) ((float) parentWidth * alertShareOfParent) - alertIconAndEdges - 4);
    juce::StringArray paragraphs;
    for (const auto& paragraph : juce::StringArray::fromLines (message))
        paragraphs.add (wrapToWidth (paragraph, font, width));
    return paragraphs.joinIntoString ("\n");
}

//==============================================================================
/** Lies over a host component, just behind a window inside it, and takes
    every click on the host outside that window: the window is modal to
    that host alone. */
class SystemFileDialogs::Cover : public juce::Component,
                                 private juce::ComponentListener
{
public:
    /** Just behind window, a child of host. */
    Cover (juce::Component& hostToCover, juce::Component& window) : Cover (hostToCover) { toBehind (&window); }

    /** Over everything in host. */
    explicit Cover (juce::Component& hostToCover) : host (&hostToCover)
    {
        setWantsKeyboardFocus (false);
        host->addAndMakeVisible (this);
        setBounds (host->getLocalBounds());
        host->addComponentListener (this);
    }

    ~Cover() override
    {
        if (host != nullptr)
        {
            host->removeComponentListener (this);
            host->removeChildComponent (this);
        }
    }

    std::function<void()> onClick;

    void mouseDown (const juce::MouseEvent&) override
    {
        if (onClick)
            onClick();
    }

    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}

private:
    void componentMovedOrResized (juce::Component&, bool, bool wasResized) override
    {
        if (wasResized && host != nullptr)
            setBounds (host->getLocalBounds());
    }

    juce::Component::SafePointer<juce::Component> host;
};

//==============================================================================
/** A question or message of the look and feel's inside a host component,
    centred over it, modal to it alone. answered gets the pressed button's
    result once the prompt is hidden, and may delete the prompt. */
class SystemFileDialogs::Prompt
{
public:
    Prompt (juce::Component& host, juce::AlertWindow* created, std::function<void (int)> whenAnswered)
        : window (created), answered (std::move (whenAnswered))
    {
        host.addChildComponent (*window);
        // Laid out again for the host, which is narrower than the screen.
        window->sendLookAndFeelChange();
        window->setCentrePosition (host.getLocalBounds().getCentre());
        cover = std::make_unique<Cover> (host, *window);
        cover->onClick = [safe = juce::Component::SafePointer<juce::AlertWindow> (window.get())]
        {
            if (safe != nullptr)
                safe->toFront (true);
        };
        for (auto* child : window->getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child))
                button->onClick = [this, result = button->getCommandID()] { answerLater (result); };
        window->setVisible (true);
        window->toFront (true);
    }

    ~Prompt()
    {
        cover.reset();
        window.reset();
    }

    juce::AlertWindow& getWindow() noexcept { return *window; }

    /** Answers as the button of result would. */
    void answerLater (int result)
    {
        // Not inside the button's own click: answering may delete this.
        juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<juce::AlertWindow> (window.get()), this, result]
        {
            if (safe == nullptr || answeredAlready)
                return;
            answeredAlready = true;
            window->setVisible (false);
            cover.reset();
            const auto callback = answered;
            if (callback)
                callback (result);
        });
    }

private:
    std::unique_ptr<juce::AlertWindow> window;
    std::unique_ptr<Cover> cover;
    std::function<void (int)> answered;
    bool answeredAlready = false;
};

//==============================================================================
/** A name while it is typed in a box of the dialog's (its "file:" box, the
    New Folder box's field): a field in a window of its own inside the
    editor's, over the box, which takes the keys. Placed from the editor's
    window, never from the screen: the toolkit keeps one screen position for
    all the windows embedded in a host's, that of the last one a click or a
    move told it of, which may be another editor's. Every change goes to the
    box at once; Return hands over to the box's own Return and keeps the
    keys, as the box would: a Return that enters a folder leaves the dialog
    open for more typing, and the dialog ends the field when it closes or
    opens something over itself. Escape is the box's own Escape when it has
    one; otherwise it puts the old name back and keeps the keys too: the
    field's window going would hand them to the host's window while the
    dialog waits for a name. The dialog's window going away ends the typing;
    a click elsewhere in the editor ends it too, unless the box is modal
    over the rest (then it only puts the field aside, as below). A click in
    another window, or the focus taken by one, only puts the field aside: as
    soon as the host's window has the focus again the field is back with the
    keys, its text and caret as they were. */
class SystemFileDialogs::NameField : public juce::TextEditor,
                                     private juce::TextEditor::Listener,
                                     private juce::Timer
{
public:
    /** What a click in the editor beside the field does. */
    enum class ClickBeside
    {
        endsTheTyping,
        putsItAside
    };

    explicit NameField (juce::TextEditor& nameBox, ClickBeside clickBeside = ClickBeside::endsTheTyping)
        : box (&nameBox), nameBefore (nameBox.getText()), endsOnAClickBeside (clickBeside == ClickBeside::endsTheTyping)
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
        close();
        removeListener (this);
        setLookAndFeel (nullptr);
    }

    /** Shows the field at once when the host's window has the keys, and
        otherwise as soon as it gets them. */
    void showWhenTheWindowHasTheKeys()
    {
        if (state == State::closed)
            return;
        state = State::aside;
        startTimer (focusCheckIntervalMs);
        timerCallback();
    }

    void show()
    {
        if (state == State::closed || box == nullptr)
            return;
        state = State::typing;
        // Kept running while typing too: see timerCallback.
        if (! isTimerRunning())
            startTimer (focusCheckIntervalMs);
        auto* editorWindow = box->getTopLevelComponent();
        auto* editorPeer = editorWindow->getPeer();
        if (editorPeer == nullptr)
            return;
        setBounds (editorWindow->getLocalArea (box, box->getLocalBounds()));
        addToDesktop (0, editorPeer->getNativeHandle());
        setVisible (true);
        grabKeyboardFocus();
        // Keys pressed while another window had them may still count as held here.
        hostfocus::takeKeyModifiersFromTheServer();
        // Back from aside, the caret stays where the typing left it.
        if (! shownBefore)
            moveCaretToEnd();
        shownBefore = true;
        if (! listening)
            juce::Desktop::getInstance().addGlobalMouseListener (this);
        listening = true;
    }

    bool keyPressed (const juce::KeyPress& key) override
    {
        // Return and Escape act now, not in the toolkit's listener calls,
        // which come later: keys typed meanwhile would be lost under the
        // name they set.
        if (key == juce::KeyPress::returnKey)
        {
            returnPressedNow();
            return true;
        }
        if (key.isKeyCode (juce::KeyPress::escapeKey))
        {
            escapePressedNow();
            return true;
        }
        return juce::TextEditor::keyPressed (key);
    }

    void mouseDown (const juce::MouseEvent& event) override
    {
        // Also told of clicks anywhere in the process: one elsewhere in this
        // editor ends the typing, one in another window of ours takes the keys there.
        if (! isOwn (event))
        {
            if (endsOnAClickBeside && box != nullptr
                && event.eventComponent->getTopLevelComponent() == box->getTopLevelComponent())
                close();
            else
                putAside();
            return;
        }
        juce::TextEditor::mouseDown (event);
    }

    // The clicks elsewhere the listening brings are no clicks in the text:
    // they would move the caret.
    void mouseDrag (const juce::MouseEvent& event) override
    {
        if (isOwn (event))
            juce::TextEditor::mouseDrag (event);
    }

    void mouseUp (const juce::MouseEvent& event) override
    {
        if (isOwn (event))
            juce::TextEditor::mouseUp (event);
    }

    void mouseDoubleClick (const juce::MouseEvent& event) override
    {
        if (isOwn (event))
            juce::TextEditor::mouseDoubleClick (event);
    }

    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override
    {
        if (isOwn (event))
            juce::TextEditor::mouseWheelMove (event, wheel);
    }

private:
    enum class State
    {
        typing,
        aside,
        closed
    };

    bool isOwn (const juce::MouseEvent& event) const { return event.eventComponent == this || isParentOf (event.eventComponent); }

    void textEditorTextChanged (juce::TextEditor&) override
    {
        if (box != nullptr)
            box->setText (getText(), true);
    }

    void returnPressedNow()
    {
        if (box == nullptr || ! box->onReturnKey)
        {
            close();
            return;
        }
        // The box hears of the typing later: its Return reads the name now.
        box->setText (getText(), true);
        // Closed now, the field would hand the keys back to the host's window.
        box->onReturnKey();
        // The box shows what is left of the name in the folder entered.
        if (box != nullptr && isVisible() && box->getText() != getText())
        {
            setText (box->getText(), false);
            moveCaretToEnd();
        }
    }

    void escapePressedNow()
    {
        if (box != nullptr && box->onEscapeKey)
        {
            box->onEscapeKey();
            return;
        }
        if (box != nullptr)
            box->setText (nameBefore, true);
        setText (nameBefore, false);
        moveCaretToEnd();
    }

    // Another window took the keys: the host's own, another editor's, another
    // program's. Told later than the loss: the field may have them back by then.
    void textEditorFocusLost (juce::TextEditor&) override
    {
        if (! hasKeyboardFocus (false))
            putAside();
    }

    void putAside()
    {
        if (state != State::typing)
            return;
        state = State::aside;
        setVisible (false);
        if (isOnDesktop())
            removeFromDesktop();
        // The window manager tells no window of ours when it gives the host's window the focus.
        startTimer (focusCheckIntervalMs);
    }

    void timerCallback() override
    {
        // The toolkit hears of a focus loss only when it has heard of the gain
        // first: keys taken away before it read the field's focus-in leave it
        // believing the field has them, and no loss is ever told. X is asked.
        if (state == State::typing)
        {
            if (auto* peer = getPeer(); peer == nullptr || ! peer->isFocused())
                putAside();
            return;
        }
        if (box != nullptr && box->isShowing() && hostfocus::isInTheWindowOf (*box))
            show();
    }

    void close()
    {
        state = State::closed;
        stopTimer();
        watcher.reset();
        if (listening)
            juce::Desktop::getInstance().removeGlobalMouseListener (this);
        listening = false;
        setVisible (false);
        if (isOnDesktop())
            removeFromDesktop();
    }

    static constexpr int focusCheckIntervalMs = 50;
    juce::Component::SafePointer<juce::TextEditor> box;
    const juce::String nameBefore;
    std::unique_ptr<AncestorWatcher> watcher;
    const bool endsOnAClickBeside;
    State state = State::typing;
    bool listening = false;
    bool shownBefore = false;
};

//==============================================================================
/** The "New Folder" box: a prompt inside the dialog, centred over it, whose
    name is typed in a field of the dialog's kind over the box's own (the
    box gets no keys inside a host's window): Return there is "Create
    Folder", Escape "Cancel". The box is modal over the dialog, so a click
    beside the field only puts it aside until the host's window has the
    keys again. closed gets the pressed button's result and the typed name
    once the box is hidden, and may delete the box. */
class SystemFileDialogs::FolderBox
{
public:
    FolderBox (juce::FileChooserDialogBox& dialogBox, std::function<void (int, const juce::String&)> whenClosed)
        : closed (std::move (whenClosed))
    {
        auto* window = new juce::AlertWindow (TRANS ("New Folder"), TRANS ("Please enter the name for the folder"),
                                              juce::MessageBoxIconType::NoIcon, &dialogBox);
        window->addTextEditor (fieldName, {}, {}, false);
        window->addButton (TRANS ("Create Folder"), 1, juce::KeyPress (juce::KeyPress::returnKey));
        window->addButton (TRANS ("Cancel"), 0, juce::KeyPress (juce::KeyPress::escapeKey));
        prompt = std::make_unique<Prompt> (dialogBox, window, [this] (int result)
        {
            const auto name = prompt->getWindow().getTextEditorContents (fieldName);
            field.reset();
            const auto callback = closed;
            if (callback)
                callback (result, name);
        });

        if (auto* box = window->getTextEditor (fieldName))
        {
            box->onReturnKey = [this] { prompt->answerLater (1); };
            box->onEscapeKey = [this] { prompt->answerLater (0); };
            field = std::make_unique<NameField> (*box, NameField::ClickBeside::putsItAside);
            field->showWhenTheWindowHasTheKeys();
        }
    }

private:
    static constexpr const char* fieldName = "Folder Name";
    std::function<void (int, const juce::String&)> closed;
    std::unique_ptr<Prompt> prompt;
    // After the prompt: it goes before the box it types into.
    std::unique_ptr<NameField> field;
};

//==============================================================================
/** The toolkit's own dialog box, shown inside the editor without the
    toolkit's modal state: a cover behind it keeps the rest of this editor
    from clicks. Its buttons answer here: a save adds the extension, asks
    before an existing file is overwritten, and stays open with a message
    when the answer fails; an open takes a typed name that is nothing there
    as the name with the dialog's extension, when that is a file. */
class SystemFileDialogs::OwnDialog : private juce::MouseListener,
                                     private juce::FileBrowserListener
{
public:
    OwnDialog (SystemFileDialogs& dialogsOwner, juce::Component& editor, const Request& request, Answer answerTo)
        : owner (dialogsOwner),
          saving (request.saving),
          extension (request.extension),
          answer (std::move (answerTo)),
          filter (request.patterns, {}, {}),
          browser (request.saving ? juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                  : juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                   request.start, &filter, nullptr),
          listening (listenBeforeTheBox()),
          box (request.title, {}, browser, false, browser.findColour (juce::AlertWindow::backgroundColourId), &editor)
    {
        box.centreWithDefaultSize (nullptr);
        cover = std::make_unique<Cover> (editor, box);

        // The browser's own child text editor is the "file:" box.
        for (auto* child : browser.getChildren())
            if (auto* editorBox = dynamic_cast<juce::TextEditor*> (child))
                nameBox = editorBox;
        if (nameBox != nullptr)
            nameBox->addMouseListener (this, false);

        const auto buttonCalled = [this] (const juce::String& text)
        {
            return findDescendant<juce::TextButton> (box, [&] (juce::TextButton& button) { return button.getButtonText() == text; });
        };
        okButton = buttonCalled (browser.getActionVerb());
        if (okButton != nullptr)
            okButton->onClick = [this] { okPressed(); };
        if (auto* cancelButton = buttonCalled (TRANS ("Cancel")))
            cancelButton->onClick = [this] { cancelPressed(); };
        if (auto* newFolderButton = buttonCalled (TRANS ("New Folder")))
            newFolderButton->onClick = [this] { askForNewFolder(); };

        box.toFront (true);
        // The host closing the editor's window cancels the dialog, with all it has open.
        watcher = std::make_unique<AncestorWatcher> (box, [this] (juce::Component*) { cancelPressed (true); });

        // The dialog asks for a name first: the keys go to it at once, as in a desktop's dialog.
        giveTheNameTheKeys();
    }

    ~OwnDialog() override
    {
        closeParts();
        if (nameBox != nullptr)
            nameBox->removeMouseListener (this);
        browser.removeListener (this);
    }

    juce::FileChooserDialogBox* getBox() noexcept { return closed ? nullptr : &box; }
    bool isClosed() const noexcept { return closed; }

private:
    /** Something of the dialog's own is over it and answers first. */
    bool isWaiting() const noexcept { return closed || prompt != nullptr || folderBox != nullptr; }

    /** The dialog waits for a name (it opened, or what was over it closed):
        the name's field takes the keys as soon as the host's window has them. */
    void giveTheNameTheKeys()
    {
        if (nameBox == nullptr || nameBox->isReadOnly() || isWaiting())
            return;
        nameField = std::make_unique<NameField> (*nameBox);
        nameField->showWhenTheWindowHasTheKeys();
    }

    void mouseUp (const juce::MouseEvent& event) override
    {
        // After the release, which tells the toolkit where the host's window is now.
        if (event.eventComponent != nameBox.getComponent() || nameBox->isReadOnly() || ! nameBox->isShowing() || isWaiting())
            return;
        nameField = std::make_unique<NameField> (*nameBox);
        nameField->show();
    }

    /** The browser calls its listeners from the last added to the first:
        added before the box, this one hears of a change after the box. */
    bool listenBeforeTheBox()
    {
        browser.addListener (this);
        return true;
    }

    /** The file the typed name stands for. */
    juce::File chosenFile() const
    {
        const auto typed = browser.getSelectedFile (0);
        if (typed == juce::File())
            return typed;
        if (saving)
            return withExtension (typed, extension);
        if (! typed.exists())
            if (const auto named = withExtension (typed, extension); named.existsAsFile())
                return named;
        return typed;
    }

    // The box has just enabled its button for a file that is there.
    void selectionChanged() override
    {
        if (! saving && okButton != nullptr && ! okButton->isEnabled() && chosenFile().existsAsFile())
            okButton->setEnabled (true);
    }

    // The box has just pressed its button, which answers later.
    void fileDoubleClicked (const juce::File&) override { selectionChanged(); }
    void fileClicked (const juce::File&, const juce::MouseEvent&) override {}
    void browserRootChanged (const juce::File&) override {}

    void okPressed()
    {
        if (isWaiting())
            return;
        const auto file = chosenFile();
        if (! saving || ! file.exists())
        {
            choose (file);
            return;
        }

        nameField.reset();
        auto& lookAndFeel = box.getLookAndFeel();
        prompt = std::make_unique<Prompt> (
            box,
            lookAndFeel.createAlertWindow (TRANS ("File already exists"),
                                           overwriteQuestion (file, lookAndFeel.getAlertWindowMessageFont(), box.getWidth()),
                                           TRANS ("Overwrite"), TRANS ("Cancel"), {}, juce::MessageBoxIconType::WarningIcon, 2,
                                           &box),
            [this, file] (int result)
            {
                prompt.reset();
                if (result != 0)
                    choose (file);
                else
                    giveTheNameTheKeys();
            });
    }

    void cancelPressed (bool evenWhileWaiting = false)
    {
        if (closed || (isWaiting() && ! evenWhileWaiting))
            return;
        closeParts();
        choose ({});
    }

    void choose (const juce::File& file)
    {
        const auto result = answer (file);
        if (result.wasOk())
        {
            close();
            return;
        }
        tell (TRANS ("File not saved"), result.getErrorMessage());
    }

    /** A message inside the dialog, which stays open beneath it. */
    void tell (const juce::String& title, const juce::String& message)
    {
        nameField.reset();
        auto& lookAndFeel = box.getLookAndFeel();
        prompt = std::make_unique<Prompt> (
            box,
            lookAndFeel.createAlertWindow (title, fitMessage (message, lookAndFeel.getAlertWindowMessageFont(), box.getWidth()),
                                           TRANS ("OK"), {}, {}, juce::MessageBoxIconType::WarningIcon, 1, &box),
            [this] (int)
            {
                prompt.reset();
                giveTheNameTheKeys();
            });
    }

    void askForNewFolder()
    {
        if (isWaiting() || ! browser.getRoot().isDirectory())
            return;
        nameField.reset();
        folderBox = std::make_unique<FolderBox> (box, [this] (int result, const juce::String& typed)
        {
            folderBox.reset();
            if (result != 0)
                createFolder (typed);
            giveTheNameTheKeys();
        });
    }

    void createFolder (const juce::String& typed)
    {
        const auto name = juce::File::createLegalFileName (typed);
        if (name.isEmpty())
            return;
        const bool created = browser.getRoot().getChildFile (name).createDirectory().wasOk();
        browser.refresh();
        if (! created)
            tell (TRANS ("New Folder"), TRANS ("Couldn't create the folder!"));
    }

    void closeParts()
    {
        watcher.reset();
        nameField.reset();
        folderBox.reset();
        prompt.reset();
        cover.reset();
    }

    void close()
    {
        closeParts();
        closed = true;
        box.setVisible (false);
        if (auto* parent = box.getParentComponent())
            parent->removeChildComponent (&box);
        // Not now: this runs inside the dialog's own button.
        owner.triggerAsyncUpdate();
    }

    SystemFileDialogs& owner;
    const bool saving;
    const juce::String extension;
    Answer answer;
    juce::WildcardFileFilter filter;
    juce::FileBrowserComponent browser;
    [[maybe_unused]] const bool listening; // set while the browser is made, before the box
    juce::FileChooserDialogBox box;
    juce::Component::SafePointer<juce::TextButton> okButton;
    std::unique_ptr<Cover> cover;
    juce::Component::SafePointer<juce::TextEditor> nameBox;
    std::unique_ptr<NameField> nameField;
    std::unique_ptr<Prompt> prompt;
    std::unique_ptr<FolderBox> folderBox;
    std::unique_ptr<AncestorWatcher> watcher;
    bool closed = false;
};

//==============================================================================
SystemFileDialogs::SystemFileDialogs (juce::Component* parentComponent, bool useNative)
    : parent (parentComponent), useNativeDialogs (useNative)
{
}

SystemFileDialogs::~SystemFileDialogs()
{
    cancelPendingUpdate();
    ownDialog.reset();
    retired.reset();
    nativeFailure.reset();
    chooser.reset();
}

juce::FileChooserDialogBox* SystemFileDialogs::getDialogBox() const noexcept
{
    return ownDialog != nullptr ? ownDialog->getBox() : nullptr;
}

void SystemFileDialogs::handleAsyncUpdate()
{
    retired.reset();
    if (ownDialog != nullptr && ownDialog->isClosed())
        ownDialog.reset();
}

void SystemFileDialogs::launch (const Request& request, Answer answer)
{
    // The previous dialog has answered, perhaps from inside itself: it goes later.
    retired = std::move (ownDialog);
    if (retired != nullptr)
        triggerAsyncUpdate();

    if (parent == nullptr)
    {
        answer ({});
        return;
    }
    if (useNativeDialogs && juce::FileChooser::isPlatformDialogAvailable())
        launchNative (request, std::move (answer));
    else
        ownDialog = std::make_unique<OwnDialog> (*this, *parent, request, std::move (answer));
}

void SystemFileDialogs::launchNative (const Request& request, Answer answer)
{
    chooser = std::make_unique<juce::FileChooser> (request.title, request.start, request.patterns, true, false,
                                                   parent.getComponent());
    const int flags = request.saving
                        ? juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                              | juce::FileBrowserComponent::warnAboutOverwriting
                        : juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;

    chooser->launchAsync (flags, [this, request, answer] (const juce::FileChooser& done)
    {
        const auto chosen = done.getResult();
        const auto result = answer (chosen);
        if (result.wasOk() || parent == nullptr)
            return;

        // The system's dialog is gone: tell the user in the editor, then ask again.
        auto& lookAndFeel = parent->getLookAndFeel();
        nativeFailure = std::make_unique<Prompt> (
            *parent,
            lookAndFeel.createAlertWindow (TRANS ("File not saved"),
                                           fitMessage (result.getErrorMessage(), lookAndFeel.getAlertWindowMessageFont(),
                                                       parent->getWidth()),
                                           TRANS ("OK"), {}, {}, juce::MessageBoxIconType::WarningIcon, 1, parent),
            [this, again = request, answer, chosen] (int) mutable
            {
                nativeFailure.reset();
                again.start = chosen;
                launchNative (again, answer);
            });
    });
}
