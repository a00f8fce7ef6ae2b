#include "model/functions/CEFJQueueColumns.h"

#include "model/functions/FunctionArchive.h"

void CEFJQueueColumns::Serialize(CArchive& ar) {
    for (int32_t* flag :
         {&m_bDate, &m_bStatus, &m_bPriority, &m_bSiteName, &m_bHomeRepeater, &m_bGroupId, &m_bUnitId}) {
        ExchangeAsByte(ar, *flag);
    }
}
