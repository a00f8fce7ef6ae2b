#pragma once

#include <cstdint>

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

class CAuxiliaryInput;

// The Auxiliary Input key: shows whether one contact input of the position
// or of a TRC, TRI, QPL or QTI card is active. A latched input ("Latched
// Input", "Latched Input w/ Cross Indicate") also raises an alarm that stays
// (the key flashes, the alarm sound repeats while the main frame counts it)
// until the operator acknowledges it with a press here; a cross-indicating
// input announces that acknowledgement to every position, whose keys of
// the same input then stop flashing too.
class CAuxiliaryInputHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CAuxiliaryInputHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::AuxiliaryInput;
    // Input types.
    static constexpr int kTypeInput = 0;
    static constexpr int kTypeLatched = 1;
    static constexpr int kTypeLatchedCross = 2;
    CAuxiliaryInputHndlr() = default;

    // Only a press on a latched alarm passes; a press on an input indicator
    // or on a latched input with nothing latched shows why.
    int CanPress(int& event) override;
    // The acknowledgement of a latched alarm.
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
    // A card input changed (event 8, sub-code 0) or another position
    // acknowledged it (sub-code 2).
    int OnStatus(int event, intptr_t subCode, intptr_t value, const void* source) override;
    // A local input changed (type 8, event 1, value = port << 16).
    int OnNotify(int functionType, intptr_t event, intptr_t value, const void* source) override;

    // Sends the cross acknowledge command of the key's input.
    void SendCrossAcknowledge(const CAuxiliaryInput& data);

    int IsAlarmLatched() const { return m_nAlarmLatched; }
    int IsInputActive() const { return m_nInputActive; }

private:
    const CAuxiliaryInput* Input() const;
    // The input's bit is set (idle) or clear (active) in `inputs`.
    void OnInputBits(uint32_t inputs, uint32_t mask);
    // Flashing off and the latch gone; the key dark unless the input is
    // still active.
    void EndAlarm();

    int32_t m_nAlarmLatched = 0;
    int32_t m_nInputActive = 0;
};
