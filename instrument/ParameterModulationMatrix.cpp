/*
 * Stores the rows as owned, locked Row objects and keeps derived lookups: rows and destinations
 * per source, and rows per destination in two groups. rebuildLookups recomputes all of them from
 * scratch after any edit that changes where a row routes. Lookups hold pointers to the stored
 * rows, so each read copies a row through copyOf under the rows lock. Readers take a lookup lock
 * and then the rows lock; the rebuild never holds both at once. Adding, removing and changing
 * rows, and setting a pitch scale, tell the listeners afterwards.
 */
#include "ParameterModulationMatrix.h"

#include "ListenerWalk.h"

#include <cmath>

namespace
{
// Sources 3 and 4, inclusive, route into threeAndFourLookup.
constexpr int firstOwnGroupSource = 3;
constexpr int lastOwnGroupSource = 4;

bool sameRow (const ParameterModulationMatrix::Row& a, const ParameterModulationMatrix::Row& b) noexcept
{
    // An amount that does not compare as unequal counts as equal.
    return a.source == b.source && a.destination == b.destination && ! (a.amount != b.amount);
}
} // namespace

// Keys d and -d share a slot: with 10 slots, both 7 and -7 go to slot 7.
int ParameterModulationMatrix::DestinationHash::generateHash (int key, int upperLimit) noexcept
{
    // Unsigned magnitude: also defined for the most negative int.
    const auto magnitude = key < 0 ? 0u - (juce::uint32) key : (juce::uint32) key;
    return (int) (magnitude % (juce::uint32) upperLimit);
}

ParameterModulationMatrix::ParameterModulationMatrix()
{
    for (auto& value : pitchScale)
        value.store (0.0f);
}

ParameterModulationMatrix::~ParameterModulationMatrix()
{
    // Frees the per-destination arrays; the rows go with their owning array.
    clearLookups();
}

void ParameterModulationMatrix::addListener (Listener* listener)
{
    // A listener already present is not added twice.
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void ParameterModulationMatrix::removeListener (Listener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

template <typename Callback>
void ParameterModulationMatrix::callListeners (Callback&& callback)
{
    // Last added first; a listener may remove itself or others meanwhile.
    callLastToFirst (listeners, callback);
}

void ParameterModulationMatrix::addRow (const Row& row)
{
    // Stored unchecked: a row with an unchosen source or destination stays in rows but appears in
    // no lookup.
    rows.add (new Row (row));
    rebuildLookups();
    callListeners ([this, &row] (Listener& listener) { listener.rowAdded (this, row); });
}

void ParameterModulationMatrix::removeRow (int index)
{
    // Takes the row out of the array without deleting it; an index out of range gives null.
    std::unique_ptr<Row> removed (rows.removeAndReturn (index));
    if (removed == nullptr)
        return;
    // Listeners get this copy, since the stored row is gone by the time they are called.
    const Row copy = *removed;
    rebuildLookups();
    // Deleted only now: until the rebuild the lookups still pointed at it.
    removed.reset();
    callListeners ([this, &copy] (Listener& listener) { listener.rowRemoved (this, copy); });
}

void ParameterModulationMatrix::setRow (int index, const Row& row)
{
    Row before;
    {
        // Compare and write under the rows lock, so copyOf never reads a half-written row.
        const juce::ScopedLock rowsLock (rows.getLock());
        if (! juce::isPositiveAndBelow (index, rows.size()))
            return;
        auto& stored = *rows.getUnchecked (index);
        if (sameRow (stored, row))
            return;
        before = stored;
        stored = row;
    }
    // An amount-only change keeps the lookups: they point at the same Row, so readers see the new
    // amount.
    if (before.source != row.source || before.destination != row.destination)
        rebuildLookups();
    callListeners ([this, &before, &row] (Listener& listener) { listener.rowChanged (this, before, row); });
}

void ParameterModulationMatrix::moveRow (int fromIndex, int toIndex)
{
    const juce::ScopedLock rowsLock (rows.getLock());
    if (juce::isPositiveAndBelow (fromIndex, rows.size()) && juce::isPositiveAndBelow (toIndex, rows.size()))
        rows.move (fromIndex, toIndex);
}

void ParameterModulationMatrix::sendMatrixChanged()
{
    callListeners ([] (Listener& listener) { listener.matrixChanged(); });
}

int ParameterModulationMatrix::getNumRows() const
{
    // The toolkit's size() reads without the lock.
    const juce::ScopedLock rowsLock (rows.getLock());
    return rows.size();
}

ParameterModulationMatrix::Row ParameterModulationMatrix::getRow (int index) const
{
    const juce::ScopedLock rowsLock (rows.getLock());
    // An index out of range gives null, hence a default unrouted row.
    if (auto* row = rows[index])
        return *row;
    return {};
}

void ParameterModulationMatrix::setPitchScale (int note, float value)
{
    if (! juce::isPositiveAndBelow (note, numNotes))
        return;
    // For example, 1.5 stores 1 and -0.2 stores 0.
    pitchScale[(size_t) note].store (std::isnan (value) ? 0.0f : juce::jlimit (0.0f, 1.0f, value));
    // Listeners are told even when the stored value did not change.
    callListeners ([this, note] (Listener& listener) { listener.pitchScaleChanged (this, note); });
}

float ParameterModulationMatrix::getPitchScale (int note) const noexcept
{
    return juce::isPositiveAndBelow (note, numNotes) ? pitchScale[(size_t) note].load() : 0.0f;
}

ParameterModulationMatrix::Row ParameterModulationMatrix::copyOf (const Row& row) const
{
    // Rows are written under the rows lock (setRow).
    const juce::ScopedLock rowsLock (rows.getLock());
    return row;
}

juce::Array<ParameterModulationMatrix::Row> ParameterModulationMatrix::getRowsForSource (int source) const
{
    juce::Array<Row> result;
    if (! juce::isPositiveAndBelow (source, numSources))
        return result;
    const auto& list = rowsBySource[(size_t) source];
    const juce::ScopedLock listLock (list.getLock());
    // The list lock is held while copyOf takes the rows lock inside it, which is the reader's lock
    // order.
    for (auto* row : list)
        result.add (copyOf (*row));
    return result;
}

juce::Array<int> ParameterModulationMatrix::getDestinationsForSource (int source) const
{
    if (! juce::isPositiveAndBelow (source, numSources))
        return {};
    const auto& list = destinationsBySource[(size_t) source];
    const juce::ScopedLock listLock (list.getLock());
    return juce::Array<int> (list.begin(), list.size());
}

juce::Array<int> ParameterModulationMatrix::getDestinations (SourceGroup group) const
{
    const auto& list = lookupFor (group).destinations;
    const juce::ScopedLock listLock (list.getLock());
    return juce::Array<int> (list.begin(), list.size());
}

juce::Array<ParameterModulationMatrix::Row> ParameterModulationMatrix::getRowsForDestination (int destination,
                                                                                               SourceGroup group) const
{
    juce::Array<Row> result;
    const auto& lookup = lookupFor (group);
    const juce::ScopedLock lookupLock (lookup.lock);
    // A destination never seen maps to null, giving an empty result.
    if (auto* list = lookup.rowsByDestination[destination])
        for (auto* row : *list)
            result.add (copyOf (*row));
    return result;
}

ParameterModulationMatrix::DestinationLookup& ParameterModulationMatrix::lookupFor (SourceGroup group) noexcept
{
    // Any group other than sourcesThreeAndFour selects the ordinary lookup.
    return group == SourceGroup::sourcesThreeAndFour ? threeAndFourLookup : ordinaryLookup;
}

const ParameterModulationMatrix::DestinationLookup&
    ParameterModulationMatrix::lookupFor (SourceGroup group) const noexcept
{
    return group == SourceGroup::sourcesThreeAndFour ? threeAndFourLookup : ordinaryLookup;
}

void ParameterModulationMatrix::clearLookups()
{
    // clear() frees the storage as well.
    for (auto& list : rowsBySource)
        list.clear();
    for (auto& list : destinationsBySource)
        list.clear();
    // The map and its owned arrays are cleared together under one lock, so a reader never follows
    // the map into a freed array.
    for (auto* lookup : { &ordinaryLookup, &threeAndFourLookup })
    {
        lookup->destinations.clear();
        const juce::ScopedLock lookupLock (lookup->lock);
        lookup->rowsByDestination.clear();
        lookup->ownedArrays.clear();
    }
}

void ParameterModulationMatrix::rebuildLookups()
{
    clearLookups();

    // Each row is read under the rows lock, which is released before any
    // lookup lock is taken: readers nest the other way round.
    for (int index = 0;; ++index)
    {
        Row* row = nullptr;
        Row values;
        {
            const juce::ScopedLock rowsLock (rows.getLock());
            if (index >= rows.size())
                break;
            row = rows.getUnchecked (index);
            values = *row;
        }
        const int source = values.source;
        const int destination = values.destination;
        // A freshly added row {-1, -1, 0} stops here and appears in no lookup until setRow routes
        // it.
        if (destination < 0 || ! juce::isPositiveAndBelow (source, numSources))
            continue;

        rowsBySource[(size_t) source].add (row);
        // Several rows to one destination list it only once per source.
        destinationsBySource[(size_t) source].addIfNotAlreadyThere (destination);

        // Source 3 or 4 goes to its own group; source 5 goes to the ordinary one.
        const bool ownGroup = source >= firstOwnGroupSource && source <= lastOwnGroupSource;
        auto& lookup = lookupFor (ownGroup ? SourceGroup::sourcesThreeAndFour : SourceGroup::ordinarySources);
        lookup.destinations.addIfNotAlreadyThere (destination);

        const juce::ScopedLock lookupLock (lookup.lock);
        auto* list = lookup.rowsByDestination[destination];
        // The first row for a destination creates its array: ownedArrays owns it, and the map only
        // points at it.
        if (list == nullptr)
        {
            list = lookup.ownedArrays.add (new RowPointers());
            lookup.rowsByDestination.set (destination, list);
        }
        list->add (row);
    }
}
