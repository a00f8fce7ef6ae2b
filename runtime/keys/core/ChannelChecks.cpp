/*
 * Decides whether channels may transmit and gathers the selected ones into a list, reporting
 * refusals as operator message codes, with 0 for success. BuildSelectedChannelList walks the
 * selection, resolves each handler to its card and puts it through CheckChannelUsable. The
 * simul-select flag, kept in the position runtime, adds a check for channels that busy each other,
 * and switching it on cancels an active phone patch.
 */
#include "runtime/keys/core/ChannelChecks.h"

#include "model/CCardArray.h"
#include "model/OperatorMessageIds.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/app/CSimulSelectState.h"
#include "runtime/core/app/RuntimeGlobals.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/keys/core/CKeyPressHndlr.h"
#include "runtime/keys/core/COperatorMessageHost.h"
#include "runtime/keys/core/CPhonePatchHost.h"

namespace {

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

// Takes out the first card until the last used index falls below zero, which is how an empty array
// reports itself.
void Empty(CCardArray& cards) {
    while (cards.GetLastUsedIndex() >= 0) {
        cards.Remove(cards.GetAt(0));
    }
}

}  // namespace

// Returns the first reason that applies, so the order of the tests decides which message the
// operator sees. A null card, or one that is not a CRtTrcInfo, counts as failed.
int CheckChannelUsable(CCardDef* trc, int frequency) {
    auto* card = dynamic_cast<CRtTrcInfo*>(trc);
    if (card == nullptr) {
        return OperatorMessageId::ChannelFailed;
    }
    CPositionState& position = ThePositionState();
    // Priority transmit skips all the tests below, so even a busy or taken-over channel passes.
    if (position.IsPriorityTransmit() != 0) {
        return 0;
    }
    if (card->GetTransmitStateWord() != 0) {
        return OperatorMessageId::Transmitting;
    }
    // A busy set by this position's own address does not block it; only one from another position
    // does.
    if (card->GetBusyState() == kBusyByPosition && card->GetBusySource() != position.GetOwnAddress()) {
        return OperatorMessageId::Transmitting;
    }
    if (position.IsBusiedByActiveChannel(card) != 0) {
        return OperatorMessageId::Busied;
    }
    // Demo mode ignores card state, so channels stay usable without working cards.
    if (!InDemoMode() && IsDownOrStandby(*card)) {
        return OperatorMessageId::ChannelFailed;
    }
    if (card->IsTakenOver() != 0) {
        return OperatorMessageId::TakenOver;
    }
    // The highest number allowed equals the list size: with 4 frequencies, 4 passes and 5 is
    // refused. kNoFrequency skips the test.
    if (frequency != kNoFrequency && frequency > static_cast<int>(card->m_freqList.size())) {
        return OperatorMessageId::FrequencyBeyond;
    }
    return 0;
}

// Refills `cards` from the selection. A nonzero result does not mean an empty list: with a
// receiver, a failed channel and a good one selected, found is 2, `cards` holds the good one and
// the result is SelectedFailedMany.
int BuildSelectedChannelList(CCardArray& cards, bool checkBusy) {
    Empty(cards);
    const CCardArray& selection = ThePositionRuntime().SelectionList();
    const int n = selection.GetLastUsedIndex() + 1;
    int found = 0;
    bool allUsable = true;
    int result = 0;
    for (int i = 0; i < n; ++i) {
        auto* handler = dynamic_cast<CKeyPressHndlr*>(selection.GetAt(i));
        if (handler == nullptr) {
            result = OperatorMessageId::BadSelection;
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
        // Counts channels with a card, usable or not, so that a selection of receivers alone can
        // be told from one with failed channels.
        ++found;
        // Tested before CheckChannelUsable because that would end the whole build with
        // ChannelFailed; here the channel is only left out. It also keeps failed cards out during
        // priority transmit.
        if (!InDemoMode() && IsDownOrStandby(*trc)) {
            allUsable = false;
            continue;
        }
        if (const int code = CheckChannelUsable(trc); code != 0) {
            // Leaves at once, with the cards added so far still in the list and the busy check not
            // run.
            return code;
        }
        if (cards.Add(trc) < 0) {
            break;
        }
    }
    if (n == 0) {
        result = OperatorMessageId::NothingSelected;
    } else if (found == 0) {
        // The selection size picks the wording: one selected key gets the singular message, two or
        // more the plural.
        result = n == 1 ? OperatorMessageId::ReceiveOnly : OperatorMessageId::ReceiveOnlyMany;
    } else if (!allUsable) {
        result = n == 1 ? OperatorMessageId::SelectedFailed : OperatorMessageId::SelectedFailedMany;
    }
    // Looks only at the cards that made it into the list; a busy found here replaces the result
    // chosen above.
    if (checkBusy) {
        CPositionState& position = ThePositionState();
        if (SimulSelect().on && position.HasLocalBusyPair(cards) != 0) {
            result = OperatorMessageId::SelectedBusyEachOther;
        } else {
            for (int i = 0; i <= cards.GetLastUsedIndex(); ++i) {
                if (position.IsBusiedByActiveChannel(dynamic_cast<const CRtTrcInfo*>(cards.GetAt(i))) != 0) {
                    result = OperatorMessageId::Busied;
                    break;
                }
            }
        }
    }
    return result;
}

void SetSimulSelectMode(bool on) {
    // Taken before the flag is overwritten. Only a change from off to on releases the phone patch;
    // setting the mode on again leaves a patch alone.
    const bool switchedOn = on && !SimulSelect().on;
    SimulSelect().on = on;
    CPhonePatchHost* patch = ThePositionRuntime().Service<CPhonePatchHost>().Installed();
    if (switchedOn && patch != nullptr && patch->IsPhonePatchOn()) {
        patch->ReleasePhonePatch();
        ShowOperatorMessage(OperatorMessageId::PhonePatchCanceled);
    }
}

bool IsSimulSelectMode() {
    return SimulSelect().on;
}
