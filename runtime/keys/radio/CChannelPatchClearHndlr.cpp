/*
 * Empties one patch group on a press: first the radio channels registered under the key's group,
 * then the telephone lines patched into it. It only sends unpatch commands, through
 * CChannelPatchHndlr, and does not edit the registry itself. A release does nothing.
 */
#include "runtime/keys/radio/CChannelPatchClearHndlr.h"

#include <cstdint>
#include <set>
#include <vector>

#include "model/functions/CChannelPatchClear.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CPhoneLine.h"
#include "runtime/keys/core/ChannelState.h"
#include "runtime/keys/radio/CChannelPatchHndlr.h"

IMPLEMENT_SERIAL_CLASS(CChannelPatchClearHndlr, CKeyPressHndlr, 0)

int CChannelPatchClearHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    const auto* data = dynamic_cast<const CChannelPatchClear*>(m_pFunctionData);
    if (event != 1 || data == nullptr) {
        return 1;
    }
    const auto group = static_cast<uint8_t>(data->m_wPatchGroup);
    // Unpatching changes the registry as the reports come in: walk a copy.
    std::vector<uint16_t> channels;
    CChannelKeyListMap& registry = Runtime().PatchGroupRegistry();
    for (auto pos = registry.GetHeadPosition(group); pos;) {
        channels.push_back(ChannelKeyOf(registry.GetNext(pos)));
    }
    for (const uint16_t channel : channels) {
        // A channel key holds the card index in its low byte and the sub-index in bits 8 to 11:
        // 0x0215 is card 0x15, sub-index 2.
        const int subIndex = (channel >> 8) & 0x0F;
        CCardDef* card = TheCardTable().GetCard(channel & 0xFF);
        // The channel's current group is checked again, so one that has left the group or moved to
        // another is not unpatched.
        if (card != nullptr && GetChannelPatchNumber(card, subIndex) == group) {
            CChannelPatchHndlr::SendPatch(card, subIndex, false, group);
        }
    }
    // Then the telephone lines in the group; the two cards of a redundant
    // pair serve one line, which is unpatched once.
    std::set<uint16_t> unpatched;
    for (const auto& [key, line] : TheCardTable().LinesByKey()) {
        uint8_t current = 0;
        uint16_t channel = 0;
        line->GetPatch(current, channel);
        // The address is recorded only once the group matches, so a card of the pair that does not
        // report the group cannot suppress the command for the one that does.
        if (current == group && unpatched.insert(line->GetLineAddress()).second) {
            CChannelPatchHndlr::SendLinePatch(*line, 0);
        }
    }
    return 1;
}
