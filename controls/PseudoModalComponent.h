#pragma once

#include "LookAndFeelFollower.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The base of the windows that live inside the plug-in editor (the host
    owns the real window, so no operating-system window or modal loop is
    used). Shown, the component moves into a covering component that lies
    over the whole editor: it takes every click outside the window, may dim
    the editor behind it and positions the window, centred or at a point.
    Message thread only. */
class PseudoModalComponent : public juce::Component
{
public:
    /** Marks the component (the editor) that hosts these windows. */
    class Desktop
    {
    public:
        virtual ~Desktop() = default;
    };

    /** Covers its parent (the Desktop) while the window is shown. */
    class CoveringWindow : public juce::Component
    {
    public:
        explicit CoveringWindow (PseudoModalComponent& ownerToPosition);

        void parentHierarchyChanged() override;
        void parentSizeChanged() override;
        void resized() override;
        void paint (juce::Graphics& g) override;

    private:
        void fillParent();

        PseudoModalComponent& owner;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CoveringWindow)
    };

    enum PositionMode
    {
        centred = 0,
        atPoint = 1
    };

    static constexpr juce::uint32 dimColour = 0x54000000; // black at alpha 0.33

    PseudoModalComponent();
    ~PseudoModalComponent() override;

    /** Attaches to the Desktop ancestor on first use and shows the covering
        window, centred; without a Desktop it only makes itself visible. Does
        nothing while already shown. */
    void show();
    /** Like show, at a position mode; the point is in relativeTo's
        coordinates, or taken as it is when relativeTo is null. */
    void showAt (int mode, juce::Point<int> point, juce::Component* relativeTo);
    /** Hides the covering window (or, unattached, the component itself). */
    void hide();

    /** Moves this into its covering window and puts that, hidden and at the
        back, into the first Desktop found from start upwards. */
    void attachToDesktop (juce::Component* start);

    /** Inside the covering window and that inside a Desktop. */
    bool isAttached() const noexcept;

    int getPositionMode() const noexcept { return positionMode; }
    juce::Point<int> getShowPosition() const noexcept { return position; }
    CoveringWindow& getCoveringWindow() noexcept { return coveringWindow; }

    virtual bool shouldDimBackground() { return false; }
    /** Centres in the parent (mode 0) or moves to the stored point (mode 1). */
    virtual void updatePosition();
    /** Called after the window was shown or hidden. */
    virtual void pseudoModalVisibilityChanged() {}

    void parentHierarchyChanged() override;

protected:
    /** For lookAndFeelChanged: the framework look and feel this is under, or null. */
    DefaultLookAndFeel* readLookAndFeel() { return lookAndFeelFollower.read(); }

private:
    void showInMode (int mode, juce::Point<int> point, juce::Component* relativeTo);

    int positionMode = centred;
    juce::Point<int> position;
    CoveringWindow coveringWindow { *this };
    // A window made after the editor's one broadcast would otherwise keep the toolkit's look.
    LookAndFeelFollower lookAndFeelFollower { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PseudoModalComponent)
};
