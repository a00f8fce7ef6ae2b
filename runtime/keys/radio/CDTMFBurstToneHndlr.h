#pragma once

#include <string>

#include "model/FunctionTypeIds.h"
#include "runtime/keys/radio/CBurstToneKeyHndlr.h"

// The DTMF Burst Tone key: as the Burst Tone key, with a DTMF digit string
// (at most 6 digits) as the burst.
class CDTMFBurstToneHndlr : public CBurstToneKeyHndlr {
    DECLARE_SERIAL_CLASS(CDTMFBurstToneHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::DTMFBurstTone;

    CDTMFBurstToneHndlr() = default;

protected:
    std::string BurstName() const override;
    bool AutoHide() const override;
    void StoreBurst(CRtTrcInfo& trc) const override;
    bool IsChannelBurst(const CRtTrcInfo& trc) const override;
};
