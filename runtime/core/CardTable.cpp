/*
 * Keeps one card table for the whole process and looks cards up with find, so asking for an
 * unknown index adds no entry.
 */
#include "runtime/core/CardTable.h"

CCardTable& TheCardTable() {
    static CCardTable table;
    return table;
}

CObject* CCardTable::GetCard(int index) const {
    auto it = m_cardsByIndex.find(index);
    return it == m_cardsByIndex.end() ? nullptr : it->second;
}
