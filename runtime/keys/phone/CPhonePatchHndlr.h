#pragma once

#include <cstdint>

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

class CCardDef;
class CPositionRuntime;

// The Phone Patch key (latching): connects the position's telephone handset
// to the one selected radio channel. The local CIC switches the patch
// (77/0); while the telephone party speaks (the card's voice detection) the
// patch keys the channel (1/1 with byte 1 and the position's audio slot 0)
// and unkeys it when the party stops (0/0, the same way).
//
// Besides the keys' handlers there is one keyless handler, Keyless(),
// kept in the position runtime, which holds the state of the last Phone
// Patch key pressed: the main frame and the channel keys act on the patch
// through it, and it owns the channel's transmit while it keys it. Main
// thread only.
class CPhonePatchHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CPhonePatchHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::PhonePatch;
    // Events of function type 40: another Phone Patch key changed (40), the
    // first telephone line went on line (41).
    static constexpr int kEventPatchKey = 40;
    static constexpr int kEventLineOnline = 41;

    CPhonePatchHndlr();
    ~CPhonePatchHndlr() override;

    // The patch on or off command: 77/0 to the local CIC, 3 bytes: the on
    // flag, 0, the low byte of the patched channel's circuit address.
    int PrepareCommand(int a, int b) override;
    // A press needs the telephone off hook (562), no telephone line on line
    // (573), Simul Select off (566) and one selected channel that can
    // transmit (560, 564); an on patch may always be switched off.
    int CanPress(int& event) override;
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
    // The channel's transmit request may proceed: keys it again while the
    // telephone party speaks.
    void OnTransmitRequest(CCardDef* trc) override;
    int OnNotify(int functionType, intptr_t bindingKind, intptr_t state, const void* source) override;

    // Keys the patched channel (or its linked card) for the patch; nothing
    // when the patch has keyed already or another key owns the channel.
    void SendPatchSetup(CCardDef* card);
    // Unkeys the patched channel (or its linked card); 1 when the unkey
    // command was sent.
    int SendPatchTransmit(CCardDef* card);
    // The global instance takes the handler's on flag, current card, circuit
    // address and primary card (nothing when the handler is the global one).
    void CopyToGlobal(const CPhonePatchHndlr& handler);

    // Off, with no channel (start-up and tests).
    void ResetPatch();

    // The running position's keyless phone patch handler, bound to no key;
    // it lives as long as the runtime.
    static CPhonePatchHndlr& Keyless(CPositionRuntime& runtime);

private:
    // The runtime's part that holds the keyless handler.
    struct CKeylessPart;
    struct KeylessTag {};
    explicit CPhonePatchHndlr(KeylessTag);

    bool IsPatchedCard(const CCardDef* card) const;
    void ReleasePatchedCard();

    bool m_bKeyless = false;
};

// 1 when the object is a phone patch handler.
bool IsPhonePatchHandler(const CKeyPressHndlr* handler);
