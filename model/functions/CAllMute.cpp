#include "model/functions/CAllMute.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CAllMute> kAllMuteFields[] = {
    OwnField(&CAllMute::m_fMuteLevel),
    OwnField(&CAllMute::m_wDuration),
    OwnWordField(&CAllMute::m_nMuteAuxSpeakers),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CAllMute, 2, 0x0012, kAllMuteFields, UncheckedVersion(1))
