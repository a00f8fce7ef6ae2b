/*
 * Overwrites each element without deleting the object it pointed to.
 */
#include "model/CUObArray.h"

#include <algorithm>

IMPLEMENT_RUNTIME_CLASS(CUObArray, CObject)

size_t CUObArray::Fill(CObject* value) {
    std::fill(m_elements.begin(), m_elements.end(), value);
    return m_elements.size();
}
