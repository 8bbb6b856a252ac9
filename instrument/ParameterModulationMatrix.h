#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>

/** The model behind the modulation-matrix editor: an ordered list of rows,
    each routing a source to a destination with a signed amount, plus one
    pitch-scale value 0..1 per MIDI note.

    Adding or removing a row, or changing a row's source or destination,
    rebuilds lookups by source (0..8) and by destination, kept apart for
    sources 3 and 4. Every array has its own lock, taken for each read and
    each append; a rebuild is not atomic as a whole, so a reader may see
    lookups that are partly rebuilt.

    Threads: edits and listener calls on the message thread. The lookups,
    getRow and the pitch scale may be read from any thread; lookups hand out
    copies, never pointers into the matrix, and a removed row is deleted
    only after the lookups have dropped it. The pitch scale is a table of
    atomics, written without a lock. Readers get allocated copies, so they
    suit the message thread or a worker rather than the audio callback. */
class ParameterModulationMatrix
{
public:
    static constexpr int numSources = 9;
    static constexpr int numNotes = 128;
    /** A source or destination that is not chosen. */
    static constexpr int none = -1;

    /** One routing. The editor keeps the amount within -1..1. */
    struct Row
    {
        int source = none;
        int destination = none;
        float amount = 0.0f;
    };

    /** Sources 3 and 4 have destination lookups of their own. */
    enum class SourceGroup
    {
        ordinarySources,
        sourcesThreeAndFour
    };

    /** Told on the message thread after each change, last added first. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void rowAdded (ParameterModulationMatrix*, const Row& row) = 0;
        virtual void rowRemoved (ParameterModulationMatrix*, const Row& removedRow) = 0;
        virtual void rowChanged (ParameterModulationMatrix*, const Row& before, const Row& after) = 0;
        virtual void pitchScaleChanged (ParameterModulationMatrix*, int note) = 0;
        /** The whole matrix may have changed; the matrix never calls it
            itself: whoever replaces the rows wholesale calls matrixChanged(). */
        virtual void matrixChanged() = 0;
    };

    ParameterModulationMatrix();
    ~ParameterModulationMatrix();

    /** Null and present listeners are ignored; listeners are borrowed and
        remove themselves before they die. Message thread. */
    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    /** Appends a copy of the row (values unchecked), rebuilds, tells. */
    void addRow (const Row& row);
    /** Nothing for an index out of range. */
    void removeRow (int index);
    /** Nothing for an index out of range or an equal row; rebuilds only
        when the source or destination changed. */
    void setRow (int index, const Row& row);
    /** Moves a row within the rows array, without a rebuild and without
        telling anyone: the lookups keep the old order until the next rebuild.
        Nothing when either index is out of range. */
    void moveRow (int fromIndex, int toIndex);
    /** Tells every listener that the whole matrix may have changed. */
    void sendMatrixChanged();

    int getNumRows() const;
    /** A copy of the row; a default row for an index out of range. */
    Row getRow (int index) const;

    /** Nothing for a note outside 0..127; the value is limited to 0..1 and
        NaN stores 0. */
    void setPitchScale (int note, float value);
    /** 0 for a note outside 0..127. */
    float getPitchScale (int note) const noexcept;

    // Lookups, any thread; empty for a source outside 0..8.
    juce::Array<Row> getRowsForSource (int source) const;
    juce::Array<int> getDestinationsForSource (int source) const;
    juce::Array<int> getDestinations (SourceGroup group) const;
    juce::Array<Row> getRowsForDestination (int destination, SourceGroup group) const;

private:
    using RowPointers = juce::Array<Row*>;

    /** A destination d sits in slot |d| modulo the number of slots. */
    struct DestinationHash
    {
        static int generateHash (int key, int upperLimit) noexcept;
    };

    /** Rows by destination: the map, the arrays it points to (owned here)
        and one lock for all three. */
    struct DestinationLookup
    {
        juce::CriticalSection lock;
        juce::HashMap<int, RowPointers*, DestinationHash> rowsByDestination;
        juce::OwnedArray<RowPointers> ownedArrays;
        juce::Array<int, juce::CriticalSection> destinations;
    };

    void rebuildLookups();
    void clearLookups();
    DestinationLookup& lookupFor (SourceGroup group) noexcept;
    const DestinationLookup& lookupFor (SourceGroup group) const noexcept;
    Row copyOf (const Row& row) const;

    template <typename Callback>
    void callListeners (Callback&& callback);

    juce::Array<Listener*> listeners;
    juce::OwnedArray<Row, juce::CriticalSection> rows;
    std::array<juce::Array<Row*, juce::CriticalSection>, numSources> rowsBySource;
    std::array<juce::Array<int, juce::CriticalSection>, numSources> destinationsBySource;
    DestinationLookup ordinaryLookup;
    DestinationLookup threeAndFourLookup;
    std::array<std::atomic<float>, numNotes> pitchScale;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParameterModulationMatrix)
};
