#include "model/functions/CEncoderPicklist.h"

namespace {

using T = CEncoderPicklist;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_strGroupName),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CEncoderPicklist, 27, 0x4000, kFields, UncheckedVersion(1))
