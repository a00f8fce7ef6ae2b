#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/CData.h"

// "Encoder Clear": clears the entry line or part of the encoder stack.
// Block: DWORD 1 (unchecked), WORD clear type, then the CData block.
class CEncoderClear : public CData {
    DECLARE_SERIAL_CLASS(CEncoderClear)
public:
    explicit CEncoderClear(const CEncoderClear* source = nullptr);

    std::unique_ptr<CData> Clone() const override;
    CEncoderClear& CopyFrom(const CEncoderClear& other);
    void Serialize(CArchive& ar) override;

    // Index into EncoderClearTypeTexts(): 0 "Backspace" .. 4 "Encoder Stack Item".
    uint16_t m_wClearType = 0;
};
