#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

// Paths of the screen groups under the root folder. Group, screen and file
// names come from files (the registry, keys, the system map), so each must
// be one plain path component; any other name gives no path.

// "c:\vexl\groups\GROUPS.DAT".
std::optional<std::filesystem::path> GroupRegistryPath();
// The folder of a group: "c:\vexl\groups\<group>".
std::optional<std::filesystem::path> GroupFolderPath(std::string_view groupName);
// A file in a group's folder: "c:\vexl\groups\<group>\<file>".
std::optional<std::filesystem::path> GroupFilePath(std::string_view groupName, std::string_view fileName);
// The screen file of a screen of a group: "c:\vexl\groups\<group>\<screen>.scn".
std::optional<std::filesystem::path> ScreenFilePath(std::string_view groupName, std::string_view screenName);
