#pragma once

#include <filesystem>
#include <optional>

// Keeps a path that came from outside (a file, a packet, a datagram) inside
// one folder. Both are resolved as the file system sees them: symbolic links
// followed, "." dropped; a path that names ".." anywhere is refused outright,
// so a missing tail cannot climb back out. The result is the resolved path
// when it lies strictly inside the resolved folder, else nothing; nothing
// also when the folder does not exist. The path need not exist: a missing
// tail is taken as given. A relative path is taken inside the folder.
std::optional<std::filesystem::path> CanonicalPathInside(const std::filesystem::path& folder,
                                                         const std::filesystem::path& path);
