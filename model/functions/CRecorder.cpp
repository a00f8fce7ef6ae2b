#include "model/functions/CRecorder.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CRecorder> kRecorderFields[] = {
    OwnField(&CRecorder::m_wCommand),
    OwnField(&CRecorder::m_wComPort),
    OwnField(&CRecorder::m_wManufacturer),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CRecorder, 45, 0x4000, kRecorderFields, UncheckedVersion(1))
