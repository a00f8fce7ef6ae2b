/*
 * Archives one recording as a fixed run of fields, read back in the order written: six 32-bit and
 * two 16-bit values, 28 bytes.
 */
#include "runtime/core/recorder/CRecordingInfo.h"

#include "platform/CArchive.h"

void CRecordingInfo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << kRecordingSchema << m_nSequence << m_nKey << m_tStart << m_nSeconds << m_nSamples
           << m_nFirstBlock << m_nLastBlock;
    } else {
        int32_t schema = 0;
        ar >> schema >> m_nSequence >> m_nKey >> m_tStart >> m_nSeconds >> m_nSamples >> m_nFirstBlock >>
            m_nLastBlock;
    }
}
