/*
 * Connects a tone format key with the entry display and the call stack. A press picks the handler
 * that acts for the key, gives it the macro step's caption, starts or ends the live sequence and
 * tells the display which format is now in use. SendPage later puts an entry of this owner on the
 * stack's channels. Both the stack and the display keep plain pointers to the handler, so the
 * destructor withdraws them.
 */
#include "runtime/keys/paging/CEncoderFormatHndlr.h"

#include "model/FunctionTypeIds.h"
#include "model/HandlerEvents.h"
#include "model/OperatorMessageIds.h"
#include "model/functions/CEncoderFormat.h"
#include "model/functions/COpfnMacro.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/keys/core/HandlerRegistries.h"
#include "runtime/keys/core/MacroStepContext.h"
#include "runtime/keys/core/OperatorMessages.h"
#include "runtime/keys/paging/CEncoderCallStack.h"
#include "runtime/keys/paging/CEncoderEntryDisplayHndlr.h"
#include "runtime/keys/paging/EncoderPageSend.h"

IMPLEMENT_SERIAL_CLASS(CEncoderFormatHndlr, CKeyPressHndlr, 0)

namespace {}  // namespace

CEncoderFormatHndlr::CEncoderFormatHndlr() = default;

CEncoderFormatHndlr::~CEncoderFormatHndlr() {
    EncoderCallStack().ForgetOwner(this);
    CEncoderEntryDisplayHndlr::ForgetFormat(this);
}

const CEncoderFormat* CEncoderFormatHndlr::Data() const {
    return dynamic_cast<const CEncoderFormat*>(m_pFunctionData);
}

const CEncoderFormatBase* CEncoderFormatHndlr::PageFormat() const {
    const CEncoderFormat* data = Data();
    return data != nullptr ? data->m_pFormat.get() : nullptr;
}

std::string CEncoderFormatHndlr::PageName() const {
    return GetKeyCaptionText();
}

std::string CEncoderFormatHndlr::DisplayName() const {
    return m_strStepText.empty() ? GetKeyCaptionText() : m_strStepText;
}

CEncoderFormatHndlr* CEncoderFormatHndlr::EffectiveHandler() {
    if (GetKeyView() != nullptr) {
        return this;
    }
    const CEncoderFormat* own = Data();
    if (own == nullptr) {
        return nullptr;
    }
    CHandlerListMap& registry = FunctionTypeRegistry();
    for (auto pos = registry.GetHeadPosition(kFunctionType); pos;) {
        auto* other = dynamic_cast<CEncoderFormatHndlr*>(registry.GetNext(pos));
        if (other != nullptr && other->Data() != nullptr && other->Data()->Matches(*own)) {
            return other;
        }
    }
    return nullptr;
}

int CEncoderFormatHndlr::CanPress(int& event) {
    // Only the press is refused here; other events still go to the base check.
    if (event == 1 && EffectiveHandler() == nullptr) {
        return 0;
    }
    return CKeyPressHndlr::CanPress(event);
}

int CEncoderFormatHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    CEncoderFormatHndlr* effective = EffectiveHandler();
    const CEncoderFormatBase* format = PageFormat();
    if (event != 1 || effective == nullptr || format == nullptr) {
        return 1;
    }
    // A key run by a macro step shows and names its pages by the step's
    // caption.
    const COpfnMacro* step = GetKeyView() == nullptr ? CurrentMacroStep() : nullptr;
    // Set on the effective handler, since the display reads the caption from that one, and before
    // SetFormat is sent, which makes it do so. A press on a screen empties it, so an older macro
    // caption doesn't stay.
    effective->m_strStepText = step != nullptr ? step->m_strCaption : std::string();
    const bool live = format->m_wFormatCode == ENCODER_FORMAT_DTMF_LIVE;
    EncoderCallStack().StartLiveDtmf(live ? effective : nullptr);
    NotifyHandlers(FunctionTypeId::EncoderEntryDisplay, EncoderEvent::SetFormat, format->m_wFormatCode,
                   effective);
    return 1;
}

int CEncoderFormatHndlr::SendPage(CEncoderStackEntry& entry) {
    CEncoderCallStack& stack = EncoderCallStack();
    // The stack has a single live entry, so its address tells a live digit from a stacked page.
    const bool live = &entry == &stack.LiveEntry();
    entry.pending = 0;
    entry.steered = nullptr;
    if (!stack.HasChannels()) {
        ShowOperatorMessage(OperatorMessageId::NothingSelected);
        return 0;
    }
    const CEncoderFormatBase* format = PageFormat();
    // Tried before the loop, so a code that can't be built goes out on no channel. The entry is
    // marked invalid and 1 is returned, unlike the 0 for no channels.
    if (format == nullptr || !format->BuildPacket(*this, entry.code, {}, 0)) {
        entry.status = CEncoderStackEntry::kInvalid;
        return 1;
    }
    const int32_t mode = live ? CEncoderCallStack::kModeLive : CEncoderCallStack::kModeEncoder;
    int count = 0;
    // PagingChannel may give null for a selected channel; that one is skipped, so count holds just
    // the channels on which SendPageTo succeeded.
    for (CRtTrcInfo* selected : stack.Channels()) {
        CRtTrcInfo* trc = PagingChannel(selected, live);
        if (trc != nullptr && SendPageTo(*this, *format, *trc, entry.stacked, mode)) {
            ++count;
        }
    }
    return FinishPage(entry, count);
}
