/*
 * Changes the frequency of a TRC, either at once for the key's own or first selected channel, or
 * through a pending mode in which the next channel cell pressed names the channel. CanPress
 * settles the card and refuses bad presses, so OnKey relies on m_pCurrentCard as it stands after
 * that call; a cell pressed in the mode gets its own checks in ChangeCellFrequency. Both routes go
 * through ChangeFrequency and then announce a packed value: the press state in the low 16 bits,
 * the key's setting in bits 16 to 23 and the resulting frequency in the top byte. OnStatus and
 * OnNotify unpack it to light the keys with that setting.
 */
#include "runtime/keys/radio/CChannelFrequencyHndlr.h"

#include <chrono>
#include <thread>

#include "model/CData.h"
#include "model/CardOpcodes.h"
#include "model/FunctionTypeIds.h"
#include "model/OperatorMessageIds.h"
#include "model/functions/CChannelFrequency.h"
#include "platform/TickCount.h"
#include "runtime/core/app/RuntimeGlobals.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/core/device/CPacketSender.h"
#include "runtime/keys/core/CKeyFamilyHost.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/ChannelChecks.h"
#include "runtime/keys/core/ChannelState.h"
#include "runtime/keys/core/OperatorMessages.h"
#include "runtime/keys/radio/ChannelSelection.h"

IMPLEMENT_SERIAL_CLASS(CChannelFrequencyHndlr, CKeyPressHndlr, 0)

namespace {
constexpr uint8_t kNoReport = 255;
constexpr int kFrequencyShift = 16;
constexpr int kReportShift = 24;

// The frequency setting a value carries in bits 16 to 23.
int FrequencyOf(intptr_t value) {
    return static_cast<int>((static_cast<uint32_t>(value) >> kFrequencyShift) & 0xFF);
}
}  // namespace

int CChannelFrequencyHndlr::GetFrequencySetting() const {
    const auto* data = dynamic_cast<const CChannelFrequency*>(m_pFunctionData);
    return data != nullptr ? data->m_wFrequency : 0;
}

CCardDef* CChannelFrequencyHndlr::FirstSelectedTrc() {
    CKeyPressHndlr* first = SelectionEntry(0);
    return first != nullptr ? SelectionTransmitCard(*first) : nullptr;
}

int CChannelFrequencyHndlr::CanPress(int& event) {
    if (CKeyPressHndlr::CanPress(event) == 0) {
        return 0;
    }
    const int kind = GetBindingKind();
    // The channel is not known until a cell is pressed, so the usability and range checks wait for
    // ChangeCellFrequency.
    if (kind == BIND_CHANNEL_CELL_CONTROL) {
        return 1;
    }
    // Anything but a press needs only a card. The selection is not looked up again here, so a
    // selection that changes while the key is down does not redirect the release.
    if (event != 1) {
        return m_pCurrentCard != nullptr ? 1 : 0;
    }
    if (kind == BIND_SELECTED_CHANNEL) {
        if (SimulSelectMode() != 0) {
            ShowOperatorMessage(OperatorMessageId::SelectedInSimulSelect);
            return 0;
        }
        m_pCurrentCard = FirstSelectedTrc();
    }
    if (const int code = CheckChannelUsable(m_pCurrentCard); code != 0) {
        ShowOperatorMessage(code);
        return 0;
    }
    const auto* trc = dynamic_cast<const CRtTrcInfo*>(m_pCurrentCard);
    // The setting counts from 1, so one equal to the maximum is still valid: with a maximum of 4,
    // settings 1 to 4 pass and 5 is refused. Rotate (0) passes as well.
    if (trc != nullptr && GetFrequencySetting() > trc->m_nMaxFrequencies) {
        ShowOperatorMessage(OperatorMessageId::FrequencyNotProgrammed);
        return 0;
    }
    return 1;
}

int CChannelFrequencyHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    const int n = GetFrequencySetting();
    // Setting 3 gives 0x00030001 for a press and 0x00030000 for the release.
    const intptr_t value = static_cast<intptr_t>(event) | static_cast<intptr_t>(n) << 16;
    if (GetBindingKind() == BIND_CHANNEL_CELL_CONTROL) {
        BeginChannelKeyMode(kFunctionType, static_cast<int>(value));
        return 1;
    }
    // Keys of this binding kind are reached by kind, not by channel address, and are told even
    // when no card was found.
    if (GetBindingKind() == BIND_SELECTED_CHANNEL) {
        NotifyHandlers(kFunctionType, BIND_SELECTED_CHANNEL, value, this);
    }
    if (m_pCurrentCard == nullptr) {
        return 1;
    }
    // A release changes nothing but returns 1, so it is announced too and the lit keys go dark.
    // For setting 3 the press sends 0x03030001 and the release 0x01030000; the top byte of a
    // release is therefore not the channel's frequency. The card is the source, so OnNotify's test
    // for its own key does not drop the message here.
    const int f = ChangeFrequency(m_pCurrentCard, n, event);
    if (f != 0) {
        NotifyByResource(CardDataAddress(m_pCurrentCard->m_card), kFunctionType, 2,
                         value | static_cast<intptr_t>(f) << 24, m_pCurrentCard);
    }
    const auto* data = dynamic_cast<const CChannelFrequency*>(m_pFunctionData);
    if (event == 0 && data != nullptr && data->m_nAutoHide != 0) {
        m_nOn = 0;
        SetKeyState(0, nullptr, 1);
        KeyFamilyHost().HidePopupScreen(m_pRtFunction);
    }
    return 1;
}

int CChannelFrequencyHndlr::OnOtherKey(CRtFunction* other, int event, CCanvas* dc, int value) {
    if (event == 3 || other == nullptr || other == m_pRtFunction) {
        return CKeyPressHndlr::OnOtherKey(other, event, dc, value);
    }
    EndMode(kFunctionType, 0, nullptr);
    const int type = FunctionTypeOf(other);
    if (type == FunctionTypeId::ChannelCell) {
        // The cell only names the channel: its own press would key it.
        if (event != 0) {
            ChangeCellFrequency(other, event);
        }
        return 1;
    }
    if (type == kFunctionType && BindingKindOf(other) == BIND_CHANNEL_CELL_CONTROL) {
        const auto* data = dynamic_cast<const CChannelFrequency*>(FunctionDataOf(other));
        return data != nullptr && data->m_wFrequency == GetFrequencySetting() ? 1 : 0;
    }
    return 0;
}

void CChannelFrequencyHndlr::ChangeCellFrequency(CRtFunction* cell, int event) {
    CKeyPressHndlr* handler = cell->GetHandler();
    uint16_t address = kNoAddress;
    // The address filled in here belongs to the transmit TRC and is the one the change is
    // announced under at the end.
    CCardDef* trc = handler != nullptr ? handler->GetTrcCard(nullptr, &address) : nullptr;
    if (trc == nullptr) {
        ReportChannelKeyError(cell, event);
        return;
    }
    int subIndex = 0;
    // The selected state is that of the cell's receive channel, which can be another channel than
    // the TRC being changed.
    CCardDef* channel = handler->GetCard(&subIndex);
    if (IsSimulSelectMode() && GetChannelSelectState(channel, subIndex) != 0) {
        ShowOperatorMessage(OperatorMessageId::SelectedInSimulSelect);
        return;
    }
    if (const int code = CheckChannelUsable(trc); code != 0) {
        ShowOperatorMessage(code);
        return;
    }
    const int n = GetFrequencySetting();
    const auto* rt = dynamic_cast<const CRtTrcInfo*>(trc);
    if (rt != nullptr && n > rt->m_nMaxFrequencies) {
        ShowOperatorMessage(OperatorMessageId::FrequencyNotProgrammed);
        return;
    }
    m_pCurrentCard = trc;
    // The press argument is fixed at 1, so a change is made whatever non-zero event arrived.
    const int f = ChangeFrequency(trc, n, 1);
    if (f == 0) {
        return;
    }
    const intptr_t setting = static_cast<intptr_t>(n) << kFrequencyShift;
    // No release follows for a cell pressed in the mode, so both halves are announced now: for
    // setting 2, 0x02020001 lights the matching keys and 0x00020000 turns them off again.
    NotifyByResource(address, kFunctionType, 2, setting | static_cast<intptr_t>(f) << kReportShift | 1, trc);
    NotifyByResource(address, kFunctionType, 2, setting, this);
}

void CChannelFrequencyHndlr::EndMode(int functionType, int state, CKeyPressHndlr* source) {
    // The setting is ORed in, so callers must pass a state with bits 16 to 23 clear.
    CKeyPressHndlr::EndMode(functionType, state | GetFrequencySetting() << kFrequencyShift, source);
}

// Only the low byte of the address picks the card. The frequency goes into the command unchanged
// and so counts from 0, unlike the key's setting.
int CChannelFrequencyHndlr::PrepareCommand(int address, int frequency) {
    CCardDef* card = TheCardTable().GetCard(address & 0xFF);
    if (card == nullptr) {
        return 0;
    }
    TakePacket(FrequencyCommand(*card, static_cast<uint8_t>(frequency)));
    return 1;
}

CCardPacket CChannelFrequencyHndlr::FrequencyCommand(const CCardDef& card, uint8_t frequency) {
    return OwnCardPacket(CardDataAddress(card.m_card), CardOp::Frequency, 0, {frequency});
}

int CChannelFrequencyHndlr::OnStatus(int event, intptr_t, intptr_t state, const void* source) {
    if (event != kFunctionType) {
        return 0;
    }
    // The channel's address has already picked the keys, so the key's own binding kind is passed
    // and the kind test in OnNotify always succeeds.
    return OnNotify(kFunctionType, GetBindingKind(), state & 0x00FFFFFF, source);
}

int CChannelFrequencyHndlr::OnNotify(int functionType, intptr_t bindingKind, intptr_t state,
                                     const void* source) {
    // The comparison uses the setting of the pressed key, not the frequency reached: a rotate
    // press that lands on frequency 2 carries setting 0 and lights rotate keys, not the key set to
    // 2.
    if (source == this || functionType != kFunctionType || m_pFunctionData == nullptr ||
        FrequencyOf(state) != GetFrequencySetting()) {
        return 0;
    }
    // A mode announcement (event 32) reaches the keys bound to "channel
    // cell control" (kind 32).
    if (bindingKind != GetBindingKind()) {
        return 0;
    }
    m_nOn = static_cast<int>(state & 0xFFFF) != 0 ? 1 : 0;
    SetKeyState(static_cast<int>(state & 0xFFFF), nullptr, 1);
    return 1;
}

int CChannelFrequencyHndlr::ChangeFrequency(CCardDef* card, int n, int press) {
    if (press == 0) {
        return 1;
    }
    auto* trc = dynamic_cast<CRtTrcInfo*>(card);
    if (trc == nullptr) {
        return 0;
    }
    // A TRC without a frequency count is treated as having one, so rotating it stays at index 0. A
    // fixed n above the count is not clamped here; the key paths test it before calling.
    const int count = trc->m_nMaxFrequencies > 0 ? trc->m_nMaxFrequencies : 1;
    // Indexes count from 0, results from 1. With four frequencies, n = 3 gives index 2 and returns
    // 3; rotating from index 3 reaches 4, wraps to 0 and returns 1.
    int target = n - 1;
    if (n == 0) {
        target = trc->GetFrequency() + 1;
        if (target >= count) {
            target = 0;
        }
    }
    const auto wanted = static_cast<uint8_t>(target);
    if (trc->m_nLocalFreqChange != 0) {
        trc->SetFrequency(wanted);
        return target + 1;
    }
    SendCardPacket(FrequencyCommand(*trc, wanted));
    // Replacing the stored value with 255 lets the code below tell a missing report from a
    // frequency the card has reported.
    trc->SetFrequencyAndReported(kNoReport);
    // The status thread stores the card's report; look for it a few times.
    const uint32_t start = GetTickCount32();
    // This blocks the calling thread for at most five polls of 50 ms. Sleeps can overrun, so
    // elapsed time is checked too; the unsigned subtraction stays right when the tick count wraps.
    // A report of another frequency does not end the wait.
    for (uint32_t waited = 0; waited < kReportWaitMs && trc->GetFrequency() != wanted;
         waited += kReportPollMs) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kReportPollMs));
        if (GetTickCount32() - start > kReportWaitMs) {
            break;
        }
    }
    // With no report at all the wanted frequency is assumed, so that 255 does not stay behind as
    // the current index. A different reported frequency is kept.
    if (trc->GetFrequency() == kNoReport) {
        trc->SetFrequency(wanted);
    }
    trc->SendFrequencyName(1);
    return target + 1;
}
