#pragma once

#include <cstdint>

#include "model/FunctionTypeIds.h"
#include "runtime/keys/radio/CAlertHndlr.h"

class CRtTrcInfo;

// The EIP Alert key: starts a repeating alert tone that the card sends on
// its own (interval and repetitions), so the channel is not held keyed by
// the key: the key becomes the channel's EIP owner instead. Pressing it on a
// channel whose EIP tone runs stops that tone.
//
// Its packets: key, opcode 8 sub-type 1, 9 bytes (tone record, interval,
// repetitions high byte first); EIP tone off, opcode 8 sub-type 0, no
// payload.
class CEIPAlertHndlr : public CAlertHndlr {
    DECLARE_SERIAL_CLASS(CEIPAlertHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::EIPAlert;
    static constexpr int kEipKeyLength = 16;
    static constexpr int kEipOffLength = 7;

    CEIPAlertHndlr();
    ~CEIPAlertHndlr() override;

    // Bound to "selected channel" a release is ignored; otherwise as the
    // Base Intercom key, and the position's transmit is not kept.
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
    // As the Base Intercom key, then the key shows released.
    int OnChannelKey(CRtFunction* other, int event) override;
    // Starts or stops the EIP tone (see the class comment).
    int TransmitOnChannel(CCardDef* card, int keyFlag, int count, int hold) override;
    // Key: the EIP Alert packet; unkey: EIP tone off when the channel has an
    // EIP owner, else nothing.
    int PrepareCommand(int cardIndex, int keyFlag) override;
    int GetCommandLength(int keyFlag) override;

private:
    // Sends EIP tone off to the TRC.
    void SendEipOff(CRtTrcInfo& trc);
};
