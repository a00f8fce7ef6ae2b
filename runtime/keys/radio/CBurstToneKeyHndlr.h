#pragma once

#include <cstdint>
#include <string>

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

class CRtTrcInfo;

// The Burst Tone key: chooses the single-frequency burst its channel sends
// each time it is keyed. It sends no packet; it stores the burst on the
// channel's usable TRC, and the burst keys of the same channel show which
// one is chosen (pressing one releases the others).
class CBurstToneKeyHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CBurstToneKeyHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::BurstToneKey;
    // Value of event 11 when a select group restored the channel's burst.
    static constexpr int kValueRestored = 10;

    CBurstToneKeyHndlr() = default;

    // The key handler checks; refused while the key is on; a latching press
    // (-1) becomes a press.
    int CanPress(int& event) override;
    // A press with a current card stores the burst and tells the channel's
    // burst keys and burst displays; with Auto Hide the pop-up screen
    // holding the key is hidden.
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
    // Stores the key's burst on the usable TRC (no packet). Returns 1 when
    // stored.
    int SendCommands(CKelvoThread* thread = nullptr) override;
    // Event 11: another burst key pressed on the channel (value 1) releases
    // this one; a restored burst (value 10) shows this key on when it is
    // the channel's burst.
    int OnStatus(int event, intptr_t value, intptr_t state, const void* source) override;

protected:
    // The key's burst name and whether Auto Hide is set.
    virtual std::string BurstName() const;
    virtual bool AutoHide() const;
    // Writes the key's burst onto the TRC.
    virtual void StoreBurst(CRtTrcInfo& trc) const;
    // Whether the channel's stored burst is this key's.
    virtual bool IsChannelBurst(const CRtTrcInfo& trc) const;
};
