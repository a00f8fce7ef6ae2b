#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The drives of the configuration backups. Drive C is the root folder's
// drive ("c:\vexl" is the root); drives A and B are folders where a medium
// is mounted, named in the editor's profile (section "Drives", keys "A" and
// "B"). An unset one is a missing drive.
struct SBackupDrives {
    std::filesystem::path a;
    std::filesystem::path b;

    // Reads the two folders from the editor's profile.
    static SBackupDrives FromProfile();

    // A Windows path on a drive ("c:\vexl\groups\x.dat" with its first
    // character replaced by the drive letter) as a path of this machine,
    // each existing component matched without regard to case; empty for a
    // missing drive or a path with "..".
    std::filesystem::path Map(char drive, std::string_view windowsPath) const;
};
