#pragma once

#include <cstdint>
#include <span>

#include "runtime/keys/core/CKeyPressHndlr.h"

class CCardDef;

// The Channel Patch key: puts its channel into the key's patch group (1 to
// 64) while on and takes it out when off. A TRC in a telephone conference
// (patch group above 64) is refused with operator message 1121. Bound to
// "channel cell control", a press starts a mode for the next channel cell.
// The keys of a group show whether their channel is in it (event 162).
class CChannelPatchHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CChannelPatchHndlr)
public:
    static constexpr int kFunctionType = 18;
    static constexpr uint8_t kOpcodePatch = 76;
    static constexpr int kLastPatchGroup = 64;
    static constexpr int kMsgConferencedChannel = 1121;

    CChannelPatchHndlr() = default;

    // A macro's latching press (-1) acts as a press.
    int CanPress(int& event) override;
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
    // The channel cell pressed in the mode: its channel leaves the key's
    // group when in it, else joins it. A cell without a key (a macro step)
    // patches it anew when in the group and first takes it out of its
    // current group when not.
    int OnChannelKey(CRtFunction* other, int event) override;
    // A patch group report (event 162, value = group << 8 | in patch) for
    // this key's group: the key follows.
    int OnStatus(int event, intptr_t value, intptr_t state, const void* source) override;
    int OnNotify(int functionType, intptr_t bindingKind, intptr_t state, const void* source) override;

    // Sends the patch command to the channel's card: opcode 76, sub-type 1
    // patch or 0 unpatch, 4 bytes: the group, the own position address (high
    // byte, low byte), the receiver index (0 for a TRC, receiver - 1 for a
    // TRI). In Demo Mode the channel answers as the card would: its patch
    // state follows the command and the patch group handling runs.
    void SendPatch(CCardDef* card, int subIndex, bool on, uint8_t group);

    // The key's patch group (1 when it has no function data).
    uint8_t GetPatchGroup() const;

private:
    static void SimulateDemoPatch(CCardDef* card, int subIndex, std::span<const uint8_t> command);
};
