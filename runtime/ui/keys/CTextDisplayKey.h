#pragma once

#include <string>
#include <string_view>

#include "runtime/keys/phone/CTextDisplayView.h"
#include "runtime/ui/keys/CTextFaceKey.h"

// The key view of the phone dial display, the caller ID display and the
// E911 ANI display: a button face with one or two lines of text on it,
// left aligned and vertically centred, in Arial as high as the line. The
// phone keys write their texts through it.
class CTextDisplayKey : public CTextFaceKey, public CTextDisplayView {
public:
    // A line keeps at most this many characters.
    static constexpr size_t kMaxLine = 32;

    using CTextFaceKey::CTextFaceKey;

    // Bevel looks; two lines for a caller ID or ANI display set to show two,
    // else one; the font; both lines empty. Returns ready.
    int Setup(int initialValue, QWidget* parentView) override;

    // Line 1 (cut to 32 characters); repaints on the view.
    void SetText(std::string_view text) override;
    // Line 1, and in two-line mode line 2; repaints on the view.
    void SetTexts(std::string_view first, std::string_view second) override;
    // Appends to line 1 while it holds fewer than 32 characters; repaints.
    void AppendChar(char c) override;
    // Empties both lines; repaints.
    void Clear() override;

    int LineMode() const { return m_nLineMode; }
    const std::string& Line1() const { return m_strLine1; }
    const std::string& Line2() const { return m_strLine2; }

protected:
    // One line over the whole face, or two in its halves, each left aligned
    // and vertically centred.
    void DrawFaceText(CCanvas& canvas, const CRect& face) override;

private:
    std::string m_strLine1;
    std::string m_strLine2;
    int m_nLineMode = 1;
};
