#pragma once

#include "runtime/keys/core/CKeyPressHndlr.h"

// The Channel Patch Clear key: a press takes every channel still patched
// into the key's patch group out of it.
class CChannelPatchClearHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CChannelPatchClearHndlr)
public:
    CChannelPatchClearHndlr() = default;

    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
};
