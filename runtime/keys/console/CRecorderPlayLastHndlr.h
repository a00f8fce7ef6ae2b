#pragma once

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

// The Recorder Play Last key: held, it plays the last select or telephone
// recording back; its release stops the playback and lets go of the other
// Play Last keys of the same recorder.
class CRecorderPlayLastHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CRecorderPlayLastHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::RecorderPlayLast;

    CRecorderPlayLastHndlr();

    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
    // Function type 81 from another Play Last key of the same recorder type:
    // this key goes up.
    int OnNotify(int functionType, intptr_t event, intptr_t value, const void* source) override;

private:
    int RecorderType() const;
};
