/*
 * Ties the auxiliary output key to its archive through one ordered table; the two reserved members
 * keep their places so that the interlock code after them stays aligned.
 */
#include "model/functions/CAuxiliaryOutput.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CAuxiliaryOutput> kAuxiliaryOutputFields[] = {
    OwnField(&CAuxiliaryOutput::m_wOutputType),    OwnField(&CAuxiliaryOutput::m_wIoPort),
    OwnField(&CAuxiliaryOutput::m_nReserved),      OwnField(&CAuxiliaryOutput::m_wReserved),
    OwnField(&CAuxiliaryOutput::m_wInterlockCode),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CAuxiliaryOutput, 9, 0x244A, kAuxiliaryOutputFields, UncheckedVersion(1))
