#pragma once

#include <cstddef>
#include <vector>

#include "platform/CObject.h"

// An array of object pointers (not owned) created with a size and a fill
// value stored in every element.
class CUObArray : public CObject {
    DECLARE_RUNTIME_CLASS(CUObArray)
public:
    CUObArray(size_t size, CObject* fill) : m_elements(size, fill) {}

    // Sets every element; returns the element count.
    size_t Fill(CObject* value);

    size_t GetSize() const { return m_elements.size(); }
    CObject* GetAt(size_t index) const { return index < m_elements.size() ? m_elements[index] : nullptr; }
    void SetAt(size_t index, CObject* value) {
        if (index < m_elements.size()) {
            m_elements[index] = value;
        }
    }

private:
    std::vector<CObject*> m_elements;
};
