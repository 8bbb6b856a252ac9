// Eyeball check, not a test: the preset browser window over the factory bank
// (current preset in the second group, so both columns show a selection),
// filling a 720 x 300 parent, written as one PNG.
// Usage: render_preset_browser [output file, default /tmp/preset_browser.png]

#include "RenderSupport.h"
#include "TestProduct.h"
#include "WindowTestSupport.h"

#include "OldStylePresetBrowserWindow.h"

int main (int argc, char* argv[])
{
    const juce::File output (argc > 1 ? juce::String (argv[1]) : juce::String ("/tmp/preset_browser.png"));
    widgets::RenderSession session;

    const auto settings = juce::File::createTempFile ("halvenor-render");
    settings.createDirectory();
    int result = 1;
    {
        TestProduct product;
        product.setUp (settings);
        product.initialise();
        product.changeCurrentPreset (26);

        juce::Component parent;
        parent.setSize (720, 300);
        OldStylePresetBrowserWindow window (&product);
        parent.addAndMakeVisible (window);
        window.setBounds (parent.getLocalBounds());
        widgets::pumpMessages();
        window.parameterChanged (product.getParameterManager().getParameter (BasePluginOldStyle::currentPresetNumberIndex));

        result = widgets::writePng (parent, output) ? 0 : 1;
    }
    settings.deleteRecursively();
    return result;
}
