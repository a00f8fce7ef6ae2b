#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/functions/CEncoderFormatBase.h"
#include "model/functions/CEncoderToneStep.h"

// "Custom": a fixed sequence of tone steps (the editor keeps 1 to 23); code
// plan and talk delay are not its own. Own field in the archive: the steps as
// an object array (count, then one object record per step, null allowed),
// before the base block.
class CEncoderFormatCustom : public CEncoderFormatOf<CEncoderFormatCustom, ENCODER_FORMAT_CUSTOM> {
    DECLARE_SERIAL_CLASS(CEncoderFormatCustom)
public:
    explicit CEncoderFormatCustom(const CEncoderFormatCustom* source = nullptr);

    // Its tones are fixed, so no call code is sent: empties the code and
    // accepts it.
    bool IsValidCode(std::string& code) const override;

    // Replaces the steps by copies of the other's, in order; an empty slot
    // there gives a step of zeros here.
    void CopyOwnFields(const CEncoderFormatCustom& other);
    // Equal when both hold the same number of steps and no pair of steps
    // differs; an empty slot on either side is a difference.
    bool OwnFieldsEqual(const CEncoderFormatCustom& other) const;
    // A load first drops the steps held; every element read must be a
    // CEncoderToneStep.
    void SerializeOwnFields(CArchive& ar);

    std::vector<std::unique_ptr<CEncoderToneStep>> m_toneSteps;
};
