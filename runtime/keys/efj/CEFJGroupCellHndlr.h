#pragma once

#include <cstdint>

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

class CEFJGroupCell;

// The trunking talk group cell: shows its group's name and, press by press,
// walks through the call states a cell can show (a demonstration: the
// trunking system sends the position nothing). A cell that follows an
// assignable group slot takes the group chosen there.
class CEFJGroupCellHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CEFJGroupCellHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::EFJGroupCell;
    static constexpr int kSteps = 8;

    CEFJGroupCellHndlr();

    void InitHandler() override;
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
    // Function type 94, value slot << 16 | group: an assignable group key
    // chose the group of that slot.
    int OnNotify(int functionType, intptr_t event, intptr_t value, const void* source) override;

    int GetStep() const { return m_nStep; }

private:
    const CEFJGroupCell* Data() const;

    int m_nStep = 0;
};
