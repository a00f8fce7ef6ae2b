#pragma once

#include <string_view>

#include "drawing/ColorRef.h"

// One indicator a channel cell shows in a status line: its text and colours.
struct SChannelIndicator {
    // An indicator text keeps at most this many characters.
    static constexpr size_t kMaxText = 15;

    std::string_view text;
    COLORREF textColour;
    COLORREF backColour;
};

// The channel cell's indicator codes.
enum ChannelIndicator {
    kIndicatorFail = 167,
    kIndicatorTakeover = 168,
    kIndicatorOffline = 169,
    kIndicatorXmit = 170,
    kIndicatorBusy = 171,
    kIndicatorCrossBusy = 172,
    kIndicatorLocalBusy = 173,
    kIndicatorIntercom = 174,
    kIndicatorCall = 175,
    kIndicatorMonitor = 176,
    kIndicatorSelect = 177,
    kIndicatorMute = 178,
    kIndicatorBlank = 179,
    kIndicatorEip = 180,
    kIndicatorPatch = 181,
    kIndicatorConference = 182,
    kIndicatorBusyConference = 183,
    kIndicatorPhonePatch = 184,
    kIndicatorRepeaterDisable = 185,
    kIndicatorSelfRepeat = 186,
    kIndicatorR2Mute = 187,
    kIndicatorBlank2 = 188,
    kFirstChannelIndicator = kIndicatorFail,
    kLastChannelIndicator = kIndicatorBlank2,
};

// The table entry of an indicator code; null for a code outside 167..188.
// The patch indicator's text is a format that takes the patch number
// ("Ptch %d").
const SChannelIndicator* FindChannelIndicator(int code);
