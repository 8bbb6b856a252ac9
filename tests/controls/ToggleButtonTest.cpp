// Toggle and multi-state buttons: reading their elements, the frame they
// show, clicks and parameter updates, radio groups that turn siblings off
// without writing, and drag groups that stay within one editor and forget
// toggles that died.

#include "ColourStrip.h"
#include "ControlTestSupport.h"

#include "GFXMultiStateButton.h"
#include "GFXToggleButton.h"
#include "GFXToggleButtonDragGroup.h"

namespace
{
// Six flags are registered, at indices 10 to 15. The drag test links editor A's row to flags 0 to
// 2 and editor B's row to flags 3 to 5, so this count must stay at least twice togglesPerRow.
constexpr int flagCount = 6;
constexpr int firstFlagIndex = 10;
// Used both as the toggle size and as the column step. Column n starts at x = 20n, so editor x 10
// falls in column 0, x 30 in column 1 and x 50 in column 2, which is where the drag cases aim.
constexpr int toggleWidth = 20;
constexpr int toggleHeight = 20;
constexpr int togglesPerRow = 3;

const juce::ModifierKeys ctrlKey { juce::ModifierKeys::ctrlModifier };

// The same string is the parameter's name and the link's param attribute, so the literal "Flag 0"
// in the skins must match flagName (0).
juce::String flagName (int flag)
{
    return "Flag " + juce::String (flag);
}

/** Counts the writes a parameter tells its synchronous listeners of. */
struct WriteCounter : public Parameter::Listener
{
    void parameterChanged (Parameter*) override { ++writes; }
    int writes = 0;
};

/** Whether the button clicks when pressed, before any release. */
bool clicksOnPress (juce::Button& button)
{
    // The listener lives on this stack frame and is removed before returning, so the button keeps
    // no pointer to it afterwards.
    struct ClickCounter : public juce::Button::Listener
    {
        void buttonClicked (juce::Button*) override { ++clicks; }
        int clicks = 0;
    } counter;
    button.addListener (&counter);
    juce::Component& component = button;
    const juce::Point<float> inside { 2.0f, 2.0f };
    // The press and release go straight to the handlers, with no message loop, so the count is
    // read exactly between them.
    component.mouseDown (widgets::makeMouseEvent (button, inside, juce::ModifierKeys::leftButtonModifier, inside));
    // A button that clicks only on release still shows 0 here. The release below still runs so the
    // button leaves its pressed state before the next check.
    const bool clickedOnPress = counter.clicks > 0;
    component.mouseUp (widgets::makeMouseEvent (button, inside, {}, inside));
    button.removeListener (&counter);
    return clickedOnPress;
}

/** Painted, and darker than mid grey. */
bool isDark (juce::Colour pixel)
{
    // Alpha above 128 rules out unpainted, transparent pixels. For example, transparent black has
    // alpha 0 and so is not dark, though its brightness is 0.
    return pixel.getAlpha() > 128 && pixel.getBrightness() < 0.5f;
}

/** Whether any pixel in the rows [top, bottom) is dark. */
bool hasDarkPixels (const juce::Image& image, int top, int bottom)
{
    // The rows are half-open and every column is scanned. It stops at the first dark pixel.
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (isDark (image.getPixelAt (x, y)))
                return true;
    return false;
}
} // namespace

class ToggleButtonTest : public ControlTest
{
protected:
    ToggleButtonTest()
    {
        // Every flag starts off, and its counter is attached by name lookup right after it is
        // added.
        for (int flag = 0; flag < flagCount; ++flag)
        {
            parameters.addParameter (new BoolParameter (firstFlagIndex + flag, flagName (flag), false));
            parameter (flagName (flag).toRawUTF8()).addListener (&writeCounters[flag]);
        }
    }

    // The derived fixture's counters are destroyed before the base fixture's parameters, so they
    // must be unregistered here first.
    ~ToggleButtonTest() override
    {
        for (int flag = 0; flag < flagCount; ++flag)
            parameter (flagName (flag).toRawUTF8()).removeListener (&writeCounters[flag]);
    }

    // The lookup is by name, so index 0 reaches the parameter with index 10.
    Parameter& flag (int index) { return parameter (flagName (index).toRawUTF8()); }

    /** A visible toggle read from its element, added to parent when given;
        editor is what the skin loader would pass. */
    std::unique_ptr<GFXToggleButton> readToggle (const juce::String& skin, juce::Component* parent = nullptr,
                                                 juce::Component* editor = nullptr)
    {
        auto toggle = std::make_unique<GFXToggleButton> ("Toggle");
        // The editor argument is what keys the drag group. Two toggles with the same group name
        // but different editors land in different groups.
        toggle->loadFromXml (*xml (skin.toRawUTF8()), parameters, events, editor);
        toggle->setVisible (true);
        // The frame test needs a parent so it can disable the parent and not the toggle.
        if (parent != nullptr)
            parent->addAndMakeVisible (*toggle);
        return toggle;
    }

    /** A toggle at column of a row, linked to flag and in drag group "row". */
    std::unique_ptr<GFXToggleButton> readRowToggle (juce::Component& editor, int column, int flagIndex,
                                                    const juce::String& clickEvent)
    {
        // For example, column 2 gives a 20 x 20 toggle at left 40, so a full row spans x 0 to 60
        // in the editor.
        const auto skin = "<ToggleButton clickEvent='" + clickEvent + "' dragGroup='row'><links><link as='connectedTo' param='"
                        + flagName (flagIndex) + "'/></links><size width='" + juce::String (toggleWidth) + "' height='"
                        + juce::String (toggleHeight) + "'/><pos left='" + juce::String (column * toggleWidth)
                        + "' top='0'/></ToggleButton>";
        // The editor serves both as the parent, so positions are in its coordinates, and as the
        // drag-group owner.
        return readToggle (skin, &editor, &editor);
    }

    void setFlagSilently (int index, bool isOn) { flag (index).setBoolValue (isOn, false); }

    // Tests call this after setup so that writes made while arranging state are not counted.
    void resetWriteCounts()
    {
        for (auto& counter : writeCounters)
            counter.writes = 0;
    }

    // Indexed like flagName: writeCounters[i] counts the writes to "Flag i".
    WriteCounter writeCounters[flagCount];
};

TEST_F (ToggleButtonTest, ReadsItsOwnAttributesOnlyFromItsOwnTag)
{
    struct Case
    {
        const char* skin;
        int style;
        bool triggeredOnPress;
        int radioGroup;
        const char* dragGroup; // nullptr: in no drag group
    };
    // Attribute names and the tag match regardless of case, but values compare exactly. '12abc'
    // reads as 12 from its leading digits. An empty dragGroup still joins a group, whose name is
    // empty.
    const Case cases[] = {
        { "<ToggleButton style='3D' clickEvent='onPress' radioGroupId='7' dragGroup='row'>", 1, true, 7, "row" },
        { "<togglebutton STYLE='3D' ClickEvent='onPress'>", 1, true, 0, nullptr },
        // Values compare exactly; an unknown style keeps the current one.
        { "<ToggleButton style='3d' clickEvent='onpress'>", 0, false, 0, nullptr },
        { "<ToggleButton style='4D' clickEvent='onRelease' radioGroupId='12abc'>", 0, false, 12, nullptr },
        { "<ToggleButton dragGroup=''>", 0, false, 0, "" },
        // Another tag gets only the common reading.
        { "<Knob style='3D' clickEvent='onPress' radioGroupId='7' dragGroup='row'>", 0, false, 0, nullptr },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.skin);
        // Takes the tag as the text after '<' up to the first space or '>'. For example,
        // "<ToggleButton dragGroup=''>" gives "ToggleButton" and "<togglebutton STYLE=…>" gives
        // "togglebutton", so the closing tag matches and the XML parses.
        const auto tag = juce::String (c.skin).fromFirstOccurrenceOf ("<", false, false).upToFirstOccurrenceOf (" ", false, false).upToFirstOccurrenceOf (">", false, false);
        const auto skin = juce::String (c.skin) + "<size width='30' height='12'/><pos left='5' top='6'/></" + tag + ">";
        auto toggle = readToggle (skin);

        EXPECT_EQ (toggle->getStyle(), c.style);
        EXPECT_EQ (clicksOnPress (*toggle), c.triggeredOnPress);
        EXPECT_EQ (toggle->getRadioGroup(), c.radioGroup);
        // Only the Knob case checks that a foreign tag is still placed by the common reading. Its
        // size and position are applied, but nothing toggle-specific.
        EXPECT_EQ (toggle->isInDragGroup(), c.dragGroup != nullptr);
        if (c.dragGroup != nullptr)
            EXPECT_EQ (toggle->getDragGroupName(), juce::String (c.dragGroup));
        // Without a strip the size element gives the size, at the skin position.
        EXPECT_EQ (toggle->getBounds(), juce::Rectangle<int> (5, 6, 30, 12));
        EXPECT_FALSE (toggle->hasStrip());
    }
}

TEST_F (ToggleButtonTest, FrameFollowsStateHoldEnablementAndBlinking)
{
    struct Case
    {
        int frames;
        bool isOn;
        juce::Button::ButtonState buttonState;
        bool enabled;
        bool parentEnabled;
        bool offPhase;
        int expectedFrame;
    };
    using B = juce::Button;
    // With 2 frames, off is 0 and on is 1. With 4 frames, on shows 2 while normal or hovered and 3
    // while held. Disabling the toggle or its parent, or the blink's off phase, always falls back
    // to frame 0.
    const Case cases[] = {
        { 2, false, B::buttonNormal, true, true, false, 0 },
        { 2, true, B::buttonNormal, true, true, false, 1 },
        { 2, true, B::buttonDown, true, true, false, 1 },
        { 2, true, B::buttonNormal, false, true, false, 0 },
        { 2, true, B::buttonNormal, true, false, false, 0 },
        { 2, true, B::buttonNormal, true, true, true, 0 },
        // 3D: off shows frame 0 even while held; frame 1 is never shown.
        { 4, false, B::buttonDown, true, true, false, 0 },
        { 4, true, B::buttonNormal, true, true, false, 2 },
        { 4, true, B::buttonOver, true, true, false, 2 },
        { 4, true, B::buttonDown, true, true, false, 3 },
        { 4, true, B::buttonDown, false, true, false, 0 },
        { 4, true, B::buttonDown, true, true, true, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.frames << " frames, on " << c.isOn << ", state " << (int) c.buttonState
                                         << ", enabled " << c.enabled << "/" << c.parentEnabled << ", off phase "
                                         << c.offPhase);
        // The parent is declared before the toggle, so the toggle is destroyed first, while its
        // parent still exists.
        juce::Component parent;
        auto toggle = readToggle ("<ToggleButton/>", &parent);
        colourStrip::attach (*toggle, *toggle, c.frames);
        // dontSendNotification sets the state without a click, so no parameter is written.
        toggle->setToggleState (c.isOn, juce::dontSendNotification);
        toggle->setEnabled (c.enabled);
        parent.setEnabled (c.parentEnabled);
        // Forces the mouse state directly, with no real press.
        toggle->setState (c.buttonState);
        if (c.offPhase)
        {
            // One toggle after starting puts the blink into its off phase.
            toggle->startBlinking();
            toggle->toggleBlinkState();
        }
        EXPECT_EQ (colourStrip::shownFrame (*toggle), c.expectedFrame);
        // Stopped here so the blink ends before the toggle is destroyed at the end of the
        // iteration.
        toggle->stopBlinking();
    }
}

TEST_F (ToggleButtonTest, WithoutStripShowsStateSquareAndParameterName)
{
    struct Case
    {
        bool linked;
        bool isOn;
        bool enabled;
        bool squareFilled;
    };
    // The third case is unlinked but on, and still fills. The fourth is on but disabled, and stays
    // empty.
    const Case cases[] = {
        { true, true, true, true },
        { true, false, true, false },
        { false, true, true, true },
        { true, true, false, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "linked " << c.linked << ", on " << c.isOn << ", enabled " << c.enabled);
        auto toggle = readToggle (c.linked ? "<ToggleButton><links><link as='connectedTo' param='Flag 0'/></links></ToggleButton>"
                                           : "<ToggleButton/>");
        // The generic layout's size: the square is 0.75 x min (80 - 32, 50) = 36 at (7, 22).
        toggle->setSize (50, 80);
        toggle->setToggleState (c.isOn, juce::dontSendNotification);
        toggle->setEnabled (c.enabled);
        const auto image = widgets::paintToImage (*toggle);

        // (25, 40) lies well inside the square, which spans rows 22 to 57.
        EXPECT_EQ (isDark (image.getPixelAt (25, 40)), c.squareFilled);
        // The square's outline is there either way, and nothing outside it.
        EXPECT_TRUE (isDark (image.getPixelAt (7, 40)));
        EXPECT_TRUE (isDark (image.getPixelAt (42, 40)));
        EXPECT_FALSE (isDark (image.getPixelAt (6, 40)));
        EXPECT_FALSE (isDark (image.getPixelAt (43, 40)));
        // "On"/"Off" above, the parameter's name below it.
        EXPECT_TRUE (hasDarkPixels (image, 1, 16));
        EXPECT_EQ (hasDarkPixels (image, 64, 79), c.linked);
    }
}

TEST_F (ToggleButtonTest, ClickWritesTheParameterAndHostChangesAreShownWithoutWriting)
{
    RecordingListener recorder;
    auto toggle = readToggle ("<ToggleButton><links><link as='connectedTo' param='Flag 0'/></links>"
                              "<size width='20' height='20'/></ToggleButton>");
    toggle->addListener (&recorder);

    // Each click writes the flag once and reports one "value" call to the listener.
    widgets::click (*toggle, { 5.0f, 5.0f });
    EXPECT_TRUE (toggle->getToggleState());
    EXPECT_TRUE (flag (0).getBoolValue());
    EXPECT_EQ (writeCounters[0].writes, 1);
    EXPECT_EQ (recorder.calls.joinIntoString (","), "value");

    widgets::click (*toggle, { 5.0f, 5.0f });
    EXPECT_FALSE (toggle->getToggleState());
    EXPECT_FALSE (flag (0).getBoolValue());
    EXPECT_EQ (writeCounters[0].writes, 2);

    // The host's change arrives asynchronously and is not written back.
    recorder.calls.clear();
    // This host write is itself the third write. The toggle then follows the flag without writing
    // it back, so the count stays at 3.
    flag (0).setBoolValue (true, true);
    // The change reaches the toggle only once messages are pumped.
    widgets::pumpMessages();
    EXPECT_TRUE (toggle->getToggleState());
    EXPECT_EQ (writeCounters[0].writes, 3);
    EXPECT_TRUE (recorder.calls.isEmpty());
}

TEST_F (ToggleButtonTest, RadioGroupTurnsSiblingsOffWithoutWritingThem)
{
    juce::Component parent;
    RecordingListener recorders[3];
    const int groups[] = { 7, 7, 8 };
    std::unique_ptr<GFXToggleButton> toggles[3];
    for (int i = 0; i < 3; ++i)
    {
        // Toggles 0 and 1 share group 7; toggle 2 is alone in group 8.
        toggles[i] = readToggle ("<ToggleButton radioGroupId='" + juce::String (groups[i]) + "'><links><link as='connectedTo' param='"
                                     + flagName (i) + "'/></links><size width='20' height='20'/></ToggleButton>",
                                 &parent);
        toggles[i]->addListener (&recorders[i]);
        setFlagSilently (i, true);
    }
    // Only toggles 0 and 2 are brought to their flags, which are in different groups, so both come
    // on. Toggle 1 is never updated and stays off, and its flag is turned off below to match.
    toggles[0]->updateFromParameter (&flag (0));
    toggles[2]->updateFromParameter (&flag (2));
    setFlagSilently (1, false);
    resetWriteCounts();

    // Switching the second on turns the first off; the other group keeps its state.
    widgets::click (*toggles[1], { 5.0f, 5.0f });
    EXPECT_FALSE (toggles[0]->getToggleState());
    EXPECT_TRUE (toggles[1]->getToggleState());
    EXPECT_TRUE (toggles[2]->getToggleState());
    EXPECT_EQ (writeCounters[0].writes, 0);
    // The sibling was turned off only on screen. Its flag is still true and it told its listener
    // nothing.
    EXPECT_TRUE (flag (0).getBoolValue());
    EXPECT_TRUE (recorders[0].calls.isEmpty());
    EXPECT_EQ (writeCounters[1].writes, 1);
    EXPECT_EQ (recorders[1].calls.joinIntoString (","), "value");

    // A click on the member that is on keeps it on.
    widgets::click (*toggles[1], { 5.0f, 5.0f });
    EXPECT_TRUE (toggles[1]->getToggleState());
    EXPECT_TRUE (flag (1).getBoolValue());

    // A host change switching the first on turns the second off, silently too.
    resetWriteCounts();
    // Flag 0 was never written and is still true, so updating toggle 0 turns it back on. That
    // turns toggle 1 off without touching flag 1, which stays true.
    toggles[0]->updateFromParameter (&flag (0));
    EXPECT_TRUE (toggles[0]->getToggleState());
    EXPECT_FALSE (toggles[1]->getToggleState());
    EXPECT_EQ (writeCounters[1].writes, 0);

    // Joining the group while on turns the members of the new group off.
    toggles[2]->setRadioGroup (7);
    EXPECT_FALSE (toggles[0]->getToggleState());
    EXPECT_TRUE (toggles[2]->getToggleState());
    EXPECT_EQ (writeCounters[0].writes, 0);
}

TEST_F (ToggleButtonTest, DragAcrossARowSwitchesTheMembersItPasses)
{
    struct Case
    {
        const char* name;
        const char* clickEvent;
        bool initiallyOn;
        int pressedColumn;
        // These are editor x coordinates. For example, 10 and 50 press column 0 and drag into
        // column 2, passing column 1 on the way.
        std::initializer_list<float> screenXs; // press, then each drag step
        bool expected[togglesPerRow];
    };
    const Case cases[] = {
        { "press the first and drag to the third", "onPress", false, 0, { 10, 50 }, { true, true, true } },
        { "and back to the first: nothing switches back", "onPress", false, 0, { 10, 50, 10 }, { true, true, true } },
        { "drag to the second only", "onPress", false, 0, { 10, 30 }, { true, true, false } },
        { "leftwards from the third", "onPress", false, 2, { 50, 10 }, { true, true, true } },
        // Released clicks: the drag applies what the last click left (nothing yet: off).
        { "on release, no earlier click", "onRelease", true, 0, { 10, 50 }, { false, false, false } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::Component editor;
        // 200 x 40 is wide enough for the 60-pixel row.
        editor.setSize (200, 40);
        std::unique_ptr<GFXToggleButton> toggles[togglesPerRow];
        RecordingListener recorders[togglesPerRow];
        for (int i = 0; i < togglesPerRow; ++i)
        {
            setFlagSilently (i, c.initiallyOn);
            // Column i links flag i, so flag indices match the toggle array.
            toggles[i] = readRowToggle (editor, i, i, c.clickEvent);
            toggles[i]->updateFromParameter (&flag (i));
            toggles[i]->addListener (&recorders[i]);
        }
        // Reset after the updates above, so only writes made by the drag are counted.
        resetWriteCounts();

        auto& pressed = *toggles[c.pressedColumn];
        // Converts editor x into the pressed toggle's own coordinates. For example, for column 2
        // at x 40, editor 50 becomes 10 and editor 10 becomes -30.
        const float origin = (float) pressed.getX();
        juce::Array<juce::Point<float>> points;
        for (auto x : c.screenXs)
            points.add ({ x - origin, 10.0f });
        const auto down = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
        pressed.mouseDown (widgets::makeMouseEvent (pressed, points[0], down, points[0]));
        for (int i = 1; i < points.size(); ++i)
            pressed.mouseDrag (widgets::makeMouseEvent (pressed, points[i], down, points[0], 1, true));
        static_cast<juce::Component&> (pressed).mouseUp (widgets::makeMouseEvent (pressed, points.getLast(), {}, points[0], 1, true));

        for (int i = 0; i < togglesPerRow; ++i)
        {
            SCOPED_TRACE (i);
            EXPECT_EQ (toggles[i]->getToggleState(), c.expected[i]);
            EXPECT_EQ (flag (i).getBoolValue(), c.expected[i]);
            // A switched member is written once and reports once; the others not at all.
            const int changes = c.expected[i] != c.initiallyOn ? 1 : 0;
            EXPECT_EQ (writeCounters[i].writes, changes);
            EXPECT_EQ (recorders[i].calls.size(), changes);
        }
    }
}

TEST_F (ToggleButtonTest, DragStaysInItsOwnEditorAndSkipsDestroyedMembers)
{
    // Two editors (plug-in instances) with same-named groups at the same places.
    juce::Component editorA, editorB;
    std::unique_ptr<GFXToggleButton> rowA[togglesPerRow], rowB[togglesPerRow];
    for (int i = 0; i < togglesPerRow; ++i)
    {
        rowA[i] = readRowToggle (editorA, i, i, "onPress");
        // Editor B's row links flags 3 to 5, so any write it received would show up apart from
        // editor A's writes.
        rowB[i] = readRowToggle (editorB, i, togglesPerRow + i, "onPress");
    }
    auto* registry = GFXToggleButtonDragGroup::getInstanceWithoutCreating();
    ASSERT_NE (registry, nullptr);
    // A group is keyed by the editor pointer plus the name, so the two "row" groups here are
    // separate.
    const GFXToggleButtonDragGroup::Key groupA { &editorA, "row" }, groupB { &editorB, "row" };
    EXPECT_EQ (registry->getNumMembers (groupA), togglesPerRow);
    EXPECT_EQ (registry->getNumMembers (groupB), togglesPerRow);

    // A destroyed member leaves its group; the next drag passes over its place.
    rowA[1].reset();
    EXPECT_EQ (registry->getNumMembers (groupA), togglesPerRow - 1);
    widgets::dragThrough (*rowA[0], { { 10.0f, 10.0f }, { 50.0f, 10.0f } });

    EXPECT_TRUE (rowA[0]->getToggleState());
    EXPECT_TRUE (rowA[2]->getToggleState());
    EXPECT_TRUE (flag (0).getBoolValue());
    EXPECT_TRUE (flag (2).getBoolValue());
    // The group's state records what the drag applied, here on.
    EXPECT_TRUE (registry->getState (groupA));
    // The other editor's toggles, group state and parameters are untouched.
    EXPECT_FALSE (registry->getState (groupB));
    for (int i = 0; i < togglesPerRow; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_FALSE (rowB[i]->getToggleState());
        EXPECT_EQ (writeCounters[togglesPerRow + i].writes, 0);
    }

    // A group goes with its last member.
    rowA[0].reset();
    rowA[2].reset();
    EXPECT_EQ (registry->getNumMembers (groupA), 0);
    EXPECT_EQ (registry->getNumMembers (groupB), togglesPerRow);
}

TEST_F (ToggleButtonTest, RegistryOutlivedByAToggleIsNotTouched)
{
    juce::Component editor;
    auto toggle = readRowToggle (editor, 0, 0, "onPress");
    ASSERT_TRUE (toggle->isInDragGroup());
    // The toolkit shutting down deletes the registry before the toggle dies.
    GFXToggleButtonDragGroup::deleteInstance();
    EXPECT_EQ (GFXToggleButtonDragGroup::getInstanceWithoutCreating(), nullptr);
    // The drag still switches the toggle itself without a registry, and destroying the toggle next
    // must not reach the deleted one.
    widgets::dragThrough (*toggle, { { 10.0f, 10.0f }, { 30.0f, 10.0f } });
    EXPECT_TRUE (toggle->getToggleState());
    toggle.reset();
    // A later group makes a new registry.
    auto another = readRowToggle (editor, 1, 1, "onPress");
    EXPECT_NE (GFXToggleButtonDragGroup::getInstanceWithoutCreating(), nullptr);
}

class MultiStateButtonTest : public ControlTest
{
protected:
    std::unique_ptr<GFXMultiStateButton> readButton (const juce::String& skin)
    {
        auto button = std::make_unique<GFXMultiStateButton> ("MidiLearnButton");
        // The button gets no editor and no parent; the tests use it on its own.
        button->loadFromXml (*xml (skin.toRawUTF8()), parameters, events, nullptr);
        button->setVisible (true);
        return button;
    }
};

TEST_F (MultiStateButtonTest, ReadsStyleStatesClickAndRadioGroup)
{
    struct Case
    {
        const char* skin;
        int style;
        int statesNum;
        bool triggeredOnPress;
        int radioGroup;
    };
    // A states value below 2, such as 1 or -3, leaves the default of 2. A lowercase tag is still
    // read. A ToggleButton tag gets none of the multi-state attributes.
    const Case cases[] = {
        { "<MultiStateButton style='3D' states='4' clickEvent='onPress' radioGroupId='3'/>", 1, 4, true, 3 },
        { "<multistatebutton states='5'/>", 0, 5, false, 0 },
        // Fewer than two states and unknown styles are ignored.
        { "<MultiStateButton style='3d' states='1'/>", 0, 2, false, 0 },
        { "<MultiStateButton states='-3'/>", 0, 2, false, 0 },
        { "<ToggleButton style='3D' states='4' clickEvent='onPress'/>", 0, 2, false, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.skin);
        auto button = readButton (c.skin);
        EXPECT_EQ (button->getStyle(), c.style);
        EXPECT_EQ (button->getStatesNum(), c.statesNum);
        EXPECT_EQ (clicksOnPress (*button), c.triggeredOnPress);
        EXPECT_EQ (button->getRadioGroupId(), c.radioGroup);
    }
}

TEST_F (MultiStateButtonTest, FrameFollowsStyleStatePressAndBlinking)
{
    struct Case
    {
        const char* style;
        int state;
        juce::Button::ButtonState buttonState;
        bool enabled;
        bool offPhase;
        int expectedFrame;
    };
    using B = juce::Button;
    // 2D uses one frame per state. 3D uses two, 2s while normal or hovered and 2s + 1 while held:
    // state 2 held gives 5. The off phase shows state 0's frame with the same press offset, 1 held
    // or 0 not held.
    const Case cases[] = {
        { "2D", 2, B::buttonNormal, true, false, 2 },
        { "2D", 2, B::buttonDown, true, false, 2 },
        { "2D", 2, B::buttonNormal, true, true, 0 },
        // The disabled state does not change the frame.
        { "2D", 1, B::buttonNormal, false, false, 1 },
        { "3D", 2, B::buttonNormal, true, false, 4 },
        { "3D", 2, B::buttonOver, true, false, 4 },
        { "3D", 2, B::buttonDown, true, false, 5 },
        { "3D", 2, B::buttonDown, true, true, 1 },
        { "3D", 2, B::buttonNormal, true, true, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.style << " state " << c.state << ", button " << (int) c.buttonState
                                         << ", off phase " << c.offPhase);
        auto button = readButton (juce::String ("<MultiStateButton states='3' style='") + c.style + "'/>");
        // 6 frames for 3D (two for each of the three states) and 3 for 2D.
        const int frames = button->getStyle() == GFXMultiStateButton::threeDStyle ? 6 : 3;
        colourStrip::attach (*button, *button, frames);
        // The state index is set first, then the mouse state, through the two setState overloads.
        button->setState (c.state);
        button->setEnabled (c.enabled);
        button->setState (c.buttonState);
        if (c.offPhase)
        {
            button->startBlinking();
            button->toggleBlinkState();
        }
        EXPECT_EQ (colourStrip::shownFrame (*button), c.expectedFrame);
        button->stopBlinking();
    }
}

TEST_F (MultiStateButtonTest, StateComesFromTheNormalisedValue)
{
    struct Case
    {
        float value;
        int state;
    };
    // Every case agrees with rounding value x (4 - 1). For example, 0.84 x 3 = 2.52 gives 3, and
    // 0.2 x 3 = 0.6 gives 1.
    const Case cases[] = { { 0.5f, 2 }, { 0.1f, 0 }, { 0.2f, 1 }, { 0.0f, 0 }, { 1.0f, 3 }, { 0.84f, 3 } };
    auto button = readButton ("<MultiStateButton states='4'><links><link as='connectedTo' param='Early Size'/></links>"
                              "</MultiStateButton>");
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        parameter ("Early Size").setValue (c.value, false);
        button->updateFromParameter (&parameter ("Early Size"));
        EXPECT_EQ (button->getState(), c.state);
    }
}

TEST_F (MultiStateButtonTest, ClicksRaiseEventsAndKeepTheState)
{
    struct Case
    {
        const char* actions;
        const char* plainClick;
        const char* ctrlClick;
    };
    // Events are logged by id: "Options" gives 1000 and "About" gives 1001 here. A lowercase
    // 'onclick' type raises nothing, so action types compare exactly.
    const Case cases[] = {
        { "<action type='onClick' event='Options'/>", "event 1000", "" },
        { "<action type='onClick' event='Options'/><action type='onClickWithCtrl' event='About'/>", "event 1000",
          "event 1001" },
        { "<action type='onclick' event='Options'/>", "", "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.actions);
        RecordingListener recorder;
        auto button = readButton (juce::String ("<MultiStateButton states='3'><size width='20' height='20'/><actions>")
                                  + c.actions + "</actions></MultiStateButton>");
        button->addListener (&recorder);
        button->setState (1);

        widgets::click (*button, { 5.0f, 5.0f });
        EXPECT_EQ (recorder.calls.joinIntoString (","), c.plainClick);
        recorder.calls.clear();
        widgets::click (*button, { 5.0f, 5.0f }, ctrlKey);
        EXPECT_EQ (recorder.calls.joinIntoString (","), c.ctrlClick);
        // Clicks raise events but never move the state off 1 or turn the button on.
        EXPECT_EQ (button->getState(), 1);
        EXPECT_FALSE (button->getToggleState());
    }
}

TEST_F (MultiStateButtonTest, TimerFallsBackToStateZero)
{
    auto button = readButton ("<MultiStateButton states='2'/>");
    button->setState (1);
    // 1000 ms is long enough that it cannot fire during the test; the callback is called directly
    // instead.
    button->startTimer (1000);
    button->timerCallback();
    // The callback drops the state back to 0 and stops the timer.
    EXPECT_EQ (button->getState(), 0);
    EXPECT_FALSE (button->isTimerRunning());
}
