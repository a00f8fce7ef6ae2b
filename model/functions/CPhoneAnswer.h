#pragma once

#include <memory>
#include <string>

#include "model/functions/FunctionClassMacros.h"

// Answers a ringing line of a phone line group and may change to a screen.
// Block (version 2): line group, screen name (empty = none), then the CData
// block; by threshold, version 1 or lower holds the line group only.
class CPhoneAnswer : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CPhoneAnswer)

    std::string m_strLineGroup;
    std::string m_strScreenName;
};
