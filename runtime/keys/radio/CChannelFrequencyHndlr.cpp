#include "runtime/keys/radio/CChannelFrequencyHndlr.h"

#include <chrono>
#include <thread>

#include "model/CData.h"
#include "model/functions/CChannelFrequency.h"
#include "platform/TickCount.h"
#include "runtime/core/CKeyHandlerServices.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/keys/core/ChannelChecks.h"
#include "runtime/keys/core/OperatorMessages.h"
#include "runtime/keys/radio/ChannelSelection.h"

IMPLEMENT_SERIAL_CLASS(CChannelFrequencyHndlr, CKeyPressHndlr, 0)

namespace {
constexpr uint8_t kNoReport = 255;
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
    if (kind == BIND_CHANNEL_CELL_CONTROL) {
        return 1;
    }
    if (event != 1) {
        return m_pCurrentCard != nullptr ? 1 : 0;
    }
    if (kind == BIND_SELECTED_CHANNEL) {
        if (SimulSelectMode() != 0) {
            ShowOperatorMessage(kMsgSelectedInSimulSelect);
            return 0;
        }
        m_pCurrentCard = FirstSelectedTrc();
    }
    if (const int code = CheckChannelUsable(m_pCurrentCard); code != 0) {
        ShowOperatorMessage(code);
        return 0;
    }
    const auto* trc = dynamic_cast<const CRtTrcInfo*>(m_pCurrentCard);
    if (trc != nullptr && GetFrequencySetting() > trc->m_nMaxFrequencies) {
        ShowOperatorMessage(kMsgFrequencyNotProgrammed);
        return 0;
    }
    return 1;
}

int CChannelFrequencyHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    const int n = GetFrequencySetting();
    const intptr_t value = static_cast<intptr_t>(event) | static_cast<intptr_t>(n) << 16;
    if (GetBindingKind() == BIND_CHANNEL_CELL_CONTROL) {
        BeginChannelKeyMode(kFunctionType, static_cast<int>(value));
        return 1;
    }
    if (GetBindingKind() == BIND_SELECTED_CHANNEL) {
        NotifyHandlers(kFunctionType, BIND_SELECTED_CHANNEL, value, this);
    }
    if (m_pCurrentCard == nullptr) {
        return 1;
    }
    const int f = ChangeFrequency(m_pCurrentCard, n, event);
    if (f != 0) {
        NotifyByResource(CardDataAddress(m_pCurrentCard->m_card), kFunctionType, 2,
                         value | static_cast<intptr_t>(f) << 24, m_pCurrentCard);
    }
    const auto* data = dynamic_cast<const CChannelFrequency*>(m_pFunctionData);
    if (event == 0 && data != nullptr && data->m_nAutoHide != 0) {
        m_nOn = 0;
        SetKeyState(0, nullptr, 1);
    }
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
    const int count = trc->m_nMaxFrequencies > 0 ? trc->m_nMaxFrequencies : 1;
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
    uint8_t* packet = NewPacket(kOpcodeFrequency, 0, 1, &trc->m_card);
    packet[7] = wanted;
    SendCommands();
    trc->SetFrequencyAndReported(kNoReport);
    // The status thread stores the card's report; look for it a few times.
    const uint32_t start = GetTickCount32();
    for (uint32_t waited = 0; waited < kReportWaitMs && trc->GetFrequency() != wanted;
         waited += kReportPollMs) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kReportPollMs));
        if (GetTickCount32() - start > kReportWaitMs) {
            break;
        }
    }
    if (trc->GetFrequency() == kNoReport) {
        trc->SetFrequency(wanted);
    }
    trc->SendFrequencyName(1);
    return target + 1;
}
