#pragma once

#include <string>
#include <string_view>

#include "platform/CObject.h"

// One programmed page of "ENCPAGE.MAC", stored under the caption of the
// programmable paging key it belongs to: a call text of at most 30
// characters.
// Block: DWORD 1, then exactly 30 bytes of text (zero-filled after the
// text). Any other version reads no text.
class CEncoderProgramItem : public CObject {
    DECLARE_SERIAL_CLASS(CEncoderProgramItem)
public:
    static constexpr size_t kTextBytes = 30;

    CEncoderProgramItem() = default;
    explicit CEncoderProgramItem(std::string_view text) { SetText(text); }

    void Serialize(CArchive& ar) override;

    // Keeps at most 30 characters.
    void SetText(std::string_view text);
    const std::string& GetText() const { return m_strText; }

private:
    std::string m_strText;
};
