#pragma once

#include "runtime/keys/core/CKeyPressHndlr.h"

class CPhoneLine;

// The E911 Barge In key: listens to (or joins) a line another position has
// on line, while the key is held. Bound to " Phone Cell", a press waits for
// the Phone Cell key of the line instead: its press barges in, or, on the
// line already barged in on, ends the barge-in. A silent barge-in takes the
// line to the headset only.
class CE911BargeInHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CE911BargeInHndlr)
public:
    static constexpr int kFunctionType = 140;

    static constexpr int kMsgLineNotOnLine = 1610;
    static constexpr int kMsgPhoneOnLine = 1614;
    static constexpr int kMsgLineMissing = 1617;
    static constexpr int kMsgAlreadyBargedIn = 1618;
    static constexpr int kMsgConferenced = 1619;
    static constexpr int kMsgBargeInDisabled = 1660;

    int CanPress(int& event) override;
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
    int OnOtherKey(CRtFunction* other, int event, CCanvas* dc, int value) override;

    // 1 when this position may barge in on the line now; else the operator
    // is shown why and 0.
    int CanBargeIn(CPhoneLine* line);

private:
    // Whether the key waits for a Phone Cell key instead of naming a line.
    bool UsesPhoneCell() const;
    int IsSilent() const;
};
