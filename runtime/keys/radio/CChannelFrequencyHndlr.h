#pragma once

#include <cstdint>

#include "runtime/keys/core/CKeyPressHndlr.h"

class CCardDef;

// The Channel Frequency key: switches its channel (or the first selected
// channel) to frequency n (1 to 16), or with n = 0 ("Rotate") to the next
// one. A channel that keeps its frequency itself changes at once; otherwise
// the card is commanded (opcode 66) and its report awaited for about 250 ms.
class CChannelFrequencyHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CChannelFrequencyHndlr)
public:
    static constexpr int kFunctionType = 16;
    static constexpr uint8_t kOpcodeFrequency = 66;
    static constexpr int kMsgSelectedInSimulSelect = 330;
    static constexpr int kMsgFrequencyNotProgrammed = 340;
    // How long a commanded change waits for the card's report, and how often
    // it looks.
    static constexpr uint32_t kReportWaitMs = 250;
    static constexpr uint32_t kReportPollMs = 50;

    CChannelFrequencyHndlr() = default;

    int CanPress(int& event) override;
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;

    // Changes the TRC's frequency for a press (a release changes nothing and
    // gives 1): to frequency n, or the next one for n = 0. Returns the new
    // frequency counted from 1, 0 when the card is not a TRC.
    int ChangeFrequency(CCardDef* card, int n, int press);
    // The transmit TRC of the first selected channel; null when none.
    static CCardDef* FirstSelectedTrc();

    // The key's frequency setting (0 rotate, 1 to 16).
    int GetFrequencySetting() const;
};
