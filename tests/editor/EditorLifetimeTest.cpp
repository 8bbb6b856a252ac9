// The editor's look and feel outlives every component the editor deletes,
// and no component falls back to the toolkit's default while they go.

#include "EditorTestSupport.h"

namespace
{
/** Watches a component tree: at each deletion, records whether the
    editor's look and feel is still alive and which one the component sees. */
struct DeletionWatcher : public juce::ComponentListener
{
    explicit DeletionWatcher (juce::LookAndFeel& editorLookAndFeel) : watched (&editorLookAndFeel) {}

    void watchTree (juce::Component& root)
    {
        root.addComponentListener (this);
        for (auto* child : root.getChildren())
            watchTree (*child);
    }

    void componentBeingDeleted (juce::Component& component) override
    {
        ++deletions;
        if (watched.get() == nullptr)
            deadAt.add (component.getName());
        // The lookup must neither reach a dead object nor, inside the editor,
        // fall back to the toolkit's default, which lives in the desktop (and
        // would make it again, with the display, while no window is open).
        if (component.getParentComponent() != nullptr
            && &component.getLookAndFeel() == &juce::LookAndFeel::getDefaultLookAndFeel())
            defaultAt.add (component.getName());
    }

    juce::WeakReference<juce::LookAndFeel> watched;
    int deletions = 0;
    juce::StringArray deadAt, defaultAt;
};
} // namespace

TEST_F (EditorTest, LookAndFeelOutlivesEveryComponentAndDiesLast)
{
    editor->createDefaultLayout();
    editor->buildFromSkin (*xml ("<PluginEditor><Knob name='skin knob'/><Display name='skin display'/>"
                                 "</PluginEditor>"));
    editor->handleEvent (nullptr, 1000); // options inside its covering window

    auto& lookAndFeel = editor->getLookAndFeel();
    ASSERT_NE (dynamic_cast<DefaultLookAndFeel*> (&lookAndFeel), nullptr);

    DeletionWatcher watcher (lookAndFeel);
    for (auto* child : editor->getChildren())
        watcher.watchTree (*child);
    const int watchedComponents = watcher.deletions;

    editor.reset();

    EXPECT_EQ (watchedComponents, 0);
    EXPECT_GT (watcher.deletions, 25); // layout, skin controls, windows, bar
    EXPECT_TRUE (watcher.deadAt.isEmpty()) << watcher.deadAt.joinIntoString (", ");
    EXPECT_TRUE (watcher.defaultAt.isEmpty()) << watcher.defaultAt.joinIntoString (", ");
    EXPECT_EQ (watcher.watched.get(), nullptr) << "the look and feel dies with the editor";
}
