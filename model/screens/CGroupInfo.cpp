/*
 * Keeps the group registry in memory and moves it to and from its file. Serialize and the file
 * functions share one private Store and Load pair, so both routes use the same layout.
 * MakeGroupCurrent works on a second registry read from the file, saves that, and only then copies
 * it into this object. The map holds no null records: Load refuses them, and SetGroup and CopyFrom
 * create real ones.
 */
#include "model/screens/CGroupInfo.h"

#include <system_error>

#include "platform/CArchive.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"

IMPLEMENT_SERIAL_CLASS(CGroupInfo, CObject, 0)

CGroupInfo theGroupInfo;

namespace {

// The fewest bytes one entry can take: an empty name, a class index tag and
// a record with an empty user name.
constexpr size_t kMinEntryBytes = 1 + 2 + 11;

// Thousands of groups with long names and paths fit in a megabyte or two.
constexpr size_t kMaxRegistryFileSize = size_t{4} << 20;

}  // namespace

void CGroupInfo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        Store(ar);
    } else {
        Load(ar);
    }
}

void CGroupInfo::Store(CArchive& ar) const {
    ar << static_cast<uint32_t>(1) << m_strCurrentGroup;
    ar.WriteCount(m_groups.size());
    for (const auto& [name, record] : m_groups) {
        ar << name;
        ar.WriteObject(record.get());
    }
}

// Everything is read into locals first and moved into the members at the end, so an exception at
// any point leaves the registry as it was.
void CGroupInfo::Load(CArchive& ar) {
    uint32_t version = 0;
    std::string current;
    ar >> version >> current;
    const size_t count = ar.ReadCount(kMinEntryBytes);
    GroupMap groups;
    for (size_t i = 0; i < count; ++i) {
        std::string name;
        ar >> name;
        auto record = ar.ReadObject<CGroupData>();
        if (record == nullptr) {
            throw CArchiveException(CArchiveException::generic, "a group without a record");
        }
        // When a name occurs twice, the later record wins.
        groups.insert_or_assign(std::move(name), std::move(record));
    }
    m_strCurrentGroup = std::move(current);
    m_groups = std::move(groups);
}

bool CGroupInfo::Load(const std::filesystem::path& path) {
    if (LoadArchiveFile(
            path, [this](CArchive& ar) { Load(ar); }, kMaxRegistryFileSize)) {
        return true;
    }
    // The archive Load leaves the old contents in place on failure, so they are cleared here to
    // keep groups of an earlier file from passing for this one's.
    m_strCurrentGroup.clear();
    RemoveAllGroups();
    return false;
}

bool CGroupInfo::Save(const std::filesystem::path& path) const {
    return StoreArchiveFile(path, [this](CArchive& ar) { Store(ar); });
}

bool CGroupInfo::MakeGroupCurrent(const std::filesystem::path& path, std::string_view groupName,
                                  std::string_view userName) {
    // The name doubles as a folder name, so anything but one plain path component is refused
    // before the file is touched.
    if (!IsSinglePlainComponent(groupName)) {
        return false;
    }
    CGroupInfo registry;
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        // An existing file that can't be read ends the call here; going on would save over it and
        // lose the records of other groups.
        if (!registry.Load(path)) {
            return false;
        }
    } else {
        registry.CopyFrom(*this);
    }
    registry.m_strCurrentGroup = groupName;
    // A group that already has a record keeps it, and userName is then ignored.
    if (registry.FindGroup(groupName) == nullptr) {
        auto record = std::make_unique<CGroupData>();
        record->m_strUserName = userName;
        registry.SetGroup(groupName, std::move(record));
    }
    if (!registry.Save(path)) {
        return false;
    }
    // Reached only after a successful save, so every failure above leaves this object unchanged.
    CopyFrom(registry);
    return true;
}

const CGroupData* CGroupInfo::CurrentGroupRecord() const {
    // The current name may come straight from a file, where Load doesn't check it, so it is tested
    // again before use.
    if (!IsSinglePlainComponent(m_strCurrentGroup)) {
        return nullptr;
    }
    return FindGroup(m_strCurrentGroup);
}

CGroupInfo& CGroupInfo::CopyFrom(const CGroupInfo& other) {
    // Without this test, copying a registry onto itself would clear the very records it is about
    // to read.
    if (&other == this) {
        return *this;
    }
    m_strCurrentGroup = other.m_strCurrentGroup;
    m_groups.clear();
    for (const auto& [name, record] : other.m_groups) {
        // Each record is duplicated, so the two registries share none and can be changed or
        // destroyed independently.
        m_groups.emplace(name, std::make_unique<CGroupData>(record.get()));
    }
    return *this;
}

// The map keeps ownership: the pointer is good until the record is replaced or removed, or the map
// is cleared, which a reload or CopyFrom also does.
CGroupData* CGroupInfo::FindGroup(std::string_view groupName) const {
    const auto it = m_groups.find(groupName);
    return it != m_groups.end() ? it->second.get() : nullptr;
}

void CGroupInfo::SetGroup(std::string_view groupName, std::unique_ptr<CGroupData> record) {
    if (record == nullptr) {
        record = std::make_unique<CGroupData>();
    }
    m_groups.insert_or_assign(std::string(groupName), std::move(record));
}

void CGroupInfo::RemoveGroup(std::string_view groupName) {
    // std::less<> lets find take the string_view without building a string.
    const auto it = m_groups.find(groupName);
    if (it != m_groups.end()) {
        m_groups.erase(it);
    }
}
