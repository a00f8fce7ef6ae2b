#pragma once

#include <cstdint>

#include "model/functions/CEFJQueueColumns.h"
#include "model/functions/FunctionClassMacros.h"

// EFJ Call Queue: the list of queued calls with the columns chosen for it.
class CEFJCallQueue : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CEFJCallQueue)
    // "Queue Column Display Selections".
    CEFJQueueColumns m_columns;
};
