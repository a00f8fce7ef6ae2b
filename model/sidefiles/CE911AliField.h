#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/CObject.h"

// One named field of the fixed-length ALI text of an emergency call.
// Block: DWORD 1 (read and ignored), field name, DWORD start position,
// DWORD length, DWORD field number.
class CE911AliField : public CObject {
    DECLARE_SERIAL_CLASS(CE911AliField)
public:
    CE911AliField() = default;

    void Serialize(CArchive& ar) override;

    // The field's characters in an ALI text. The start (counted from 1) and
    // the length are clamped to the text, so a definition that reaches past
    // a shorter text gives what is there, and one that starts past its end
    // gives an empty text.
    std::string CutFrom(std::string_view aliText) const;

    std::string m_strFieldName;   // one of AliFieldNames(); the key in the map
    int32_t m_nStart = 1;         // first character, counted from 1
    int32_t m_nLength = 1;        // number of characters
    int32_t m_nFieldNumber = -1;  // number in AliFieldNames(); -1 = none
};
