#pragma once

#include <memory>

#include "model/FunctionTypeIds.h"
#include "runtime/core/threads/CTimedObj.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

// The EIP Alert Off key: its release stops every EIP tone this position
// started on any TRC. After sending, the key watches for the tones to end
// for a short while (the cards confirm each stop); the watch is a timer the
// key owns, so it ends with the key and never calls back into a key that
// has gone.
class CEIPOffHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CEIPOffHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::EIPOff;
    static constexpr uint8_t kCommandEipTone = 8;
    // The watch: up to 6 looks, one every tenth of a second.
    static constexpr int kWatchTicks = 6;

    CEIPOffHndlr();
    ~CEIPOffHndlr() override;
    CEIPOffHndlr(const CEIPOffHndlr&) = delete;
    CEIPOffHndlr& operator=(const CEIPOffHndlr&) = delete;

    // Acts on the release only: EIP tone off (8/0) to every TRC running an
    // EIP tone started here; in Demo Mode "EIP Tone In Progress" (32799) is
    // posted for each instead and nothing is watched.
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;

    // Whether the watch for the stopped tones still runs.
    bool IsWatching() const;
    // The number of TRCs running an EIP tone started by this position.
    static int CountOwnEipTones();

private:
    void OnWatchTick();

    CTimedObjPtr<CTimedObj> m_watch;
    int m_nWatchLeft = 0;
};
