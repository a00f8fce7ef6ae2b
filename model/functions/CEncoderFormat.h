#pragma once

#include <memory>
#include <string>

#include "model/functions/CEncoderFormatBase.h"
#include "model/functions/FunctionClassMacros.h"

// "Encoder Format": a key that selects the format for the calls keyed in
// after it. A key without a format is legal and ignores its presses.
//
// Block: DWORD 2, the format as an object record (null allowed), CString
// format name, the CData block. A load drops the format held, reads the
// format record whatever the version, and the name only for version 2 (a
// version 1 block has none and the name keeps its value).
class CEncoderFormat : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CEncoderFormat)

    // True when both keys have a format, the format names are equal and the
    // formats are equal.
    bool Matches(const CEncoderFormat& other) const;

    // Owned; a copy of the key takes a clone of it.
    std::unique_ptr<CEncoderFormatBase> m_pFormat;
    std::string m_strFormatName;  // compared by Matches; no editor page sets it
};
