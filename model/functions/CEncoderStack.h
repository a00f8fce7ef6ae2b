#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/CData.h"

// "Encoder Stack": the list of pending paging calls.
// Block: DWORD 1 (unchecked), WORD time-out, WORD display cap-code flag (held
// as 32 bits), then the CData block.
class CEncoderStack : public CData {
    DECLARE_SERIAL_CLASS(CEncoderStack)
public:
    explicit CEncoderStack(const CEncoderStack* source = nullptr);

    std::unique_ptr<CData> Clone() const override;
    CEncoderStack& CopyFrom(const CEncoderStack& other);
    void Serialize(CArchive& ar) override;

    uint16_t m_wTimeout = 0;        // seconds, 0 to 3600
    int32_t m_bDisplayCapCode = 0;  // flag "Display Cap-Code"; archived as a WORD
};
