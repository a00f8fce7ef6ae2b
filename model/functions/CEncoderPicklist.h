#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/CData.h"

// Encoder pick list (not offered by the editor): a group of programmed calls.
// Block: DWORD 1 (unchecked), CString group name, then the CData block.
class CEncoderPicklist : public CData {
    DECLARE_SERIAL_CLASS(CEncoderPicklist)
public:
    explicit CEncoderPicklist(const CEncoderPicklist* source = nullptr);

    std::unique_ptr<CData> Clone() const override;
    CEncoderPicklist& CopyFrom(const CEncoderPicklist& other);
    void Serialize(CArchive& ar) override;

    std::string m_strGroupName;  // at most 8 characters in the editor
};
