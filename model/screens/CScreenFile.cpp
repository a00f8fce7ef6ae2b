#include "model/screens/CScreenFile.h"

#include "platform/CArchive.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"

IMPLEMENT_SERIAL_CLASS(CScreenFile, CObject, 0)

namespace {

// The fewest bytes one key record can take: a class index tag and the block
// of a key with empty texts and no function object.
constexpr size_t kMinKeyRecordBytes = 2 + 105;

// A screen of a few thousand keys takes well under a megabyte; a file far
// beyond that is no screen, and is refused before it is read.
constexpr size_t kMaxScreenFileSize = size_t{16} << 20;

}  // namespace

void CScreenFile::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        Store(ar);
    } else {
        Load(ar);
    }
}

void CScreenFile::Store(CArchive& ar) const {
    ar << static_cast<uint32_t>(1);
    CDocInfo info;
    info.CopyFrom(m_info);
    info.Serialize(ar);
    ar.WriteCount(m_keys.size());
    for (const auto& key : m_keys) {
        ar.WriteObject(key.get());
    }
}

void CScreenFile::Load(CArchive& ar) {
    uint32_t version = 0;
    ar >> version;
    CDocInfo info;
    info.Serialize(ar);
    const size_t count = ar.ReadCount(kMinKeyRecordBytes);
    KeyList keys;
    keys.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        auto key = ar.ReadObject<CKelvoKey>();
        if (key == nullptr) {
            throw CArchiveException(CArchiveException::generic, "a screen's key list holds a null key");
        }
        keys.push_back(std::move(key));
    }
    m_info.CopyFrom(info);
    m_keys = std::move(keys);
}

bool CScreenFile::LoadFile(const std::filesystem::path& path) {
    return LoadArchiveFile(
        path, [this](CArchive& ar) { Load(ar); }, kMaxScreenFileSize);
}

bool CScreenFile::SaveFile(const std::filesystem::path& path) const {
    return StoreArchiveFile(path, [this](CArchive& ar) { Store(ar); });
}
