#pragma once

#include "ComponentRow.h"
#include "TextButtonEx.h"
#include "WindowComponent.h"

#include <memory>

namespace Kelvo
{
/** A question box inside the editor: a message above a right-aligned row
    of text buttons, each with an integer result. A button hides the window
    and then tells the caller; the close button only hides it. The window
    is not deleted by answering. Message thread only. */
class AlertWindow : public WindowComponent
{
public:
    class Caller
    {
    public:
        virtual ~Caller() = default;
        /** Called after the window has hidden itself. */
        virtual void alertWindowClosed (AlertWindow* window, int result) = 0;
    };

    static constexpr int yesResult = 1;
    static constexpr int noResult = 0;
    static constexpr int buttonStyle = 0;
    static constexpr int rowGap = 10; // between the message and the buttons

    AlertWindow();
    ~AlertWindow() override;

    /** A titled window with the message and "Yes" (1) and "No" (0), not yet
        shown; caller may be null. The caller of this adds it to its
        component tree and shows it. */
    static std::unique_ptr<AlertWindow> createQuestionBox (const juce::String& title, const juce::String& message,
                                                           Caller* caller);

    void addButton (const juce::String& text, int result);
    /** Sizes the window to the message and the button row. */
    void fitToContent();

    void setMessage (const juce::String& message);
    void setCaller (Caller* newCaller) noexcept { caller = newCaller; }

    juce::Label& getMessageLabel() noexcept { return messageLabel; }
    ComponentRow& getButtonRow() noexcept { return buttonRow; }
    TextButtonEx* getButton (int index) const noexcept { return buttons[index]; }
    int getNumButtons() const noexcept { return buttons.size(); }

    bool shouldDimBackground() override { return true; }
    void lookAndFeelChanged() override;
    void resized() override;
    /** The row changes size when its buttons take a new look. */
    void childBoundsChanged (juce::Component* child) override;
    void buttonClicked (juce::Button* button) override;

private:
    ComponentRow buttonRow;
    juce::OwnedArray<TextButtonEx> buttons;
    juce::Array<int> results;
    juce::Label messageLabel;
    Caller* caller = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AlertWindow)
};
} // namespace Kelvo
