#pragma once

class CPacketSender;

// Tells the local interface card to switch the PC's sound output onto the
// position's audio (on) or off it again: opcode 65, sub-type 1 or 0, no
// payload. Alert sounds, recall playbacks and an outside logging recorder's
// playback each switch it for their time.
void SendSoundPath(CPacketSender& sender, bool on);
