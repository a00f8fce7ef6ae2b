#pragma once

#include <string>

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"
#include "runtime/keys/core/CKeyViewFace.h"

class CEncoderStackView;
struct CEncoderStackEntry;

// The Encoder Stack key: lists the stacked pages with their states (and
// call codes, when the key shows them) and follows every change of the
// stack. Its time-out applies to the stack when a page is added. Only a key
// with a stack view takes part.
class CEncoderStackHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CEncoderStackHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::EncoderStack;

    // The title line: "Name/Format     ", "   Cap Code    " when codes are
    // shown, "   Status".
    void InitHandler() override;
    // Function type 31: event 24 (2 cleared, 3 last removed, 4 remove the
    // selected row), 29 (row `value` changed), 70 with value 16 (a page was
    // added). Other types go to the base.
    int OnNotify(int functionType, intptr_t event, intptr_t value, const void* source) override;

    // The row of an entry: its caption (the owner's key caption when it has
    // none, "?" without an owner) in 16 of 19 columns, the code in 12 of 15
    // when shown, then the status text (7 at most).
    std::string RowText(const CEncoderStackEntry& entry) const;

private:
    CEncoderStackView* View() const;
    bool ShowsCodes() const;

    CKeyViewFace<CEncoderStackView> m_view;
};
