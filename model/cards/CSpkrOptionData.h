#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "model/cards/CTableRecord.h"

// The options of one position speaker. Block: DWORD version 1 (ignored on
// load), WORD minimum, maximum and default volume, WORD control, BYTE
// transmit mute, comment.
class CSpkrOptionData : public CTableRecord<CSpkrOptionData> {
    DECLARE_SERIAL_CLASS(CSpkrOptionData)
public:
    static constexpr uint32_t kVersion = 1;
    static std::span<const CCardField<CSpkrOptionData>> Fields();

    // Control choices ("Screen", "None", "Pot1" to "Pot12").
    static constexpr int16_t kControlScreen = 0;
    static constexpr int16_t kControlNone = 1;

    CSpkrOptionData();

    int16_t m_nMinVolume;
    int16_t m_nMaxVolume;
    int16_t m_nDefaultVolume;
    int16_t m_nControl;
    int32_t m_nXmitMute;
    std::string m_strComment;
};
