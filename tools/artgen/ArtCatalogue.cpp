/*
 * Builds the ordered list of built-in images, each pairing a file name, fixed pixel size and role
 * text with a function that draws it through WidgetArt. makeArtCatalogue appends, in this order,
 * check boxes and radios, image buttons for each pictogram kind, sliced text buttons, window icon
 * and edges, browser icons, modulator buttons and the pitch scaler grid. renderArt makes a cleared
 * ARGB image of the entry's size and runs its draw function there. Text buttons are cut into left,
 * middle and right slices from one drawing of the whole button, so the pieces line up when
 * reassembled.
 */
#include "ArtCatalogue.h"

#include "Pictograms.h"
#include "WidgetArt.h"

namespace
{
constexpr int checkWidth = 15, checkHeight = 14;
constexpr int smallButton = 27, largeButton = 43;
constexpr int iconSide = 24;
constexpr int edgeLength = 40, edgeDepth = 10;
constexpr int browserIconSide = 16;
constexpr int modulatorSide = 21;
constexpr int gridWidth = 897, gridHeight = 200;

/** The three-slice text button of one size. */
struct TextButtonSize
{
    const char* name;
    int left, middle, right, height;
};
// Full widths come from left + middle + right: small 15 + 31 + 15 = 61, large 15 + 44 + 14 = 73.
constexpr TextButtonSize textButtonSizes[] = { { "small", 15, 31, 15, 28 }, { "large", 15, 44, 14, 32 } };

/** Draws the whole button, then repeats its first middle column across the
    slice: a stretched middle must be the same in every column, which
    antialiased long edges are not quite. */
void drawRepeatedColumn (juce::Graphics& g, int width, int height, int fullWidth, int column,
                         const std::function<void (juce::Graphics&)>& drawWhole)
{
    // A transparent image the width of the whole button, so drawWhole draws exactly what an
    // unsliced button would show.
    juce::Image whole (juce::Image::ARGB, fullWidth, height, true, juce::SoftwareImageType());
    {
        // The inner scope ends the context on whole before its pixels are copied below.
        juce::Graphics wholeGraphics (whole);
        drawWhole (wholeGraphics);
    }
    // Each of the slice's width columns gets the one source column at that column's x; for the
    // small middle, column 15 of the 61-wide button fills all 31 columns.
    for (int x = 0; x < width; ++x)
        g.drawImage (whole, x, 0, 1, height, column, 0, 1, height);
}

void addTextButtonSlices (std::vector<ArtEntry>& catalogue, const TextButtonSize& size)
{
    const int fullWidth = size.left + size.middle + size.right;
    // Where each slice starts inside the whole button: small gives 0, 15 and 46.
    const int offsets[] = { 0, size.left, size.left + size.middle };
    const int widths[] = { size.left, size.middle, size.right };
    const char* parts[] = { "left", "middle", "right" };
    const auto prefix = juce::String ("textbutton_") + size.name + "_";

    // Normal then pressed, each as left, middle and right, so six slices per size before the
    // overlay, named like textbutton_small_left_down.png.
    for (int pressed = 0; pressed < 2; ++pressed)
        for (int part = 0; part < 3; ++part)
        {
            const bool isMiddle = part == 1;
            catalogue.push_back ({ prefix + parts[part] + (pressed ? "_down" : "") + ".png", widths[part],
                                   size.height,
                                   juce::String ("text button ") + size.name + " " + parts[part]
                                       + (pressed ? ", pressed" : ", normal"),
                                   [=] (juce::Graphics& g, int w, int h)
                                   {
                                       // The last argument to textButton is true for the end
                                       // slices and false for the middle.
                                       const auto draw = [=] (juce::Graphics& full)
                                       { WidgetArt::textButton (full, fullWidth, h, pressed != 0, ! isMiddle); };
                                       if (isMiddle)
                                           drawRepeatedColumn (g, w, h, fullWidth, offsets[part], draw);
                                       else
                                       {
                                           // Shifting the origin left by the slice's offset puts
                                           // that slice at x = 0, and the image's own width cuts
                                           // off the rest; the small right slice uses origin -46
                                           // and keeps columns 46 to 60.
                                           g.setOrigin (-offsets[part], 0);
                                           draw (g);
                                       }
                                   } });
        }

    // The gloss overlay is middle-sized and also repeats the first middle column (x = size.left),
    // so it stretches like the middle slice.
    catalogue.push_back ({ prefix + "overlay.png", size.middle, size.height,
                           juce::String ("text button ") + size.name + " overlay over the middle",
                           [=] (juce::Graphics& g, int w, int h)
                           {
                               drawRepeatedColumn (g, w, h, fullWidth, size.left,
                                                   [=] (juce::Graphics& full)
                                                   { WidgetArt::textButtonGloss (full, fullWidth, h); });
                           } });
}
} // namespace

std::vector<ArtEntry> makeArtCatalogue()
{
    std::vector<ArtEntry> catalogue;
    // Moves the name, role and drawing function into a new entry appended at the end, which keeps
    // the catalogue order the order of these calls.
    const auto add = [&catalogue] (juce::String name, int w, int h, juce::String role,
                                   std::function<void (juce::Graphics&, int, int)> draw)
    { catalogue.push_back ({ std::move (name), w, h, std::move (role), std::move (draw) }); };

    add ("checkbox.png", checkWidth, checkHeight, "check box, unticked",
         [] (juce::Graphics& g, int, int) { WidgetArt::checkBox (g, false); });
    add ("checkbox_ticked.png", checkWidth, checkHeight, "check box, ticked",
         [] (juce::Graphics& g, int, int) { WidgetArt::checkBox (g, true); });
    add ("radio.png", checkWidth, checkHeight, "radio button, unselected",
         [] (juce::Graphics& g, int, int) { WidgetArt::radioButton (g, false); });
    add ("radio_selected.png", checkWidth, checkHeight, "radio button, selected",
         [] (juce::Graphics& g, int, int) { WidgetArt::radioButton (g, true); });

    // Four images per kind: small then large, each normal then pressed; the side is passed to
    // imageButton as well as used for the size.
    for (int kind = 0; kind < Pictograms::numKinds; ++kind)
        for (int side : { smallButton, largeButton })
            for (int pressed = 0; pressed < 2; ++pressed)
                add (juce::String ("imagebutton_") + Pictograms::kindName (kind)
                         + (side == smallButton ? "_small" : "_large") + (pressed ? "_down" : "") + ".png",
                     side, side,
                     juce::String ("image button ") + Pictograms::kindName (kind) + (pressed ? ", pressed" : ", normal"),
                     [=] (juce::Graphics& g, int, int) { WidgetArt::imageButton (g, kind, side, pressed != 0); });

    for (const auto& size : textButtonSizes)
        addTextButtonSlices (catalogue, size);

    add ("window_icon.png", iconSide, iconSide, "window title icon",
         [] (juce::Graphics& g, int w, int) { WidgetArt::windowIcon (g, w); });
    const char* sides[] = { "top", "bottom", "left", "right" };
    // Sides are numbered 1 to 4 because that number goes straight to windowEdge; top and bottom
    // are 40 by 10, left and right 10 by 40.
    for (int side = 1; side <= 4; ++side)
    {
        const bool horizontal = side <= 2;
        add (juce::String ("window_edge_") + sides[side - 1] + ".png", horizontal ? edgeLength : edgeDepth,
             horizontal ? edgeDepth : edgeLength, juce::String ("window edge, ") + sides[side - 1],
             [side] (juce::Graphics& g, int w, int h) { WidgetArt::windowEdge (g, w, h, side); });
    }

    // Dark first, then light, each with a group and a preset icon.
    for (int light = 0; light < 2; ++light)
    {
        const juce::String shade = light ? "light" : "dark";
        add ("browser_group_" + shade + ".png", browserIconSide, browserIconSide, "preset group row icon, " + shade,
             [light] (juce::Graphics& g, int, int) { WidgetArt::presetGroupIcon (g, light != 0); });
        add ("browser_preset_" + shade + ".png", browserIconSide, browserIconSide, "preset row icon, " + shade,
             [light] (juce::Graphics& g, int, int) { WidgetArt::presetIcon (g, light != 0); });
    }

    const char* modulatorNames[] = { "add", "delete", "moveup", "movedown", "settings" };
    // Five symbols times two states gives ten images; the symbol's index goes to modulatorButton.
    for (int symbol = 0; symbol < 5; ++symbol)
        for (int pressed = 0; pressed < 2; ++pressed)
            add (juce::String ("modulator_") + modulatorNames[symbol] + (pressed ? "_down" : "") + ".png",
                 modulatorSide, modulatorSide,
                 juce::String ("modulation matrix button ") + modulatorNames[symbol] + (pressed ? ", pressed" : ", up"),
                 [=] (juce::Graphics& g, int w, int) { WidgetArt::modulatorButton (g, symbol, w, pressed != 0); });

    add ("pitchscaler_grid.png", gridWidth, gridHeight, "pitch scaler grid",
         [] (juce::Graphics& g, int w, int h) { WidgetArt::pitchScalerGrid (g, w, h); });
    return catalogue;
}

juce::Image renderArt (const ArtEntry& entry)
{
    // Drawn at the entry's declared size, so draw always receives width and height equal to the
    // entry's own.
    juce::Image image (juce::Image::ARGB, entry.width, entry.height, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    entry.draw (g, entry.width, entry.height);
    return image;
}
