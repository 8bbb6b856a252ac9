#pragma once

/** The steps the start-up runs on the persistent editor right after
    constructing it, before its timer starts. The editor layer implements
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
