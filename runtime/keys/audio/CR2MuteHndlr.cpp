#include "runtime/keys/audio/CR2MuteHndlr.h"

#include "model/CCardArray.h"
#include "model/CData.h"
#include "model/cards/CCardDef.h"
#include "runtime/core/CCardTable.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/ChannelChecks.h"
#include "runtime/keys/core/OperatorMessages.h"

IMPLEMENT_SERIAL_CLASS(CR2MuteHndlr, CKeyPressHndlr, 0)

namespace {
constexpr uint8_t kOpcodeR2Mute = 67;
constexpr int kMsgChannelMissing = 6;
constexpr int kMsgR2MuteNotEnabled = 103;
constexpr int kSelectionSlots = 1024;
}  // namespace

void CR2MuteHndlr::Refuse(int event, int code) {
    if (event != 1) {
        return;
    }
    ShowOperatorMessage(code);
    m_nOn = 0;
    SetKeyState(0, nullptr, 1);
}

int CR2MuteHndlr::SendR2Mute(uint16_t address, int on) {
    auto* trc = dynamic_cast<CRtTrcInfo*>(TheCardTable().GetCard(address & 0xFF));
    if (trc == nullptr) {
        ShowOperatorMessage(kMsgChannelMissing);
        return 0;
    }
    if (trc->m_nR2Mute == 0) {
        ShowOperatorMessage(kMsgR2MuteNotEnabled);
        return 0;
    }
    uint8_t* packet = NewPacket(kOpcodeR2Mute, 0, 1, &trc->m_card);
    packet[CardPacket::kHeaderSize] = on == 1 ? 1 : 0;
    SendCommands();
    return 1;
}

int CR2MuteHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    const int kind = GetBindingKind();
    if (kind == BIND_CHANNEL_CELL_CONTROL) {
        BeginChannelKeyMode(kFunctionType, event);
        return 1;
    }
    if (kind == BIND_SELECTED_CHANNEL) {
        CCardArray cards(kSelectionSlots);
        const int code = BuildSelectedChannelList(cards, false);
        if (code != 0 || cards.GetLastUsedIndex() < 0) {
            Refuse(event, code);
            return 1;
        }
        for (int i = 0; i <= cards.GetLastUsedIndex(); ++i) {
            if (const auto* card = dynamic_cast<const CCardDef*>(cards.GetAt(i))) {
                SendR2Mute(CardDataAddress(card->m_card), event);
            }
        }
        return 1;
    }
    int subIndex = 0;
    uint16_t address = kNoAddress;
    CCardDef* card = FindBoundCard(subIndex, true, &address);
    const int code = CheckChannelUsable(card);
    if (code == 0) {
        SendR2Mute(CardDataAddress(card->m_card), event);
    } else {
        Refuse(event, code);
    }
    return 1;
}

int CR2MuteHndlr::OnChannelKey(CRtFunction* other, int event) {
    CKeyPressHndlr* cell = other != nullptr ? other->GetHandler() : nullptr;
    CCardDef* trc = cell != nullptr ? cell->GetTrcCard() : nullptr;
    if (trc != nullptr) {
        const int code = CheckChannelUsable(trc);
        if (code == 0) {
            const auto* runtime = dynamic_cast<const CRtTrcInfo*>(trc);
            const int muted = runtime != nullptr ? runtime->GetR2MuteState() : 0;
            SendR2Mute(CardDataAddress(trc->m_card), muted == 1 ? 0 : 1);
        } else {
            Refuse(event, code);
        }
    } else {
        ReportChannelKeyError(other, event);
    }
    EndMode(kFunctionType, 0, this);
    return 1;
}

int CR2MuteHndlr::OnStatus(int event, intptr_t, intptr_t address, const void*) {
    if (event != kEventR2Mute) {
        return 0;
    }
    const auto* trc =
        dynamic_cast<const CRtTrcInfo*>(TheCardTable().GetCard(static_cast<int>(address & 0xFF)));
    if (trc == nullptr) {
        return 0;
    }
    const int r = trc->GetR2MuteState();
    const int k = GetKeyState();
    if (k == 0 && r == 1) {
        m_nOn = 1;
        SetKeyState(1, nullptr, 1);
    } else if (k == 1 && r == 0) {
        m_nOn = 0;
        SetKeyState(0, nullptr, 1);
    }
    return 1;
}
