#include "model/functions/CAniMessageDisplay.h"

namespace {

using T = CAniMessageDisplay;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnWordField(&T::m_nDisplayType),  OwnWordField(&T::m_nShowTime),  OwnWordField(&T::m_nShowDate),
    OwnWordField(&T::m_nShowCallerId), OwnWordField(&T::m_nShowGroup),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CAniMessageDisplay, 82, 0x0002, kFields, UncheckedVersion(1))
