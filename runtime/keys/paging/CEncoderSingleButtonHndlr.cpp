/*
 * Sends one preset page per key, in two stages joined by the call stack. A press goes through
 * OnKey to AddAndSend, which validates the code, pushes an entry and, for an auto-send key, starts
 * the stack. SendPage then takes an entry, builds its packet once and sends it to the bound TRC or
 * to the stack's channels. A handler without a key view, as in a macro step, uses its own settings
 * but enters the page under the handler found by EffectiveHandler.
 */
#include "runtime/keys/paging/CEncoderSingleButtonHndlr.h"

#include <array>
#include <memory>
#include <span>

#include "model/FunctionTypeIds.h"
#include "model/HandlerEvents.h"
#include "model/MacroMaps.h"
#include "model/OperatorMessageIds.h"
#include "model/functions/BurstTypes.h"
#include "model/functions/CEncoderSingleButton.h"
#include "model/functions/COpfnMacro.h"
#include "model/macros/CEncoderProgramItem.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/core/device/CFunctionHndlr.h"
#include "runtime/keys/core/CKeyView.h"
#include "runtime/keys/core/HandlerRegistries.h"
#include "runtime/keys/core/MacroStepContext.h"
#include "runtime/keys/core/OperatorMessages.h"
#include "runtime/keys/paging/CEncoderCallStack.h"
#include "runtime/keys/paging/EncoderPageSend.h"

IMPLEMENT_SERIAL_CLASS(CEncoderSingleButtonHndlr, CKeyPressHndlr, 0)

namespace {}  // namespace

CEncoderSingleButtonHndlr::CEncoderSingleButtonHndlr() = default;

// Entries on the stack point to their owner, so the stack must forget this handler before it is
// gone.
CEncoderSingleButtonHndlr::~CEncoderSingleButtonHndlr() {
    EncoderCallStack().ForgetOwner(this);
    CKeyPressHndlr::UnregisterType();
}

const CEncoderSingleButton* CEncoderSingleButtonHndlr::Data() const {
    return dynamic_cast<const CEncoderSingleButton*>(m_pFunctionData);
}

CEncoderSingleButton* CEncoderSingleButtonHndlr::EditableData() {
    return dynamic_cast<CEncoderSingleButton*>(m_pFunctionData);
}

const CEncoderFormatBase* CEncoderSingleButtonHndlr::PageFormat() const {
    const CEncoderSingleButton* data = Data();
    return data != nullptr ? data->m_pFormat.get() : nullptr;
}

std::string CEncoderSingleButtonHndlr::PageName() const {
    return GetKeyCaptionText();
}

CCardDef* CEncoderSingleButtonHndlr::SteeredTrc() {
    const CEncoderSingleButton* data = Data();
    if (data == nullptr || (data->m_wSteeringTypes & CEncoderSingleButton::STEER_TRC) == 0) {
        return nullptr;
    }
    // The cast gives null when no card is bound or the bound card is not a TRC.
    int subIndex = 0;
    return dynamic_cast<CRtTrcInfo*>(FindBoundCard(subIndex, false));
}

// A handler with a key view is registered under its caption, one without under its function type.
void CEncoderSingleButtonHndlr::RegisterHandler() {
    if (GetKeyView() != nullptr) {
        SingleButtonRegistry().Set(GetKeyCaptionText(), this);
    } else {
        RegisterByType();
    }
}

// Copies the page stored under the caption into the key's data. A key that is not programmable,
// has no caption or has no stored item keeps its configured code.
void CEncoderSingleButtonHndlr::InitHandler() {
    CEncoderSingleButton* data = EditableData();
    if (data == nullptr || data->m_bProgrammable == 0) {
        return;
    }
    const std::string caption = GetKeyCaptionText();
    if (caption.empty()) {
        return;
    }
    if (const auto* item = dynamic_cast<const CEncoderProgramItem*>(theEncoderProgramMap.Lookup(caption))) {
        data->m_strCallNumber = item->GetText();
    }
}

// Chooses the handler that will own the stack entry. With a key view it is this one; without, the
// first handler registered for the type whose settings match, or null when there is none.
CEncoderSingleButtonHndlr* CEncoderSingleButtonHndlr::EffectiveHandler() {
    if (GetKeyView() != nullptr) {
        return this;
    }
    const CEncoderSingleButton* own = Data();
    if (own == nullptr) {
        return nullptr;
    }
    CHandlerListMap& registry = FunctionTypeRegistry();
    for (auto pos = registry.GetHeadPosition(kFunctionType); pos;) {
        auto* other = dynamic_cast<CEncoderSingleButtonHndlr*>(registry.GetNext(pos));
        if (other != nullptr && other->Data() != nullptr && other->Data()->Matches(*own)) {
            return other;
        }
    }
    return nullptr;
}

int CEncoderSingleButtonHndlr::CanPress(int& event) {
    if (event == 3) {
        return 0;
    }
    // Only a press needs an effective handler; other events, apart from 3, pass without one.
    return event == 1 && EffectiveHandler() == nullptr ? 0 : 1;
}

int CEncoderSingleButtonHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    if (event != 1 || Data() == nullptr) {
        return 1;
    }
    CEncoderCallStack& stack = EncoderCallStack();
    stack.StopTimeout();
    // The stored page is read again on each press, so a code programmed since the last press is
    // the one sent.
    InitHandler();
    if (AddAndSend() == 0) {
        stack.RestartTimeout();
    }
    return 1;
}

// Returns 0 when nothing was stacked, the page only waits or the run did not start; OnKey then
// restarts the timeout. It returns 1 when the page joined a run, live DTMF is active or sending
// has begun.
int CEncoderSingleButtonHndlr::AddAndSend() {
    CEncoderSingleButtonHndlr* effective = EffectiveHandler();
    const CEncoderSingleButton* data = Data();
    const CEncoderFormatBase* format = PageFormat();
    if (effective == nullptr || data == nullptr || format == nullptr) {
        return 0;
    }
    std::string code = data->m_strCallNumber;
    if (!format->IsValidCode(code)) {
        ShowOperatorMessage(OperatorMessageId::PageEntryInvalid);
        return 0;
    }
    CEncoderCallStack& stack = EncoderCallStack();
    auto entry = std::make_unique<CEncoderStackEntry>(effective, code);
    // Without a key view the caption comes from the macro step being run, if there is one.
    if (const COpfnMacro* step = GetKeyView() == nullptr ? CurrentMacroStep() : nullptr; step != nullptr) {
        entry->caption = step->m_strCaption;
    }
    // Once the stack has sent, a new page starts a fresh one. The clearing must come before the
    // push, or it would remove the new entry too.
    if (stack.HasSent()) {
        stack.Clear();
        NotifyHandlers(FunctionTypeId::EncoderStack, EncoderEvent::Clear, CEncoderCallStack::kValueCleared,
                       this);
    }
    entry->status = CEncoderStackEntry::kStacked;
    // The raw pointer is taken before the move empties the unique_ptr, and it is used only after a
    // push that succeeded.
    CEncoderStackEntry* added = entry.get();
    if (stack.Push(std::move(entry), data->m_bAutoSend != 0) == 0) {
        return 0;
    }
    NotifyHandlers(FunctionTypeId::EncoderStack, EncoderEvent::Added, CEncoderCallStack::kValueAdded, added);
    // With a run in progress the new page simply joins it, so no second start is made.
    if (stack.IsSending()) {
        NotifyHandlers(FunctionTypeId::EncoderSend, CEncoderCallStack::kTransmitStateKind, 1, this);
        return 1;
    }
    if (stack.IsLiveActive() || data->m_bAutoSend == 0) {
        return stack.IsLiveActive() ? 1 : 0;
    }
    // A channel list that already exists is kept, unlike with the send key, which rebuilds it at
    // each press.
    if (!stack.HasChannels()) {
        stack.BuildChannelList();
    }
    stack.RequeueAll();
    if (stack.SendFrom(true) == 0) {
        return 0;
    }
    if (stack.NextQueued() >= 0) {
        NotifyHandlers(FunctionTypeId::EncoderSend, CEncoderCallStack::kTransmitStateKind, 1, this);
    }
    return 1;
}

int CEncoderSingleButtonHndlr::SendPage(CEncoderStackEntry& entry) {
    CEncoderCallStack& stack = EncoderCallStack();
    // Results of an earlier send are cleared first, since a requeued entry comes through here
    // again.
    entry.pending = 0;
    entry.steered = nullptr;
    const CEncoderSingleButton* data = Data();
    const CEncoderFormatBase* format = PageFormat();
    if (data == nullptr || format == nullptr) {
        entry.status = CEncoderStackEntry::kInvalid;
        return 1;
    }
    const uint16_t steering = data->m_wSteeringTypes;
    CRtTrcInfo* steered = nullptr;
    if ((steering & CEncoderSingleButton::STEER_TRC) != 0) {
        int subIndex = 0;
        auto* bound = dynamic_cast<CRtTrcInfo*>(FindBoundCard(subIndex, false));
        // A steered page goes to its bound TRC alone and needs no channel list. If that TRC is
        // missing or cannot page, just this entry becomes invalid and the run goes on.
        steered = bound != nullptr ? PagingChannel(bound, false) : nullptr;
        if (steered == nullptr) {
            entry.status = CEncoderStackEntry::kInvalid;
            return 1;
        }
    } else if (!stack.HasChannels()) {
        ShowOperatorMessage(OperatorMessageId::NothingSelected);
        // Returning 0 stops the run, while the invalid cases return 1 and let the next page go.
        return 0;
    }
    // The packet is built once, before the channel loop, and a code the format cannot build marks
    // the entry invalid with nothing sent.
    if (!format->BuildPacket(*this, entry.code, {}, 0)) {
        entry.status = CEncoderStackEntry::kInvalid;
        return 1;
    }
    // The burst code: the burst tone or digits, then the frequency index
    // in the low nibble of its first byte.
    CPagePatches patches;
    patches.burstTone = (steering & CEncoderSingleButton::STEER_BURST_TONE) != 0;
    patches.frequency = (steering & CEncoderSingleButton::STEER_FREQUENCY) != 0;
    if (patches.burstTone) {
        // The tone field fills the first three code bytes and the DTMF field the first four;
        // another burst type leaves them as they were.
        if (data->m_wBurstType == BurstType::SingleTone) {
            PutToneField(std::span<uint8_t, 3>(patches.code.data(), 3), data->m_fBurstFrequency);
        } else if (data->m_wBurstType == BurstType::Dtmf) {
            PutDtmfField(std::span<uint8_t, 4>(patches.code.data(), 4), data->m_strBurstDigits);
        }
    }
    // This must follow the burst fields, which write the same first byte. The mask keeps the high
    // nibble: 0x40 with index 3 gives 0x43. The index has to be 0 to 15 to stay in the low nibble.
    if (patches.frequency) {
        patches.code[0] = static_cast<uint8_t>((patches.code[0] & 0xF0) | data->m_wFrequency);
    }
    int count = 0;
    auto sendTo = [&](CRtTrcInfo& trc) {
        return SendPageTo(*this, *format, trc, entry.stacked, CEncoderCallStack::kModeEncoder, patches);
    };
    if (steered != nullptr) {
        if (sendTo(*steered)) {
            ++count;
            // The entry names its TRC only after the send was accepted.
            entry.steered = steered;
        }
    } else {
        for (CRtTrcInfo* selected : stack.Channels()) {
            // A selected channel that cannot page is passed over, and the count covers only those
            // that took the page.
            CRtTrcInfo* trc = PagingChannel(selected, false);
            if (trc != nullptr && sendTo(*trc)) {
                ++count;
            }
        }
    }
    return FinishPage(entry, count);
}
