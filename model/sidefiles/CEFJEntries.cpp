#include "model/sidefiles/CEFJEntries.h"

#include "platform/CArchive.h"

namespace {

constexpr uint32_t kEfjEntriesVersion = 1;

// Writes DWORD 1 then the fields, or reads and drops the version then the
// fields: every entry block has this shape.
template <class... Fields>
void SerializeEntry(CArchive& ar, Fields&... fields) {
    if (ar.IsStoring()) {
        ar << kEfjEntriesVersion;
        (ar << ... << fields);
    } else {
        uint32_t version = 0;
        ar >> version;
        (ar >> ... >> fields);
    }
}

}  // namespace

IMPLEMENT_SERIAL_CLASS(CEFJ_UIDEntry, CObject, 1)
IMPLEMENT_SERIAL_CLASS(CEFJ_GIDEntry, CObject, 1)
IMPLEMENT_SERIAL_CLASS(CEFJ_SiteEntry, CObject, 1)
IMPLEMENT_SERIAL_CLASS(CEFJ_StatusEntry, CObject, 1)

void CEFJ_UIDEntry::Serialize(CArchive& ar) {
    SerializeEntry(ar, m_strName, m_wSite, m_wHome);
}

void CEFJ_GIDEntry::Serialize(CArchive& ar) {
    SerializeEntry(ar, m_strName, m_wHome, m_wSite, m_wHangTime);
}

void CEFJ_SiteEntry::Serialize(CArchive& ar) {
    SerializeEntry(ar, m_strName, m_wStatusRepeater);
}

void CEFJ_StatusEntry::Serialize(CArchive& ar) {
    SerializeEntry(ar, m_strText);
}
