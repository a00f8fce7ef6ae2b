#pragma once

#include "runtime/keys/core/CSustainKeyPressHndlr.h"

// A Volume Macro key: a long press stores the position's current listening
// set-up (speakers, channel volumes, mutes and selections) under the key's
// caption in the volume macro map and saves the map to "VUMACRO.MAC" of the
// current group; a short press applies the set-up stored under the caption
// (speakers, channel volumes and mutes, telephone on-line), leaving the
// channel selection as it is. A key without caption, or never stored, does
// nothing. The local UDP control presses these keys by caption.
class CVolumeMacroHndlr : public CSustainKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CVolumeMacroHndlr)
public:
    CVolumeMacroHndlr() = default;

    // Entered under its caption for the local UDP control, then the base
    // registration.
    void RegisterHandler() override;
    int OnShortPress(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
    void OnLongPress() override;
};
