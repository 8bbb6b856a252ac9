/*
 * Lays out and paints the gallery page: a dark title band, then cards of captioned items packed
 * into rows, then a footnote. Callers add cards and items first, then call layout once with the
 * page width. Layout wraps each card's items into lines, packs the cards into rows, widens them to
 * fill each row and positions every child component. Paint then draws card grounds, bezels and
 * captions from the positions that layout set. Cards and items keep insertion order, and the sheet
 * owns every added component in owned; layout reads each component's current size, so components
 * must be sized before it runs.
 */
#include "Sheet.h"

namespace
{
constexpr int margin = 24;
constexpr int headerHeight = 64;
constexpr int cardGap = 16;
constexpr int cardPadding = 16;
constexpr int cardTitleHeight = 18;
constexpr int cardTitleGap = 16;
constexpr int itemGap = 22;
constexpr int lineGap = 16;
constexpr int captionGap = 6;
constexpr int captionHeight = 14;
// A bezel adds 3 px on every side, so items with one count 6 px extra in both width and height.
constexpr int bezelWidth = 3;
constexpr int footerHeight = 34;

// The look and feel's greys, a shade lighter for the page than for the cards
// so that the widgets sit on the window background they were drawn for.
const juce::Colour pageColour { 0xFFDADADA };
const juce::Colour cardColour { 0xFFC5C5C5 };
const juce::Colour cardOutline { 0xFFA4A4A4 };
const juce::Colour headerColour { 0xFF444444 };
const juce::Colour headerText { 0xFFFFFFFF };
const juce::Colour headerSubtext { 0xFFC5C5C5 };
const juce::Colour titleText { 0xFF222222 };
const juce::Colour captionText { 0xFF444444 };
// Used for the stripe under the title band and the short bar under each card title.
const juce::Colour accent { 0xFF2E8A99 };
const juce::Colour bezelColour { 0xFF15181B };
} // namespace

Sheet::Sheet (juce::String titleText, juce::String subtitleText, juce::String footnoteText)
    : title (std::move (titleText)),
      subtitle (std::move (subtitleText)),
      footnote (std::move (footnoteText)),
      titleFont ("Tahoma", 22.0f, juce::Font::bold),
      subtitleFont ("Tahoma", 13.0f, juce::Font::plain),
      cardTitleFont ("Tahoma", 14.0f, juce::Font::bold),
      captionFont ("Tahoma", 12.0f, juce::Font::plain)
{
    // Paint fills the whole area with the page colour, so nothing behind the sheet needs drawing.
    setOpaque (true);
}

Sheet::Card& Sheet::addCard (const juce::String& cardTitle, bool startsRow)
{
    // Cards are held through unique_ptr, so the reference returned below stays valid as more cards
    // are added.
    cards.push_back (std::make_unique<Card>());
    cards.back()->title = cardTitle;
    cards.back()->startsRow = startsRow;
    return *cards.back();
}

void Sheet::addItem (Card& card, std::unique_ptr<juce::Component> component, const juce::String& caption, bool bezel)
{
    // The component becomes a child, its pointer goes into the card, and ownership moves to owned,
    // so the pointer lives as long as the sheet; items added after layout are not placed until
    // layout runs again.
    addAndMakeVisible (*component);
    card.items.push_back ({ component.get(), caption, bezel });
    owned.push_back (std::move (component));
}

int Sheet::itemWidth (const Item& item) const
{
    const int frame = item.bezel ? 2 * bezelWidth : 0;
    // A cell is as wide as the wider of the component (plus bezel) and its caption, rounded up: a
    // 56 px knob under a 60.3 px caption takes 61 px.
    const int caption = (int) std::ceil (captionFont.getStringWidthFloat (item.caption));
    return juce::jmax (item.component->getWidth() + frame, caption);
}

int Sheet::lineWidth (const Card& card, const std::vector<size_t>& line) const
{
    int width = 0;
    for (const auto index : line)
        width += itemWidth (card.items[index]);
    // Gaps only between cells; an empty line has width 0.
    return width + itemGap * juce::jmax (0, (int) line.size() - 1);
}

void Sheet::wrapLines (Card& card, int maximumWidth) const
{
    // The fewest lines that fit, then the items spread evenly over them.
    const int count = (int) card.items.size();
    for (int lineCount = 1; lineCount <= juce::jmax (1, count); ++lineCount)
    {
        const int perLine = (count + lineCount - 1) / lineCount;
        card.lines.clear();
        bool fits = true;
        for (int first = 0; first < count; first += perLine)
        {
            std::vector<size_t> line;
            for (int index = first; index < juce::jmin (count, first + perLine); ++index)
                line.push_back ((size_t) index);
            // Every line is still built after one fails, so card.lines is always complete for the
            // last attempt.
            fits = fits && lineWidth (card, line) <= maximumWidth;
            card.lines.push_back (std::move (line));
        }
        if (fits)
            return;
    }
}

int Sheet::contentHeight (const Card& card) const
{
    int height = cardTitleHeight + cardTitleGap;
    for (const auto& line : card.lines)
    {
        int band = 0;
        for (const auto index : line)
        {
            const auto& item = card.items[index];
            band = juce::jmax (band, item.component->getHeight() + (item.bezel ? 2 * bezelWidth : 0));
        }
        // Each line adds its tallest item, the caption gap and height, and a line gap; one line of
        // 56 px knobs gives 18 + 16 + 56 + 6 + 14 + 16 - 16 = 110. A card with no lines still
        // reserves its 18 px title.
        height += band + captionGap + captionHeight + lineGap;
    }
    return height - lineGap;
}

void Sheet::placeItems (const Card& card)
{
    int y = card.bounds.getY() + cardPadding + cardTitleHeight + cardTitleGap;
    for (const auto& line : card.lines)
    {
        int band = 0;
        for (const auto index : line)
        {
            const auto& item = card.items[index];
            band = juce::jmax (band, item.component->getHeight() + (item.bezel ? 2 * bezelWidth : 0));
        }
        int x = card.bounds.getX() + cardPadding;
        for (const auto index : line)
        {
            const auto& item = card.items[index];
            const int cell = itemWidth (item);
            auto* component = item.component;
            // Centred in its cell and band; a bezelled item's cell and band include the 6 px, so
            // centring leaves exactly 3 px on each side for the bezel.
            component->setTopLeftPosition (x + (cell - component->getWidth()) / 2,
                                           y + (band - component->getHeight()) / 2);
            x += cell + itemGap;
        }
        y += band + captionGap + captionHeight + lineGap;
    }
}

void Sheet::layout (int width)
{
    // 1320 - 48 = 1272 px for the cards, and each card's lines wrap 32 px narrower to allow for
    // its padding.
    const int inner = width - 2 * margin;
    for (auto& card : cards)
        wrapLines (*card, inner - 2 * cardPadding);

    const auto naturalWidth = [this] (const Card& card)
    {
        int content = (int) std::ceil (cardTitleFont.getStringWidthFloat (card.title));
        for (const auto& line : card.lines)
            content = juce::jmax (content, lineWidth (card, line));
        return content + 2 * cardPadding;
    };

    int y = margin + headerHeight + margin;
    for (size_t first = 0; first < cards.size();)
    {
        // A row: cards while they fit, unless one asks for a new row.
        size_t end = first;
        int used = 0;
        while (end < cards.size())
        {
            const int cardWidth = naturalWidth (*cards[end]);
            const int needed = used + (end > first ? cardGap : 0) + cardWidth;
            // The first card of a row is always taken, even if too wide, so every row holds at
            // least one card and the loop always advances.
            if (end > first && (cards[end]->startsRow || needed > inner))
                break;
            used = needed;
            ++end;
        }

        int rowHeight = 0;
        for (size_t index = first; index < end; ++index)
            rowHeight = juce::jmax (rowHeight, contentHeight (*cards[index]) + 2 * cardPadding);

        // The spare width goes to the cards evenly, the remainder to the last.
        const int cardsInRow = (int) (end - first);
        // E.g. 1272 px inner, 1000 used by three cards: each gets 90 more, and the last card's
        // width is then set to end at the right margin.
        const int spare = juce::jmax (0, inner - used);
        int x = margin;
        for (size_t index = first; index < end; ++index)
        {
            const int position = (int) (index - first);
            int cardWidth = naturalWidth (*cards[index]) + spare / cardsInRow;
            if (position == cardsInRow - 1)
                cardWidth = margin + inner - x;
            cards[index]->bounds = { x, y, cardWidth, rowHeight };
            // Placed only now, because placeItems reads the card's bounds.
            placeItems (*cards[index]);
            x += cardWidth + cardGap;
        }
        y += rowHeight + cardGap;
        first = end;
    }

    // The last row's trailing gap is removed, and the footer and bottom margin are added.
    setSize (width, y - cardGap + footerHeight + margin);
}

void Sheet::paint (juce::Graphics& g)
{
    g.fillAll (pageColour);

    // The title band.
    g.setColour (headerColour);
    // The band covers the top margin and header, 88 px, with the 3 px accent stripe along its
    // bottom.
    g.fillRect (0, 0, getWidth(), margin + headerHeight);
    g.setColour (accent);
    g.fillRect (0, margin + headerHeight - 3, getWidth(), 3);
    g.setColour (headerText);
    g.setFont (titleFont);
    g.drawText (title, margin, margin / 2, getWidth() - 2 * margin, headerHeight / 2 + 6,
                juce::Justification::bottomLeft, false);
    g.setColour (headerSubtext);
    g.setFont (subtitleFont);
    g.drawText (subtitle, margin, margin / 2 + headerHeight / 2 + 10, getWidth() - 2 * margin, 18,
                juce::Justification::topLeft, false);

    for (const auto& card : cards)
    {
        const auto bounds = card->bounds.toFloat();
        g.setColour (cardColour);
        g.fillRoundedRectangle (bounds, 4.0f);
        g.setColour (cardOutline);
        // Inset by half a pixel so the 1 px outline falls on whole pixels inside the card.
        g.drawRoundedRectangle (bounds.reduced (0.5f), 4.0f, 1.0f);

        const int left = card->bounds.getX() + cardPadding;
        const int top = card->bounds.getY() + cardPadding;
        g.setColour (titleText);
        g.setFont (cardTitleFont);
        g.drawText (card->title, left, top, card->bounds.getWidth() - 2 * cardPadding, cardTitleHeight,
                    juce::Justification::centredLeft, false);
        g.setColour (accent);
        g.fillRect (left, top + cardTitleHeight + 3, 28, 2);

        g.setFont (captionFont);
        // Bezels are painted by the sheet, which draws before its children, so each control
        // appears over its dark frame.
        for (const auto& item : card->items)
        {
            const auto area = item.component->getBounds();
            if (item.bezel)
            {
                g.setColour (bezelColour);
                g.fillRoundedRectangle (area.expanded (bezelWidth).toFloat(), 3.0f);
            }
        }
        for (const auto& line : card->lines)
        {
            int bandBottom = 0;
            for (const auto index : line)
            {
                const auto& item = card->items[index];
                // The bezel's lower 3 px count toward the band's bottom, so captions start below
                // the frame.
                bandBottom = juce::jmax (bandBottom, item.component->getBottom() + (item.bezel ? bezelWidth : 0));
            }
            // Items are centred in their band: the band's bottom is the lowest one's.
            for (const auto index : line)
            {
                const auto& item = card->items[index];
                const auto centre = item.component->getBounds().getCentreX();
                const int width = itemWidth (item);
                g.setColour (captionText);
                // Each caption box is the cell's width plus 2 px, centred on the component and
                // placed captionGap below the band.
                g.drawText (item.caption, centre - width / 2 - 1, bandBottom + captionGap, width + 2, captionHeight,
                            juce::Justification::centredTop, false);
            }
        }
    }

    g.setColour (captionText);
    g.setFont (captionFont);
    // With the 24 px margin and 34 px footer, the footnote starts 44 px above the bottom edge.
    g.drawText (footnote, margin, getHeight() - margin - footerHeight + 14, getWidth() - 2 * margin, captionHeight + 4,
                juce::Justification::centredLeft, false);
}
