#include "model/functions/CMessageBoxReceive.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CMessageBoxReceive> kMessageBoxReceiveFields[] = {
    OwnField(&CMessageBoxReceive::m_wBoxId),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CMessageBoxReceive, 71, 0x4000, kMessageBoxReceiveFields, UncheckedVersion(1))
