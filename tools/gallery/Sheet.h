#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

/** The gallery's page: a title band, then cards in rows, each card a title
    over lines of captioned items. Cards in a row share its height and
    stretch to fill its width; a card's items wrap into evenly filled lines.
    The sheet owns every component placed on it. */
class Sheet : public juce::Component
{
public:
    Sheet (juce::String title, juce::String subtitle, juce::String footnote);

    struct Item
    {
        juce::Component* component;
        juce::String caption;
        bool bezel; // a dark frame around it, as a panel cut-out
    };

    struct Card
    {
        juce::String title;
        std::vector<Item> items;
        bool startsRow = false;
        // Filled by layout().
        juce::Rectangle<int> bounds;
        std::vector<std::vector<size_t>> lines;
    };

    /** Starts a card; startsRow puts it at the beginning of a new row. */
    Card& addCard (const juce::String& title, bool startsRow = false);

    /** Adds the component to the card, owned by the sheet. */
    template <typename ComponentType>
    ComponentType& add (Card& card, std::unique_ptr<ComponentType> component, const juce::String& caption,
                        bool bezel = false)
    {
        auto& added = *component;
        addItem (card, std::move (component), caption, bezel);
        return added;
    }

    /** Places everything for a sheet of that width and takes the height. */
    void layout (int width);

    void paint (juce::Graphics& g) override;

private:
    void addItem (Card& card, std::unique_ptr<juce::Component> component, const juce::String& caption, bool bezel);
    int itemWidth (const Item& item) const;
    int lineWidth (const Card& card, const std::vector<size_t>& line) const;
    void wrapLines (Card& card, int maximumWidth) const;
    int contentHeight (const Card& card) const;
    void placeItems (const Card& card);

    juce::String title, subtitle, footnote;
    std::vector<std::unique_ptr<Card>> cards;
    std::vector<std::unique_ptr<juce::Component>> owned;
    juce::Font titleFont, subtitleFont, cardTitleFont, captionFont;
};
