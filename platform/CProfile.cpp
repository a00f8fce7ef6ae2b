/*
 * Reads a profile as one string, cuts it into parsed lines and looks keys up in those lines.
 * Look-ups run through CProfileValues, which owns the text, while the parsed lines are only views
 * into it. A write reads the file again, finds the key's place with the same search as a look-up,
 * rebuilds the text line by line and saves it whole. Writers in this process share one lock;
 * readers take none.
 */
#include "platform/CProfile.h"

#include <charconv>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/CRootFolder.h"
#include "platform/Cp1252Case.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"

namespace fs = std::filesystem;

namespace {

// Writes are read-modify-write of the whole file; two in one process at once
// would lose one of them.
std::mutex g_writeLock;

// The carriage return counts as a blank, so the CR of a CRLF line end never becomes part of a name
// or value.
constexpr std::string_view kBlanks = " \t\r\v\f";

// The byte order mark an editor may put before the first line of a UTF-8 file.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    const size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

// One line of the file and what it is.
struct ProfileLine {
    std::string_view text;     // the line without its end
    std::string_view section;  // set on a "[section]" header
    std::string_view key;      // set on a "key=value" line
    std::string_view value;
    bool isHeader = false;
};

// Blanks around the line are ignored first, so an indented header, key or comment counts as one.
// In "[Main]" the bracket closes at index 5 and the four characters from index 1 are the name;
// without a closing bracket the rest of the line is taken. Only the first '=' splits, so "a=b=c"
// gives key "a" and value "b=c". The views point into the caller's text.
ProfileLine ParseLine(std::string_view text) {
    ProfileLine line{text, {}, {}, {}, false};
    const std::string_view trimmed = Trim(text);
    if (trimmed.empty() || trimmed.front() == ';') {
        return line;
    }
    if (trimmed.front() == '[') {
        const size_t close = trimmed.find(']');
        line.isHeader = true;
        line.section =
            Trim(trimmed.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
        return line;
    }
    const size_t equals = trimmed.find('=');
    if (equals != std::string_view::npos) {
        line.key = Trim(trimmed.substr(0, equals));
        line.value = Trim(trimmed.substr(equals + 1));
    }
    return line;
}

// A final line end adds no empty line: "a\nb\n" gives two lines, as does "a\nb". With CRLF ends
// each line's text still carries its CR, which WriteString removes. The byte order mark is stepped
// over, as it would otherwise hide a header on the first line.
std::vector<ProfileLine> SplitLines(std::string_view content) {
    std::vector<ProfileLine> lines;
    size_t start = content.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    while (start < content.size()) {
        size_t end = content.find('\n', start);
        if (end == std::string_view::npos) {
            end = content.size();
        }
        lines.push_back(ParseLine(content.substr(start, end - start)));
        start = end + 1;
    }
    return lines;
}

// Where a key lives in the parsed lines.
struct KeyPlace {
    std::optional<size_t> header;  // the first header of the section
    std::optional<size_t> key;     // the key's line inside that section
    size_t sectionEnd = 0;         // one past the last line of the section
};

// Only the first section of that name is searched; a key in a later section of the same name is
// not found. For the lines "[A]", "x=1", "", "[B]" the section A gets sectionEnd 2, so a new key
// lands before the blank line.
KeyPlace FindKey(const std::vector<ProfileLine>& lines, std::string_view section, std::string_view key) {
    KeyPlace place;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].isHeader && EqualNoCaseCp1252(lines[i].section, section)) {
            place.header = i;
            break;
        }
    }
    if (!place.header) {
        return place;
    }
    size_t i = *place.header + 1;
    // The section ends at the next header; blank lines and comments at its
    // end belong to what follows, so a new key goes after its last key.
    place.sectionEnd = i;
    for (; i < lines.size() && !lines[i].isHeader; ++i) {
        // Blank lines, comments and lines starting with '=' have no key, so they neither match nor
        // move the section's end.
        if (lines[i].key.empty()) {
            continue;
        }
        // Runs on after a match as well, so that sectionEnd covers the whole section; the check on
        // place.key keeps the first of equal keys.
        place.sectionEnd = i + 1;
        if (!place.key && EqualNoCaseCp1252(lines[i].key, key)) {
            place.key = i;
        }
    }
    return place;
}

// Tells a missing file (true, with empty content) from one that cannot be read (false).
// WriteString depends on this: it may create the first but must not replace the second with a file
// holding a single key.
bool ReadProfileFile(const fs::path& path, std::string& content, bool& exists) {
    std::error_code error;
    exists = fs::exists(path, error);
    if (error) {
        return false;  // there may be a file, but it cannot be looked at
    }
    if (!exists) {
        content.clear();
        return true;
    }
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) {
        return false;
    }
    content.assign(bytes.begin(), bytes.end());
    return true;
}

// The file's text; empty, as a missing file reads, when it cannot be read.
std::string ReadContentOrEmpty(const fs::path& path) {
    std::string content;
    bool exists = false;
    if (!ReadProfileFile(path, content, exists)) {
        content.clear();
    }
    return content;
}

// The returned view points into `content`, so the caller has to keep that string alive and
// unchanged while using it. An existing key with nothing after '=' gives an empty view, not
// nullopt.
std::optional<std::string_view> LookUp(const std::string& content, std::string_view section,
                                       std::string_view key) {
    const std::vector<ProfileLine> lines = SplitLines(content);
    const KeyPlace place = FindKey(lines, section, key);
    if (!place.key) {
        return std::nullopt;
    }
    return lines[*place.key].value;
}

// A name is storable when ParseLine would read it back as the same name. A leading ';' would turn
// the line into a comment and a leading '[' into a header; `forbidden` holds the characters that
// would end the name or the line early.
bool StorableName(std::string_view name, std::string_view forbidden) {
    const std::string_view trimmed = Trim(name);
    return !trimmed.empty() && trimmed.find_first_of(forbidden) == std::string_view::npos &&
           trimmed.front() != ';' && trimmed.front() != '[';
}

}  // namespace

CProfile::CProfile(fs::path path) : m_path(std::move(path)) {}

// The relative name is mapped under the root current at this call, matching existing files
// whatever their case. The profile keeps the resulting path, so a later change of root does not
// move it.
CProfile CProfile::ProgramProfile() {
    return CProfile(
        CRootFolder::Map("WINDOWS\\kelvont.ini").value_or(CRootFolder::Get() / "WINDOWS" / "kelvont.ini"));
}

// A folder of that name does not count as a profile, and a failed check gives false.
bool CProfile::Exists() const {
    std::error_code error;
    return fs::is_regular_file(m_path, error);
}

CProfileValues CProfile::ReadValues() const {
    return CProfileValues(ReadContentOrEmpty(m_path), Exists());
}

// The look-up does not use the exists flag, so true is passed here without checking the disk a
// second time.
std::string CProfile::GetString(std::string_view section, std::string_view key, std::string_view def) const {
    return CProfileValues(ReadContentOrEmpty(m_path), true).GetString(section, key, def);
}

int CProfile::GetInt(std::string_view section, std::string_view key, int def) const {
    return CProfileValues(ReadContentOrEmpty(m_path), true).GetInt(section, key, def);
}

CProfileValues::CProfileValues(std::string content, bool exists)
    : m_content(std::move(content)), m_exists(exists) {}

std::string CProfileValues::GetString(std::string_view section, std::string_view key,
                                      std::string_view def) const {
    const std::optional<std::string_view> found = LookUp(m_content, section, key);
    if (!found) {
        return std::string(def);
    }
    std::string_view value = *found;
    // Both quotes must be the same character and the value at least two long, so a lone quote or a
    // mixed pair stays as it is. One pair is removed and blanks inside it are kept: "' a '" gives
    // " a ".
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
}

// A missing key reads as empty text, which holds no digits and so ends in `def`. Since GetString
// has removed any quotes, a quoted number is read too.
int CProfileValues::GetInt(std::string_view section, std::string_view key, int def) const {
    const std::string text = GetString(section, key, "");
    std::string_view digits = text;
    const bool negative = !digits.empty() && digits.front() == '-';
    // The sign is taken off by hand because from_chars does not accept a '+'.
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
        digits.remove_prefix(1);
    }
    int64_t magnitude = 0;
    // Parsing stops at the first character that is not a digit, so "12abc" gives 12. A second
    // sign, as in "--5", would parse as a negative magnitude and is refused below; a number too
    // large for 64 bits sets the error.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    if (error != std::errc() || end == digits.data() || magnitude < 0) {
        return def;
    }
    // The range is checked after the sign is applied, so "-2147483648" is accepted while
    // "2147483648" gives `def`.
    const int64_t number = negative ? -magnitude : magnitude;
    if (number < INT32_MIN || number > INT32_MAX) {
        return def;
    }
    return static_cast<int>(number);
}

bool CProfile::WriteInt(std::string_view section, std::string_view key, int value) const {
    return WriteString(section, key, std::to_string(value));
}

// The names are checked before the lock is taken and the file is touched, so a refused name or
// value costs no disk access.
bool CProfile::WriteString(std::string_view section, std::string_view key, std::string_view value) const {
    if (!StorableName(section, "]\r\n") || !StorableName(key, "=\r\n") ||
        value.find_first_of("\r\n") != std::string_view::npos) {
        LogLine("Profile " + m_path.string() +
                ": refused to store a name or value that does not fit one line");
        return false;
    }
    // Trimmed so that a new header or key is written without the surrounding blanks the check
    // above tolerates.
    section = Trim(section);
    key = Trim(key);

    // Held from the read to the save, so that a second writer starts from this one's result.
    std::lock_guard guard(g_writeLock);
    std::string content;
    bool exists = false;
    if (!ReadProfileFile(m_path, content, exists)) {
        LogLine("Profile " + m_path.string() + " cannot be read; it is left unchanged");
        return false;
    }
    // Keep the file's own line ends.
    const std::string_view eol = content.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    // These lines are views into `content`, which must stay unchanged until `out` has been built
    // from them.
    const std::vector<ProfileLine> lines = SplitLines(content);
    const KeyPlace place = FindKey(lines, section, key);

    std::vector<std::string> out;
    // Room for the most a write can add: a header and a key.
    out.reserve(lines.size() + 2);
    for (const ProfileLine& line : lines) {
        std::string_view text = line.text;
        // The CR belongs to the line end added again below; left in, a CRLF file would gain a
        // second CR on each write.
        if (!text.empty() && text.back() == '\r') {
            text.remove_suffix(1);
        }
        // One entry per parsed line, so the indices in `place` are valid for `out` as well.
        out.emplace_back(text);
    }
    if (place.key) {
        // The key keeps its own spelling and place.
        out[*place.key] = std::string(lines[*place.key].key) + "=" + std::string(value);
    } else if (place.header) {
        // The position is past the section's last key, or right after the header when the section
        // has no keys.
        out.insert(out.begin() + static_cast<std::ptrdiff_t>(place.sectionEnd),
                   std::string(key) + "=" + std::string(value));
    } else {
        out.push_back("[" + std::string(section) + "]");
        out.push_back(std::string(key) + "=" + std::string(value));
    }

    // SplitLines skipped the mark, so it has to be put back in front.
    std::string written(content.starts_with(kByteOrderMark) ? kByteOrderMark : std::string_view());
    for (const std::string& line : out) {
        written += line;
        written += eol;
    }
    std::error_code error;
    // The error is not looked at here, since the save's own result is what the caller gets.
    fs::create_directories(m_path.parent_path(), error);
    return SaveFileAtomically(m_path,
                              std::span(reinterpret_cast<const uint8_t*>(written.data()), written.size()));
}
