#pragma once

#include <cstdint>

#include "runtime/keys/core/CKeyPressHndlr.h"

// The R2 Mute key: switches the R2 mute of its channel, of every selected
// channel, or (bound to channel cell control) of the next channel cell key
// pressed, which toggles. The key follows the card's report (event 44), not
// the press. Main thread only.
class CR2MuteHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CR2MuteHndlr)
public:
    static constexpr int kFunctionType = 44;
    static constexpr int kEventR2Mute = 44;

    CR2MuteHndlr() = default;

    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
    int OnChannelKey(CRtFunction* other, int event) override;
    int OnStatus(int event, intptr_t value, intptr_t state, const void* source) override;

    // The R2 mute command: opcode 67 to the channel card's address (sub-index
    // 0), sub-type 0, one byte: 1 on, 0 off. Message 6 for a card the table
    // does not hold, 103 for a card without the R2 Mute option; then nothing
    // is sent. 1 when sent.
    int SendR2Mute(uint16_t address, int on);

private:
    // On a press: shows the message, clears the on flag and releases the key.
    void Refuse(int event, int code);
};
