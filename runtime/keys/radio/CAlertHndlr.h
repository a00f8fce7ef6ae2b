#pragma once

#include <cstdint>

#include "model/FunctionTypeIds.h"
#include "runtime/keys/radio/CBaseIntercomHndlr.h"

class CAlert;

// The Alert key: sends its two-tone alert (with the channel's burst) on the
// channel. "Momentary" keys for as long as the key is held; "Timed-Toggle"
// starts the tone, which the card ends after its programmed time, and the
// key shows released when the card reports the channel free.
//
// Its packets: key, opcode 4 sub-type 1, 19 bytes (priority flag, the
// channel's burst field, two tone records, cycles, Inhibit Keying); unkey
// as every channel key.
class CAlertHndlr : public CBaseIntercomHndlr {
    DECLARE_SERIAL_CLASS(CAlertHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::Alert;
    static constexpr int kAlertKeyLength = 26;

    CAlertHndlr();
    ~CAlertHndlr() override;

    // As the Base Intercom key; a Timed-Toggle alert is refused (1130) while
    // a telephone line is on line or barged in at this position.
    int CanPress(int& event) override;
    // Another key of the type ends the mode; the release of the channel cell
    // under a Timed-Toggle alert or an EIP Alert only ends the mode (the
    // tone runs on).
    int OnOtherKey(CRtFunction* other, int event, CCanvas* dc, int value) override;
    // The base operation without counting or announcing.
    int TransmitOnChannel(CCardDef* card, int keyFlag, int count, int hold) override;
    // Key released and no mode, without announcing it.
    void EndMode(int functionType, int state, CKeyPressHndlr* source) override;
    // A mode announcement (binding kind 32) with state 0 shows the key
    // released.
    int OnNotify(int functionType, intptr_t bindingKind, intptr_t state, const void* source) override;
    int PrepareCommand(int cardIndex, int keyFlag) override;
    int GetCommandLength(int keyFlag) override;

protected:
    // The base keying, for the EIP Alert, which changes what follows.
    int TransmitWithoutCount(CCardDef* card, int keyFlag, int hold);
};
