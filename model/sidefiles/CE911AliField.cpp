/*
 * Stores one ALI field definition and cuts the field's characters out of a text.
 */
#include "model/sidefiles/CE911AliField.h"

#include <algorithm>

#include "platform/CArchive.h"

IMPLEMENT_SERIAL_CLASS(CE911AliField, CObject, 0)

namespace {
constexpr uint32_t kAliFieldVersion = 1;
}  // namespace

void CE911AliField::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << kAliFieldVersion << m_strFieldName << m_nStart << m_nLength << m_nFieldNumber;
    } else {
        uint32_t version = 0;
        ar >> version >> m_strFieldName >> m_nStart >> m_nLength >> m_nFieldNumber;
    }
}

std::string CE911AliField::CutFrom(std::string_view aliText) const {
    const int64_t size = static_cast<int64_t>(aliText.size());
    // The start is clamped first, as substr throws past the end. In a text of 10, start 8 and
    // length 5 give offset 7 and the 3 characters left.
    const int64_t first = std::clamp<int64_t>(static_cast<int64_t>(m_nStart) - 1, 0, size);
    const int64_t length = std::clamp<int64_t>(m_nLength, 0, size - first);
    return std::string(aliText.substr(static_cast<size_t>(first), static_cast<size_t>(length)));
}
