#include "model/functions/CAllMute.h"

namespace {

using T = CAllMute;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_fMuteLevel),
    OwnField(&T::m_wDuration),
    OwnWordField(&T::m_nMuteAuxSpeakers),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CAllMute, 2, 0x0012, kFields, UncheckedVersion(1))
