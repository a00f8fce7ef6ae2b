#pragma once

#include <cstdint>

#include "model/functions/FunctionClassMacros.h"

// EFJ Call Queue Answer: answers the call at the head of the call queue, or
// of the emergency queue.
class CEFJCallQueueAnswer : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CEFJCallQueueAnswer)
    // "Emergency Queue Answer" (flag, archived as a byte).
    int32_t m_bEmergencyQueueAnswer = 0;
};
