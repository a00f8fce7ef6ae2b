/*
 * Sends the local interface card a sound output packet carrying 1 for on or 0 for off.
 */
#include "runtime/core/audio/SoundPath.h"

#include "model/CardOpcodes.h"
#include "runtime/core/device/CFunctionHndlr.h"
#include "runtime/core/device/CPacketSender.h"

void SendSoundPath(CPacketSender& sender, bool on) {
    sender.Send(OwnCardPacket(kAddrLocalCic, CardOp::SoundOutput, on ? 1 : 0, 0));
}
