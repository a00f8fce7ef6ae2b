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
    kZipRefused = 2,        // a member is not a configuration file, or beyond the bounds below
    kZipDamaged = 3,        // not an archive, or a member cannot be read whole (bad data, CRC)
    kZipCannotWrite = 4,    // a file cannot be written or the folder not exchanged
    kZipNothingToStore = 5  // the groups folder holds no configuration file
};

// Bounds of what an archive of a configuration holds. A configuration is
// the system files of the groups folder (about fifteen) and the screens of
// each group folder below it: a few hundred files, each read whole by a
// loader that takes at most 16 MB (the system map, a screen). The bounds
// leave a wide margin over that and keep a hostile archive from making a
// restore run for long or fill the disk: more members, deeper paths or more
// bytes are refused before anything is written.
inline constexpr size_t kZipMaxMembers = 4096;
// Folders and the file below the groups folder ("<group>/<screen>.scn" is 2).
inline constexpr size_t kZipMaxDepth = 4;
inline constexpr uint64_t kZipMaxMemberBytes = 16ULL << 20;
inline constexpr uint64_t kZipMaxTotalBytes = 64ULL << 20;

// Stores the configuration in an archive: the configuration files within
// the depth bound, none behind a link. A tree of more files than an archive
// may hold is refused (kZipRefused), so no archive is made that a restore
// would refuse. The archive is written as a temporary file beside it and
// renamed over it, so a failure keeps an old archive as it was.
int ZipConfig(const std::filesystem::path& archive);

// Checks every member of an archive before anything is written: a member
// must be a ".dat" or ".scn" file (any case) below "vexl/groups/", named by
// plain components (no "..", no absolute or drive name, no backslash), not a
// link, not encrypted, and within the bounds above; every member is read
// whole, its CRC checked. With `testOnly` nothing is written. Otherwise the
// files are restored into a stage beside the groups folder (a copy of the
// current tree, its links kept as links, with the archive's files over it),
// which is synced once and then takes the groups folder's place in one
// exchange; the old tree is removed. Nothing is written through a link: a
// member that would land in a linked folder or on a linked file fails the
// restore. Any failure before the exchange leaves the groups folder
// untouched.
int UnzipConfig(const std::filesystem::path& archive, bool testOnly);

// The same check on an archive held in memory (nothing is written).
int CheckConfigZip(std::span<const uint8_t> bytes);
