#include "model/functions/CEncoderClear.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CEncoderClear> kEncoderClearFields[] = {
    OwnField(&CEncoderClear::m_wClearType),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CEncoderClear, 24, 0x4000, kEncoderClearFields, UncheckedVersion(1))
