/*
 * Lets the operator pick a channel and then press a place holder key to assign it. A press makes
 * this key the pending mode function, and OnOtherKey then decides from the type of the next key
 * whether to assign, to end the mode or to leave the event to the base class. EndMode is the
 * common way out: it clears the pending function and tells the handlers under the same address.
 * GetRecordChannel and GetAssignmentCaption supply what an assignment needs.
 */
#include "runtime/keys/assign/CAssignableChannelHndlr.h"

#include "model/CData.h"
#include "model/FunctionTypeIds.h"
#include "model/OperatorMessageIds.h"
#include "model/cards/CCardDef.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/keys/assign/AssignmentOps.h"
#include "runtime/keys/assign/CAssignmentPlaceHolderHndlr.h"
#include "runtime/keys/core/CKeyView.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/HandlerRegistries.h"
#include "runtime/keys/core/OperatorMessages.h"
#include "runtime/keys/core/PendingModeFunction.h"

IMPLEMENT_SERIAL_CLASS(CAssignableChannelHndlr, CKeyPressHndlr, 0)

namespace {

CKeyPressHndlr* HandlerOf(CRtFunction* function) {
    return function != nullptr ? function->GetHandler() : nullptr;
}

int FunctionTypeOf(CRtFunction* function) {
    const CKeyPressHndlr* handler = HandlerOf(function);
    if (handler == nullptr) {
        return 0;
    }
    // A handler without function data is typed by its key view instead; 0 means that no type was
    // found.
    if (handler->m_pFunctionData != nullptr) {
        return handler->GetFunctionType();
    }
    const CKeyView* view = function->GetKeyView();
    return view != nullptr ? view->GetFunctionType() : 0;
}

}  // namespace

int CAssignableChannelHndlr::CanPress(int& event) {
    // The event is passed by reference, so the tests below read whatever value the base class left
    // in it.
    if (CKeyPressHndlr::CanPress(event) == 0) {
        return 0;
    }
    if (event != 1) {
        return 1;
    }
    if (GetCard() == nullptr) {
        ShowOperatorMessage(OperatorMessageId::CardFailed);
        return 0;
    }
    if (SelectedAssignmentPosition() == kNoAssignmentPosition) {
        ShowOperatorMessage(OperatorMessageId::NoPositionSelected);
        return 0;
    }
    return 1;
}

int CAssignableChannelHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    const int pressed = event == 1 ? 1 : 0;
    if (pressed != 0) {
        SetPendingModeFunction(m_pRtFunction);
    }
    // A press passes this handler as the source with state 1; other events pass state 0 and no
    // source.
    NotifyByResource(m_wRegisteredKey, kFunctionType, 0, pressed, pressed != 0 ? this : nullptr);
    return 1;
}

int CAssignableChannelHndlr::OnOtherKey(CRtFunction* other, int event, CCanvas* dc, int value) {
    if (event == 3 || other == nullptr) {
        return 1;
    }
    if (other == m_pRtFunction) {
        return CKeyPressHndlr::OnOtherKey(other, event, dc, value);
    }
    switch (FunctionTypeOf(other)) {
        case CAssignmentPlaceHolderHndlr::kFunctionType: {
            // The type may have come from the view, so the cast can still give null; that case is
            // treated like a release.
            auto* placeHolder = dynamic_cast<CAssignmentPlaceHolderHndlr*>(HandlerOf(other));
            if (event != 1 || placeHolder == nullptr) {
                SetPendingModeFunction(nullptr);
                return 1;
            }
            // EndMode clears the pending function, so it has to run before the function is set
            // again. The place holder's next event, not being a press, then ends in the branch
            // above, which clears it for good.
            EndMode(kFunctionType, 0, nullptr);
            // The place holder's release still comes here, and is dropped.
            if (GetKeyView() != nullptr) {
                SetPendingModeFunction(m_pRtFunction);
            }
            placeHolder->AssignChannel(*this);
            return 1;
        }
        case kFunctionType: {
            EndMode(kFunctionType, 0, nullptr);
            if (event != 1) {
                return 0;
            }
            auto* channel = dynamic_cast<CAssignableChannelHndlr*>(HandlerOf(other));
            // Keys are compared by card and receiver, so two different keys for one channel count
            // as the same.
            return channel != nullptr && channel->GetRecordChannel() == GetRecordChannel() ? 1 : 0;
        }
        case FunctionTypeId::ChannelCell:
            EndMode(kFunctionType, 0, nullptr);
            return 0;
        default:
            return CKeyPressHndlr::OnOtherKey(other, event, dc, value);
    }
}

void CAssignableChannelHndlr::EndMode(int, int, CKeyPressHndlr*) {
    m_nOn = 0;
    SetPendingModeFunction(nullptr);
    NotifyByResource(m_wRegisteredKey, kFunctionType, 0, 0, nullptr);
}

uint16_t CAssignableChannelHndlr::GetRecordChannel() {
    if (m_pPrimaryCard == nullptr) {
        return 0;
    }
    // The shift binds tighter than the or: card byte 0x15 with sub-index 2 gives 0x2015, the
    // channel form of SAssignmentRecord.
    return static_cast<uint16_t>((CardDataAddress(m_pPrimaryCard->m_card) & 0xFF) | (m_nSubIndex & 0x0F)
                                                                                        << 12);
}

std::optional<std::string> CAssignableChannelHndlr::GetAssignmentCaption() {
    if (GetKeyView() != nullptr) {
        return GetKeyCaptionText();
    }
    // Without a view of its own, the handler borrows the caption of another one under the same
    // address whose function data is equal. Without function data there is nothing to compare, so
    // no caption results.
    if (m_pFunctionData == nullptr) {
        return std::nullopt;
    }
    CHandlerListMap& registry = ResourceRegistry();
    for (auto pos = registry.GetHeadPosition(m_wRegisteredKey); pos;) {
        const CKeyPressHndlr* handler = registry.GetNext(pos);
        if (handler != this && handler->GetKeyView() != nullptr && handler->m_pFunctionData != nullptr &&
            handler->m_pFunctionData->IsEqual(*m_pFunctionData)) {
            return handler->GetKeyCaptionText();
        }
    }
    return std::nullopt;
}
