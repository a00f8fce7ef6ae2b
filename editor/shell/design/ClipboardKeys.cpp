/*
 * Turns copied keys into a byte block and back through CArchive. Reader and writer must keep the
 * same field order: centre x, centre y, the DWORD, the count, the key records.
 */
#include "editor/shell/design/ClipboardKeys.h"

#include "model/keys/CKelvoKey.h"
#include "platform/CArchive.h"
#include "platform/Exceptions.h"

namespace {

// The fewest bytes one key record can take: a class index tag and the block
// of a key with empty texts and no function object.
constexpr size_t kMinKeyRecordBytes = 2 + 105;

}  // namespace

std::vector<uint8_t> WriteClipboardKeys(std::span<const CKelvoKey* const> keys, QPoint centre) {
    CArchive ar;
    ar << static_cast<int32_t>(centre.x()) << static_cast<int32_t>(centre.y());
    ar << static_cast<uint32_t>(1);
    ar.WriteCount(keys.size());
    for (const CKelvoKey* key : keys) {
        ar.WriteObject(key);
    }
    return ar.Buffer();
}

bool ReadClipboardKeys(std::span<const uint8_t> data, QPoint& centre,
                       std::vector<std::unique_ptr<CKelvoKey>>& keys) {
    keys.clear();
    // Keys gather in a local list, so a failure at the third record frees the first two and leaves
    // the caller's list empty and the centre unchanged.
    std::vector<std::unique_ptr<CKelvoKey>> read;
    try {
        CArchive ar(data);
        int32_t x = 0;
        int32_t y = 0;
        uint32_t version = 0;
        ar >> x >> y >> version;
        // The minimum of 107 bytes a record lets the count be checked against the data: 10 keys
        // need at least 1070 bytes.
        const size_t count = ar.ReadCount(kMinKeyRecordBytes);
        for (size_t i = 0; i < count; ++i) {
            auto key = ar.ReadObject<CKelvoKey>();
            if (key == nullptr) {
                return false;
            }
            read.push_back(std::move(key));
        }
        centre = QPoint(x, y);
    } catch (const CArchiveException&) {
        return false;
    } catch (const CException&) {
        return false;
    }
    keys = std::move(read);
    return true;
}
