#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Small file helpers of the screens and groups: a group is a folder directly
// in the groups folder, a screen a ".scn" file in it.

// The groups folder ("c:\vexl\groups") under the root.
std::filesystem::path GroupsFolder();
// The name of the folder holding the file when that folder lies directly in
// the groups folder (compared without regard to case); otherwise empty.
std::string GetGroupOfPath(const std::filesystem::path& file);
// Cuts the text at its first period unless that period is its first character.
void StripExtension(std::string& text);
// The number of subfolders of a folder; 0 when it cannot be listed.
int CountSubfolders(const std::filesystem::path& folder);
// Upper and lower case of a name, ASCII letters only.
std::string ToUpperAscii(std::string text);
std::string ToLowerAscii(std::string text);
// Whether two paths name the same file, compared without regard to case.
bool SamePathIgnoringCase(const std::filesystem::path& a, const std::filesystem::path& b);

// Whether a folder can be entered (it exists, is a folder and may be
// searched). The editor never changes the process's current folder: the
// functions that list a folder take it, and a dialog remembers the folder
// it made "current" only once this answers 1. 1 on success, 0 otherwise.
int ChangeDirAndDrive(const std::filesystem::path& folder);

// Checks a screen or group name against the allowed characters and the
// characters a name may begin with (null: the 52 ASCII letters). 1 when
// acceptable; else 0 with the message and the part of the name to mark
// (an end of -1 means the end of the text).
int ValidateScreenName(const std::string& name, const char* allowed, const char* first, std::string& message,
                       int& selStart, int& selEnd);

// The subfolders of a folder, in upper case, sorted; empty when it cannot
// be listed.
std::vector<std::string> ListGroupFolders(const std::filesystem::path& folder);
// The file names of a folder that match a pattern such as "*.scn" (the
// extension compared without regard to case), sorted by name.
std::vector<std::string> ListFilesMatching(const std::filesystem::path& folder, const std::string& pattern);
// A screen list entry of a file: its name up to the first period, a tab,
// the local date of its last change "mm-dd-yy", a tab and the time "hh:mm".
// A file whose status cannot be read shows only its name.
std::string ScreenEntryOf(const std::filesystem::path& file);
// The name part of a list entry: the text up to its first tab.
std::string EntryName(const std::string& entry);

// Copies a file through a temporary file beside the destination, renamed
// over it at the end, so a failed copy leaves the old destination as it was.
// A read-only destination is replaced. The copy gets the source's access
// and change times and is writable by its owner. True on success.
bool CopyFileClearReadOnly(const std::filesystem::path& source, const std::filesystem::path& dest);
