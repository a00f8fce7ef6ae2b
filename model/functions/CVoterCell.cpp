#include "model/functions/CVoterCell.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CVoterCell> kVoterCellFields[] = {
    OwnField(&CVoterCell::m_wIoPort),
    OwnField(&CVoterCell::m_wVoterType),
    OwnField(&CVoterCell::m_strInterlockCode),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CVoterCell, 62, 0x000A, kVoterCellFields, UncheckedVersion(1))
