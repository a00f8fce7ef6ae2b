#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/functions/FunctionClassMacros.h"
#include "model/functions/PhoneChoices.h"

// Shows the caller ID of one phone line (a TR-TEL or QPL line name).
// Block (version 1, version ignored on load): line name, DWORD display type,
// then the CData block.
class CCallerIDDisplay : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CCallerIDDisplay)

    std::string m_strLineName;
    int32_t m_nDisplayType = CALLER_ID_NUMBER_ONLY;
};
