/*
 * Chooses the channel a page may use, aims and sends the packet waiting in the handler's buffer,
 * and records the outcome in the stack entry. The page must already be built, because sending only
 * aims and patches it. The count given to the final step decides between the operator message and
 * the sending status.
 */
#include "runtime/keys/paging/EncoderPageSend.h"

#include "model/OperatorMessageIds.h"
#include "model/functions/CEncoderFormatBase.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/core/cards/ChannelStatus.h"
#include "runtime/core/device/CFunctionHndlr.h"
#include "runtime/keys/core/ChannelChecks.h"
#include "runtime/keys/core/DemoChannelBusy.h"
#include "runtime/keys/core/OperatorMessages.h"
#include "runtime/keys/paging/CEncoderStackEntry.h"

namespace {
constexpr int kCodeFailed = 6;
constexpr int kCodeBusied = 22;
constexpr int kCodeTransmitting = 210;

bool MayTake(int code, bool live) {
    return code == 0 || code == kCodeBusied || (live && code == kCodeTransmitting);
}

}  // namespace

CRtTrcInfo* PagingChannel(CRtTrcInfo* trc, bool live) {
    int code = CheckChannelUsable(trc);
    if (code == kCodeFailed) {
        // A failed card hands over to its linked card once; the code is read again because the
        // first one described the failed card. If the linked card has failed too, code 6 is
        // refused and the result is null.
        trc = dynamic_cast<CRtTrcInfo*>(GetLinkedCard(trc));
        if (trc == nullptr) {
            return nullptr;
        }
        code = CheckChannelUsable(trc);
    }
    return MayTake(code, live) ? trc : nullptr;
}

bool SendPageTo(CFunctionHndlr& handler, const CEncoderFormatBase& format, CRtTrcInfo& trc, bool stacked,
                int32_t mode, const CPagePatches& patches) {
    // Set only around the aiming call, and cleared before the result is tested so a failed aim
    // leaves no mark.
    trc.SetPagingWord(stacked ? 1 : 0);
    const bool aimed = format.BuildPacket(handler, {}, CEncoderTarget(static_cast<CRtCardDef*>(&trc)), 0);
    trc.SetPagingWord(0);
    if (!aimed) {
        return false;
    }
    // Patches must follow aiming, which writes the channel's own burst tone field.
    if (patches.burstTone) {
        format.BuildPacket(handler, {}, CEncoderTarget(patches.code), 1);
    }
    if (patches.frequency) {
        format.BuildPacket(handler, {}, CEncoderTarget(patches.code), 4);
    }
    if (handler.SendCommands() == 0) {
        return false;
    }
    // Changing a copy of the current state keeps its other fields.
    CTrcTransmitState state = trc.GetTransmitState();
    state.m_nState = mode;
    state.m_nWord5 = 0;
    trc.SetTransmitState(state);
    trc.CopyTransmitStateToBackup();
    // In Demo Mode no card answers: the channel shows busy from here as the
    // card would report it, and the channel's busy road follows on.
    SimulateDemoBusy(&trc, 1);
    return true;
}

int FinishPage(CEncoderStackEntry& entry, int count) {
    if (count == 0) {
        ShowOperatorMessage(OperatorMessageId::NoChannelTransmitted);
        return 0;
    }
    entry.status = CEncoderStackEntry::kSending;
    entry.pending = count;
    return 1;
}
