/*
 * Keeps the layout of the ALI text as a map of field definitions by name, and moves it to and from
 * its archive file. Load and Save find the path and hand over to LoadFile and SaveFile, which both
 * run Serialize, so one routine fixes the order of the block. CutField then finds a definition by
 * number and lets it cut its own text.
 */
#include "model/sidefiles/CE911AliTextDefs.h"

#include "model/sidefiles/OwnedMapArchive.h"
#include "platform/CArchive.h"
#include "platform/CRootFolder.h"
#include "platform/FileSystem.h"

namespace {
constexpr const char* kAliDefsFile = "c:\\vexl\\groups\\AliDefs.dat";
constexpr uint32_t kAliTextDefsVersion = 1;
}  // namespace

IMPLEMENT_SERIAL_CLASS(CE911AliTextDefs, CObject, 0)

void CE911AliTextDefs::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << kAliTextDefsVersion << m_nTotalLength;
        StoreOwnedMap(ar, m_fields);
    } else {
        uint32_t version = 0;
        ar >> version >> m_nTotalLength;
        // Adds to the map without clearing it; a field of the same name is replaced.
        LoadOwnedMap(ar, m_fields);
    }
}

std::optional<std::filesystem::path> CE911AliTextDefs::FilePath() {
    return CRootFolder::Map(kAliDefsFile);
}

int CE911AliTextDefs::Load() {
    const std::optional<std::filesystem::path> path = FilePath();
    return path ? LoadFile(*path) : 0;
}

int CE911AliTextDefs::LoadFile(const std::filesystem::path& path) {
    return LoadArchiveFile(path, [this](CArchive& ar) { Serialize(ar); }) ? 1 : 0;
}

int CE911AliTextDefs::Save() {
    const std::optional<std::filesystem::path> path = FilePath();
    return path ? SaveFile(*path) : 0;
}

int CE911AliTextDefs::SaveFile(const std::filesystem::path& path) {
    return StoreArchiveFile(path, [this](CArchive& ar) { Serialize(ar); }) ? 1 : 0;
}

CE911AliField* CE911AliTextDefs::FindField(int32_t fieldNumber) const {
    // The map is sorted by name, so a search by number walks it; with a duplicate number the first
    // name in order wins.
    for (const auto& [name, field] : m_fields) {
        if (field->m_nFieldNumber == fieldNumber) {
            return field.get();
        }
    }
    return nullptr;
}

std::string CE911AliTextDefs::CutField(std::string_view aliText, int32_t fieldNumber) const {
    const CE911AliField* field = FindField(fieldNumber);
    return field != nullptr ? field->CutFrom(aliText) : std::string();
}

bool CE911AliTextDefs::Overlaps(std::string_view name, int32_t start, int32_t length) const {
    const int64_t first = start;
    // Both ends are inclusive and held in 64 bits, so the sum cannot overflow: start 5 and length
    // 3 cover 5 to 7, which meets a field starting at 7 but not one starting at 8.
    const int64_t last = first + length - 1;
    for (const auto& [key, field] : m_fields) {
        // The field of the same name is skipped, so a field being edited does not collide with its
        // own old position.
        if (field == nullptr || key == name) {
            continue;
        }
        const int64_t otherFirst = field->m_nStart;
        const int64_t otherLast = otherFirst + field->m_nLength - 1;
        if (first <= otherLast && otherFirst <= last) {
            return true;
        }
    }
    return false;
}

void CE911AliTextDefs::SetField(std::unique_ptr<CE911AliField> field) {
    if (field != nullptr) {
        // The name is copied because the field must keep its own after it moves into the map.
        std::string name = field->m_strFieldName;
        m_fields[std::move(name)] = std::move(field);
    }
}
