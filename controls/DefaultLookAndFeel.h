#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class TextButtonEx;

/** The framework's grey look: draws the toolkit widgets it overrides,
    defines the framework widgets' colours, and answers the metrics, fonts,
    built-in images and button factories that those widgets query when their
    look and feel changes (they find it with a dynamic_cast and keep what
    they have under any other look and feel).

    An ordinary object owned by its user (the editor), not a DeletedAtShutdown:
    a toolkit shutdown while an editor lives would otherwise delete a member.
    Whoever installs it, on a component or as the toolkit default, clears it
    before it dies.

    Fonts: the toolkit resolves every typeface through its default look and
    feel, so "Tahoma" (and the default sans-serif name) become the embedded
    DejaVu Sans Condensed only while this is the default look and feel; the
    owner installs it with juce::LookAndFeel::setDefaultLookAndFeel and then
    calls juce::Typeface::clearTypefaceCache so that no fallback face found
    earlier stays cached. Message thread only. */
class DefaultLookAndFeel : public juce::LookAndFeel_V2
{
public:
    /** Colour ids: 0 to 3 for the about window, the 0x0F... ids for the
        framework's widgets. */
    enum ColourIds
    {
        aboutBackgroundColourId = 0,
        aboutBorderColourId = 1,
        aboutTextColourId = 2,
        aboutLinkColourId = 3,

        frameworkBaseColourId = 0x0F000000,

        windowBackgroundColourId = 0x0F001000,
        windowBorderColourId = 0x0F001001,
        windowTitleBarFillColourId = 0x0F001002,
        windowTitleBarOutlineColourId = 0x0F001003,
        windowSpareColourId = 0x0F001004,
        windowListFirstColourId = 0x0F001100, // nine ids, no user

        keyboardBackgroundColourId = 0x0F002100, // also the key outlines
        keyboardWhiteKeyColourId = 0x0F002101,
        keyboardBlackKeyColourId = 0x0F002102,
        keyboardWhiteKeyPressedColourId = 0x0F002103,
        keyboardBlackKeyPressedColourId = 0x0F002104,

        pathChooserBackgroundColourId = 0x0F002200,
        pathChooserTextColourId = 0x0F002201,
        pathChooserOutlineColourId = 0x0F002202,

        tabbedComponentBackgroundColourId = 0x0F003000,
        tabFrontTextColourId = 0x0F003001,
        tabOutlineColourId = 0x0F003002, // also the other tabs' text

        columnBrowserFirstColourId = 0x0F003100, // nine ids
        columnBrowserBackgroundColourId = 0x0F003100,
        columnBrowserPanelFillColourId = 0x0F003101,
        columnBrowserPanelOutlineColourId = 0x0F003102,
        columnBrowserSelectedItemColourId = 0x0F003105,

        statusBarBackgroundColourId = 0x0F004001,
        statusBarTextColourId = 0x0F004002
    };

    /** Image-button kinds, each a normal and a pressed picture. */
    enum ImageButtonKind
    {
        closeButtonKind = 0,
        copyButtonKind,
        cutButtonKind,
        pasteButtonKind,
        clearButtonKind,
        downButtonKind,
        upButtonKind,
        leftButtonKind,
        rightButtonKind,
        addButtonKind,
        removeButtonKind,
        openButtonKind,
        deleteButtonKind,
        refreshButtonKind,
        settingsButtonKind,
        folderButtonKind,
        saveButtonKind,
        numImageButtonKinds
    };

    /** Button styles: 2 is large, every other value small (0 and 1 named). */
    enum ButtonStyle
    {
        compactButtonStyle = 0,
        standardButtonStyle = 1,
        largeButtonStyle = 2
    };

    DefaultLookAndFeel();
    ~DefaultLookAndFeel() override;

    //==============================================================================
    // The framework widgets' queries.
    virtual juce::Image getCheckBoxImage();
    virtual juce::Image getCheckBoxTickedImage();
    virtual juce::Font getCheckBoxTypeface();
    virtual int getCheckBoxGap();
    virtual juce::Image getRadioButtonImage();
    virtual juce::Image getRadioButtonSelectedImage();
    virtual juce::Font getRadioButtonsTitleTypeface();
    virtual juce::Font getRadioButtonsTypeface();
    virtual int getRadioButtonsTitleIndent();
    virtual int getRadioButtonsTitlePadding();
    virtual int getRadioButtonsIndent();
    virtual int getRadioButtonsMargin();
    virtual int getRadioButtonsRowHeight();
    virtual float getRadioButtonsCornerSize();
    virtual int getRadioButtonsTextGap();
    virtual juce::Font getAuxTitleTypeface();
    virtual int getAuxTitleIndent();
    virtual int getAuxTitlePadding();
    virtual juce::BorderSize<int> getWindowBorderSizes();
    virtual juce::Font getTabTypeface();
    virtual int getTabDepth();
    virtual int getTabIndent();
    virtual juce::Font getStatusBarTypeface();
    virtual int getStatusBarHeight();
    virtual int getDefaultImageButtonStyle();
    virtual int getDefaultTextButtonStyle();

    /** A new button with the kind's pictures (27 x 27, or 43 x 43 for style 2);
        null for a kind outside 0 to 16. */
    virtual std::unique_ptr<juce::ImageButton> createImageButton (const juce::String& name, int kind, int style);
    virtual std::unique_ptr<juce::ImageButton> createImageButton (const juce::String& name, int kind);
    /** The kind's pictures on an existing button; a kind outside 0 to 16
        leaves it unchanged. */
    virtual void setImageButtonImages (juce::ImageButton* button, int kind, int style);

    /** A new text button with the large slices for style 2, else the small. */
    virtual std::unique_ptr<TextButtonEx> createTextButton (const juce::String& text, int style);
    virtual std::unique_ptr<TextButtonEx> createTextButton (const juce::String& text);
    /** Small slices for styles 0 and 1, large for 2; other styles change nothing. */
    virtual void setTextButtonImages (TextButtonEx* button, int style);

    //==============================================================================
    /** Strokes the rounded rectangle inset by half the thickness, so the whole
        line lies inside (x, y, w, h); current colour. */
    static void drawRoundedRectangle (juce::Graphics& g, int x, int y, int w, int h, float cornerSize,
                                      float lineThickness);
    /** Fills the rounded rectangle (x, y, w, h) in the current colour. */
    static void fillRoundedRectangle (juce::Graphics& g, int x, int y, int w, int h, float cornerSize);

    /** A new button showing normal, with down while pressed or toggled on;
        unscaled pictures, the whole rectangle clickable, sized to normal. */
    static std::unique_ptr<juce::ImageButton> makeImageButton (const juce::String& name, const juce::Image& normal,
                                                               const juce::Image& down);
    /** The same settings on an existing button, then a repaint. */
    static void setImageButtonImagePair (juce::ImageButton* button, const juce::Image& normal,
                                         const juce::Image& down);

    /** Tooltip size: text width in the plain font + 12, font height + 7. */
    void getTooltipSize (const juce::String& text, int& width, int& height);

    //==============================================================================
    // Toolkit overrides.
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;

    int getDefaultScrollbarWidth() override;
    int getScrollbarButtonSize (juce::ScrollBar&) override;
    void drawScrollbarButton (juce::Graphics&, juce::ScrollBar&, int width, int height, int buttonDirection,
                              bool isScrollbarVertical, bool isMouseOverButton, bool isButtonDown) override;
    void drawScrollbar (juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height,
                        bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool isMouseOver,
                        bool isMouseDown) override;

    void drawTreeviewPlusMinusBox (juce::Graphics&, const juce::Rectangle<float>& area,
                                   juce::Colour backgroundColour, bool isOpen, bool isMouseOver) override;
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawProgressBar (juce::Graphics&, juce::ProgressBar&, int width, int height, double progress,
                          const juce::String& textToShow) override;
    void drawFileBrowserRow (juce::Graphics&, int width, int height, const juce::File& file,
                             const juce::String& filename, juce::Image* icon, const juce::String& fileSizeDescription,
                             const juce::String& fileTimeDescription, bool isDirectory, bool isItemSelected,
                             int itemIndex, juce::DirectoryContentsDisplayComponent&) override;
    void drawLevelMeter (juce::Graphics&, int width, int height, float level) override;
    void positionComboBoxText (juce::ComboBox& box, juce::Label& label) override;

    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPosition,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;
    /** As the toolkit's, with the icon whole inside the room the box keeps
        for it, not cut by the box's corner. */
    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                       juce::TextLayout&) override;
    void drawCornerResizer (juce::Graphics&, int w, int h, bool isMouseOver, bool isMouseDragging) override;
    void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int w, int h, int titleSpaceX,
                                     int titleSpaceW, const juce::Image* icon, bool drawTitleTextOnLeft) override;
    void positionDocumentWindowButtons (juce::DocumentWindow&, int titleBarX, int titleBarY, int titleBarW,
                                        int titleBarH, juce::Button* minimiseButton, juce::Button* maximiseButton,
                                        juce::Button* closeButton, bool positionTitleBarButtonsOnLeft) override;
    void drawImageButton (juce::Graphics&, juce::Image*, int imageX, int imageY, int imageW, int imageH,
                          const juce::Colour& overlayColour, float imageOpacity, juce::ImageButton&) override;

    int getTabButtonOverlap (int tabDepth) override;
    int getTabButtonSpaceAroundImage() override;
    int getTabButtonBestWidth (juce::TabBarButton&, int tabDepth) override;
    void createTabButtonShape (juce::TabBarButton&, juce::Path&, bool isMouseOver, bool isMouseDown) override;
    void fillTabButtonShape (juce::TabBarButton&, juce::Graphics&, const juce::Path&, bool isMouseOver,
                             bool isMouseDown) override;
    /** Draws in (o + o / 2, 0, w - 2 o, h) with o the tab overlap. */
    void drawTabButtonText (juce::TabBarButton&, juce::Graphics&, bool isMouseOver, bool isMouseDown) override;
    void drawTabButton (juce::TabBarButton&, juce::Graphics&, bool isMouseOver, bool isMouseDown) override;
    void drawTabAreaBehindFrontButton (juce::TabbedButtonBar&, juce::Graphics&, int w, int h) override;

private:
    static constexpr float fontHeight = 13.0f;

    void setDefaultColours();
    void createArrowPaths();

    juce::Path upArrow, downArrow, leftArrow, rightArrow;
    juce::Font plainFont { "Tahoma", fontHeight, juce::Font::plain };
    juce::Font boldFont { "Tahoma", fontHeight, juce::Font::bold };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DefaultLookAndFeel)
};
