#pragma once

#include <cstdint>
#include <string>

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

class CPhoneLine;

// The Phone Outgoing Line key: seizes an idle line of its group; when
// another position takes that line first it moves on to the next one.
class CPhoneOutgoingHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CPhoneOutgoingHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::PhoneOutgoing;

    void InitHandler() override;
    int CanPress(int& event) override;
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
    int OnNotify(int functionType, intptr_t event, intptr_t value, const void* source) override;

    CPhoneLine* GetLine() const { return m_pLine; }
    bool IsSeizing() const { return m_nSeizing != 0; }

private:
    CPhoneLine* m_pLine = nullptr;  // not owned
    int32_t m_nSeizing = 0;
};
