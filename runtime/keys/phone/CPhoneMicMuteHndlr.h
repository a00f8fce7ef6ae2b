#pragma once

#include <cstdint>
#include <string>

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

class CPhoneLine;

// The Phone Mic Mute key: mutes the position microphone toward the lines on
// line while it is down; other Mic Mute keys follow.
class CPhoneMicMuteHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CPhoneMicMuteHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::PhoneMicMute;

    void InitHandler() override;
    int CanPress(int& event) override;
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
    int OnNotify(int functionType, intptr_t event, intptr_t value, const void* source) override;

private:
    CPhoneLine* m_pLine = nullptr;  // not owned
};
