/*
 * Writes objects to and reads them from in-memory archives for tests. The block pair calls
 * Serialize directly, while the record pair goes through WriteObject and ReadObject.
 */
#include "tests/support/ArchiveTestUtil.h"

#include "platform/Exceptions.h"

std::vector<uint8_t> StoreBlock(CObject& obj) {
    CArchive ar;
    obj.Serialize(ar);
    return ar.Buffer();
}

// Returns the count of unread bytes instead of throwing as LoadRecord does; 0 means all were
// consumed.
size_t LoadBlock(CObject& obj, const std::vector<uint8_t>& bytes) {
    CArchive ar(bytes);
    obj.Serialize(ar);
    return ar.BytesRemaining();
}

std::vector<uint8_t> StoreRecord(const CObject* obj) {
    CArchive ar;
    ar.WriteObject(obj);
    return ar.Buffer();
}

std::unique_ptr<CObject> LoadRecord(const std::vector<uint8_t>& bytes, const CRuntimeClass* expected) {
    CArchive ar(bytes);
    auto obj = ar.ReadObject(expected);
    if (!ar.AtEnd()) {
        throw CArchiveException(CArchiveException::generic, "bytes left after the record");
    }
    return obj;
}
