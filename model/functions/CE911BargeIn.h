#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/functions/E911Choices.h"
#include "model/functions/FunctionClassMacros.h"

// Barges in on a phone line, silently when the flag is set. The line name is
// a line of the system map or kE911BargeInPhoneCell (" Phone Cell"), which
// leaves the choice of the line to a phone cell key.
// Block (version 1, version ignored on load): line name, DWORD silent flag,
// then the CData block.
class CE911BargeIn : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CE911BargeIn)

    std::string m_strLineName;
    int32_t m_bSilent = 0;
};
