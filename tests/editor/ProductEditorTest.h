#pragma once

// A fixture with the product set up in a folder of its own and its editor
// made as the start-up makes it.

#include "WidgetHarness.h"

#include "Halvenor.h"
#include "HalvenorEditor.h"

#include <gtest/gtest.h>

#include <memory>

class ProductEditorTest : public ::testing::Test
{
protected:
    /** folderPrefix names the temporary settings folder. */
    explicit ProductEditorTest (const char* folderPrefix)
    {
        folder = juce::File::createTempFile (folderPrefix);
        folder.createDirectory();
        product.reset (Halvenor::createProcessor());
        product->setUp (folder);
        product->initialise();
        product->publishInitialValues();
        // Built later, as the first editor window does.
        product->createEditorComponent();
        editor = dynamic_cast<HalvenorEditor*> (product->getEditorComponent());
    }

    ~ProductEditorTest() override
    {
        product.reset();
        folder.deleteRecursively();
    }

    widgets::GuiSession session;
    juce::File folder;
    std::unique_ptr<Halvenor> product;
    HalvenorEditor* editor = nullptr;
};
