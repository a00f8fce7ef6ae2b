#pragma once

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

// The Phone Conference key: puts the line on line into the position's phone
// conference, then a Phone Cell or Channel Cell key pressed next adds its
// line or channel to the conference (or takes it out).
class CPhoneConfHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CPhoneConfHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::PhoneConf;
    int CanPress(int& event) override;
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
    int OnOtherKey(CRtFunction* other, int event, CCanvas* dc, int value) override;

private:
    void ConferencePhoneCell(CRtFunction* other);
    void ConferenceChannelCell(CRtFunction* other);
};
