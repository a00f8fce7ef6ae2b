#include "model/functions/CVoterControl.h"

#include "model/functions/FieldArchive.h"

IMPLEMENT_FUNCTION_CLASS(CVoterControl, 63, 0x4000)

CVoterControl& CVoterControl::CopyFrom(const CVoterControl& other) {
    CData::CopyFrom(other);
    m_wVoterType = other.m_wVoterType;
    return *this;
}

void CVoterControl::Serialize(CArchive& ar) {
    ArchiveVersion(ar, 1);
    ArchiveFields(ar, m_wVoterType);
    SerializeBase(ar);
}
