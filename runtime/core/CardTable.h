#pragma once

#include <map>

#include "platform/CObject.h"

// The runtime card and line registry built from the system map. The card
// runtime objects are kept by card index (cage * 16 + slot). Filled once on
// the main thread before the workers run, then only read.
class CCardTable {
public:
    bool HasCardIndex(int index) const { return m_cardsByIndex.count(index) != 0; }
    CObject* GetCard(int index) const;
    // Registers a card runtime object (not owned here yet) at its index.
    void SetCard(int index, CObject* card) { m_cardsByIndex[index] = card; }
    void Clear() { m_cardsByIndex.clear(); }

private:
    std::map<int, CObject*> m_cardsByIndex;
};

CCardTable& TheCardTable();
