#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/CObject.h"

// One message box text: at most 192 characters, always terminated.
class CMessageBoxText : public CObject {
    DECLARE_RUNTIME_CLASS(CMessageBoxText)
public:
    static constexpr size_t kMaxLength = 192;

    CMessageBoxText() { m_text.fill('\0'); }

    // Copies at most 192 characters and terminates.
    void SetText(std::string_view text);
    void CopyFrom(const CMessageBoxText& other);
    std::string GetText() const { return std::string(m_text.data()); }

private:
    std::array<char, kMaxLength + 1> m_text;
};
