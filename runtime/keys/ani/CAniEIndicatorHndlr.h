#pragma once

#include <deque>
#include <string>

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

// The ANI Emergency Indicator key of a TRC channel: flashes and names the
// newest unacknowledged emergency unit; a press acknowledges it at every
// position. Keeps the pending emergencies, newest first, 16 at most.
class CAniEIndicatorHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CAniEIndicatorHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::AniEIndicator;
    static constexpr size_t kMaxPending = 16;

    // Releases pass; a press only with a pending emergency (else message
    // 1000).
    int CanPress(int& event) override;
    // Press: acknowledges the newest pending emergency.
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
    // Event 84: sub 0 with value 1 a new emergency, sub 1 an acknowledged
    // caller (source text).
    int OnStatus(int event, intptr_t value, intptr_t state, const void* source) override;

    const std::deque<std::string>& GetPending() const { return m_pending; }

private:
    void ShowHead();

    std::deque<std::string> m_pending;
};
