/*
 * Draws each pictogram kind as vector shapes on a 15-unit design grid scaled into a caller's box,
 * with one ink and one paper colour, and gives each kind index its file-name word. draw chooses
 * the shape by kind number; DesignGrid maps design points to pixels and snaps rectangles and line
 * widths to whole pixels. The helpers page, textLines, folderShape and gear build the compound
 * shapes, and the open and folder kinds share folderShape. A kind outside the known range draws
 * nothing and names as an empty string.
 */
#include "Pictograms.h"

#include <cmath>

namespace
{
constexpr float designSize = 15.0f;

/** Maps the 15-unit design grid into a box of pixels. */
struct DesignGrid
{
    juce::Rectangle<float> box;
    // Pixels per design unit, taken from the box width alone; a 27-wide box gives 1.8, and a
    // taller box keeps that scale.
    float unit = box.getWidth() / designSize;

    // No rounding here, unlike rect and line, so path points keep their exact scaled position.
    juce::Point<float> at (float x, float y) const { return { box.getX() + x * unit, box.getY() + y * unit }; }

    /** Whole-pixel rectangle covering the design rectangle. */
    juce::Rectangle<float> rect (float x, float y, float w, float h) const
    {
        // Each edge is rounded on its own so neighbouring rectangles meet without gaps; at unit
        // 1.8 from x 0, design x 2 and width 11 give left round(3.6) = 4 and right round(23.4) =
        // 23, so width 19.
        const auto left = std::round (box.getX() + x * unit), top = std::round (box.getY() + y * unit);
        const auto right = std::round (box.getX() + (x + w) * unit), bottom = std::round (box.getY() + (y + h) * unit);
        // Width and height are held to at least one pixel so one-unit bars never vanish in small
        // boxes.
        return { left, top, juce::jmax (1.0f, right - left), juce::jmax (1.0f, bottom - top) };
    }

    /** A line width in whole pixels, at least one. */
    float line (float designWidth) const { return juce::jmax (1.0f, std::round (designWidth * unit)); }

    // Maps every point through at, starts the path at the first one and closes it back to that
    // start.
    juce::Path polygon (std::initializer_list<juce::Point<float>> points) const
    {
        juce::Path path;
        bool first = true;
        for (auto point : points)
        {
            const auto mapped = at (point.x, point.y);
            if (first)
                path.startNewSubPath (mapped);
            else
                path.lineTo (mapped);
            first = false;
        }
        path.closeSubPath();
        return path;
    }
};

/** A page: paper fill inside an ink frame of whole pixels. */
void page (juce::Graphics& g, const DesignGrid& grid, juce::Rectangle<float> area, juce::Colour ink,
           juce::Colour paper)
{
    // Paper first, then the frame over it, so the frame's pixels stay ink; the frame is one design
    // unit, at least one pixel.
    g.setColour (paper);
    g.fillRect (area);
    g.setColour (ink);
    g.drawRect (area, grid.line (1.0f));
}

void textLines (juce::Graphics& g, const DesignGrid& grid, float x, float y, float w, int count)
{
    // Count bars one unit tall, two units apart from the top at y.
    for (int i = 0; i < count; ++i)
        g.fillRect (grid.rect (x, y + 2.0f * (float) i, w, 1.0f));
}

void folderShape (juce::Graphics& g, const DesignGrid& grid, juce::Colour ink, juce::Colour paper, bool open)
{
    // The ink outline with its tab; the closed folder then cuts a paper window inside, leaving an
    // ink border.
    const auto tab = grid.polygon ({ { 1.0f, 3.0f }, { 6.0f, 3.0f }, { 7.5f, 4.5f }, { 14.0f, 4.5f },
                                     { 14.0f, 13.0f }, { 1.0f, 13.0f } });
    g.setColour (ink);
    g.fillPath (tab);
    if (! open)
    {
        g.setColour (paper);
        g.fillRect (grid.rect (2.0f, 6.0f, 11.0f, 6.0f));
        return;
    }
    // The open folder shows a paper band for the back, then a paper flap outlined in ink over the
    // lower part.
    g.setColour (paper);
    g.fillRect (grid.rect (2.0f, 5.5f, 11.0f, 2.0f));
    const auto flap = grid.polygon ({ { 3.5f, 7.5f }, { 15.0f, 7.5f }, { 12.5f, 13.0f }, { 1.0f, 13.0f } });
    g.fillPath (flap);
    g.setColour (ink);
    g.strokePath (flap, juce::PathStrokeType (grid.line (1.0f)));
}

void gear (juce::Graphics& g, const DesignGrid& grid, juce::Colour ink, juce::Colour paper)
{
    // Eight teeth, each turned by i times 2π / 8, that is 45 degrees apart.
    constexpr int teeth = 8;
    const auto centre = grid.at (7.5f, 7.5f);
    juce::Path wheel;
    // A full circle of radius 5 units around the centre of the grid.
    wheel.addCentredArc (centre.x, centre.y, 5.0f * grid.unit, 5.0f * grid.unit, 0.0f, 0.0f,
                         juce::MathConstants<float>::twoPi, true);
    for (int i = 0; i < teeth; ++i)
    {
        juce::Path tooth;
        // Each tooth is 2.5 units wide, from 7 to 4 units above the centre, so it overlaps the
        // wheel's edge before rotation.
        tooth.addRectangle (centre.x - 1.25f * grid.unit, centre.y - 7.0f * grid.unit, 2.5f * grid.unit,
                            3.0f * grid.unit);
        tooth.applyTransform (juce::AffineTransform::rotation ((float) i * juce::MathConstants<float>::twoPi / teeth,
                                                               centre.x, centre.y));
        wheel.addPath (tooth);
    }
    g.setColour (ink);
    g.fillPath (wheel);
    g.setColour (paper);
    // A paper hub 4.4 units across, drawn after the ink so it cuts into the wheel.
    g.fillEllipse (juce::Rectangle<float> (4.4f * grid.unit, 4.4f * grid.unit).withCentre (centre));
}
} // namespace

namespace Pictograms
{
const char* kindName (int kind)
{
    static const char* const names[numKinds] = { "close", "copy",   "cut",    "paste",  "clear",   "down",
                                                 "up",    "left",   "right",  "add",    "remove",  "open",
                                                 "delete", "refresh", "settings", "folder", "save" };
    // Out-of-range kinds give an empty string, not a read past the table.
    return juce::isPositiveAndBelow (kind, numKinds) ? names[kind] : "";
}

void draw (juce::Graphics& g, int kind, juce::Rectangle<float> box, juce::Colour ink, juce::Colour paper)
{
    const DesignGrid grid { box };
    // The default stroke, two design units wide, used where a case gives no stroke of its own.
    const auto stroke = juce::PathStrokeType (grid.line (2.0f), juce::PathStrokeType::curved,
                                              juce::PathStrokeType::rounded);
    // Ink is set once; the cases that switch to paper set ink again before drawing more ink.
    g.setColour (ink);

    switch (kind)
    {
        case 0: // close: an X
        {
            juce::Path cross;
            // Two separate subpaths, so the strokes cross instead of joining into a V.
            cross.startNewSubPath (grid.at (3.0f, 3.0f));
            cross.lineTo (grid.at (12.0f, 12.0f));
            cross.startNewSubPath (grid.at (12.0f, 3.0f));
            cross.lineTo (grid.at (3.0f, 12.0f));
            g.strokePath (cross, stroke);
            break;
        }
        case 1: // copy: two pages
            page (g, grid, grid.rect (1.0f, 1.0f, 8.0f, 10.0f), ink, paper);
            page (g, grid, grid.rect (6.0f, 4.0f, 8.0f, 10.0f), ink, paper);
            g.setColour (ink);
            textLines (g, grid, 8.0f, 7.0f, 4.0f, 3);
            break;
        case 2: // cut: scissors
        {
            juce::Path blades;
            blades.startNewSubPath (grid.at (4.5f, 1.0f));
            blades.lineTo (grid.at (9.5f, 10.0f));
            blades.startNewSubPath (grid.at (10.5f, 1.0f));
            blades.lineTo (grid.at (5.5f, 10.0f));
            // Blades use a thinner 1.5-unit plain stroke rather than the shared rounded one.
            g.strokePath (blades, juce::PathStrokeType (grid.line (1.5f)));
            for (auto x : { 4.0f, 11.0f })
            {
                const auto ring = juce::Rectangle<float> (5.0f * grid.unit, 5.0f * grid.unit)
                                      .withCentre (grid.at (x, 11.5f));
                // Each ring is shrunk by half its line width so the stroke stays inside the 5-unit
                // circle.
                g.drawEllipse (ring.reduced (grid.line (1.5f) * 0.5f), grid.line (1.5f));
            }
            break;
        }
        case 3: // paste: clipboard with a page
            // The clipboard's fill is the ink brightened, the page on it uses paper, and the clip
            // is drawn last so it overlaps both.
            page (g, grid, grid.rect (2.0f, 2.0f, 11.0f, 12.0f), ink, ink.brighter (0.9f));
            page (g, grid, grid.rect (5.0f, 5.0f, 9.0f, 9.0f), ink, paper);
            g.setColour (ink);
            g.fillRect (grid.rect (5.0f, 1.0f, 5.0f, 3.0f));
            textLines (g, grid, 7.0f, 8.0f, 5.0f, 2);
            break;
        case 4: // clear: an eraser on a base line
        {
            const auto body = grid.polygon ({ { 5.0f, 12.0f }, { 1.5f, 8.5f }, { 8.5f, 1.5f }, { 13.5f, 6.5f },
                                              { 7.0f, 13.0f }, { 6.0f, 13.0f } });
            const auto tip = grid.polygon ({ { 5.0f, 12.0f }, { 1.5f, 8.5f }, { 5.0f, 5.0f }, { 10.0f, 10.0f },
                                             { 7.0f, 13.0f }, { 6.0f, 13.0f } });
            // The whole eraser is filled with paper, the ink tip covers part of it, then the
            // body's outline and a base line are drawn over.
            g.setColour (paper);
            g.fillPath (body);
            g.setColour (ink);
            g.fillPath (tip);
            g.strokePath (body, juce::PathStrokeType (grid.line (1.0f)));
            g.fillRect (grid.rect (7.0f, 13.0f, 7.0f, 1.0f));
            break;
        }
        case 5: g.fillPath (grid.polygon ({ { 2.0f, 4.5f }, { 13.0f, 4.5f }, { 7.5f, 11.0f } })); break; // down
        case 6: g.fillPath (grid.polygon ({ { 2.0f, 10.5f }, { 13.0f, 10.5f }, { 7.5f, 4.0f } })); break; // up
        case 7: g.fillPath (grid.polygon ({ { 10.5f, 2.0f }, { 10.5f, 13.0f }, { 4.0f, 7.5f } })); break; // left
        case 8: g.fillPath (grid.polygon ({ { 4.5f, 2.0f }, { 4.5f, 13.0f }, { 11.0f, 7.5f } })); break; // right
        case 9: // add: a plus
            g.fillRect (grid.rect (2.0f, 6.0f, 11.0f, 3.0f));
            g.fillRect (grid.rect (6.0f, 2.0f, 3.0f, 11.0f));
            break;
        case 10: g.fillRect (grid.rect (2.0f, 6.0f, 11.0f, 3.0f)); break; // remove: a minus
        case 11: folderShape (g, grid, ink, paper, true); break;           // open: an opened folder
        case 12:                                                            // delete: a bin
        {
            g.fillRect (grid.rect (1.0f, 2.0f, 13.0f, 2.0f));
            g.fillRect (grid.rect (5.0f, 1.0f, 5.0f, 1.0f));
            const auto body = grid.polygon ({ { 2.5f, 5.0f }, { 12.5f, 5.0f }, { 11.5f, 14.0f }, { 3.5f, 14.0f } });
            g.fillPath (body);
            g.setColour (paper);
            for (auto x : { 5.0f, 7.0f, 9.0f })
                g.fillRect (grid.rect (x, 6.5f, 1.0f, 6.0f));
            break;
        }
        case 13: // refresh: a circular arrow
        {
            const auto centre = grid.at (7.5f, 7.5f);
            juce::Path arc;
            // JUCE measures arc angles clockwise from twelve o'clock, so 0.35 to 5.2 radians
            // leaves a gap at the top where the arrowhead is drawn.
            arc.addCentredArc (centre.x, centre.y, 5.0f * grid.unit, 5.0f * grid.unit, 0.0f, 0.35f, 5.2f, true);
            g.strokePath (arc, juce::PathStrokeType (grid.line (2.0f)));
            g.fillPath (grid.polygon ({ { 7.5f, 0.0f }, { 12.0f, 3.0f }, { 7.5f, 6.0f } }));
            break;
        }
        case 14: gear (g, grid, ink, paper); break;                // settings
        case 15: folderShape (g, grid, ink, paper, false); break;  // folder
        case 16:                                                   // save: a disk
        {
            const auto disk = grid.polygon ({ { 1.0f, 1.0f }, { 12.0f, 1.0f }, { 14.0f, 3.0f }, { 14.0f, 14.0f },
                                              { 1.0f, 14.0f } });
            // A disk with one cut corner; the label and shutter are cut out in paper, then a small
            // ink slot and two label lines are added.
            g.fillPath (disk);
            g.setColour (paper);
            g.fillRect (grid.rect (3.0f, 8.0f, 9.0f, 5.0f));
            g.fillRect (grid.rect (4.0f, 1.0f, 6.0f, 4.0f));
            g.setColour (ink);
            g.fillRect (grid.rect (7.0f, 2.0f, 2.0f, 2.0f));
            textLines (g, grid, 4.0f, 9.0f, 7.0f, 2);
            break;
        }
        // Unknown kinds draw nothing, and the graphics colour is left set to ink.
        default: break;
    }
}
} // namespace Pictograms
