#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/functions/FunctionClassMacros.h"

// Dials a fixed number on a line of a phone line group.
//
// Block (version 3): number, DWORD pickup flag, line group, DWORD flash flag,
// then the CData block. Older blocks, chosen by threshold: 2 as 3 followed by
// one unused DWORD; 1 or lower the number only, the rest keeps its defaults.
class CPhoneSpeedDial : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CPhoneSpeedDial)

    std::string m_strNumber;
    int32_t m_bPickupLine = 0;
    std::string m_strLineGroup;
    int32_t m_bFlashLine = 0;
};
