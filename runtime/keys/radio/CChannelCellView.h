#pragma once

#include <string_view>

// What a channel cell handler shows through its key view: the indicators in
// the activity and state lines, the channel's name, the patch number and the
// blinking of the bottom band. The channel cell key view implements it; a
// cell without a key view shows nothing. Main thread only.
class CChannelCellView {
public:
    virtual ~CChannelCellView() = default;

    // Shows an indicator (167..188) in the activity line.
    virtual void SetActivityIndicator(int code) = 0;
    // Shows an indicator (167..188) in its state line (with two state lines,
    // codes from 180 on go to the second).
    virtual void SetStateIndicator(int code) = 0;
    // The channel's name as the key's caption; with redraw it is drawn at once.
    virtual void SetChannelName(std::string_view name, int redraw) = 0;
    // The number the next patch indicator shows.
    virtual void SetPatchNumber(int patch) = 0;
    // Inverts the bottom band, so that repeated calls make it blink.
    virtual void InvertIndicatorBand() = 0;
};
