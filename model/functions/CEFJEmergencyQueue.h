#pragma once

#include <cstdint>

#include "model/functions/CEFJQueueColumns.h"
#include "model/functions/FunctionClassMacros.h"

// EFJ Emergency Queue: the list of queued emergency calls with the columns
// chosen for it.
class CEFJEmergencyQueue : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CEFJEmergencyQueue)
    // "Queue Column Display Selections".
    CEFJQueueColumns m_columns;
};
