#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/functions/FunctionClassMacros.h"

// Mutes the ringing of the lines of the listed phone line groups. A copy
// takes only the non-empty group names of its source.
// Block (version 1, version ignored on load): the list of group names (count,
// then each name), then the CData block.
class CPhoneRingMute : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CPhoneRingMute)

    std::vector<std::string> m_lineGroups;
};
