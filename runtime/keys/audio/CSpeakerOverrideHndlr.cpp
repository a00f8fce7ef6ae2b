/*
 * Sends one override byte for each key event, 1 for event 1 and 0 for any other event.
 */
#include "runtime/keys/audio/CSpeakerOverrideHndlr.h"

#include "model/CardOpcodes.h"

IMPLEMENT_SERIAL_CLASS(CSpeakerOverrideHndlr, CKeyPressHndlr, 0)

int CSpeakerOverrideHndlr::OnKey(CKeyView*, int event, CCanvas*, int) {
    uint8_t* packet = NewPacketTo(kAddrLocalCic, CardOp::SpeakerOverride, 0, 1);
    packet[CardPacket::kHeaderSize] = event == 1 ? 1 : 0;
    SendCommands();
    return 1;
}
