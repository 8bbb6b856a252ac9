// Eyeball check, not a test: paints the options, about and question windows
// shown over a grey 640 x 400 editor stand-in and writes one PNG each.
// Usage: render_windows [output folder, default /tmp]

#include "RenderSupport.h"
#include "WindowTestSupport.h"

#include "AboutWindow.h"
#include "AlertWindow.h"
#include "OptionsWindow.h"

namespace
{
/** A page with a line of text, so the shown tab can be told apart. */
struct DummyPage : public juce::Component
{
    explicit DummyPage (const juce::String& text) : juce::Component (text) {}
    void paint (juce::Graphics& g) override
    {
        g.setColour (juce::Colours::black);
        g.setFont (juce::Font ("Tahoma", 13.0f, juce::Font::plain));
        g.drawText (getName(), getLocalBounds().reduced (12), juce::Justification::topLeft, false);
    }
};
} // namespace

int main (int argc, char* argv[])
{
    const juce::File folder (argc > 1 ? juce::String (argv[1]) : juce::String ("/tmp"));
    widgets::RenderSession session;
    bool ok = true;
    {
        windowtest::TestIdentity identity;
        windowtest::TestDesktop desktop;
        AboutWindow about (&identity);
        about.setSize (550, 190);
        desktop.addChildComponent (about);
        about.show();
        ok &= widgets::writePng (desktop, folder.getChildFile ("halvenor_about_window.png"));
    }
    {
        windowtest::TestDesktop desktop;
        DummyPage midi ("MIDI controller map page"), presets ("Presets page");
        OptionsWindow options;
        options.setTitle ("Options");
        options.setSize (560, 320);
        options.addTab ("Midi Control", &midi, -1);
        options.addTab ("Presets", &presets, -1);
        desktop.addChildComponent (options);
        options.show();
        ok &= widgets::writePng (desktop, folder.getChildFile ("halvenor_options_window.png"));
    }
    {
        windowtest::TestDesktop desktop;
        // Made after the editor's look-and-feel change, as the map page does.
        auto alert = Kelvo::AlertWindow::createQuestionBox (
            "Clear MIDI map", "Do you really want to remove every MIDI controller assignment?", nullptr);
        desktop.addChildComponent (alert.get());
        alert->show();
        ok &= widgets::writePng (desktop, folder.getChildFile ("halvenor_alert_window.png"));
    }
    return ok ? 0 : 1;
}
