#pragma once

#include "model/FunctionTypeIds.h"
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
    static constexpr int kFunctionType = FunctionTypeId::E911BargeIn;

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
