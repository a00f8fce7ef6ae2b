/*
 * Archives a list of owned channel records behind a version word, which loading reads but doesn't
 * test.
 */
#include "model/macros/CSelObArray.h"

#include "model/functions/FunctionArchive.h"
#include "platform/CArchive.h"

IMPLEMENT_SERIAL_CLASS(CSelObArray, CObject, 0)

namespace {
constexpr uint32_t kSelObArrayVersion = 1;
}  // namespace

void CSelObArray::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << kSelObArrayVersion;
        WriteObjectList(ar, m_entries);
        return;
    }
    uint32_t version = 0;
    ar >> version;
    // Assigned only once the whole list is read.
    m_entries = ReadObjectList<CSelectGroupInfo>(ar, NullEntries::refused);
}
