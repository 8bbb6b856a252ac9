// Eyeball check, not a test: paints the "Midi Control" page with a few
// assignments, one selected, in an options window docked 640 x 256 below a
// stand-in editor, and in a floating 800 x 600 window; one PNG each.
// Usage: render_midi_control_page [output folder, default /tmp]

#include "RenderSupport.h"

#include "MidiControlComponent.h"
#include "MidiControlListComponent.h"
#include "OptionsWindow.h"
#include "ParameterManager.h"
#include "PseudoModalComponent.h"

namespace
{
struct StandInEditor : public juce::Component,
                       public PseudoModalComponent::Desktop
{
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xFF808080)); }
};

bool render (MidiControl& map, juce::LookAndFeel& lookAndFeel, int width, int height, bool docked,
             const juce::File& file)
{
    // As the editor does: the page is made before it has a parent, and the
    // look and feel reaches it with the editor's change afterwards.
    MidiControlComponent page (&map, ".hvccmap", "*.hvccmap");
    StandInEditor editor;
    editor.setLookAndFeel (&lookAndFeel);
    editor.setSize (width, height);
    OptionsWindow options;
    options.setTitle ("Options");
    options.setDocked (docked);
    options.setSize (width, height);
    options.addTab ("Midi Control", &page, -1);
    editor.addChildComponent (options);
    options.show();
    editor.sendLookAndFeelChange();
    page.getList().selectRow (1);
    const bool written = widgets::writePng (editor, file);
    editor.setLookAndFeel (nullptr);
    return written;
}
} // namespace

int main (int argc, char* argv[])
{
    const juce::File folder (argc > 1 ? juce::String (argv[1]) : juce::String ("/tmp"));
    widgets::RenderSession session;

    ParameterManager parameters;
    parameters.loadFromResource ("parameters.xml");
    MidiControl map (&parameters);
    map.setApplicationName ("Halvenor");
    const int controllers[] = { 1, 7, 11, 64, 74, 91, 93, 127 };
    for (int i = 0; i < (int) std::size (controllers); ++i)
        map.assign (controllers[i], parameters.getParameter (i * 2), false);
    map.setDefaultMapFile ("/home/user/Documents/Halvenor/controller maps/Live set with a name too long for the field.hvccmap");
    map.setUseDefaultMapFile (true);

    bool ok = render (map, session.lookAndFeel, 640, 256, true, folder.getChildFile ("halvenor_midi_control_docked.png"));
    ok &= render (map, session.lookAndFeel, 800, 600, false, folder.getChildFile ("halvenor_midi_control_window.png"));

    return ok ? 0 : 1;
}
