#include "runtime/keys/audio/CSpeakerOverrideHndlr.h"

IMPLEMENT_SERIAL_CLASS(CSpeakerOverrideHndlr, CKeyPressHndlr, 0)

int CSpeakerOverrideHndlr::OnKey(CKeyView*, int event, CCanvas*, int) {
    constexpr uint8_t kOpcodeSpeakerOverride = 82;
    uint8_t* packet = NewPacketTo(kAddrLocalCic, kOpcodeSpeakerOverride, 0, 1);
    packet[CardPacket::kHeaderSize] = event == 1 ? 1 : 0;
    SendCommands();
    return 1;
}
