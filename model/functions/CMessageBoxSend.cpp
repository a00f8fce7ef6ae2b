#include "model/functions/CMessageBoxSend.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CMessageBoxSend> kMessageBoxSendFields[] = {
    OwnField(&CMessageBoxSend::m_wBoxId),
    OwnWordField(&CMessageBoxSend::m_nCrossIndicate, 2),
    OwnField(&CMessageBoxSend::m_strMessageText, 3),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CMessageBoxSend, 72, 0x4000, kMessageBoxSendFields, ExactVersions(1, 3))
