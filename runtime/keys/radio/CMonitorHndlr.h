#pragma once

#include <cstdint>
#include <vector>

#include "model/FunctionTypeIds.h"
#include "runtime/core/threads/CTimedObj.h"
#include "runtime/keys/radio/CBaseIntercomHndlr.h"

class CRtTrcInfo;

// The Monitor key: opens its channel's monitor (the card lifts the receive
// squelch) while on, with opcode 74, 1 byte: 1 on, 0 off. A channel being
// keyed or held by a transmit is not monitored. A press that comes with a
// pointer result other than 0 or 1 (a tap from the local control, say)
// monitors for 200 ms only; that release runs on a timer the key owns, so
// it never reaches a key that has gone. A key that goes while its monitor
// is open closes it first.
class CMonitorHndlr : public CBaseIntercomHndlr {
    DECLARE_SERIAL_CLASS(CMonitorHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::Monitor;
    static constexpr int kMonitorLength = 8;
    static constexpr float kTapSeconds = 0.2F;

    CMonitorHndlr();
    ~CMonitorHndlr() override;
    CMonitorHndlr(const CMonitorHndlr&) = delete;
    CMonitorHndlr& operator=(const CMonitorHndlr&) = delete;

    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
    // Refused while the channel's request state or transmit owner is set;
    // else the monitor command, sent unless held, and the channel's keys
    // hear of it (event 37).
    int TransmitOnChannel(CCardDef* card, int keyFlag, int count, int hold) override;
    int PrepareCommand(int cardIndex, int keyFlag) override;
    int GetCommandLength(int keyFlag) override;

    // Whether the 200 ms release is pending.
    bool IsTapPending() const;

private:
    void OnTapEnd();

    CTimedObjPtr<CTimedObj> m_tap;
    // The channels this key opened and has not closed.
    std::vector<uint16_t> m_openChannels;
};
