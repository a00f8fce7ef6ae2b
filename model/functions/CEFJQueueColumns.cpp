#include "model/functions/CEFJQueueColumns.h"

#include "model/functions/FieldArchive.h"

void CEFJQueueColumns::Serialize(CArchive& ar) {
    for (int32_t* flag :
         {&m_bDate, &m_bStatus, &m_bPriority, &m_bSiteName, &m_bHomeRepeater, &m_bGroupId, &m_bUnitId}) {
        ArchiveByteAs32(ar, *flag);
    }
}
