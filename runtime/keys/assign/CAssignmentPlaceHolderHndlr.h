#pragma once

#include <cstdint>

#include "model/FunctionTypeIds.h"
#include "runtime/keys/assign/AssignmentOps.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

class CAssignableChannelHndlr;

// The Assignment Place Holder key of assignment number n (the key's
// assignable channel number, 1 to 64): latched with the channel's caption
// while the selected position has a channel under n. An Assignable Channel
// key's mode assigns its channel here; releasing the latched key clears
// the assignment. A locked place holder refuses a new channel but can be
// cleared.
class CAssignmentPlaceHolderHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CAssignmentPlaceHolderHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::AssignmentPlaceHolder;

    // Registers under function type 3 (every place holder hears the
    // assignment events).
    void InitHandler() override;
    // Only the release of a latched key passes; the rest is refused silently.
    int CanPress(int& event) override;
    // Release: clears the assignment of the selected position's number n
    // and sends it.
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
    // Builds the assignment command of the record: opcode 89, sub-type 1,
    // to every position (0x8000).
    void PrepareAssignmentCommand(const SAssignmentRecord& record);
    // Type 3, event 0 or n: caption cleared, then set for an assignment;
    // the key latched while assigned.
    int OnNotify(int functionType, intptr_t event, intptr_t value, const void* source) override;

    // Assigns the channel of the Assignable Channel handler to number n of
    // the selected position and sends the change; 1 when it was made.
    int AssignChannel(CAssignableChannelHndlr& channel);
    // n from the function data; 0 when it is not 1 to 64.
    int GetNumber() const;
    int IsLocked() const;
};
