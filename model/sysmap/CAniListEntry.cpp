/*
 * Stores and loads a caller's name and group, in the same order both ways, after a version number.
 */
#include "model/sysmap/CAniListEntry.h"

#include "platform/CArchive.h"

IMPLEMENT_SERIAL_CLASS(CAniListEntry, CObject, 0)

void CAniListEntry::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<uint32_t>(1) << m_strCallerName << m_strGroup;
    } else {
        uint32_t version = 0;
        ar >> version >> m_strCallerName >> m_strGroup;
    }
}
