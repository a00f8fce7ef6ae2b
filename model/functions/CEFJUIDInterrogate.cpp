#include "model/functions/CEFJUIDInterrogate.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CEFJUIDInterrogate> kEFJUIDInterrogateFields[] = {
    OwnByteField(&CEFJUIDInterrogate::m_bAssignable),
    OwnField(&CEFJUIDInterrogate::m_wUID),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CEFJUIDInterrogate, 97, 0x0001, kEFJUIDInterrogateFields, UncheckedVersion(1))
