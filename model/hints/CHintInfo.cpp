/*
 * Loads, looks up and saves the numbered help texts of a hint file. LoadHints records in the map
 * whether the archive was read to its end, and SaveHints consults that flag before it writes.
 */
#include "model/hints/CHintInfo.h"

#include "model/sidefiles/OwnedMapArchive.h"
#include "platform/CArchive.h"
#include "platform/CRootFolder.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"

IMPLEMENT_SERIAL_CLASS(CHintInfo, CObject, 0)

void CHintInfo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        Store(ar);
        return;
    }
    uint32_t version = 0;
    ar >> version;
    m_hints.clear();
    LoadOwnedMap(ar, m_hints);
}

void CHintInfo::Store(CArchive& ar) const {
    ar << uint32_t{1};
    StoreOwnedMap(ar, m_hints);
}

const CHintData* CHintInfo::Find(uint16_t number) const {
    const auto it = m_hints.find(number);
    return it == m_hints.end() ? nullptr : it->second.get();
}

bool LoadHints(CHintInfo& hints, const std::filesystem::path& path) {
    std::vector<uint8_t> bytes;
    // Returns with the flag as it was, so a file that can't be opened does not by itself block a
    // later save.
    if (!ReadFileToLoad(path, bytes)) {
        return false;
    }
    CArchive ar(std::move(bytes));
    try {
        hints.Serialize(ar);
    } catch (const CArchiveException&) {
        // Bars SaveHints from replacing the file with a partial map until a later load succeeds.
        hints.m_bLoadFailed = true;
        return false;
    }
    hints.m_bLoadFailed = false;
    return true;
}

bool SaveHints(const CHintInfo& hints, const std::filesystem::path& path) {
    if (hints.m_bLoadFailed) {
        return false;
    }
    // Calls Store directly because Serialize is not const.
    return StoreArchiveFile(path, [&hints](CArchive& ar) { hints.Store(ar); });
}

std::filesystem::path FunctionHintsPath() {
    return CRootFolder::ProgramPath("OPFN00.DAT");
}

std::filesystem::path SetupHintsPath() {
    return CRootFolder::ProgramPath("OPFN01.DAT");
}
