#pragma once

#include <string>

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

class CEncoderSingleButtonHndlr;

// The Encoder Program key: while its mode is pending, the next Encoder
// Single Button key touched takes the code shown in the entry display as
// its page (a programmable key only); the page is kept under the key's
// caption in "ENCPAGE.MAC". Any other key ends the mode.
class CEncoderProgramHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CEncoderProgramHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::EncoderProgram;
    static constexpr const char* kFileName = "ENCPAGE.MAC";

    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
    int OnOtherKey(CRtFunction* other, int event, CCanvas* dc, int value) override;

    // Gives the single-button key the code shown, stored under `name`. 0
    // when done (or nothing to change), else the operator message: 540 not
    // programmable, 532 no display or no valid code, 542 not saved.
    static int Program(CEncoderSingleButtonHndlr& key, const std::string& name);
};
