#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

// The Assignable Channel key, bound to a TRC or a TRI receiver: the first
// half of an assignment. Its press starts a mode that the next Assignment
// Place Holder key completes (the channel becomes that number of the
// selected position); every Assignable Channel key of the same channel
// shows the mode.
class CAssignableChannelHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CAssignableChannelHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::AssignableChannel;

    // The base check; then on a press message 2 without a card and 852
    // while no position is selected for assignment.
    int CanPress(int& event) override;
    // The base, then the mode: pending while pressed, and the channel's
    // Assignable Channel keys follow the state.
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
    // A place holder press assigns this channel; see the class comment.
    int OnOtherKey(CRtFunction* other, int event, CCanvas* dc, int value) override;
    void EndMode(int functionType, int state, CKeyPressHndlr* source) override;

    // The channel in assignment record form: card index in bits 0-7, the
    // TRI receiver in bits 12-15; 0 without a card.
    uint16_t GetRecordChannel();
    // The caption to show on place holders: the key's own caption, else
    // (no key view) that of the first key of the channel with the same
    // function; none when there is none.
    std::optional<std::string> GetAssignmentCaption();
};
