#pragma once

#include <cstdint>
#include <string>

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

class CPhoneLine;

// The Phone Answer key: flashes while a line of its group rings, shows the
// line that rings longest and answers it; may bring a screen to the front
// once the line is on line.
class CPhoneAnswerHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CPhoneAnswerHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::PhoneAnswer;

    void InitHandler() override;
    int CanPress(int& event) override;
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
    int OnNotify(int functionType, intptr_t event, intptr_t value, const void* source) override;

    CPhoneLine* GetLine() const { return m_pLine; }

private:
    CPhoneLine* m_pLine = nullptr;  // not owned
};
