#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// A private profile file ("name=value" lines under "[section]" headers), read
// and written as the Windows profile calls do: section and key names match
// without regard to case, blanks around names and values do not count, the
// first of two equal sections or keys wins, and lines that are neither a
// header nor hold '=' (comments starting with ';' among them) are skipped.
// Every call reads the file afresh, so a change made by a technician or by
// another part of the program is seen at once; a missing file reads as all
// defaults and is created by the first write.
class CProfileValues;

class CProfile {
public:
    explicit CProfile(std::filesystem::path path);

    // The position program's profile "kelvont.ini" in the Windows folder
    // under the root folder.
    static CProfile ProgramProfile();

    const std::filesystem::path& Path() const { return m_path; }

    // Whether the file is there (the window layout differs without it).
    bool Exists() const;

    // The file's values as they are now, from one read of the file, for a
    // caller that looks up several keys that belong together.
    CProfileValues ReadValues() const;

    // The value's leading decimal number, with an optional sign; `def` when
    // the key is missing, its value does not start with a number, or the
    // number does not fit an int.
    int GetInt(std::string_view section, std::string_view key, int def) const;

    // The value without surrounding blanks, and without one pair of matching
    // quotes around it; `def` when the key is missing.
    std::string GetString(std::string_view section, std::string_view key, std::string_view def) const;

    // Sets a value: replaces it in place when the key exists, else adds the
    // key at the end of its section, else adds the section at the end of the
    // file. Every other line is kept as it was; the file is saved atomically.
    // False, and the file unchanged, when a name or the value cannot be stored
    // in a profile line, when an existing file cannot be read, or when the
    // save fails.
    bool WriteString(std::string_view section, std::string_view key, std::string_view value) const;
    bool WriteInt(std::string_view section, std::string_view key, int value) const;

private:
    std::filesystem::path m_path;
};

// The values of a profile as read at one moment: look-ups follow the same
// rules as CProfile's and do not touch the file again, so later changes to it
// are not seen.
class CProfileValues {
public:
    // Whether the file was there when it was read.
    bool Exists() const { return m_exists; }
    int GetInt(std::string_view section, std::string_view key, int def) const;
    std::string GetString(std::string_view section, std::string_view key, std::string_view def) const;

private:
    friend class CProfile;
    CProfileValues(std::string content, bool exists);

    std::string m_content;  // the whole file; empty when missing or unreadable
    bool m_exists = false;
};
