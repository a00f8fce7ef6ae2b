/*
 * Reads size and modification time with one stat call, whose failure becomes an empty result or
 * time 0.
 */
#include "platform/CFileStatus.h"

#include <sys/stat.h>

std::optional<CFileStatus> GetFileStatus(const std::filesystem::path& path) {
    struct stat info {};
    // Folders pass too: the kind of entry is not checked.
    if (path.empty() || ::stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    CFileStatus status;
    status.m_mtime = CTime(static_cast<int64_t>(info.st_mtime));
    status.m_size = static_cast<int64_t>(info.st_size);
    return status;
}

CTime GetFileTimeOrZero(const std::filesystem::path& path) {
    const auto status = GetFileStatus(path);
    return status ? status->m_mtime : CTime();
}
