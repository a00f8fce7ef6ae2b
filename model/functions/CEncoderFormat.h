#pragma once

#include <memory>
#include <string>

#include "model/CData.h"
#include "model/functions/CEncoderFormatBase.h"

// "Encoder Format": a key that selects the format for the calls keyed in
// after it. A key without a format is legal and ignores its presses.
//
// Block: DWORD 2, the format as an object record (null allowed), CString
// format name, the CData block. A load drops the format held, reads the
// format record whatever the version, and the name only for version 2 (a
// version 1 block has none and the name keeps its value).
class CEncoderFormat : public CData {
    DECLARE_SERIAL_CLASS(CEncoderFormat)
public:
    explicit CEncoderFormat(const CEncoderFormat* source = nullptr);

    std::unique_ptr<CData> Clone() const override;
    // Copies the CData part, a clone of the other's format (or none) and the
    // format name.
    CEncoderFormat& CopyFrom(const CEncoderFormat& other);
    void Serialize(CArchive& ar) override;

    // True when both keys have a format, the format names are equal and the
    // formats are equal.
    bool Matches(const CEncoderFormat& other) const;

    std::unique_ptr<CEncoderFormatBase> m_pFormat;
    std::string m_strFormatName;  // compared by Matches; no editor page sets it
};
