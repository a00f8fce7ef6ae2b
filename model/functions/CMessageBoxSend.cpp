#include "model/functions/CMessageBoxSend.h"

namespace {

using T = CMessageBoxSend;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_wBoxId),
    OwnWordField(&T::m_nCrossIndicate, 2),
    OwnField(&T::m_strMessageText, 3),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CMessageBoxSend, 72, 0x4000, kFields, ExactVersions(1, 3))
