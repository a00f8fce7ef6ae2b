/*
 * Describes the display flags in one table for the class macro. They are 32-bit in memory but
 * archived as WORDs, so a value must fit 16 bits to survive saving.
 */
#include "model/functions/CAniMessageDisplay.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CAniMessageDisplay> kAniMessageDisplayFields[] = {
    OwnWordField(&CAniMessageDisplay::m_nDisplayType), OwnWordField(&CAniMessageDisplay::m_nShowTime),
    OwnWordField(&CAniMessageDisplay::m_nShowDate),    OwnWordField(&CAniMessageDisplay::m_nShowCallerId),
    OwnWordField(&CAniMessageDisplay::m_nShowGroup),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CAniMessageDisplay, 82, 0x0002, kAniMessageDisplayFields, UncheckedVersion(1))
