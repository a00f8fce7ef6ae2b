/*
 * Archives a plain list of 16-bit addresses as a count followed by the values, with no version
 * word in front.
 */
#include "model/macros/CSelectGroupItem.h"

#include "platform/CArchive.h"

IMPLEMENT_SERIAL_CLASS(CSelectGroupItem, CObject, 0)

void CSelectGroupItem::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteCount(m_addresses.size());
        for (uint16_t address : m_addresses) {
            ar << address;
        }
        return;
    }
    const size_t count = ar.ReadCount(sizeof(uint16_t));
    // Filled aside, so a read that throws leaves m_addresses untouched.
    std::vector<uint16_t> addresses(count);
    for (uint16_t& address : addresses) {
        ar >> address;
    }
    m_addresses = std::move(addresses);
}
