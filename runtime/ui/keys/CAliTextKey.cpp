/*
 * Turns a raw ALI record into wrapped text and draws it on the key's face. SetAliRecord passes the
 * record through FormatAliRecord and on to SetText, which stores it in m_strText; DrawFaceText
 * later reads it from there. Neither setter redraws. Setup derives the font from the same
 * kLineLength that wraps the text.
 */
#include "runtime/ui/keys/CAliTextKey.h"

#include "drawing/CCanvas.h"

namespace {

// A record is read up to this many characters.
constexpr size_t kMaxRecord = 1024;
// The record's leading header and trailing characters that are not shown.
constexpr size_t kHeader = 4;
constexpr size_t kTrailer = 5;

bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

}  // namespace

std::string CAliTextKey::FormatAliRecord(std::string_view record) {
    size_t n = record.size();
    if (n > kMaxRecord) {
        // A record of exactly 1024 characters is read whole; a longer one as its first 1023.
        n = kMaxRecord - 1;
    }
    std::string out;
    if (n < kHeader + kTrailer) {
        return out;
    }
    const size_t end = n - kTrailer;
    int column = 0;
    for (size_t i = kHeader; i < end; ++i) {
        const char c = record[i];
        if (IsLineEnd(c)) {
            if (!out.empty()) {
                out += "\r\n";
                column = 0;
            }
            // Two adjacent line ends in either order make one break, so "\r\n\r\n" gives two.
            if (i + 1 < end && IsLineEnd(record[i + 1])) {
                ++i;
            }
            continue;
        }
        out += c;
        // Reading one past i stays inside the record because the trailer follows end. A line end
        // there supplies the break itself, which avoids an empty line.
        if (++column == kLineLength && !IsLineEnd(record[i + 1])) {
            out += "\r\n";
            column = 0;
        }
    }
    // Added breaks can outgrow the limit: 1015 characters with 31 breaks make 1077.
    if (out.size() > kMaxText) {
        out.resize(kMaxText);
    }
    return out;
}

int CAliTextKey::Setup(int /*initialValue*/, QWidget* /*parentView*/) {
    PrepareBevelLooks();
    const int width = (m_up.face.right - m_up.face.left) / kLineLength;
    m_font = CFontSpec{"Courier New", 2 * width, width, FW_NORMAL};
    return m_nReady;
}

void CAliTextKey::DrawFaceText(CCanvas& canvas, const CRect& face) {
    // DT_VCENTER without DT_SINGLELINE draws from the top, line by line.
    canvas.DrawText(m_strText, face, DT_VCENTER);
}

void CAliTextKey::SetText(std::string_view text) {
    m_strText.assign(text.substr(0, kMaxText));
}

void CAliTextKey::SetAliRecord(std::string_view record) {
    SetText(FormatAliRecord(record));
}
