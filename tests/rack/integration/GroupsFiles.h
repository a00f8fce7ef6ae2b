#pragma once

#include <filesystem>
#include <map>
#include <string>

// Files of a position's configuration root as the transfer tests look at
// them.

// A file's bytes; empty when it cannot be read.
std::string ReadFileBytes(const std::filesystem::path& path);
// Writes the bytes, making the folders on the way.
void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes);
// The configuration files (".dat" and ".scn", any case) below a groups
// folder, by their path below it, with their bytes.
std::map<std::string, std::string> ConfigurationFiles(const std::filesystem::path& groups);
