#pragma once

#include <cstdint>

#include "model/FunctionTypeIds.h"
#include "runtime/keys/radio/CTransmitHndlr.h"

class CRtTrcInfo;

// The Base Intercom key (and base of the Alert and Monitor keys): keys its
// channel for intercom with the base station while held. Bound to "channel
// cell control", a press starts a mode in which the next channel cell
// pressed is keyed until that cell is released.
//
// Its packets: key, opcode 6 sub-type 1, 8 bytes (priority flag, six zero
// bytes, audio slot); unkey as every channel key. Each key and each unkey
// is announced to the channel's keys (its function type, value 2, the key
// flag).
class CBaseIntercomHndlr : public CTransmitHndlr {
    DECLARE_SERIAL_CLASS(CBaseIntercomHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::BaseIntercom;
    static constexpr int kIntercomKeyLength = 15;
    static constexpr intptr_t kModeEvent = 32;

    CBaseIntercomHndlr();
    ~CBaseIntercomHndlr() override;

    // The base checks and the transmit code; a refused press is shown only
    // when the key is not already on.
    int CanPress(int& event) override;
    // Bound to "channel cell control": the mode begins (press) or is
    // announced ended; otherwise as the Transmit key.
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
    // The channel cell pressed or released during the mode: its transmit
    // TRC is keyed or unkeyed.
    int OnChannelKey(CRtFunction* other, int event) override;
    // The base operation without counting; the channel's keys hear of each
    // key and unkey (also of an unkey that found nothing to send).
    int TransmitOnChannel(CCardDef* card, int keyFlag, int count, int hold) override;
    int PrepareCommand(int cardIndex, int keyFlag) override;
    int GetCommandLength(int keyFlag) override;

protected:
    // The TRC at the card index when a key packet is to be built; else
    // null, with the unkey packet built (or nothing, without a TRC) and the
    // result for PrepareCommand in `result`.
    CRtTrcInfo* TrcForKeyPacket(int cardIndex, int keyFlag, int& result);
    // The keying of a channel cell pressed (1) or released (0) in the mode
    // once the cell's TRC is known and the press accepted.
    void KeyCellChannel(CCardDef* trc, int event);
};
