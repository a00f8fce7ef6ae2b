#pragma once

#include <cstdint>

#include "model/FunctionTypeIds.h"
#include "platform/CardPacket.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

class CCardDef;

// The Channel Frequency key: switches its channel (or the first selected
// channel) to frequency n (1 to 16), or with n = 0 ("Rotate") to the next
// one. A channel that keeps its frequency itself changes at once; otherwise
// the card is commanded (opcode 66) and its report awaited for about 250 ms.
class CChannelFrequencyHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CChannelFrequencyHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::ChannelFrequency;
    // How long a commanded change waits for the card's report, and how often
    // it looks.
    static constexpr uint32_t kReportWaitMs = 250;
    static constexpr uint32_t kReportPollMs = 50;

    CChannelFrequencyHndlr() = default;

    int CanPress(int& event) override;
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
    // While a "channel cell control" key's mode is pending: the channel cell
    // pressed next changes its transmit TRC to the key's frequency. Any
    // other key ends the mode; another such key of the same frequency is
    // consumed (1), every other key goes on as a press of its own (0).
    int OnOtherKey(CRtFunction* other, int event, CCanvas* dc, int value) override;
    // Ends the mode, announcing the state with the key's frequency in bits
    // 16 to 23.
    void EndMode(int functionType, int state, CKeyPressHndlr* source) override;
    // Builds (does not send) the frequency command to the card at the
    // circuit address; 0 when no card is there.
    int PrepareCommand(int address, int frequency) override;
    // The frequency command to the channel's card: opcode 66, 1 byte: the
    // frequency number (from 0).
    static CCardPacket FrequencyCommand(const CCardDef& card, uint8_t frequency);
    // A frequency report of the channel (event 16) becomes OnNotify with the
    // value's top byte cleared.
    int OnStatus(int event, intptr_t value, intptr_t state, const void* source) override;
    // Frequency keys of the same binding kind and frequency (bits 16 to 23
    // of the value) show the state in the value's low 16 bits: they light
    // while a key of their frequency is pressed.
    int OnNotify(int functionType, intptr_t bindingKind, intptr_t state, const void* source) override;

    // Changes the TRC's frequency for a press (a release changes nothing and
    // gives 1): to frequency n, or the next one for n = 0. Returns the new
    // frequency counted from 1, 0 when the card is not a TRC. Needs no key:
    // a recalled select group changes its channels' frequencies too.
    static int ChangeFrequency(CCardDef* card, int n, int press);
    // The transmit TRC of the first selected channel; null when none.
    static CCardDef* FirstSelectedTrc();

    // The key's frequency setting (0 rotate, 1 to 16).
    int GetFrequencySetting() const;

private:
    // The channel cell pressed in the mode: refusals, the change and the
    // announcements to the channel's cells and frequency keys.
    void ChangeCellFrequency(CRtFunction* cell, int event);
};
