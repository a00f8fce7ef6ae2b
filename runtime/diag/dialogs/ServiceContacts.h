#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The service contacts text of the position, "c:\vexl\groups\svccon.txt":
// one string in the archive string form (length prefix, then the
// characters, in the program's 8-bit character set).
std::filesystem::path ServiceContactsPath();

// The text as UTF-8; empty when the file is missing or damaged.
std::string LoadServiceContacts(const std::filesystem::path& path = ServiceContactsPath());

// Writes the text (UTF-8) atomically; false when it cannot be written (the
// old file then stays).
bool SaveServiceContacts(const std::string& text, const std::filesystem::path& path = ServiceContactsPath());
