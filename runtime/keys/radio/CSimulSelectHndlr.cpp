/*
 * Switches the selection of radio channels between single and simultaneous. Each key's OnKey first
 * runs the base class's key handling, then empties the selection, sets the mode and ends with
 * AnnounceSimulSelectMode, so the keys hear of the mode after it has changed.
 */
#include "runtime/keys/radio/CSimulSelectHndlr.h"

#include "model/CData.h"
#include "model/FunctionTypeIds.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/keys/radio/CSelectHndlr.h"
#include "runtime/keys/radio/ChannelSelection.h"

IMPLEMENT_SERIAL_CLASS(CSimulSelectHndlr, CKeyPressHndlr, 0)
IMPLEMENT_SERIAL_CLASS(CUnselectHndlr, CKeyPressHndlr, 0)

void AnnounceSimulSelectMode(int mode, const void* source) {
    NotifyHandlers(FunctionTypeId::SimulSelect, kSimulSelectEvent, mode, source);
    // The type goes in the upper 16 bits and the mode in the lower 16.
    NotifyHandlers(FunctionTypeId::Select, BIND_CHANNEL_CELL_CONTROL,
                   (static_cast<intptr_t>(FunctionTypeId::SimulSelect) << 16) | mode, nullptr);
}

CSimulSelectHndlr::CSimulSelectHndlr() = default;

int CSimulSelectHndlr::CanPress(int& event) {
    // OnKey acts on 1 and 0 alone, so a latching press has to become 1 here.
    if (event == -1) {
        event = 1;
    }
    return 1;
}

int CSimulSelectHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    if (event == 1) {
        // Must run before DeselectAll empties the list. A second press with the mode already on
        // keeps the channel remembered first.
        if (SimulSelectMode() == 0 && SelectionCount() > 0) {
            SetLastSingleSelection(SelectionEntry(SelectionCount() - 1));
        }
        DeselectAll();
        SetSimulSelectMode(true);
        AnnounceSimulSelectMode(1, this);
    } else if (event == 0) {
        DeselectAll();
        SetSimulSelectMode(false);
        if (CKeyPressHndlr* last = LastSingleSelection()) {
            int subIndex = 0;
            if (CCardDef* card = last->GetCard(&subIndex)) {
                SelectChannelFor(last, card, subIndex, 1);
            }
        }
        AnnounceSimulSelectMode(0, this);
    }
    return 1;
}

CUnselectHndlr::CUnselectHndlr() = default;

int CUnselectHndlr::CanPress(int& /*event*/) {
    return 1;
}

int CUnselectHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    if (event == 1) {
        DeselectAll();
        SetSimulSelectMode(false);
        AnnounceSimulSelectMode(0, this);
        NotifyHandlers(FunctionTypeId::AudioDistribution, 2, 0, nullptr);
    }
    return 1;
}
