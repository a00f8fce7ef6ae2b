#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/CWordPtrMapMap.h"
#include "runtime/core/cards/ChannelKey.h"

// The channel assignments of every position: position address ->
// (assignment number 1 to 64 -> channel value in line-key form, kept as a
// pointer-sized value: ChannelKeyItem and ChannelKeyOf convert). Built
// from the positions' PIC line assignment records when the screens are
// ready and kept up to date by the assignment keys. Used on the main thread
// only.
class CAssignmentMap : public CWordPtrMapMap {
public:
    static constexpr uint16_t kNoPosition = 0xFFFF;

    // The channel value of a line assignment record's value B: its low
    // byte, with its bits 12 to 15 moved to bits 8 to 11.
    static uint16_t ChannelOfRecordValue(uint16_t valueB);

    // Refills the map from the line assignment records of every PIC of the
    // card table, tells the assignment keys (function type 6) and shows the
    // assignments of the position chosen with the Assignable Position keys.
    void Rebuild();
    // Clears the Assignment Place Holder keys (function type 3), then shows
    // each assignment of the position on them with its channel's caption;
    // nothing for kNoPosition.
    void ShowAssignments(uint16_t position) const;
    // The caption of the first Assignable Channel key registered for the
    // channel value; none when there is none.
    static std::optional<std::string> GetChannelCaption(uint16_t channel);
};
