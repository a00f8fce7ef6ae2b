#pragma once

#include <filesystem>
#include <functional>

// Keeps the bytes of a file that a program could not read before it writes
// the file anew, so that a save cannot destroy the only copy of what the
// file held.
//
// When `path` exists and `isReadable(path)` is false, its bytes are saved
// atomically beside it as "<name>.unreadable"; when that name already holds
// other bytes, as "<name>.unreadable.1", "<name>.unreadable.2" ... (a copy
// holding the same bytes is kept as it is). Returns true when the file may
// be overwritten: it is missing, it reads, or its copy is there; `copy` then
// receives the copy's path (empty when none was needed). Returns false when
// the file exists but no copy could be made.
bool KeepCopyOfUnreadableFile(const std::filesystem::path& path,
                              const std::function<bool(const std::filesystem::path&)>& isReadable,
                              std::filesystem::path* copy = nullptr);
