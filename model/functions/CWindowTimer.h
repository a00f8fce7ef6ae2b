#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/functions/FunctionClassMacros.h"

// "Window Timer": after an interval, hides the pop-up screen or shows a
// screen.
//
// Block by version (exact versions), then the CData block:
//   3 (written): DWORD interval, WORD auto-hide flag, CString screen name;
//   2: DWORD dropped, DWORD interval, DWORD dropped, WORD auto-hide flag,
//      CString screen name;
//   1: as 2 without the screen name, which becomes empty;
//   other: none of the own fields, which keep their defaults.
class CWindowTimer : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CWindowTimer)

    uint32_t m_dwInterval = 0;    // seconds, 0 to 86400
    int32_t m_bAutoHide = 0;      // archived as a WORD
    std::string m_strScreenName;  // empty: none
};
