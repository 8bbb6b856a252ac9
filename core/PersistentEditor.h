#pragma once

/** The steps run on the persistent editor right after it is built (when the
    host first opens an editor window), before it is shown. The editor layer implements
    them; the processor base only knows this interface, so core stays below
    the editor in the link graph. Message thread. */
class PersistentEditor
{
public:
    virtual ~PersistentEditor() = default;

    /** Lays out generic controls when no skin was loaded; else nothing. */
    virtual void createDefaultLayout() = 0;

    /** Debug mode only: a panel of debug knobs and buttons. */
    virtual void createDebugPanel() = 0;
};
