#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <vector>

#include "model/keys/CKelvoKey.h"
#include "model/screens/CDocInfo.h"
#include "platform/CObject.h"

// The contents of one screen file (".scn"): the header and the keys in the
// order the position program builds, paints and hit-tests them.
//
// File layout (one archive): DWORD 1 (the file's own version, ignored on
// load), the header block, then the key list: the count of keys, then each
// key as an object record of class CKelvoKey whose block holds its function
// object as a further object record.
class CScreenFile : public CObject {
    DECLARE_SERIAL_CLASS(CScreenFile)
public:
    using KeyList = std::vector<std::unique_ptr<CKelvoKey>>;

    CScreenFile() = default;
    CScreenFile(const CScreenFile&) = delete;
    CScreenFile& operator=(const CScreenFile&) = delete;

    // On load the header and the keys are read in full before they replace
    // what the object holds, so a damaged archive leaves it unchanged.
    void Serialize(CArchive& ar) override;

    // Reads a screen file. False when it is missing or damaged (it ends
    // early, names a class that cannot be created, holds a null key); the
    // object is then unchanged.
    bool LoadFile(const std::filesystem::path& path);
    // Writes the screen file atomically; false leaves the old file as it was.
    bool SaveFile(const std::filesystem::path& path) const;

    void AddKey(std::unique_ptr<CKelvoKey> key) { m_keys.push_back(std::move(key)); }
    void RemoveAllKeys() { m_keys.clear(); }
    const KeyList& Keys() const { return m_keys; }
    KeyList& Keys() { return m_keys; }

    CDocInfo m_info;

private:
    void Store(CArchive& ar) const;
    void Load(CArchive& ar);

    KeyList m_keys;
};
