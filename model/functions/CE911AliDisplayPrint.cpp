#include "model/functions/CE911AliDisplayPrint.h"

namespace {

using T = CE911AliDisplayPrint;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_nGroup),
    OwnField(&T::m_bPromptMessage, 2),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CE911AliDisplayPrint, 136, 0x4000, kFields, VersionThreshold(2))
