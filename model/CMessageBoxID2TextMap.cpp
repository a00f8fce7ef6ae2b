/*
 * Keeps message box texts by id behind one mutex. SetText turns the number into its decimal key,
 * while GetText takes that key ready-made and hands out a copy, so neither gives a caller a
 * pointer into the map.
 */
#include "model/CMessageBoxID2TextMap.h"

#include <algorithm>
#include <new>

IMPLEMENT_SERIAL_CLASS(CMessageBoxID2TextMap, CSerMapStringToOb, 0)

int CMessageBoxID2TextMap::SetText(uint16_t id, std::string_view text) {
    std::lock_guard guard(m_lock);
    try {
        const std::string key = KeyOf(id);
        auto* entry = static_cast<CMessageBoxText*>(Lookup(key));
        if (entry == nullptr) {
            auto created = std::make_unique<CMessageBoxText>();
            // Taken before the move: SetAt receives ownership of this same object, so the pointer
            // still leads to it afterwards.
            entry = created.get();
            SetAt(key, std::move(created));
        }
        entry->SetText(text);
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

int CMessageBoxID2TextMap::GetText(std::string_view key, CMessageBoxText& out) const {
    std::lock_guard guard(m_lock);
    const auto* entry = static_cast<const CMessageBoxText*>(Lookup(key));
    if (entry == nullptr) {
        return 0;
    }
    out.CopyFrom(*entry);
    return 1;
}
