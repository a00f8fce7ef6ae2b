#pragma once

#include <span>
#include <string>

#include "model/cards/CTableCardDef.h"

// Definition of a TRI-EFJ (card type 6): a TRI used by the EFJ trunking
// system, naming its operator position (a PIC) and two patch cards
// (TRC-EFJ, or " None"), with three levels. Block: DWORD version 1 (ignored
// on load), the three names, the three levels as floats, then the CCardDef
// block. Class schema 1.
class CTriEfjInfo : public CTableCardDef<CTriEfjInfo> {
    DECLARE_SERIAL_CLASS(CTriEfjInfo)
public:
    static constexpr uint32_t kVersion = 1;
    static std::span<const CCardField<CTriEfjInfo>> Fields();

    CTriEfjInfo();

    std::string m_strOperatorPosition;
    std::string m_strPatchCard1;
    std::string m_strPatchCard2;
    float m_fSelectReceiveLevel;
    float m_fUnselectReceiveLevel;
    float m_fTransmitLevel;
};
