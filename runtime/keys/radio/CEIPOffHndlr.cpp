/*
 * Goes through the card table on release and stops the EIP tones whose source is this position's
 * address. If a stop was sent, a timer then counts the remaining tones until none is left or its
 * looks run out. m_nWatchLeft is both the countdown and the sign that a watch runs.
 */
#include "runtime/keys/radio/CEIPOffHndlr.h"

#include "model/NotificationIds.h"
#include "model/RuntimeServices.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/core/device/CFunctionHndlr.h"

IMPLEMENT_SERIAL_CLASS(CEIPOffHndlr, CKeyPressHndlr, 0)

namespace {

// Whether the card is a TRC running an EIP tone this position started.
CRtTrcInfo* OwnEipTone(const CPositionState& state, CCardDef* card) {
    auto* trc = dynamic_cast<CRtTrcInfo*>(card);
    if (trc == nullptr) {
        return nullptr;
    }
    uint16_t source = 0;
    // A tone from another position is left out by its source address, so this key does not stop
    // it.
    if (trc->GetEipToneInfo(source) == 0 || source != state.GetOwnAddress()) {
        return nullptr;
    }
    return trc;
}

}  // namespace

CEIPOffHndlr::CEIPOffHndlr() : m_watch(MakeTimedObj<CTimedObj>()) {
    m_watch->SetCallback([this](intptr_t) { OnWatchTick(); }, 0);
}

CEIPOffHndlr::~CEIPOffHndlr() = default;

int CEIPOffHndlr::CountOwnEipTones() {
    int count = 0;
    for (const auto& [index, card] : TheCardTable().CardsByIndex()) {
        if (OwnEipTone(ThePositionState(), card) != nullptr) {
            ++count;
        }
    }
    return count;
}

int CEIPOffHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    if (event != 0) {
        return 1;
    }
    const bool demo = Runtime().PositionState().GetState() == PS_DEMO_MODE;
    int sent = 0;
    for (const auto& [index, card] : TheCardTable().CardsByIndex()) {
        if (OwnEipTone(Runtime().PositionState(), card) == nullptr) {
            continue;
        }
        if (demo) {
            if (CNotificationHost* sink = TheNotificationHost()) {
                sink->PostNotification(NotifyId::EipToneInProgress, index);
            }
            // Demo Mode leaves sent at 0, so no watch starts below.
            continue;
        }
        NewPacket(kCommandEipTone, 0, 0, &card->m_card);
        SendCommands();
        ++sent;
    }
    // A release during a running watch still sends its stops but does not extend the watch. The
    // count is set before the start, as a tick that finds 0 ends the watch.
    if (sent > 0 && !IsWatching()) {
        m_nWatchLeft = kWatchTicks;
        m_watch->Start(0.1F, false);
    }
    return 1;
}

bool CEIPOffHndlr::IsWatching() const {
    return m_nWatchLeft > 0;
}

// Counting down first makes the sixth tick the last, about 0.6 seconds after the start. Clearing
// the count on an early end lets the next release start a new watch.
void CEIPOffHndlr::OnWatchTick() {
    if (m_nWatchLeft > 0) {
        --m_nWatchLeft;
    }
    if (m_nWatchLeft == 0 || CountOwnEipTones() == 0) {
        m_nWatchLeft = 0;
        m_watch->Stop();
    }
}
