#pragma once

#include <cstdint>
#include <functional>

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

class CAuxiliaryOutput;

// The Auxiliary Output key: switches one relay output of the position or of
// a TRC, TRI, QPL or QTI card, as "Alternate Action", "Momentary", "Output
// On", "Output Off" or "Alternate With Headset" (on only while the headset
// is plugged in). "Output On" keys that share an interlock code are
// mutually exclusive. The relay state lives in the card objects' bit
// stores; the keys show it after every relay report of their owner.
//
// Every output handler is listed under function type 9 in creation order;
// the registered key says whose output it drives: the own position's
// address for a local output, else the bound card's index (0xFFFF while the
// owner is missing).
class CAuxiliaryOutputHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CAuxiliaryOutputHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::AuxiliaryOutput;
    // Output types.
    static constexpr int kTypeAlternate = 0;
    static constexpr int kTypeMomentary = 1;
    static constexpr int kTypeOutputOn = 2;
    static constexpr int kTypeOutputOff = 3;
    static constexpr int kTypeAlternateHeadset = 4;
    // Events of function type 9.
    static constexpr int kEventHeadset = 2;
    static constexpr int kEventRelays = 3;
    static constexpr int kEventHeadsetKey = 4;
    CAuxiliaryOutputHndlr() = default;

    void RegisterHandler() override;
    int CanPress(int& event) override;
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
    // Card status reaches an output key only as a notification: nothing.
    int OnStatus(int event, intptr_t value, intptr_t state, const void* source) override;
    int OnNotify(int functionType, intptr_t event, intptr_t value, const void* source) override;

    // Switches the key's output on or off at its owner and sends the
    // owner's whole relay bits.
    void SetOutput(int on);
    void SendCardRelays(uint16_t cardIndex, uint8_t relays);
    void SendLocalRelays(uint16_t relays);
    // Switches off every other "Output On" output of the interlock code and
    // brings the other keys of that code up to date.
    void ApplyInterlock(uint16_t code, uint16_t ownAddress);
    // The relay bits of the owner at that card index; 1 when read.
    int ReadRelayBits(uint16_t owner, uint16_t& bits);
    // Sends the owner's relay bits when they differ from `bits`.
    void SendRelaysIfChanged(uint16_t owner, uint16_t bits);
    // The key shows its output's state as the owner holds it.
    void RefreshFromOutputs(uint16_t owner);

    int GetHeadsetLatch() const { return m_nHeadsetLatch; }

private:
    const CAuxiliaryOutput* Output() const;
    bool IsLocal() const;
    // The output's bit in the bits of its owner kind; 0 outside the table.
    uint16_t OutputMask() const;

    int32_t m_nHeadsetLatch = 0;
};

// Where a local output's change is announced (the local control socket's
// output event: port, 1 on or 0 off); none by default.
using PositionOutputSink = std::function<void(int port, int on)>;
void SetPositionOutputSink(PositionOutputSink sink);
