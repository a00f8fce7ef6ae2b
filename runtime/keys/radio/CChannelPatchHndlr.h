#pragma once

#include <cstdint>
#include <span>

#include "model/FunctionTypeIds.h"
#include "platform/CardPacket.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

class CCardDef;
class CPhoneLine;

// The Channel Patch key: puts its channel into the key's patch group (1 to
// 64) while on and takes it out when off. A TRC in a telephone conference
// (patch group above 64) is refused with operator message 1121. Bound to
// "channel cell control", a press starts a mode for the next channel cell.
// The keys of a group show whether their channel is in it (event 162).
class CChannelPatchHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CChannelPatchHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::ChannelPatch;

    CChannelPatchHndlr() = default;

    // A macro's latching press (-1) acts as a press.
    int CanPress(int& event) override;
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
    // The channel cell pressed in the mode: its channel leaves the key's
    // group when in it, else joins it. A cell without a key (a macro step)
    // patches it anew when in the group and first takes it out of its
    // current group when not.
    int OnChannelKey(CRtFunction* other, int event) override;
    // While a "channel cell control" key's mode is pending: a Phone Cell
    // key pressed next patches its telephone line into the key's group, or
    // takes it out when it is in it already. Channel cells go on to
    // OnChannelKey; other keys end the mode as the base does.
    int OnOtherKey(CRtFunction* other, int event, CCanvas* dc, int value) override;
    // Ends the mode, announcing the state with the patch group in bits 8 to
    // 15.
    void EndMode(int functionType, int state, CKeyPressHndlr* source) override;
    // Builds and sends the patch command of the channel at the circuit
    // address: the low byte of `value` on (1) or off, the group above it.
    int PrepareCommand(int address, int value) override;
    // A patch group report (event 162, value = group << 8 | in patch) for
    // this key's group: the key follows.
    int OnStatus(int event, intptr_t value, intptr_t state, const void* source) override;
    int OnNotify(int functionType, intptr_t bindingKind, intptr_t state, const void* source) override;

    // Sends the patch command to the channel's card: opcode 76, sub-type 1
    // patch or 0 unpatch, 4 bytes: the group, the own position address (high
    // byte, low byte), the receiver index (0 for a TRC, receiver - 1 for a
    // TRI). In Demo Mode the channel answers as the card would: its patch
    // state follows the command and the patch group handling runs. Needs no
    // key: the Channel Patch Clear keys send it too.
    static void SendPatch(CCardDef* card, int subIndex, bool on, uint8_t group);
    // Sends the telephone line patch command to the line's card: opcode 76,
    // sub-type 1 patch or 0 unpatch, 4 bytes: the new group (0 to unpatch),
    // the own position address (high byte, low byte), the line index.
    static void SendLinePatch(const CPhoneLine& line, uint8_t group);

    // The key's patch group (1 when it has no function data).
    uint8_t GetPatchGroup() const;

private:
    static void SimulateDemoPatch(CCardDef* card, int subIndex, std::span<const uint8_t> command);
    // The patch command to the card: sub-type 1 on or 0 off, the group, the
    // own position address, the receiver or line index.
    static CCardPacket PatchCommand(const CCardDef& card, bool on, uint8_t group, uint8_t index);
    // The Phone Cell key pressed in the mode: its line joins or leaves the
    // group, or the refusal is shown.
    void PatchPhoneCellLine(CRtFunction* cell, int event);
};
