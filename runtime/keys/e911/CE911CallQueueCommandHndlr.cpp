/*
 * Turns a press of a queue command key into one notification to the call queue display keys. The
 * base class does the sending in OnKey, and each derived class supplies the event and the group
 * from its own kind of function data. The queue itself is changed by the display handlers, which
 * compare the group with their own.
 */
#include "runtime/keys/e911/CE911CallQueueCommandHndlr.h"

#include "model/HandlerEvents.h"
#include "model/functions/OneFieldE911Functions.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/keys/e911/CE911CallQueueDisplayHndlr.h"

IMPLEMENT_SERIAL_CLASS(CE911CallQueueAnswerHndlr, CKeyPressHndlr, 0)
IMPLEMENT_SERIAL_CLASS(CE911CallQueueClearHndlr, CKeyPressHndlr, 0)
IMPLEMENT_SERIAL_CLASS(CE911DroppedCallRefreshHndlr, CKeyPressHndlr, 0)

namespace {

// Data that is missing or of another type gives no group rather than 0, since 0 could be a real
// group; OnKey then sends nothing.
template <class T>
std::optional<int32_t> GroupIn(const CData* data) {
    if (const auto* typed = dynamic_cast<const T*>(data)) {
        return typed->m_nGroup;
    }
    return std::nullopt;
}

}  // namespace

int CE911CallQueueCommandHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    // The release is passed to the base class above but sends no command, so one press and release
    // acts once.
    if (event != 1) {
        return 1;
    }
    if (const std::optional<int32_t> group = Group()) {
        NotifyHandlers(CE911CallQueueDisplayHndlr::kFunctionType, DisplayEvent(), *group, this);
    }
    return 1;
}

int CE911CallQueueCommandHndlr::OnNotify(int /*functionType*/, intptr_t /*event*/, intptr_t /*value*/,
                                         const void* /*source*/) {
    return 0;
}

int CE911CallQueueAnswerHndlr::DisplayEvent() const {
    return PhoneEvent::AnswerSelected;
}
std::optional<int32_t> CE911CallQueueAnswerHndlr::Group() const {
    return GroupIn<CE911CallQueueAnswer>(m_pFunctionData);
}

int CE911CallQueueClearHndlr::DisplayEvent() const {
    return PhoneEvent::ClearSelected;
}
std::optional<int32_t> CE911CallQueueClearHndlr::Group() const {
    return GroupIn<CE911CallQueueClear>(m_pFunctionData);
}

int CE911DroppedCallRefreshHndlr::DisplayEvent() const {
    return PhoneEvent::RefreshDropped;
}
std::optional<int32_t> CE911DroppedCallRefreshHndlr::Group() const {
    return GroupIn<CE911DroppedCallRefresh>(m_pFunctionData);
}
