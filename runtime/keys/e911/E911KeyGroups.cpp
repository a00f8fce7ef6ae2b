/*
 * Finds the group number in the function data of several E911 key types, and passes a caller's
 * number on to the site information and call notes keys.
 */
#include "runtime/keys/e911/E911KeyGroups.h"

#include "model/HandlerEvents.h"
#include "model/functions/CE911AliDisplayPrint.h"
#include "model/functions/CE911AliSendFax.h"
#include "model/functions/CE911AniDisplay.h"
#include "model/functions/OneFieldE911Functions.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/keys/e911/CCallNotesDisplayHndlr.h"
#include "runtime/keys/e911/CE911SiteInfoHndlr.h"

namespace E911Keys {

namespace {

// T must have an m_nGroup member. The group is written only when the cast succeeds, which lets
// GroupOf chain the attempts.
template <class T>
bool TakeGroup(const CData* data, int& group) {
    if (const auto* typed = dynamic_cast<const T*>(data)) {
        group = typed->m_nGroup;
        return true;
    }
    return false;
}

}  // namespace

int GroupOf(const CData* data) {
    // This value stands when no type matches; the || chain below stops at the first match.
    int group = 0;
    (void)(TakeGroup<CE911AniDisplay>(data, group) || TakeGroup<CE911AliDisplay>(data, group) ||
           TakeGroup<CE911AniDisplayClear>(data, group) || TakeGroup<CE911AliDisplayPrint>(data, group) ||
           TakeGroup<CE911AliDisplayRefresh>(data, group) || TakeGroup<CE911AliDataRequest>(data, group) ||
           TakeGroup<CE911AliSendFax>(data, group));
    return group;
}

// Each handler type has its own LookUp event, so both are notified, with the same group and
// number.
void NotifyCallerNumber(int group, const char* number) {
    NotifyHandlers(CE911SiteInfoHndlr::kFunctionType, SiteInfoEvent::LookUp, group, number);
    NotifyHandlers(CCallNotesDisplayHndlr::kFunctionType, CallNotesEvent::LookUp, group, number);
}

}  // namespace E911Keys
