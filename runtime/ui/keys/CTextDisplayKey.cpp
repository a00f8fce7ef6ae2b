/*
 * Keeps one or two short texts and draws them on the key's face. Setup has to run first, because
 * it settles the line mode and the font and empties both texts. After that each writer changes the
 * strings and calls Repaint, which comes back through Paint to DrawFaceText.
 */
#include "runtime/ui/keys/CTextDisplayKey.h"

#include "drawing/CCanvas.h"
#include "model/functions/CCallerIDDisplay.h"
#include "model/functions/CE911AniDisplay.h"

namespace {

constexpr uint16_t kCallerIdDisplay = 121;
constexpr uint16_t kE911AniDisplay = 133;

// Whether the function asks for two text lines.
bool ShowsTwoLines(uint16_t type, const CData* function) {
    if (type == kCallerIdDisplay) {
        // The cast gives null for a null function as well as for another class, so both cases fall
        // back to one line.
        const auto* display = dynamic_cast<const CCallerIDDisplay*>(function);
        return display != nullptr && display->m_nDisplayType == 1;
    }
    if (type == kE911AniDisplay) {
        const auto* display = dynamic_cast<const CE911AniDisplay*>(function);
        return display != nullptr && display->m_b20Digit == 1;
    }
    return false;
}

}  // namespace

int CTextDisplayKey::Setup(int /*initialValue*/, QWidget* /*parentView*/) {
    PrepareBevelLooks();
    m_nLineMode = ShowsTwoLines(m_nFunctionType, Function()) ? 2 : 1;
    // The font height is the face height divided by the line mode: a face 41 high gives 41 with
    // one line and 20 with two.
    m_font = CFontSpec{"Arial", (m_up.face.bottom - m_up.face.top) / m_nLineMode, 0, FW_NORMAL};
    m_strLine1.clear();
    m_strLine2.clear();
    return m_nReady;
}

void CTextDisplayKey::DrawFaceText(CCanvas& canvas, const CRect& face) {
    constexpr unsigned kFormat = DT_SINGLELINE | DT_VCENTER;
    if (m_nLineMode == 2) {
        // With an odd height the lower half gets the spare row: top 10 and bottom 31 give middle
        // 20, so 10 rows above and 11 below.
        const int middle = face.top + (face.bottom - face.top) / 2;
        canvas.DrawText(m_strLine1, CRect{face.left, face.top, face.right, middle}, kFormat);
        canvas.DrawText(m_strLine2, CRect{face.left, middle, face.right, face.bottom}, kFormat);
    } else {
        canvas.DrawText(m_strLine1, face, kFormat);
    }
}

void CTextDisplayKey::SetText(std::string_view text) {
    m_strLine1.assign(text.substr(0, kMaxLine));
    Repaint();
}

void CTextDisplayKey::SetTexts(std::string_view first, std::string_view second) {
    m_strLine1.assign(first.substr(0, kMaxLine));
    if (m_nLineMode == 2) {
        m_strLine2.assign(second.substr(0, kMaxLine));
    }
    Repaint();
}

void CTextDisplayKey::AppendChar(char c) {
    if (m_strLine1.size() < kMaxLine) {
        m_strLine1 += c;
    }
    Repaint();
}

void CTextDisplayKey::Clear() {
    m_strLine1.clear();
    m_strLine2.clear();
    Repaint();
}
