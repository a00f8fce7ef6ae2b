#pragma once

#include <cstdint>

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"
#include "runtime/keys/phone/CLineDialSequence.h"

class CPhoneLine;

// The Phone Speed Dial key: dials its number on the line on line, after a
// flash when "Flash Line" is set (then the dial waits for the card's flash
// report and the line's delay after flash). With "Pickup Line" and no line
// on line it first seizes an idle line of its group and dials once the
// card reports that line on line.
class CPhoneSpeedDialHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CPhoneSpeedDialHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::PhoneSpeedDial;

    CPhoneSpeedDialHndlr();

    void InitHandler() override;
    int CanPress(int& event) override;
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
    int OnNotify(int functionType, intptr_t event, intptr_t value, const void* source) override;

    CPhoneLine* GetPickedLine() const { return m_sequence.GetPicked(); }
    bool IsFlashPending() const { return m_sequence.IsFlashPending(); }

private:
    void Dial();

    CLineDialSequence m_sequence;
};
