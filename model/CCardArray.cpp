/*
 * Keeps borrowed pointers packed at the front of a fixed block, with m_nLastUsed marking the end;
 * -1 means empty.
 */
#include "model/CCardArray.h"

IMPLEMENT_RUNTIME_CLASS(CCardArray, CObject)

CCardArray::CCardArray(int capacity) {
    if (capacity > 0) {
        m_entries.assign(static_cast<size_t>(capacity), nullptr);
    }
}

CObject* CCardArray::GetAt(int index) const {
    if (m_entries.empty() || index < 0 || index > m_nLastUsed) {
        return nullptr;
    }
    return m_entries[static_cast<size_t>(index)];
}

int CCardArray::Add(CObject* obj) {
    // A capacity of 4 is full once m_nLastUsed is 3.
    if (m_entries.empty() || m_nLastUsed >= GetCapacity() - 1) {
        return -1;
    }
    m_entries[static_cast<size_t>(++m_nLastUsed)] = obj;
    return m_nLastUsed;
}

void CCardArray::Remove(const CObject* obj) {
    for (int i = 0; i <= m_nLastUsed; ++i) {
        if (m_entries[static_cast<size_t>(i)] == obj) {
            // Closing the gap keeps the order: removing A from A, B, C leaves B, C, null and a
            // last index of 1.
            for (int k = i; k < m_nLastUsed; ++k) {
                m_entries[static_cast<size_t>(k)] = m_entries[static_cast<size_t>(k + 1)];
            }
            m_entries[static_cast<size_t>(m_nLastUsed)] = nullptr;
            --m_nLastUsed;
            return;
        }
    }
}
