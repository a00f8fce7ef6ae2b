#pragma once

#include <cstdint>

#include "platform/CardPacket.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

// The Select key: selects its channel while on, unselects it when released
// (single select keeps one channel: selecting another first unselects the
// rest). Bound to "channel cell control" it instead starts a mode in which
// the channel cells pressed next are selected. Other keys select through
// the free functions below, without a handler of their own.
class CSelectHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CSelectHndlr)
public:
    CSelectHndlr();
    // Takes itself out of the selection (and as last single selection).
    ~CSelectHndlr() override;

    // The select command to the own position: opcode 72, 3 bytes: sub-index
    // << 4, card index, flags (bit 0 simultaneous select, bit 1 select); the
    // select event goes to the local control socket first.
    int PrepareCommand(int address, int select) override;
    int CanPress(int& event) override;
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
    int OnOtherKey(CRtFunction* other, int event, CCanvas* dc, int value) override;
    int OnNotify(int functionType, intptr_t bindingKind, intptr_t state, const void* source) override;

    // Selects (1) or unselects (0) the channel of the card and sub-index on
    // behalf of the owner: select command, selected flag, selection list,
    // listen level, unmuted, then the keys of the channel are told.
    void SelectFromHandler(CKeyPressHndlr* owner, CCardDef* card, int subIndex, int select);
};

// The select command to the own position (opcode 72, see PrepareCommand);
// the select event goes to the local control socket first.
CCardPacket AnnounceSelectCommand(uint16_t address, int select);

// SelectFromHandler for a select that no Select key makes: the keys of the
// channel are told by no key, so every one of them follows.
void SelectChannelFor(CKeyPressHndlr* owner, CCardDef* card, int subIndex, int select);
