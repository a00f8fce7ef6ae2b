#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

// The root folder that stands for the original drive folder "C:\VEXL".
// Chosen by --root DIR, else $VEXL_ROOT, else ~/VEXL.
class CRootFolder {
public:
    // Picks the root from the command line (a "--root DIR" pair), the
    // environment and the home folder, and makes it current.
    static std::filesystem::path Choose(int argc, const char* const* argv);
    static void Set(const std::filesystem::path& root);
    static std::filesystem::path Get();

    // Maps a Windows path under the root drive folder ("c:\vexl\groups\x.dat",
    // "GROUPS\x.dat" relative to the root) to a path under the root folder.
    // Each existing component is matched case-insensitively, so files copied
    // from Windows keep their own case; missing components keep the spelling
    // given. Returns nothing for a path outside the root or one with "..".
    static std::optional<std::filesystem::path> Map(std::string_view windowsPath);

    // The program folder ("c:\vexl\program") under the root, or the file or
    // folder `name` in it, found whatever its case. `name` is one plain
    // component; anything else gives the program folder itself.
    static std::filesystem::path ProgramPath(std::string_view name = {});
};
