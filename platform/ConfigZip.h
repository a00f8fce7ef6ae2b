#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

// Compressed copies of the configuration: the "*.dat" and "*.scn" files of
// the groups folder and of every folder below it, stored as
// "vexl/groups/<path below the groups folder>".

// The results; 0 only on success.
enum EConfigZipResult : int {
    kZipOk = 0,
    kZipCannotOpen = 1,     // the archive cannot be opened or made
    kZipRefused = 2,        // a member is not a configuration file or is too large
    kZipDamaged = 3,        // not an archive, or a member cannot be read whole (bad data, CRC)
    kZipCannotWrite = 4,    // a file cannot be written or the folder not exchanged
    kZipNothingToStore = 5  // the groups folder holds no configuration file
};

// What one member may hold and all of them together.
inline constexpr uint64_t kZipMaxMemberBytes = 64ULL << 20;
inline constexpr uint64_t kZipMaxTotalBytes = 512ULL << 20;

// Stores the configuration in an archive. The archive is written as a
// temporary file beside it and renamed over it, so a failure keeps an old
// archive as it was.
int ZipConfig(const std::filesystem::path& archive);

// Checks every member of an archive before anything is written: a member
// must be a ".dat" or ".scn" file (any case) below "vexl/groups/", named by
// plain components (no "..", no absolute or drive name, no backslash), not a
// link, not encrypted, and within the size limits; every member is read
// whole, its CRC checked. With `testOnly` nothing is written. Otherwise the
// files are restored into a stage beside the groups folder (a copy of the
// current tree with the archive's files over it), which then takes the
// groups folder's place in one exchange; the old tree is removed. Any
// failure before the exchange leaves the groups folder untouched.
int UnzipConfig(const std::filesystem::path& archive, bool testOnly);

// The same check on an archive held in memory (nothing is written).
int CheckConfigZip(std::span<const uint8_t> bytes);
