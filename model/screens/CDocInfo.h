#pragma once

#include <cstdint>
#include <string>

#include "platform/CObject.h"

// The header of a screen file: the screen's name, background colour and
// popup placement and kind.
//
// Block (version 2): DWORD 2, name, DWORD background colour, WORD x, WORD y,
// BYTE full screen, BYTE stationary popup. Version 1 lacks the last BYTE
// (stationary popup 0); any other version reads nothing after the version.
class CDocInfo : public CObject {
    DECLARE_SERIAL_CLASS(CDocInfo)
public:
    // The header of a new screen.
    CDocInfo() = default;

    void Serialize(CArchive& ar) override;

    CDocInfo& CopyFrom(const CDocInfo& other);
    bool operator==(const CDocInfo& other) const;

    std::string m_strName;
    uint32_t m_crBackground = 0x0080FFFF;  // 0x00BBGGRR
    int32_t m_nX = 0;                      // popup left edge, archived as a WORD
    int32_t m_nY = 0;                      // popup top edge, archived as a WORD
    int32_t m_bFullScreen = 1;             // 1 "Full Screen", 0 "Popup Screen"; archived as a BYTE
    int32_t m_bStationaryPopup = 0;        // 1 "Stationary Popup" (no caption); archived as a BYTE
};
