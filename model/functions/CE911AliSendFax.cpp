#include "model/functions/CE911AliSendFax.h"

namespace {

using T = CE911AliSendFax;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_nGroup),
    OwnField(&T::m_strFaxNumber),
    OwnField(&T::m_bPromptMessage),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CE911AliSendFax, 139, 0x4000, kFields, UncheckedVersion(1))
