/*
 * Keeps raised codes sorted in a fixed array, with the blank as the last entry in use and as
 * filler behind it. Both lists have a blank above their highest code, and Add relies on this to
 * find its place.
 */
#include "runtime/keys/radio/CIndicatorList.h"

#include <algorithm>

#include "runtime/keys/radio/ChannelIndicatorIds.h"

CIndicatorList::CIndicatorList(int first, int blank, int last)
    : m_nFirst(first), m_nBlank(blank), m_nLast(last) {
    Reset();
}

CIndicatorList CIndicatorList::Activity() {
    return CIndicatorList(kIndicatorFail, kIndicatorBlank, kIndicatorCall);
}

CIndicatorList CIndicatorList::State() {
    return CIndicatorList(kIndicatorMonitor, kIndicatorBlank2, kIndicatorR2Mute);
}

bool CIndicatorList::Holds(int code) const {
    // The activity blank sits inside the state list's range.
    return code >= m_nFirst && code <= m_nLast && code != kIndicatorBlank;
}

int CIndicatorList::Add(int code) {
    if (!Holds(code) || m_nCount >= kMaxSlots) {
        return 0;
    }
    // Adding 172 to 170, 179 stops at 179, moves it up one slot and gives 170, 172, 179. Ascending
    // order means a duplicate is met before any larger code.
    for (int i = 0; i < m_nCount; ++i) {
        if (m_codes[i] == code) {
            return 0;
        }
        if (m_codes[i] > code) {
            std::copy_backward(m_codes.begin() + i, m_codes.begin() + m_nCount,
                               m_codes.begin() + m_nCount + 1);
            m_codes[i] = code;
            ++m_nCount;
            return 1;
        }
    }
    // Not reached while the blank closes the list, since it is larger than every code Holds
    // accepts.
    return 0;
}

void CIndicatorList::Remove(int code) {
    if (code == m_nBlank) {
        return;
    }
    for (int i = 0; i < m_nCount; ++i) {
        if (m_codes[i] == code) {
            std::copy(m_codes.begin() + i + 1, m_codes.begin() + m_nCount, m_codes.begin() + i);
            --m_nCount;
            // The slot freed at the end still holds the old last entry and is set back to filler.
            m_codes[m_nCount] = m_nBlank;
            return;
        }
    }
}

void CIndicatorList::Reset() {
    m_codes.fill(m_nBlank);
    m_nCount = 1;
}

bool CIndicatorList::Contains(int code) const {
    return std::find(m_codes.begin(), m_codes.begin() + m_nCount, code) != m_codes.begin() + m_nCount;
}

int CIndicatorList::At(int index) const {
    return index >= 0 && index < m_nCount ? m_codes[index] : m_nBlank;
}
