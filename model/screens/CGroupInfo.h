#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "model/screens/CGroupData.h"
#include "platform/CObject.h"

// The screen group registry ("GROUPS.DAT"): the current group name and one
// record per group, by group name (the folder name under the groups folder).
// The records are kept sorted by name bytes, so every save writes them in
// the same order.
//
// File layout (one archive, the whole file is this block): DWORD 1 (ignored
// on load), the current group name, the entry count, then per entry the
// group name and its CGroupData as an object record.
class CGroupInfo : public CObject {
    DECLARE_SERIAL_CLASS(CGroupInfo)
public:
    using GroupMap = std::map<std::string, std::unique_ptr<CGroupData>, std::less<>>;

    CGroupInfo() = default;
    CGroupInfo(const CGroupInfo&) = delete;
    CGroupInfo& operator=(const CGroupInfo&) = delete;

    // On load the whole block is read before it replaces what the registry
    // holds, so a damaged archive leaves the registry unchanged.
    void Serialize(CArchive& ar) override;

    // Reads the registry from a file. False when the file is missing or
    // damaged; the registry is then empty with no current group, never half
    // read.
    bool Load(const std::filesystem::path& path);
    // Writes the registry atomically; false leaves the old file as it was.
    bool Save(const std::filesystem::path& path) const;

    // Makes a group current in the registry file: reads the file as it is
    // now (so every other group's record is kept, whatever this object holds),
    // sets the current group name, adds a record with the defaults and the
    // given user name when the group has none, and saves. When the file is
    // missing the registry starts from this object's records. Fails, writing
    // nothing, when the name is not one plain path component or the file
    // exists but cannot be read. On success this object holds what was saved.
    bool MakeGroupCurrent(const std::filesystem::path& path, std::string_view groupName,
                          std::string_view userName);

    // The record of the current group; null when the current group name is
    // empty, is not a plain folder name or has no record.
    const CGroupData* CurrentGroupRecord() const;

    // Copies the current group name and a copy of every record of the
    // other; nothing when `other` is this registry.
    CGroupInfo& CopyFrom(const CGroupInfo& other);

    CGroupData* FindGroup(std::string_view groupName) const;
    // Stores a record under a name, deleting the one it replaces (a null
    // record stores one with the defaults).
    void SetGroup(std::string_view groupName, std::unique_ptr<CGroupData> record);
    // Deletes the record stored under the name; nothing when there is none.
    void RemoveGroup(std::string_view groupName);
    void RemoveAllGroups() { m_groups.clear(); }
    size_t GetCount() const { return m_groups.size(); }
    const GroupMap& Groups() const { return m_groups; }

    std::string m_strCurrentGroup;

private:
    void Store(CArchive& ar) const;
    void Load(CArchive& ar);

    GroupMap m_groups;
};

// The registry of the running program.
extern CGroupInfo theGroupInfo;
