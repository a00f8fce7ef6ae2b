#include "model/functions/CSpeakerVolume.h"

namespace {

using T = CSpeakerVolume;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_wSpeaker),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CSpeakerVolume, 55, 0x4000, kFields, UncheckedVersion(1))
