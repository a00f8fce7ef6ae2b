#pragma once

#include <cstdint>

#include "model/CCardData.h"

// One entry of a frequency's busy/mute list: the other channel card (the
// card reference part), which of its frequencies or receivers, and the four
// flags that say how the two channels busy or mute each other.
// Block: DWORD version 1 (ignored on load), the six values as WORDs, then
// the card reference block.
class CBusyMuteInfo : public CCardData {
    DECLARE_SERIAL_CLASS(CBusyMuteInfo)
public:
    CBusyMuteInfo() = default;

    void Serialize(CArchive& ar) override;
    CBusyMuteInfo& CopyFrom(const CBusyMuteInfo& source);

    // Frequency position on the other card when it is a TRC (from 0).
    uint32_t m_nFreqIndex = 0;
    // Receiver number on the other card when it is a TRI (1 to 3).
    uint32_t m_nRcvrNumber = 0;
    uint32_t m_nLocalBusy = 0;
    uint32_t m_nLocalMute = 0;
    uint32_t m_nCrossBusy = 0;
    uint32_t m_nCrossMute = 0;
};
