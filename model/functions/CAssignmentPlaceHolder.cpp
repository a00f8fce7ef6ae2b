#include "model/functions/CAssignmentPlaceHolder.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CAssignmentPlaceHolder> kAssignmentPlaceHolderFields[] = {
    OwnWordField(&CAssignmentPlaceHolder::m_nAssignmentLock),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CAssignmentPlaceHolder, 3, 0x1000, kAssignmentPlaceHolderFields,
                             UncheckedVersion(1))
