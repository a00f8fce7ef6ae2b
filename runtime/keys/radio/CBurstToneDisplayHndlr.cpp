/*
 * Shows the channel's burst tone name as the key's caption, starting blank and reading the name
 * again from the card on each matching status event.
 */
#include "runtime/keys/radio/CBurstToneDisplayHndlr.h"

#include <array>

#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/keys/core/CKeyView.h"

IMPLEMENT_SERIAL_CLASS(CBurstToneDisplayHndlr, CKeyPressHndlr, 0)

void CBurstToneDisplayHndlr::InitHandler() {
    if (CKeyView* view = GetKeyView()) {
        view->SetCaption("");
    }
}

int CBurstToneDisplayHndlr::OnStatus(int event, intptr_t /*value*/, intptr_t /*state*/,
                                     const void* /*source*/) {
    if (event != kFunctionType) {
        return 0;
    }
    // Zero-filled, so without a TRC card the caption becomes empty instead of keeping an old name.
    std::array<char, 16> name{};
    if (const auto* trc = dynamic_cast<const CRtTrcInfo*>(GetCard())) {
        trc->GetBurstToneName(name);
    }
    if (CKeyView* view = GetKeyView()) {
        view->SetCaption(name.data());
    }
    return 1;
}
