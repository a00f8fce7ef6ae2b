#pragma once

#include <string_view>

#include "drawing/ColorRef.h"
#include "runtime/keys/radio/ChannelIndicatorIds.h"

// One indicator a channel cell shows in a status line: its text and colours.
struct SChannelIndicator {
    // An indicator text keeps at most this many characters.
    static constexpr size_t kMaxText = 15;

    std::string_view text;
    COLORREF textColour;
    COLORREF backColour;
};

// The table entry of an indicator code; null for a code outside 167..188.
// The patch indicator's text is a format that takes the patch number
// ("Ptch %d").
const SChannelIndicator* FindChannelIndicator(int code);
