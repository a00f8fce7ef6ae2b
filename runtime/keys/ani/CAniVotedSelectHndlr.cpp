/*
 * Turns a key press into an acknowledge request to the displays of the bound channel, and shows
 * the caller they report back. The two halves meet only through notifications: OnKey sends, and
 * OnStatus later receives the acknowledged entry.
 */
#include "runtime/keys/ani/CAniVotedSelectHndlr.h"

#include <string>

#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/keys/ani/AniCallers.h"
#include "runtime/keys/ani/CAniVotedDisplayHndlr.h"
#include "runtime/keys/core/CKeyView.h"
#include "runtime/keys/core/KeyColours.h"

IMPLEMENT_SERIAL_CLASS(CAniVotedSelectHndlr, CKeyPressHndlr, 0)

namespace {
constexpr int kSubAcknowledgeFirst = 1;
}  // namespace

int CAniVotedSelectHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    if (event != 1) {
        return 1;
    }
    int subIndex = 0;
    uint16_t address = kNoAddress;
    // Also supplies the address for the notification; without a bound card nothing is sent.
    if (FindBoundCard(subIndex, false, &address) == nullptr) {
        return 0;
    }
    NotifyByResource(address, CAniVotedDisplayHndlr::kFunctionType, kSubAcknowledgeFirst, 0, nullptr);
    return 1;
}

int CAniVotedSelectHndlr::OnStatus(int event, intptr_t value, intptr_t state, const void* source) {
    if (event != kFunctionType) {
        return CKeyPressHndlr::OnStatus(event, value, state, source);
    }
    CKeyView* view = GetKeyView();
    if (value != 0 || view == nullptr) {
        return 0;
    }
    std::string id;
    std::string name;
    std::string group;
    // Only the 15 bits of the unit id count here; the emergency bit is dropped.
    LookupVotedAniCaller(static_cast<int>(state & 0x7FFF), id, name, group);
    view->SetStatusLine(1, name, KeyColour::White, KeyColour::DarkBlue);
    return 1;
}
