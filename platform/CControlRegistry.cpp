/*
 * Keeps registered classes, ProgIDs and type libraries in three maps and converts them to and from
 * a sectioned text file. Entries enter the maps through the Set methods, which check them, and
 * FromText uses the same methods, so a loaded registry obeys the same rules as one filled by
 * calls. Class and library ids are stored in the form NormalizeClassId gives and ProgIDs under
 * their upper-case form, so lookups bring their argument to that form first. Load replaces the
 * whole contents, while Save writes what ToText produces.
 */
#include "platform/CControlRegistry.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <span>
#include <vector>

#include "platform/CRootFolder.h"
#include "platform/Cp1252Case.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"

namespace fs = std::filesystem;

namespace {

// FromText compares the first line with this exactly, so changing it makes files already written
// unreadable.
constexpr std::string_view kSignature = "; VEXL control registry 1";

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Texts the file holds on one line: no control characters.
bool IsLineText(std::string_view text) {
    for (char c : text) {
        // Where char is signed, a byte such as 0xE4 would be negative and count as a control
        // character without the cast.
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) {
            return false;
        }
    }
    return true;
}

// The line check matters as much as the slash: a line break in a path would start a new line in
// the file when ToText writes it.
bool IsLibraryPath(std::string_view path) {
    return !path.empty() && path.front() == '/' && IsLineText(path);
}

// "major.minor", each a number of one to five digits.
bool IsVersion(std::string_view text) {
    const size_t dot = text.find('.');
    if (dot == std::string_view::npos) {
        return false;
    }
    // The text is split at the first dot, so "1.0.2" fails: its second part "0.2" holds a
    // character that is no digit.
    auto digits = [](std::string_view part) {
        return !part.empty() && part.size() <= 5 &&
               part.find_first_not_of("0123456789") == std::string_view::npos;
    };
    return digits(text.substr(0, dot)) && digits(text.substr(dot + 1));
}

// Accepts a class id just in its canonical upper-case form, since normalizing a lower-case one
// gives a different text.
bool IsClassIdOrEmpty(std::string_view text) {
    return text.empty() || CControlRegistry::NormalizeClassId(text) == text;
}

// Reads the whole text as a decimal number or, after "0x", a hexadecimal one. Trailing characters
// and values too large for T fail. A minus sign is accepted for a signed T, so the range is left
// to the caller: SetClass refuses a negative bitmap number.
template <typename T>
bool ParseNumber(std::string_view text, T& out) {
    int base = 10;
    // std::from_chars does not take a "0x" prefix itself, so it is cut off here. A bare "0x" stays
    // decimal and fails at the 'x'.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    if (text.empty()) {
        return false;
    }
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out, base);
    return ec == std::errc() && end == text.data() + text.size();
}

// Writes all eight digits, from the highest four bits down: 26 becomes "0x0000001A", which
// ParseNumber reads back.
std::string HexNumber(uint32_t value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out = "0x";
    for (int shift = 28; shift >= 0; shift -= 4) {
        out += kDigits[(value >> shift) & 0xF];
    }
    return out;
}

using CValues = std::vector<std::pair<std::string, std::string>>;

// Moves the named values into the fields of an entry; false for a value no
// field takes or one given twice.
bool TakeValues(const CValues& values,
                const std::map<std::string_view, std::function<bool(std::string_view)>>& fields) {
    // The views point at the keys inside `values`, which stays unchanged during the loop.
    std::vector<std::string_view> seen;
    for (const auto& [key, value] : values) {
        const auto field = fields.find(key);
        if (field == fields.end() || std::find(seen.begin(), seen.end(), key) != seen.end() ||
            !field->second(value)) {
            return false;
        }
        seen.push_back(key);
    }
    return true;
}

// The returned function keeps a reference to `out`, so it must not be used after that string is
// gone. FromText calls it while its local strings are still alive.
std::function<bool(std::string_view)> Text(std::string& out) {
    return [&out](std::string_view v) {
        out = std::string(v);
        return true;
    };
}

}  // namespace

fs::path CControlRegistry::DefaultPath() {
    return CRootFolder::ProgramPath("Controls.reg");
}

std::optional<std::string> CControlRegistry::NormalizeClassId(std::string_view text) {
    // Two braces, 32 hex digits and four dashes.
    static constexpr size_t kLength = 38;
    if (text.size() != kLength || text.front() != '{' || text.back() != '}') {
        return std::nullopt;
    }
    for (size_t i = 1; i + 1 < kLength; ++i) {
        // Index 0 is the brace, so the first eight digits take 1 to 8 and the first dash falls on
        // 9; groups of four put the others on 14, 19 and 24.
        const bool dash = i == 9 || i == 14 || i == 19 || i == 24;
        if (dash ? text[i] != '-' : !IsHex(text[i])) {
            return std::nullopt;
        }
    }
    return ToUpperCp1252(text);
}

bool CControlRegistry::IsValidProgId(std::string_view text) {
    // A leading letter keeps ProgIDs apart from class ids, which begin with '{'; FindControl
    // relies on that to accept either. Blanks and brackets are refused below, so the name fits a
    // "[ProgID name]" line.
    if (text.empty() || text.size() > kMaxProgIdLength || !IsAsciiLetter(text.front())) {
        return false;
    }
    for (char c : text) {
        if (!IsAsciiLetter(c) && !(c >= '0' && c <= '9') && c != '.' && c != '_') {
            return false;
        }
    }
    return true;
}

bool CControlRegistry::SetClass(const CRegisteredClass& entry) {
    const auto id = NormalizeClassId(entry.classId);
    // The id must already be canonical, so that the map key and the field in the entry agree.
    // ProgID, type library, version and property page may be empty, because ToText leaves them out
    // and FromText then keeps them empty. The library is required.
    if (!id || *id != entry.classId || !IsLineText(entry.typeName) || !IsLibraryPath(entry.library) ||
        !(entry.progId.empty() || IsValidProgId(entry.progId)) || entry.toolboxBitmap < 0 ||
        entry.toolboxBitmap > 0xFFFF || !IsClassIdOrEmpty(entry.typeLib) ||
        !(entry.typeLibVersion.empty() || IsVersion(entry.typeLibVersion)) ||
        !IsClassIdOrEmpty(entry.propertyPage)) {
        return false;
    }
    m_classes[*id] = entry;
    return true;
}

bool CControlRegistry::SetProgId(std::string_view progId, std::string_view classId) {
    const auto id = NormalizeClassId(classId);
    if (!IsValidProgId(progId) || !id) {
        return false;
    }
    // The key ignores case while the entry keeps the spelling given, so setting "a.b" after "A.B"
    // replaces it. The class need not be registered; FindControl finds nothing for such a ProgID
    // until it is.
    m_progIds[ToUpperCp1252(progId)] = CProgIdEntry{std::string(progId), *id};
    return true;
}

bool CControlRegistry::SetTypeLib(const CRegisteredTypeLib& entry) {
    const auto id = NormalizeClassId(entry.id);
    if (!id || *id != entry.id || !IsVersion(entry.version) || !IsLineText(entry.helpText) ||
        !IsLibraryPath(entry.library)) {
        return false;
    }
    m_typeLibs[*id] = entry;
    return true;
}

void CControlRegistry::RemoveClass(std::string_view classId) {
    // Normalizing first lets a lower-case id remove its entry; a text that is no class id removes
    // nothing.
    if (const auto id = NormalizeClassId(classId)) {
        m_classes.erase(*id);
    }
}

void CControlRegistry::RemoveProgId(std::string_view progId) {
    m_progIds.erase(ToUpperCp1252(progId));
}

void CControlRegistry::RemoveTypeLib(std::string_view id) {
    if (const auto normal = NormalizeClassId(id)) {
        m_typeLibs.erase(*normal);
    }
}

// The pointer leads into the map: it stays good while other entries are added or removed, but not
// after this entry is removed or Load replaces the contents.
const CRegisteredClass* CControlRegistry::FindClass(std::string_view classId) const {
    const auto id = NormalizeClassId(classId);
    if (!id) {
        return nullptr;
    }
    const auto it = m_classes.find(*id);
    return it == m_classes.end() ? nullptr : &it->second;
}

std::optional<std::string> CControlRegistry::FindClassIdByProgId(std::string_view progId) const {
    if (!IsValidProgId(progId)) {
        return std::nullopt;
    }
    const auto it = m_progIds.find(ToUpperCp1252(progId));
    return it == m_progIds.end() ? std::nullopt : std::optional<std::string>(it->second.classId);
}

const CRegisteredTypeLib* CControlRegistry::FindTypeLib(std::string_view id) const {
    const auto normal = NormalizeClassId(id);
    if (!normal) {
        return nullptr;
    }
    const auto it = m_typeLibs.find(*normal);
    return it == m_typeLibs.end() ? nullptr : &it->second;
}

const CRegisteredClass* CControlRegistry::FindControl(std::string_view classIdOrProgId) const {
    // The text is tried as a class id first and as a ProgID after that. Both ways end in
    // FindClass, so a ProgID whose class is missing gives nothing, and so does the class of a
    // property page, whose `control` is false.
    std::optional<std::string> id = NormalizeClassId(classIdOrProgId);
    if (!id) {
        id = FindClassIdByProgId(classIdOrProgId);
    }
    const CRegisteredClass* entry = id ? FindClass(*id) : nullptr;
    return entry != nullptr && entry->control ? entry : nullptr;
}

// The maps are ordered by key, so equal registries give equal text whatever the order in which
// their entries were set.
std::string CControlRegistry::ToText() const {
    std::string out = std::string(kSignature) + "\n";
    auto line = [&out](std::string_view key, std::string_view value) {
        out.append(key).append("=").append(value).append("\n");
    };
    for (const auto& [id, entry] : m_classes) {
        out += "\n[Class " + id + "]\n";
        line("Name", entry.typeName);
        line("Library", entry.library);
        line("Control", entry.control ? "1" : "0");
        // From here on, values that are empty or 0 are left out. FromText leaves the field at its
        // default when the key is absent, so the entry reads back equal.
        if (!entry.progId.empty()) {
            line("ProgID", entry.progId);
        }
        if (entry.toolboxBitmap != 0) {
            line("ToolboxBitmap", std::to_string(entry.toolboxBitmap));
        }
        if (entry.miscStatus != 0) {
            line("MiscStatus", HexNumber(entry.miscStatus));
        }
        if (!entry.typeLib.empty()) {
            line("TypeLib", entry.typeLib);
        }
        if (!entry.typeLibVersion.empty()) {
            line("TypeLibVersion", entry.typeLibVersion);
        }
        if (!entry.propertyPage.empty()) {
            line("PropertyPage", entry.propertyPage);
        }
    }
    for (const auto& [upper, entry] : m_progIds) {
        // Writes the spelling as it was set, not the upper-case key, so that it survives saving
        // and loading.
        out += "\n[ProgID " + entry.spelling + "]\n";
        line("Class", entry.classId);
    }
    for (const auto& [id, entry] : m_typeLibs) {
        out += "\n[TypeLib " + id + "]\n";
        line("Version", entry.version);
        line("Name", entry.helpText);
        line("Library", entry.library);
    }
    return out;
}

// Reads line by line, collecting the values of one section; the section is checked and added by
// `finish` when the next header or the end of the text is reached. Any failure discards everything
// read so far.
std::optional<CControlRegistry> CControlRegistry::FromText(std::string_view text) {
    if (text.size() > kMaxFileBytes) {
        return std::nullopt;
    }
    CControlRegistry registry;
    std::string kind;
    std::string name;
    CValues values;
    bool first = true;

    // Adds the section read so far; false when it is malformed or repeats
    // one read before.
    auto finish = [&]() -> bool {
        // No section is open at the first header, or at the end of a text that holds just the
        // signature; both are well formed.
        if (kind.empty()) {
            return values.empty();
        }
        if (kind == "Class") {
            CRegisteredClass entry;
            entry.classId = name;
            // These three are read as text first, so that an absent key can be told from a value.
            // An absent Control stays empty and fails the check for "0" or "1", whereas the other
            // two may be absent.
            std::string control;
            std::string bitmap;
            std::string misc;
            const bool ok = TakeValues(values, {{"Name", Text(entry.typeName)},
                                                {"Library", Text(entry.library)},
                                                {"Control", Text(control)},
                                                {"ProgID", Text(entry.progId)},
                                                {"ToolboxBitmap", Text(bitmap)},
                                                {"MiscStatus", Text(misc)},
                                                {"TypeLib", Text(entry.typeLib)},
                                                {"TypeLibVersion", Text(entry.typeLibVersion)},
                                                {"PropertyPage", Text(entry.propertyPage)}});
            // The search for an existing class is needed because SetClass would silently replace
            // it, and a repeated section has to be refused. The rules for ids, paths and ranges
            // are left to SetClass.
            if (!ok || (control != "0" && control != "1") ||
                (!bitmap.empty() && !ParseNumber(bitmap, entry.toolboxBitmap)) ||
                (!misc.empty() && !ParseNumber(misc, entry.miscStatus)) ||
                registry.FindClass(name) != nullptr) {
                return false;
            }
            entry.control = control == "1";
            return registry.SetClass(entry);
        }
        if (kind == "ProgID") {
            std::string classId;
            // SetProgId would accept a lower-case class id and normalize it, so the canonical form
            // is demanded here. The lookup ignores case, so "[ProgID A.B]" followed by "[ProgID
            // a.b]" counts as a repeat.
            return TakeValues(values, {{"Class", Text(classId)}}) && !registry.FindClassIdByProgId(name) &&
                   NormalizeClassId(classId) == classId && registry.SetProgId(name, classId);
        }
        if (kind == "TypeLib") {
            CRegisteredTypeLib entry;
            entry.id = name;
            // Version and Library must be present, since SetTypeLib refuses them when empty; Name
            // may be absent.
            return TakeValues(values, {{"Version", Text(entry.version)},
                                       {"Name", Text(entry.helpText)},
                                       {"Library", Text(entry.library)}}) &&
                   registry.FindTypeLib(name) == nullptr && registry.SetTypeLib(entry);
        }
        return false;
    };

    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        // At a last line without a line break this goes one past the size, which ends the loop.
        start = end + 1;
        // Accepts files with CR LF line ends; it must come before IsLineText, which would refuse
        // the CR.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (!IsLineText(line)) {
            return std::nullopt;
        }
        if (first) {
            if (line != kSignature) {
                return std::nullopt;
            }
            first = false;
            continue;
        }
        if (line.empty() || line.front() == ';') {
            continue;
        }
        if (line.front() == '[') {
            // "[Kind name]": a section without a kind (such as "[ ]") is no
            // section of the registry.
            const size_t space = line.find(' ');
            // `finish` is called before kind, name and values are overwritten below, as it adds
            // the section they still describe. It comes last in the condition, so a malformed
            // header is refused first.
            if (line.back() != ']' || space == std::string_view::npos || space < 2 || !finish()) {
                return std::nullopt;
            }
            kind = std::string(line.substr(1, space - 1));
            // In "[ProgID A.B]" the blank is at 7 and the size is 12: the kind is the six
            // characters from 1, the name the three from 8. The line ends in ']' after the blank,
            // so the length cannot wrap below zero.
            name = std::string(line.substr(space + 1, line.size() - space - 2));
            values.clear();
            continue;
        }
        // Splits at the first '=', so a value may itself contain one. A key before the first
        // header belongs to no section and is refused.
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos || kind.empty()) {
            return std::nullopt;
        }
        values.emplace_back(line.substr(0, equals), line.substr(equals + 1));
    }
    // `first` is still set for an empty text, which has no signature. The last section has no
    // header after it, so it is added here.
    if (first || !finish()) {
        return std::nullopt;
    }
    return registry;
}

CControlRegistry::LoadResult CControlRegistry::Load(const fs::path& path) {
    *this = CControlRegistry();
    // The registry is already empty at this point, so each early return below leaves nothing
    // registered.
    std::error_code ec;
    // Missing is answered just when the check itself succeeded. If it failed, the error code is
    // set and file_size decides below.
    if (!fs::exists(path, ec) && !ec) {
        return LoadResult::Missing;
    }
    std::vector<uint8_t> bytes;
    const auto size = fs::file_size(path, ec);
    // The size is checked before reading, so an oversized file is not brought into memory;
    // FromText repeats the check for texts that come from elsewhere.
    if (ec || size > kMaxFileBytes) {
        LogRefusedFile(path, "the control registry is not a file of at most 256 KiB");
        return LoadResult::Refused;
    }
    if (!ReadFileToLoad(path, bytes)) {
        return LoadResult::Refused;
    }
    auto loaded = FromText(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!loaded) {
        LogRefusedFile(path, "the control registry is damaged or not one; nothing counts as registered");
        return LoadResult::Refused;
    }
    *this = std::move(*loaded);
    return LoadResult::Loaded;
}

bool CControlRegistry::Save(const fs::path& path) const {
    std::error_code ec;
    // A bare file name has no parent folder to create. An error from creating the folder is not
    // examined here; the result is that of SaveFileAtomically.
    if (path.has_parent_path()) {
        fs::create_directories(path.parent_path(), ec);
    }
    const std::string text = ToText();
    return SaveFileAtomically(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}
