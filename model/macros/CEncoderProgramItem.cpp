/*
 * Archives one short text as a fixed-width field behind a version word. Storing copies the text
 * into a zeroed buffer and writes the whole buffer; loading reads the buffer back and cuts it at
 * the first zero.
 */
#include "model/macros/CEncoderProgramItem.h"

#include <array>

#include "platform/CArchive.h"

IMPLEMENT_SERIAL_CLASS(CEncoderProgramItem, CObject, 0)

namespace {
constexpr uint32_t kEncoderProgramItemVersion = 1;
}  // namespace

void CEncoderProgramItem::SetText(std::string_view text) {
    m_strText = std::string(text.substr(0, kTextBytes));
}

void CEncoderProgramItem::Serialize(CArchive& ar) {
    std::array<char, kTextBytes> bytes{};
    if (ar.IsStoring()) {
        // copy adds no terminator: a 30-character text fills the field, and on load find then
        // returns npos, so substr keeps all 30.
        m_strText.copy(bytes.data(), kTextBytes);
        ar << kEncoderProgramItemVersion;
        ar.Write(bytes.data(), bytes.size());
        return;
    }
    uint32_t version = 0;
    ar >> version;
    if (version != kEncoderProgramItemVersion) {
        return;
    }
    ar.Read(bytes.data(), bytes.size());
    // The text ends at its first zero byte, and at 30 characters at most.
    const std::string_view stored(bytes.data(), bytes.size());
    m_strText = std::string(stored.substr(0, stored.find('\0')));
}
