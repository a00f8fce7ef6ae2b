#pragma once

#include <cstdint>

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"
#include "runtime/keys/phone/CLineDialSequence.h"

class CPhoneLine;

// The Phone Book Dial key: has the Phone Book Display keys of its phone
// book dial the selected entry. With "Pickup Line" and no line on line it
// first seizes an idle line of its group and dials once the card reports
// it on line; with "Flash Line" it flashes the line first and dials after
// the card's flash report and the line's delay after flash.
class CPhoneBookDialHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CPhoneBookDialHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::PhoneBookDial;

    CPhoneBookDialHndlr();

    void InitHandler() override;
    int CanPress(int& event) override;
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
    int OnNotify(int functionType, intptr_t event, intptr_t value, const void* source) override;

    CPhoneLine* GetPickedLine() const { return m_sequence.GetPicked(); }
    bool IsFlashPending() const { return m_sequence.IsFlashPending(); }

private:
    // Asks the display keys to dial (command 3 with the key's data).
    void SendDial();

    CLineDialSequence m_sequence;
};
