#pragma once

#include <cstdint>

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

// The Position Last Call key: talks back, while held, to the position that
// called this one last. A call (type 112 event 0 with the caller's card
// index) shows the caller's name in status line 1 and, with "Pop Up On New
// Call", brings the key's screen up. Message 1202 before any call, 506
// while a channel transmits. Main thread only.
class CPosLastCallHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CPosLastCallHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::PosLastCall;
    static constexpr uint16_t kNoCaller = 0xFFFF;

    CPosLastCallHndlr() = default;

    void InitHandler() override;
    int CanPress(int& event) override;
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
    int OnNotify(int functionType, intptr_t bindingKind, intptr_t state, const void* source) override;

    uint16_t GetLastCaller() const { return m_wLastCaller; }

private:
    uint16_t m_wLastCaller = kNoCaller;
};
