#pragma once

#include <cstdint>

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

class CAlertMic;

// The Alert Tone Live key: the local CIC plays the key's two-tone alert into
// this position's microphone path (after its pre-tone delay), with the side
// tone and its level at the position so the dispatcher hears it too.
//
// A key that goes away while its tone is live switches it off first.
class CAlertMicHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CAlertMicHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::AlertMic;
    static constexpr uint8_t kCommandTone = 11;
    static constexpr uint8_t kCommandSideTone = 83;
    static constexpr uint8_t kCommandLevel = 81;
    static constexpr uint8_t kSideToneCode = 23;

    CAlertMicHndlr() = default;
    ~CAlertMicHndlr() override;
    CAlertMicHndlr(const CAlertMicHndlr&) = delete;
    CAlertMicHndlr& operator=(const CAlertMicHndlr&) = delete;

    // Accepted when the key has its function data.
    int CanPress(int& event) override;
    // A press starts the tone (11/1 to the CIC, side tone 83/1 and level
    // 81/1 to the own position); any other event stops it (11/0, level 0).
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
    // The tone ended (function type 120): the key shows released and the
    // side tone level goes to 0.
    int OnNotify(int functionType, intptr_t bindingKind, intptr_t state, const void* source) override;

    // Whether this key has started the tone and not yet stopped it.
    bool IsToneOn() const { return m_bToneOn; }

    // The side tone level byte for a system alert/paging side tone level in
    // dB: 11 at -10 dB and above, below that 11 - trunc(0.22 x the dB under
    // -10), so 6 at -35 dB.
    static uint8_t SideToneLevelByte(float db);

private:
    void SendToneOn(const CAlertMic& data);
    void SendToneOff();
    // The level packet (81/1 to the own position) with the given level.
    void SendLevel(uint8_t level);

    bool m_bToneOn = false;
};
