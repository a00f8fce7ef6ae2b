#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CArchive;

// Resolves `name` inside `folder`: the existing entry whose name equals it
// ignoring ASCII case, else folder/name as given.
std::filesystem::path ResolveCaseInsensitive(const std::filesystem::path& folder, std::string_view name);

// Whether two names are equal ignoring ASCII case, as folder and file names
// copied from the original drive are matched.
bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b);
// The name with its ASCII letters in lower case: two names equal ignoring
// ASCII case have the same folded form.
std::string FoldAsciiCase(std::string_view name);

// True when a name taken from a file, a packet or a datagram is one plain
// path component: not empty, no separator, no drive, not "." or "..", no
// control characters.
bool IsSinglePlainComponent(std::string_view name);

// The most any file of this system is read whole: no format it loads comes
// near it. Loaders of smaller formats pass their own, tighter bound.
constexpr size_t kMaxLoadSize = size_t{64} << 20;

// Reads a whole regular file. False when it cannot be opened or read, is not
// a regular file (a FIFO, a device, a folder), or is longer than `maxSize`.
bool ReadWholeFile(const std::filesystem::path& path, std::vector<uint8_t>& out,
                   size_t maxSize = kMaxLoadSize);

// Reads a whole file for a loader. A missing file gives false quietly; one
// that exists but cannot be read, is no regular file, is shorter than
// `minSize` or longer than `maxSize`, gives false and is logged as refused.
bool ReadFileToLoad(const std::filesystem::path& path, std::vector<uint8_t>& out, size_t minSize = 0,
                    size_t maxSize = kMaxLoadSize);

// Writes the bytes into the open file at `offset`, going on after partial
// writes and interruptions; how many were written (fewer when the disk is
// full or the write failed).
size_t WriteFullAt(int fd, std::span<const uint8_t> bytes, uint64_t offset);

// Writes a file atomically: the bytes go to a temporary file in the same
// folder, which is flushed and renamed over the old one. On failure the old
// file is untouched, the temporary file removed, and false returned.
// `ownerOnly` creates the file readable and writable by its owner only.
bool SaveFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                        bool ownerOnly = false);

// Test seam: called by every save with its temporary file, written, flushed
// and still locked, just before it is renamed over the target. Null (the
// default) calls nothing.
using SaveBeforeRenameHook = void (*)(const std::filesystem::path& temp);
void SetSaveBeforeRenameHook(SaveBeforeRenameHook hook);

// Loads a file through an archive: reads it whole, then calls `load` on a
// loading archive. False when the file is missing, unreadable or longer than
// `maxSize`, or when `load` raises an archive exception (the file is
// damaged); a file that is there but refused is logged with the reason.
bool LoadArchiveFile(const std::filesystem::path& path, const std::function<void(CArchive&)>& load,
                     size_t maxSize = kMaxLoadSize);

// Stores through an archive, then saves the bytes atomically. False when
// `store` raises or the file cannot be written; the old file stays.
bool StoreArchiveFile(const std::filesystem::path& path, const std::function<void(CArchive&)>& store,
                      bool ownerOnly = false);
