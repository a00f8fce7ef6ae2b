#pragma once

#include <string_view>

#include "runtime/keys/ani/CEmergencyIndicatorView.h"
#include "runtime/ui/keys/CScreenKey.h"

// The key view of the radio unit emergency indicator: "Emergency" over the
// unit that called one, "None" until a unit does.
class CIndicatorKey : public CScreenKey, public CEmergencyIndicatorView {
public:
    using CScreenKey::CScreenKey;

    // The base set-up; a ready key then gets two bands, the captions
    // "Emergency" and status line 1 "None" in the up look's colours.
    int Setup(int initialValue, QWidget* parentView) override;

    // Status line 1 shows the unit (cut to 15 characters) and the whole key
    // is redrawn on the view.
    void SetEmergencyUnit(std::string_view unit) override;
};
