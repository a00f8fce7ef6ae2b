#pragma once

#include <cstdint>
#include <string>

#include "model/keys/CKeyOnOffData.h"
#include "platform/CObject.h"

struct KeyTypeRow;

// The look of a key default: comment, size, behaviour and both looks.
//
// Block: DWORD 1 (ignored on load), comment, width, height, action, style
// and lines as DWORDs, off look block, on look block.
class CKeyGraphicsDefault : public CObject {
    DECLARE_SERIAL_CLASS(CKeyGraphicsDefault)
public:
    CKeyGraphicsDefault() = default;

    void Serialize(CArchive& ar) override;

    // Copies comment, the five values and both looks.
    CKeyGraphicsDefault& CopyFrom(const CKeyGraphicsDefault& other);
    // Takes everything from a key-type row.
    void SetFromTypeRow(const KeyTypeRow& row);

    std::string m_strComment;
    int32_t m_nWidth = 80;
    int32_t m_nHeight = 40;
    int32_t m_nAction = 2;
    int32_t m_nStyle = 0;
    int32_t m_nLines = 1;
    CKeyOnOffData m_offLook;
    CKeyOnOffData m_onLook;
};
