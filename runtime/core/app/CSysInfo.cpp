/*
 * Loading must still read the unused value, so that whatever follows in the archive stays in step.
 */
#include "runtime/core/app/CSysInfo.h"

#include "platform/CArchive.h"

IMPLEMENT_SERIAL_CLASS(CSysInfo, CTimedObj, 0)

void CSysInfo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<uint32_t>(1);
    } else {
        uint32_t ignored = 0;
        ar >> ignored;
    }
}
