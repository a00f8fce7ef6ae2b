#pragma once

#include <cstdint>

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

// The Public Address key: puts this position's microphone on the public
// address output of its channel's card (a TRC or TRI whose Logging/PA output
// is set to "P.A.") while it is held. The card reports which position holds
// the path; a path busy from another position refuses a press unless
// priority transmit is on.
//
// A key that goes away (screen closed, program ending) while its path is on
// switches it off first, so no microphone stays live on the loudspeakers;
// the off always goes to the card the path was switched on at.
class CPublicAddressHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CPublicAddressHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::PublicAddress;
    static constexpr uint8_t kCommand = 5;

    CPublicAddressHndlr() = default;
    ~CPublicAddressHndlr() override;
    CPublicAddressHndlr(const CPublicAddressHndlr&) = delete;
    CPublicAddressHndlr& operator=(const CPublicAddressHndlr&) = delete;

    // A pointer move (3) is refused. A press needs the channel's card in
    // service, set up for public address and the path not held elsewhere
    // (800 unless priority transmit). A release goes on when this position
    // holds the path or this key switched it on.
    int CanPress(int& event) override;
    // Press: public address on (5/1); release: public address off (5/0).
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;

    // Whether this key has switched the path on and not yet off.
    bool IsPathOn() const { return m_nPathCard >= 0; }

private:
    // Builds and sends the on command to the current card, or the off
    // command to the card the path was switched on at (looked up again, so
    // a card gone meanwhile is not touched).
    void SendPath(bool on);

    // The card index the path is on at; -1 while off.
    int m_nPathCard = -1;
};
