/*
 * Lists the five archived members of the auxiliary input key in block order, with no minimum
 * layout on any, and passes the table to the class macro.
 */
#include "model/functions/CAuxiliaryInput.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CAuxiliaryInput> kAuxiliaryInputFields[] = {
    OwnField(&CAuxiliaryInput::m_wInputType),    OwnField(&CAuxiliaryInput::m_wIoPort),
    OwnField(&CAuxiliaryInput::m_strScreenName), OwnField(&CAuxiliaryInput::m_fAlarmTone),
    OwnField(&CAuxiliaryInput::m_wAlarmWord),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CAuxiliaryInput, 8, 0x244A, kAuxiliaryInputFields, UncheckedVersion(1))
