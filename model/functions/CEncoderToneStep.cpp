/*
 * Holds the values of one tone step and copies, compares and archives them; the store and load
 * branches must list the fields in the same order.
 */
#include "model/functions/CEncoderToneStep.h"

#include "platform/CArchive.h"

IMPLEMENT_SERIAL_CLASS(CEncoderToneStep, CObject, 0)

CEncoderToneStep::CEncoderToneStep(const CEncoderToneStep* source) {
    // Null is a legal source: CEncoderFormatCustom passes it for an empty slot and gets a step of
    // zeros.
    if (source != nullptr) {
        CopyFrom(*source);
    }
}

CEncoderToneStep& CEncoderToneStep::CopyFrom(const CEncoderToneStep& other) {
    if (&other != this) {
        m_fFrequency1 = other.m_fFrequency1;
        m_fFrequency2 = other.m_fFrequency2;
        m_fLevel1 = other.m_fLevel1;
        m_fLevel2 = other.m_fLevel2;
        m_wDuration = other.m_wDuration;
    }
    return *this;
}

bool CEncoderToneStep::DiffersFrom(const CEncoderToneStep& other) const {
    // Floats are compared exactly, without tolerance: 1000.0 and 1000.5 Hz differ, and a NaN
    // differs even from itself.
    return m_fFrequency1 != other.m_fFrequency1 || m_fFrequency2 != other.m_fFrequency2 ||
           m_fLevel1 != other.m_fLevel1 || m_fLevel2 != other.m_fLevel2 || m_wDuration != other.m_wDuration;
}

void CEncoderToneStep::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<uint32_t>(1) << m_fFrequency1 << m_fFrequency2 << m_fLevel1 << m_fLevel2
           << m_wDuration;
    } else {
        uint32_t version = 0;
        // The version is read only to move past its 4 bytes; the other 18 are read alike whatever
        // it holds.
        ar >> version >> m_fFrequency1 >> m_fFrequency2 >> m_fLevel1 >> m_fLevel2 >> m_wDuration;
    }
}
