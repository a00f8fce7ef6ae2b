#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

#include "platform/CConfigZipBounds.h"

// Compressed copies of the configuration: the "*.dat" and "*.scn" files of
// the groups folder and of every folder below it, stored as
// "vexl/groups/<path below the groups folder>".

// Stores the configuration in an archive: every configuration file of the
// tree, none behind a link. A tree that passes a bound of CConfigZipBounds,
// or holds a file whose name a restore would refuse, is refused before
// anything is written (the reason in `refusal` when given), so no archive
// is made that a restore would refuse. The archive is written as a
// temporary file beside it and renamed over it, so a failure keeps an old
// archive as it was.
int ZipConfig(const std::filesystem::path& archive, SZipRefusal* refusal = nullptr);

// Checks every member of an archive before anything is written: a member
// must be a ".dat" or ".scn" file (any case) below "vexl/groups/", named by
// plain components (no "..", no absolute or drive name, no backslash), not a
// link, not encrypted, and within the bounds of CConfigZipBounds (the
// reason for a refusal in `refusal` when given, and in the log); every
// member is read whole, its CRC checked. With `testOnly` nothing is written. Otherwise the
// files are restored into a stage beside the groups folder (a copy of the
// current tree, its links kept as links, with the archive's files over it),
// which is synced once and then takes the groups folder's place in one
// exchange; the old tree is removed. Nothing is written through a link: a
// member that would land in a linked folder or on a linked file fails the
// restore. Any failure before the exchange leaves the groups folder
// untouched.
int UnzipConfig(const std::filesystem::path& archive, bool testOnly, SZipRefusal* refusal = nullptr);

// The same check on an archive held in memory (nothing is written).
int CheckConfigZip(std::span<const uint8_t> bytes, SZipRefusal* refusal = nullptr);
