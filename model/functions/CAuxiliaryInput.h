#pragma once

#include <cstdint>
#include <string>

#include "model/functions/FunctionClassMacros.h"

// Auxiliary Input: shows one input of a card or of the position; a latched
// input raises an alarm that can sound and bring up a screen.
class CAuxiliaryInput : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CAuxiliaryInput)
    // 0 "Input", 1 "Latched Input", 2 "Latched Input w/ Cross Indicate".
    uint16_t m_wInputType = 0;
    // Input index shown as "1" to "12" (0 to 11 on the position, 0 to 5 on a card).
    uint16_t m_wIoPort = 0;
    // Screen to bring up when the input becomes active; empty = none.
    std::string m_strScreenName;
    // Above 0: the input sounds an audible alarm (the editor stores 1000.0).
    float m_fAlarmTone = 0.0f;
    // Always 1 in what the editor writes.
    uint16_t m_wAlarmWord = 1;

    // The input sounds its alarm when the alarm tone is above 0.
    bool HasAudibleAlarm() const { return m_fAlarmTone > 0.0f; }
};
