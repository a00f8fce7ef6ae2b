#pragma once

#include <cstdint>

#include "runtime/keys/core/CKeyPressHndlr.h"

class CCardDef;
class CRtTrcInfo;

// What tells one channel switch key from another: the function type (also
// the type of its channel-key mode and the channel event the card's report
// raises), the command's opcode, the byte a press sends (a release sends the
// other one), and the switch state of the card in which the key shows
// latched, read by `readState`.
struct SChannelSwitch {
    int functionType;
    uint8_t opcode;
    uint8_t pressByte;
    int32_t latchedState;
    int32_t (CRtTrcInfo::*readState)() const;
};

// A key that switches a function of a TRC channel's card on and off (R2
// mute, the repeater, self repeat). Bound to a channel (a TRC or an assignable
// channel) it switches that channel; bound to "selected channels" every
// selected channel; bound to "channel cell control" a press starts a mode
// in which the next channel cell pressed is toggled from the state its card
// reports. The key follows what the card reports, not the press.
//
// Only the code is shared: the keys' run-time classes derive from
// CKeyPressHndlr, so this base has no class record of its own.
class CChannelSwitchHndlr : public CKeyPressHndlr {
public:
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
    int OnChannelKey(CRtFunction* other, int event) override;
    // The card's report (the key's event, the card address as state): the
    // key latches or releases as the card's state says.
    int OnStatus(int event, intptr_t value, intptr_t state, const void* source) override;

    // The switch command to the channel card at `address`: the press byte
    // when pressed is 1, the other byte otherwise. 1 when sent; a key whose
    // card must be checked first refuses here (0).
    virtual int SendSwitch(uint16_t address, int pressed);
    // 1 when the card's switch state shows the key latched.
    int IsLatchedState(const CCardDef* card) const;

    const SChannelSwitch& GetSwitchKind() const { return m_kind; }

protected:
    explicit CChannelSwitchHndlr(const SChannelSwitch& kind);

private:
    // On a press: shows the message, clears the on flag and releases the key.
    void Refuse(int code, int event);

    SChannelSwitch m_kind;
};
