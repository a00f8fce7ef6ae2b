#include "model/CMessageBoxID2TextMap.h"

#include <algorithm>
#include <new>

IMPLEMENT_RUNTIME_CLASS(CMessageBoxText, CObject)
IMPLEMENT_SERIAL_CLASS(CMessageBoxID2TextMap, CSerMapStringToOb, 0)

void CMessageBoxText::SetText(std::string_view text) {
    // Stop at an embedded terminator, as a C string copy would.
    text = text.substr(0, std::min(text.find('\0'), text.size()));
    const size_t n = std::min(text.size(), kMaxLength);
    std::copy_n(text.data(), n, m_text.data());
    m_text[n] = '\0';
}

void CMessageBoxText::CopyFrom(const CMessageBoxText& other) {
    m_text = other.m_text;
    m_text[kMaxLength] = '\0';
}

int CMessageBoxID2TextMap::SetText(uint16_t id, std::string_view text) {
    std::lock_guard guard(m_lock);
    try {
        const std::string key = KeyOf(id);
        auto* entry = static_cast<CMessageBoxText*>(Lookup(key));
        if (entry == nullptr) {
            auto created = std::make_unique<CMessageBoxText>();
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
