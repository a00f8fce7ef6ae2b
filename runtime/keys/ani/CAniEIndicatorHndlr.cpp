/*
 * Keeps the names of units in emergency and shows the newest on the key. A new-emergency status
 * looks the caller up and puts it in front; a press announces the acknowledgement here and to all
 * positions. The press does not touch the queue itself: a name leaves it when the acknowledged
 * status reaches OnStatus, or when newer ones push it out. Names, not unit ids, are what the
 * handlers match on.
 */
#include "runtime/keys/ani/CAniEIndicatorHndlr.h"

#include <algorithm>

#include "model/OperatorMessageIds.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/keys/ani/AniCallers.h"
#include "runtime/keys/ani/CAniMessageDisplayHndlr.h"
#include "runtime/keys/ani/CEmergencyIndicatorView.h"
#include "runtime/keys/core/CKeyView.h"
#include "runtime/keys/core/OperatorMessages.h"

IMPLEMENT_SERIAL_CLASS(CAniEIndicatorHndlr, CKeyPressHndlr, 0)

namespace {
constexpr int kSubNewId = 0;
constexpr int kSubAcknowledged = 1;
constexpr const char* kNoUnit = "None";

}  // namespace

// Must follow every change of m_pending, or the key goes on showing and flashing for the old
// state.
void CAniEIndicatorHndlr::ShowHead() {
    CKeyView* view = GetKeyView();
    auto* indicator = dynamic_cast<CEmergencyIndicatorView*>(view);
    if (indicator != nullptr) {
        indicator->SetEmergencyUnit(m_pending.empty() ? std::string(kNoUnit) : m_pending.front());
    }
    // Flashing works on any key view; only the unit name needs the emergency indicator view.
    if (view != nullptr) {
        view->SetFlashing(m_pending.empty() ? 0 : 1);
    }
}

int CAniEIndicatorHndlr::OnStatus(int event, intptr_t value, intptr_t state, const void* source) {
    if (event != kFunctionType) {
        return CKeyPressHndlr::OnStatus(event, value, state, source);
    }
    if (value == kSubNewId) {
        CCardDef* card = GetTrcCard();
        // Only state 1, an emergency id, counts; ordinary ids are left to the message displays.
        if (state != 1 || card == nullptr) {
            return 0;
        }
        std::string id;
        std::string name;
        std::string group;
        LookupAniCaller(card, 1, id, name, group);
        m_pending.push_front(name);
        // The 17th name pushes the oldest out at the back, so the newest is never lost.
        if (m_pending.size() > kMaxPending) {
            m_pending.pop_back();
        }
        ShowHead();
        return 1;
    }
    if (value == kSubAcknowledged && source != nullptr) {
        const std::string text(static_cast<const char*>(source));
        // Removes every equal entry: a unit that called twice is queued twice, yet one
        // acknowledgement clears both.
        std::erase(m_pending, text);
        ShowHead();
        return 1;
    }
    return 0;
}

int CAniEIndicatorHndlr::CanPress(int& event) {
    if (event == 0) {
        return 1;
    }
    // Without a pending emergency the press is refused with a message, so OnKey normally finds a
    // name at the front.
    if (event == 1 && !m_pending.empty()) {
        return 1;
    }
    if (event == 1) {
        ShowOperatorMessage(OperatorMessageId::NoEmergency);
    }
    return 0;
}

int CAniEIndicatorHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    if (event != 1) {
        return 1;
    }
    // A copy, because the notifications below can lead to OnStatus, which changes the queue while
    // the text is still in use.
    const std::string text = m_pending.empty() ? std::string() : m_pending.front();
    int subIndex = 0;
    uint16_t address = kNoAddress;
    if (FindBoundCard(subIndex, false, &address) == nullptr) {
        return 0;
    }
    if (!text.empty()) {
        // Message displays and indicator keys are separate function types, so each needs its own
        // notification; the packet then carries the same name to the positions.
        NotifyByResource(address, CAniMessageDisplayHndlr::kFunctionType, kSubAcknowledged, 1, text.c_str());
        NotifyByResource(address, kFunctionType, kSubAcknowledged, 1, text.c_str());
        SendEmergencyAcknowledged(*this, address, text);
    }
    return 1;
}
