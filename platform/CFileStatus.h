#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "platform/CTime.h"

// What the file status call gives of an existing file: its modification
// time in whole seconds and its size in bytes.
struct CFileStatus {
    CTime m_mtime;
    int64_t m_size = 0;
};

// The status of a file (links followed); nothing when it does not exist or
// cannot be examined.
std::optional<CFileStatus> GetFileStatus(const std::filesystem::path& path);

// The modification time of a file, or time 0 when it is missing.
CTime GetFileTimeOrZero(const std::filesystem::path& path);
