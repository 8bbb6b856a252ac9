#pragma once

// A product with the factory bank and its preset browser window under the
// framework's look and feel, with helpers that drag and drop between the
// browser's columns as the toolkit would deliver it.

#include "FakeFileDialogs.h"
#include "TestProduct.h"
#include "WidgetHarness.h"

#include "DefaultLookAndFeel.h"
#include "OldStylePresetBrowserWindow.h"

using Browser = OldStylePresetsBrowser;

class PresetBrowserFixture : public PresetFixture
{
protected:
    static constexpr int windowWidth = 720;
    static constexpr int windowHeight = 300;

    PresetBrowserFixture()
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        juce::Typeface::clearTypefaceCache();
    }

    ~PresetBrowserFixture() override
    {
        window.reset();
        widgets::pumpMessages();
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    /** The product, then its window, sized and told the current preset once
        as the editor does after it is built. */
    void open (bool initialise = true)
    {
        window.reset();
        product.reset();
        if (initialise)
            product = makeProduct();
        else
        {
            product = std::make_unique<TestProduct>();
            product->setUp (folder);
        }

        window = std::make_unique<OldStylePresetBrowserWindow> (product.get());
        window->setFileDialogs (&dialogs);
        window->setBounds (0, 0, windowWidth, windowHeight);
        window->setVisible (true);
        announceCurrentPreset();
    }

    void announceCurrentPreset()
    {
        widgets::pumpMessages();
        window->parameterChanged (product->getParameterManager().getParameter (BasePluginOldStyle::currentPresetNumberIndex));
    }

    Browser& browser() { return window->getBrowser(); }
    Browser::GroupListColumn& groups()
    {
        auto* column = browser().getGroupColumn();
        EXPECT_NE (column, nullptr);
        return *column;
    }
    Browser::PresetListColumn& presets()
    {
        auto* column = browser().getPresetColumn();
        EXPECT_NE (column, nullptr);
        return *column;
    }

    int selectedRow (ColumnBrowser::ListColumn& column)
    {
        const auto rows = column.getSelectedRows();
        return rows.size() == 1 ? rows[0] : -1;
    }

    /** The point yInRow pixels into row, in the column's coordinates, after
        scrolling the row into view. */
    static juce::Point<int> inRow (ColumnBrowser::ListColumn& column, int row, int yInRow)
    {
        auto& list = column.getList();
        list.scrollToEnsureRowIsOnscreen (row);
        const auto rowArea = list.getRowPosition (row, true);
        return column.getLocalPoint (&list, juce::Point<int> (40, rowArea.getY() + yInRow));
    }

    /** A drag of source's selection entering target at point, then dropped
        there; the drop mode it had just before the drop. */
    static int drop (ColumnBrowser::ListColumn& source, ColumnBrowser::ListColumn& target, juce::Point<int> point)
    {
        const juce::DragAndDropTarget::SourceDetails details ("ListColumn", &source.getList(), point);
        EXPECT_TRUE (target.isInterestedInDragSource (details));
        target.itemDragEnter (details);
        const int mode = target.getDropMode();
        target.itemDropped (details);
        return mode;
    }

    std::vector<juce::String> groupNames()
    {
        std::vector<juce::String> names;
        for (int g = 0; g < product->getNumGroups(); ++g)
            names.push_back (product->getGroupName (g));
        return names;
    }

    /** What the group column's rows show now. */
    std::vector<juce::String> shownGroupNames()
    {
        std::vector<juce::String> names;
        auto& list = groups().getList();
        for (int row = 0; row < list.getModel()->getNumRows(); ++row)
            if (auto* item = dynamic_cast<ColumnBrowser::ListColumn::ItemComponent*> (list.getComponentForRowNumber (row)))
                names.push_back (item->getLabel().getText());
        return names;
    }

    DefaultLookAndFeel lookAndFeel;
    FakeFileDialogs dialogs;
    std::unique_ptr<TestProduct> product;
    std::unique_ptr<OldStylePresetBrowserWindow> window;
};
