// The skin loader on skin text: the tag table, child order, geometry from
// "size" when images are missing, links, the background and wrong roots.
// Panels and the instrument tags: EditorFactoryTest.cpp.

#include "EditorTestSupport.h"

#include "GFXAnimation.h"
#include "GFXButton.h"
#include "GFXDisplayFloat.h"
#include "GFXKnob.h"
#include "GFXMultiStateButton.h"
#include "GFXPanel.h"
#include "GFXRocker.h"
#include "GFXSwitch.h"
#include "GFXToggleButton.h"
#include "NumericDisplay.h"
#include "PatternNumberDisplay.h"
#include "Resources.h"

namespace
{
// Reports whether the component's dynamic type is Control or a class derived from it, and false
// for a null component. It has a plain function signature so the table below can hold one
// instantiation per row as a function pointer.
template <typename Control>
bool is (juce::Component* component) { return dynamic_cast<Control*> (component) != nullptr; }
} // namespace

// The tags are written in mixed case, so each match is case-insensitive. The last five tags
// (Slider and the instrument tags) must make nothing at the top level.
TEST_F (EditorTest, EveryTableTagMakesItsControlInAnyCase)
{
    // Instrument tags other than PatternNumberDisplay stand only inside panels.
    editor->buildFromSkin (*xml ("<pluginEDITOR>"
                                 "<KNOB name='k'/><switch name='s'/><Animation name='a'/><bUtToN name='b'/>"
                                 "<togglebutton name='t'/><MULTISTATEBUTTON name='m'/>"
                                 "<Display name='d'/><displayfloat name='f'/><ROCKER name='r'/><panel name='p'/>"
                                 "<numericDisplay name='n'/><PatternNumberDISPLAY name='pn'/>"
                                 "<Slider name='unknown'/><MusicKeyboard name='keyboard'/><PitchBender name='bender'/>"
                                 "<ModWheel name='wheel'/><NoteDisplay name='notes'/>"
                                 "</pluginEDITOR>"));

    // The rows follow the order of the tags in the skin, because controller index i is expected to
    // be the i-th recognised tag. The five skipped tags leave exactly twelve rows.
    const struct { const char* name; bool (*isKind) (juce::Component*); } expected[] = {
        { "k", is<GFXKnob> },          { "s", is<GFXSwitch> },           { "a", is<GFXAnimation> },
        { "b", is<GFXButton> },        { "t", is<GFXToggleButton> },     { "m", is<GFXMultiStateButton> },
        { "d", is<GFXDisplay> },       { "f", is<GFXDisplayFloat> },     { "r", is<GFXRocker> },
        { "p", is<GFXPanel> },         { "n", is<NumericDisplay> },      { "pn", is<PatternNumberDisplay> },
    };
    // A count of twelve means none of the skipped tags added a controller, not even a placeholder.
    ASSERT_EQ (editor->getNumControllers(), (int) std::size (expected));
    for (int i = 0; i < (int) std::size (expected); ++i)
    {
        // getController does not hand back a Component, so it is cast before its name, parent and
        // visibility are checked.
        auto* component = dynamic_cast<juce::Component*> (editor->getController (i));
        ASSERT_NE (component, nullptr);
        EXPECT_EQ (component->getName(), expected[i].name);
        EXPECT_TRUE (expected[i].isKind (component)) << expected[i].name;
        EXPECT_TRUE (component->isVisible());
        EXPECT_EQ (component->getParentComponent(), editor.get());
        // Exactly one listener: the editor registers itself once per control, so a second
        // registration would show as two.
        EXPECT_EQ (editor->getController (i)->getNumListeners(), 1) << "the editor listens";
    }
    // findChildByName also searches below the first level, so this shows the skipped tags left no
    // component anywhere in the tree.
    for (const char* skipped : { "unknown", "keyboard", "bender", "wheel", "notes" })
        EXPECT_EQ (editor->findChildByName (editor.get(), skipped), nullptr) << skipped;
    // The Display tag must not make the float variant, even though the two tag names share a
    // prefix.
    EXPECT_FALSE (is<GFXDisplayFloat> (editor->findChildByName (editor.get(), "d")));
}

// Z-order: the status bar is at the back, the skin controls sit above it in reverse skin order,
// and the about and options windows stay in front of all of them.
TEST_F (EditorTest, EarlierSkinControlLiesOnTopBehindTheWindows)
{
    editor->buildFromSkin (*xml ("<PluginEditor>"
                                 "<Knob name='first'><size width='40' height='40'/><pos left='10' top='10'/></Knob>"
                                 "<Knob name='second'><size width='40' height='40'/><pos left='30' top='30'/></Knob>"
                                 "</PluginEditor>"));

    auto* first = editor->findChildByName (editor.get(), "first");
    auto* second = editor->findChildByName (editor.get(), "second");
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);
    EXPECT_EQ (editor->getIndexOfChildComponent (editor->getStatusBar()), 0);
    EXPECT_EQ (editor->getIndexOfChildComponent (second), 1);
    EXPECT_EQ (editor->getIndexOfChildComponent (first), 2);
    EXPECT_EQ (editor->getIndexOfChildComponent (editor->getAboutWindow()), 3);
    EXPECT_EQ (editor->getIndexOfChildComponent (editor->getOptionsWindow()), 4);

    // The overlap belongs to the first.
    editor->setVisible (true);
    // The point (45, 45) lies in both knobs: the first spans 10 to 50 and the second 30 to 70. The
    // first has the higher child index, so it is the one hit. The editor is made visible first
    // because an invisible component reports no hit.
    auto* hit = editor->getComponentAt (juce::Point<int> (45, 45));
    EXPECT_TRUE (hit == first || first->isParentOf (hit)) << (hit != nullptr ? hit->getName() : "none");
}

// NoSuchKnob.png does not exist, so the bounds come from size and pos, giving (100, 40, 52, 61).
// The link names the parameter "Output Volume", which is expected to resolve to parameter 19.
TEST_F (EditorTest, ControlsWithoutImagesTakeTheirSizeAndLinkByName)
{
    editor->buildFromSkin (*xml ("<PluginEditor>"
                                 "<Knob name='OutputVolumeKnob'><size width='52' height='61'/><pos left='100' top='40'/>"
                                 "<links><link as='connectedTo' param='Output Volume'/></links>"
                                 "<gfx resource='NoSuchKnob.png' framesNum='61'/></Knob>"
                                 "<Button name='OptionsButton'><size width='30' height='12'/><pos left='7' top='8'/>"
                                 "<actions><action type='onClick' event='Options'/></actions></Button>"
                                 "</PluginEditor>"));

    auto* knob = dynamic_cast<GFXKnob*> (editor->findChildByName (editor.get(), "OutputVolumeKnob"));
    ASSERT_NE (knob, nullptr);
    EXPECT_EQ (knob->getBounds(), juce::Rectangle<int> (100, 40, 52, 61));
    EXPECT_EQ (knob->getLinkedParameter(), &parameter (19));

    auto* button = editor->findChildByName (editor.get(), "OptionsButton");
    ASSERT_NE (button, nullptr);
    EXPECT_EQ (button->getBounds(), juce::Rectangle<int> (7, 8, 30, 12));

    // The button's event reaches the editor, which shows the options window.
    widgets::click (*button, { 3.0f, 3.0f });
    EXPECT_TRUE (editor->getOptionsWindow()->isVisible());
}

// This holds whether or not Background.png is bundled. With no attribute, the editor behaves as if
// the attribute named Background.png. Without the resource, the width falls back to 1024.
TEST_F (EditorTest, BackgroundDefaultsToBackgroundPng)
{
    // Both name the same resource; a missing one keeps the size and the grey.
    BasePluginEditor named (&plugin, "no-skin.xml");
    named.buildFromSkin (*xml ("<PluginEditor background='Background.png'/>"));
    editor->buildFromSkin (*xml ("<PluginEditor/>"));

    const std::unique_ptr<juce::MemoryBlock> resource { getResourceData ("Background.png") };
    EXPECT_EQ (editor->getBackground().isValid(), resource != nullptr);
    EXPECT_EQ (editor->getBackground().getBounds(), named.getBackground().getBounds());
    EXPECT_EQ (editor->getContentHeight(), named.getContentHeight());
    EXPECT_EQ (editor->getWidth(), named.getWidth());
    if (resource == nullptr)
        EXPECT_EQ (editor->getBounds().getWidth(), 1024);

    // An image name that resolves to nothing gives an invalid background and a content height of
    // 800.
    BasePluginEditor missing (&plugin, "no-skin.xml");
    missing.buildFromSkin (*xml ("<PluginEditor background='NoSuchImage.png'/>"));
    EXPECT_FALSE (missing.getBackground().isValid());
    EXPECT_EQ (missing.getContentHeight(), 800);
}

TEST_F (EditorTest, BackgroundAttributeIsNamedInAnyCase)
{
    // The resource exists, so a name that was not read would bring it back.
    const std::unique_ptr<juce::MemoryBlock> resource { getResourceData ("Background.png") };
    ASSERT_NE (resource, nullptr);

    // The missing name must be read in every spelling. Otherwise the default would load the real
    // Background.png and the background would come out valid.
    for (const char* attribute : { "background", "BACKGROUND", "Background", "bAcKgRoUnD" })
    {
        SCOPED_TRACE (attribute);
        BasePluginEditor missing (&plugin, "no-skin.xml");
        missing.buildFromSkin (*xml ((juce::String ("<PluginEditor ") + attribute + "='NoSuchImage.png'/>").toRawUTF8()));
        EXPECT_FALSE (missing.getBackground().isValid());

        BasePluginEditor named (&plugin, "no-skin.xml");
        named.buildFromSkin (*xml ((juce::String ("<PluginEditor ") + attribute + "='Background.png'/>").toRawUTF8()));
        EXPECT_TRUE (named.getBackground().isValid());
    }
}

// parameters.xml parses, so isSkinLoaded is true, but its root is not a skin. Neither building nor
// the default layout makes any component, and the height stays at the 800 default.
TEST_F (EditorTest, WrongRootLoadsButMakesNothingAndNoGenericLayout)
{
    // The parameter table is a document with a root, but not a skin.
    BasePluginEditor wrongRoot (&plugin, "parameters.xml");
    EXPECT_TRUE (wrongRoot.isSkinLoaded());
    wrongRoot.createDefaultLayout();
    EXPECT_EQ (wrongRoot.getNumControllers(), 0);
    EXPECT_EQ (wrongRoot.getNumDefaultLayoutComponents(), 0);
    EXPECT_EQ (wrongRoot.getContentHeight(), 800);

    EXPECT_FALSE (editor->loadSkin ("no-skin.xml"));
    // A root named Skin, rather than PluginEditor, is ignored whole, including its Knob.
    editor->buildFromSkin (*xml ("<Skin><Knob name='k'/></Skin>"));
    EXPECT_EQ (editor->getNumControllers(), 0);
}

// The search looks at all direct children before any deeper level, and matches names
// case-sensitively.
TEST_F (EditorTest, FindChildByNameLooksAtChildrenFirstThenDeeper)
{
    juce::Component outer ("outer"), deep ("target"), shallow ("target"), other ("Target");
    outer.addChildComponent (deep);
    editor->addChildComponent (outer);
    editor->addChildComponent (other);
    // At this point "target" exists only as a grandchild under outer, so the deeper search finds
    // deep.
    EXPECT_EQ (BasePluginEditor::findChildByName (editor.get(), "target"), &deep);

    editor->addChildComponent (shallow);
    // shallow was added later but is a direct child, so it wins over deep.
    EXPECT_EQ (BasePluginEditor::findChildByName (editor.get(), "target"), &shallow);
    EXPECT_EQ (BasePluginEditor::findChildByName (editor.get(), "Target"), &other);
    EXPECT_EQ (BasePluginEditor::findChildByName (editor.get(), "TARGET"), nullptr);
    // A null parent gives null rather than a search.
    EXPECT_EQ (BasePluginEditor::findChildByName (nullptr, "target"), nullptr);

    // These components live on the stack, so they are detached here while the editor itself
    // outlives the test body.
    editor->removeChildComponent (&outer);
    editor->removeChildComponent (&other);
    editor->removeChildComponent (&shallow);
}
