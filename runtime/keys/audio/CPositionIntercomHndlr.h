#pragma once

#include <cstdint>

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

// The Position Intercom key: talks to the position (PIC card) the key is
// bound to while held. Opcode 7 to the called position's card, sub-type 1
// to start and 0 to stop, one byte: this position's audio slot 1. Refused
// (messages on a press only) when the key is not bound to a PIC (505), the
// position is not running (1), it names this position (500) or a channel
// transmits (506). Main thread only.
class CPositionIntercomHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CPositionIntercomHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::PositionIntercom;

    CPositionIntercomHndlr() = default;

    // The talk command to the card address a, started (b = 1) or stopped;
    // 0 and nothing built without an own position card.
    int PrepareCommand(int a, int b) override;
    int CanPress(int& event) override;
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
};

// 1 while a Position Intercom or Position Last Call key is held; a radio
// transmit is refused then (message 507).
int PosIntercomTalking();

// What a press (event 1) or release (event 0) of an intercom talk key tells
// the rest of the position: the audio distribution keys (type 68, event 3
// or 4), the telephone lines and the talking flag. Other events tell nothing.
void AnnounceIntercomTalk(int event);

// 1 when a check found nothing (code 0); else 0, showing the code's
// operator message when the event is a press.
int AllowOrRefuse(int code, int event);

// Builds the intercom talk command to a position card address in the
// handler's buffer: opcode 7, sub-type 1 (on) or 0, this position's audio
// slot 1. False and nothing built without an own position card.
bool BuildIntercomTalk(CFunctionHndlr& sender, uint16_t address, int on);

// 1 when a TRC of the card table is transmitting: a Transmit key (or the
// keyless transmit) or a channel cell holds it.
int IsAnyChannelTransmitting();
