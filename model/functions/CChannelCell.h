#pragma once

#include <cstdint>
#include <string>

#include "model/CCardData.h"
#include "model/functions/FunctionClassMacros.h"

// Channel Cell key: the CData binding is the receive channel; the own fields
// give the transmit channel (bound like a CData, within the targets of mask
// 0x1803: none, TRC cards, above, assignable channels), the transmit
// frequency and burst, and the display format.
//
// Block by version (exact versions; the CData block follows in every case):
//   3 (written): WORD transmit frequency, WORD burst type, float burst
//     frequency, burst digits, WORD display format, WORD transmit binding
//     kind, WORD transmit assignable channel, transmit card block;
//   2: version 3 without the transmit assignable channel (set to 0);
//   1: two retired WORDs (dropped), WORD transmit frequency, WORD burst
//     type, float burst frequency, WORD transmit binding kind, transmit card
//     block; burst digits empty, display format 0, assignable channel 0;
//   any other: nothing of the class, not even the transmit card.
class CChannelCell : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CChannelCell)

    // The transmit targets the editor offers.
    static constexpr uint16_t kTransmitBindingMask = 0x1803;

    CCardData m_txCard;              // when the transmit binding kind is a card kind
    uint16_t m_wTxFrequency = 0;     // ChannelCellFrequencyChoices
    uint16_t m_wBurstType = 0;       // ChannelCellBurstTypeChoices
    float m_fBurstFrequency = 0.0F;  // Hz, 0 to 3000; with burst type 1
    std::string m_strBurstDigits;    // at most 6 digits; with burst type 2
    uint16_t m_wDisplayFormat = 0;   // ChannelCellDisplayFormatChoices
    uint16_t m_wTxBindingKind = BIND_NONE;
    uint16_t m_wTxAssignableChannel = 0;  // when the transmit binding kind is 0x1000
};
