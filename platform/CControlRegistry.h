#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// One class a control library serves: the control itself or its property
// page. Keyed by its class id ("{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}",
// upper case).
struct CRegisteredClass {
    std::string classId;
    std::string typeName;
    std::string library;  // absolute path of the library that serves it
    bool control = false;
    // Control classes only (empty or 0 for a property page).
    std::string progId;
    int toolboxBitmap = 0;
    uint32_t miscStatus = 0;
    std::string typeLib;
    std::string typeLibVersion;
    std::string propertyPage;

    bool operator==(const CRegisteredClass&) const = default;
};

// A registered type library: its id, version, help text and library.
struct CRegisteredTypeLib {
    std::string id;
    std::string version;
    std::string helpText;
    std::string library;

    bool operator==(const CRegisteredTypeLib&) const = default;
};

// The control registry: what a control library writes when it registers its
// classes and what a host reads to create a control by class id or ProgID.
// It stands in for the system registry and is a small text file under the
// root ("PROGRAM/Controls.reg"):
//
//   ; VEXL control registry 1
//   [Class {56073AC7-...}]
//   Name=Lumox12 Control
//   Library=/opt/vexl/lib/liblumox12.so
//   Control=1
//   ProgID=LUMOX12.Lumox12Ctrl.1
//   ...
//   [ProgID LUMOX12.Lumox12Ctrl.1]
//   Class={56073AC7-...}
//   [TypeLib {56073ACA-...}]
//   Version=1.0
//   ...
//
// The file is outside input: one that does not start with the signature
// line, or holds anything malformed (an unknown section, a bad class id,
// ProgID or number, a library path that is not absolute, a control
// character, more than kMaxFileBytes), is refused as a whole and reads as
// "nothing registered". Saves are atomic.
class CControlRegistry {
public:
    static constexpr size_t kMaxFileBytes = 256 * 1024;
    static constexpr size_t kMaxProgIdLength = 39;

    enum class LoadResult { Loaded, Missing, Refused };

    // "PROGRAM/Controls.reg" under the root folder.
    static std::filesystem::path DefaultPath();

    // The canonical form of a class id, "{" 8-4-4-4-12 hex digits "}" in
    // upper case; nothing for any other text.
    static std::optional<std::string> NormalizeClassId(std::string_view text);
    // Whether a text can be a ProgID: 1 to 39 letters, digits, '.' and '_',
    // starting with a letter.
    static bool IsValidProgId(std::string_view text);

    // Replaces the contents with the file's. A missing file, or one that is
    // refused, leaves the registry empty.
    LoadResult Load(const std::filesystem::path& path);
    // Writes the registry atomically, creating its folder when needed.
    bool Save(const std::filesystem::path& path) const;

    std::string ToText() const;
    // Nothing for a text that is not a well-formed registry.
    static std::optional<CControlRegistry> FromText(std::string_view text);

    bool IsEmpty() const { return m_classes.empty() && m_progIds.empty() && m_typeLibs.empty(); }

    // The entries are checked as they are set: false (and nothing changed)
    // for an entry the file could not hold.
    bool SetClass(const CRegisteredClass& entry);
    bool SetProgId(std::string_view progId, std::string_view classId);
    bool SetTypeLib(const CRegisteredTypeLib& entry);
    // Removing an entry that is not there is not an error.
    void RemoveClass(std::string_view classId);
    void RemoveProgId(std::string_view progId);
    void RemoveTypeLib(std::string_view id);

    const CRegisteredClass* FindClass(std::string_view classId) const;
    // ProgIDs are compared without regard to ASCII case.
    std::optional<std::string> FindClassIdByProgId(std::string_view progId) const;
    const CRegisteredTypeLib* FindTypeLib(std::string_view id) const;

    // The control class a class id or a ProgID names: its class entry when
    // it is a registered control class; nothing otherwise (a ProgID only
    // selects among the registered entries).
    const CRegisteredClass* FindControl(std::string_view classIdOrProgId) const;

    bool operator==(const CControlRegistry&) const = default;

private:
    std::map<std::string, CRegisteredClass> m_classes;
    struct CProgIdEntry {
        std::string spelling;
        std::string classId;
        bool operator==(const CProgIdEntry&) const = default;
    };
    std::map<std::string, CProgIdEntry> m_progIds;  // by the upper-case ProgID
    std::map<std::string, CRegisteredTypeLib> m_typeLibs;
};
