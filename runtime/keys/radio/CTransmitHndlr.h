#pragma once

#include <cstdint>

#include "runtime/keys/radio/CTransmitBaseHndlr.h"

// The Transmit key (and base of the channel cell and intercom keys): keys
// its channel while held, or every selected channel when bound to the
// selected channels. Its packets: key, opcode 1 sub-type 1, 7 bytes
// (priority flag, the 4-byte burst field, 0, audio slot); unkey, opcode 0,
// 3 bytes (priority flag, 0, audio slot).
class CTransmitHndlr : public CTransmitBaseHndlr {
    DECLARE_SERIAL_CLASS(CTransmitHndlr)
public:
    static constexpr int kKeyLength = 14;
    static constexpr int kUnkeyLength = 10;

    CTransmitHndlr();
    ~CTransmitHndlr() override;

    // The telephone lines must allow it, then the base checks and the
    // transmit code; a press refused while another Transmit key holds the
    // position's transmit shows 210.
    int CanPress(int& event) override;
    // Keys on the press, unkeys on the release.
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
    // The key (keyFlag 1) or unkey packet for the TRC at the card index.
    // The key's Xmit Frequency and burst setting replace the channel's own
    // unless the key works on the selected channels.
    int PrepareCommand(int cardIndex, int keyFlag) override;
    int GetCommandLength(int keyFlag) override;
};
