#pragma once

#include <span>

#include "model/cards/CTableCardDef.h"

// Definition of a TRC-EFJ (card type 7): a channel card of the EFJ trunking
// system, two audio levels. Block: DWORD version 1 (ignored on load), the
// two levels as floats, then the CCardDef block. Class schema 1.
class CTrcEfjInfo : public CTableCardDef<CTrcEfjInfo> {
    DECLARE_SERIAL_CLASS(CTrcEfjInfo)
public:
    static constexpr uint32_t kVersion = 1;
    static std::span<const CCardField<CTrcEfjInfo>> Fields();

    CTrcEfjInfo();

    float m_fRxAudioLevel;
    float m_fTxAudioLevel;
};
