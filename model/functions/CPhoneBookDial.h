#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/functions/FunctionClassMacros.h"

// Dials the number of a phone book entry, after an optional prefix, with the
// given tone timing and level, on a line of a phone line group.
//
// Block (version 4): DWORD phone book number, prefix, DWORD digit duration,
// DWORD inter-digit gap, float level, DWORD pickup flag, line group, DWORD
// flash flag, then the CData block. Older blocks, chosen by threshold:
// 3 as 4 followed by one unused DWORD; 2 up to the level only; 1 or lower the
// phone book number only. Missing fields keep their defaults.
class CPhoneBookDial : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CPhoneBookDial)

    int32_t m_nPhoneBook = 0;        // 0 to 9: file phnbk%d.dat
    std::string m_strPrefix;         // a comma stands for a one-second pause
    int32_t m_nDigitDuration = 150;  // ms
    int32_t m_nDigitGap = 50;        // ms
    float m_fLevel = -6.0f;          // dBm0
    int32_t m_bPickupLine = 0;
    std::string m_strLineGroup;
    int32_t m_bFlashLine = 0;
};
