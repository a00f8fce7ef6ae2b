#pragma once

#include <string>
#include <string_view>

#include "runtime/keys/e911/CAliTextView.h"
#include "runtime/ui/keys/CTextFaceKey.h"

// The key view of the E911 ALI display: the caller's location record on a
// button face, in Courier New sized for 32 characters across the face. The
// ALI Display key's handler writes the record through it.
class CAliTextKey : public CTextFaceKey, public CAliTextView {
public:
    // The text keeps at most this many characters.
    static constexpr size_t kMaxText = 1023;
    // A formatted record breaks its lines after this many characters.
    static constexpr int kLineLength = 32;

    using CTextFaceKey::CTextFaceKey;

    // Bevel looks and the font. Returns ready.
    int Setup(int initialValue, QWidget* parentView) override;

    void ClearText() override { m_strText.clear(); }
    // The text becomes the first 1023 characters (nothing is redrawn).
    void SetText(std::string_view text);
    // Stores a raw ALI record as text (FormatAliRecord; nothing is redrawn).
    void SetAliRecord(std::string_view record) override;
    const std::string& GetText() const override { return m_strText; }

    // The text of a raw ALI record: its first 4 and last 5 characters
    // dropped, every carriage return, line feed or pair of them a line
    // break (none before the first character), lines broken after 32
    // characters, at most 1023 characters in all. A record too short to
    // hold anything gives "".
    static std::string FormatAliRecord(std::string_view record);

protected:
    // The text from the face's top left, line by line.
    void DrawFaceText(CCanvas& canvas, const CRect& face) override;

private:
    std::string m_strText;
};
