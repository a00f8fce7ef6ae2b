#pragma once

#include <vector>

#include "platform/CObject.h"

// A fixed-capacity array of pointers to objects it does not own. Entries 0
// to the last used index are occupied, in order; it never reallocates after
// construction.
class CCardArray : public CObject {
    DECLARE_RUNTIME_CLASS(CCardArray)
public:
    // n null entries when n is above 0, no array otherwise.
    explicit CCardArray(int capacity);

    // The pointer at the index, or null when there is no array or the index
    // is negative or above the last used index.
    CObject* GetAt(int index) const;
    // Stores the pointer after the last used entry and returns its index;
    // -1 when there is no array or it is full.
    int Add(CObject* obj);
    // Removes the first occurrence among the used entries, moving the later
    // entries down by one; nothing when absent.
    void Remove(const CObject* obj);

    int GetLastUsedIndex() const { return m_nLastUsed; }
    int GetCapacity() const { return static_cast<int>(m_entries.size()); }

private:
    std::vector<CObject*> m_entries;
    int m_nLastUsed = -1;
};
