#include "model/functions/CSpeakerVolume.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CSpeakerVolume> kSpeakerVolumeFields[] = {
    OwnField(&CSpeakerVolume::m_wSpeaker),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CSpeakerVolume, 55, 0x4000, kSpeakerVolumeFields, UncheckedVersion(1))
