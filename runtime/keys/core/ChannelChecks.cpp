#include "runtime/keys/core/ChannelChecks.h"

#include "model/CCardArray.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/app/CSimulSelectState.h"
#include "runtime/core/app/RuntimeGlobals.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/keys/core/CKeyPressHndlr.h"
#include "runtime/keys/core/COperatorMessageHost.h"
#include "runtime/keys/core/CPhonePatchHost.h"

namespace {

constexpr int kMsgChannelFailed = 6;
constexpr int kMsgTakenOver = 7;
constexpr int kMsgFrequencyBeyond = 8;
constexpr int kMsgNothingSelected = 10;
constexpr int kMsgSelectedBusyEachOther = 20;
constexpr int kMsgBusied = 22;
constexpr int kMsgReceiveOnly = 31;
constexpr int kMsgReceiveOnlyMany = 32;
constexpr int kMsgSelectedFailed = 41;
constexpr int kMsgSelectedFailedMany = 42;
constexpr int kMsgBadSelection = 200;
constexpr int kMsgTransmitting = 210;
constexpr int kMsgPhonePatchCanceled = 568;

constexpr int kBusyByPosition = 1;

CSimulSelectState& SimulSelect() {
    return ThePositionRuntime().Part<CSimulSelectState>();
}

bool InDemoMode() {
    return ThePositionState().GetState() == PS_DEMO_MODE;
}

bool IsDownOrStandby(const CCardDef& card) {
    return card.GetCardState() != CRtCardDef::kCardReady || IsCardFailed(&card) != 0;
}

void Empty(CCardArray& cards) {
    while (cards.GetLastUsedIndex() >= 0) {
        cards.Remove(cards.GetAt(0));
    }
}

}  // namespace

int CheckChannelUsable(CCardDef* trc, int frequency) {
    auto* card = dynamic_cast<CRtTrcInfo*>(trc);
    if (card == nullptr) {
        return kMsgChannelFailed;
    }
    CPositionState& position = ThePositionState();
    if (position.IsPriorityTransmit() != 0) {
        return 0;
    }
    if (card->GetTransmitStateWord() != 0) {
        return kMsgTransmitting;
    }
    if (card->GetBusyState() == kBusyByPosition && card->GetBusySource() != position.GetOwnAddress()) {
        return kMsgTransmitting;
    }
    if (position.IsBusiedByActiveChannel(card) != 0) {
        return kMsgBusied;
    }
    if (!InDemoMode() && IsDownOrStandby(*card)) {
        return kMsgChannelFailed;
    }
    if (card->IsTakenOver() != 0) {
        return kMsgTakenOver;
    }
    if (frequency != kNoFrequency && frequency > static_cast<int>(card->m_freqList.size())) {
        return kMsgFrequencyBeyond;
    }
    return 0;
}

int BuildSelectedChannelList(CCardArray& cards, bool checkBusy) {
    Empty(cards);
    const CCardArray& selection = TheSelectionList();
    const int n = selection.GetLastUsedIndex() + 1;
    int found = 0;
    bool allUsable = true;
    int result = 0;
    for (int i = 0; i < n; ++i) {
        auto* handler = dynamic_cast<CKeyPressHndlr*>(selection.GetAt(i));
        if (handler == nullptr) {
            result = kMsgBadSelection;
            break;
        }
        int cardType = 0;
        CCardDef* trc = handler->GetTrcCard(&cardType);
        if (trc == nullptr) {
            // A receiver cannot transmit and is left out; a channel without
            // a usable card fails the list.
            if (cardType != kCardTypeTri) {
                allUsable = false;
            }
            continue;
        }
        ++found;
        if (!InDemoMode() && IsDownOrStandby(*trc)) {
            allUsable = false;
            continue;
        }
        if (const int code = CheckChannelUsable(trc); code != 0) {
            return code;
        }
        if (cards.Add(trc) < 0) {
            break;
        }
    }
    if (n == 0) {
        result = kMsgNothingSelected;
    } else if (found == 0) {
        result = n == 1 ? kMsgReceiveOnly : kMsgReceiveOnlyMany;
    } else if (!allUsable) {
        result = n == 1 ? kMsgSelectedFailed : kMsgSelectedFailedMany;
    }
    if (checkBusy) {
        CPositionState& position = ThePositionState();
        if (SimulSelect().on && position.HasLocalBusyPair(cards) != 0) {
            result = kMsgSelectedBusyEachOther;
        } else {
            for (int i = 0; i <= cards.GetLastUsedIndex(); ++i) {
                if (position.IsBusiedByActiveChannel(dynamic_cast<const CRtTrcInfo*>(cards.GetAt(i))) != 0) {
                    result = kMsgBusied;
                    break;
                }
            }
        }
    }
    return result;
}

void SetSimulSelectMode(bool on) {
    const bool switchedOn = on && !SimulSelect().on;
    SimulSelect().on = on;
    CPhonePatchHost* patch = ThePositionRuntime().Service<CPhonePatchHost>().Installed();
    if (switchedOn && patch != nullptr && patch->IsPhonePatchOn()) {
        patch->ReleasePhonePatch();
        ShowOperatorMessage(kMsgPhonePatchCanceled);
    }
}

bool IsSimulSelectMode() {
    return SimulSelect().on;
}
