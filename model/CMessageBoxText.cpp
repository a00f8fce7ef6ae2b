#include "model/CMessageBoxText.h"

#include <algorithm>

IMPLEMENT_RUNTIME_CLASS(CMessageBoxText, CObject)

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
