#pragma once

#include <filesystem>
#include <string>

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
