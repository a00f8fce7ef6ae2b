#pragma once

#include <cstdint>

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

class CCardDef;

// The Audio Distribution key: while held, sends the audio of the position's
// selected channels ("Select") or of its unselected channels ("Unselect")
// to the audio distribution card (opcode 73: sub-type 0 start, 1 stop, 4
// the intercom level).
class CAudioDistributionHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CAudioDistributionHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::AudioDistribution;
    static constexpr int kMaxEntries = 123;
    enum EType : int { kSelect = 0, kUnselect = 1 };

    // 1 when the ADC card exists, has both channels, is available and
    // ready; otherwise message 700 on a press, and 0. The release of a
    // started distribution always passes, so that it is stopped.
    int CanPress(int& event) override;
    // Press: the start command (then again to the own position when the
    // ADC takes no snapshot); anything else the stop command. A Select key
    // fills (start) or clears (stop) the Audio Dist. Display keys.
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
    // Type 68 events: 0 select refused, 1 unselect refused, 2 selection
    // changed, 3 and 4 intercom talk started and ended.
    int OnNotify(int functionType, intptr_t event, intptr_t value, const void* source) override;

    int GetType() const;
    // Builds the start command; returns the entry count.
    int BuildStartCommand(uint16_t destination);
    void BuildStopCommand(uint16_t destination);
    void SendIntercomLevel(uint8_t level);

private:
    // The ADC card of the position; null when none.
    static CCardDef* AdcCard();
    void Release();
};
