/*
 * Turns Windows paths into local ones for the backup drives. Drive C goes through the root
 * folder's own mapping, while A and B start at their profile folder and are followed one component
 * at a time. An unknown letter, an unset drive or a refused component gives an empty path, which
 * callers must test for.
 */
#include "editor/shell/dialogs/BackupDrives.h"

#include <cctype>
#include <optional>

#include "editor/shell/core/EditorProfile.h"
#include "platform/CProfile.h"
#include "platform/CRootFolder.h"
#include "platform/FileSystem.h"

namespace fs = std::filesystem;

SBackupDrives SBackupDrives::FromProfile() {
    const CProfile profile = EditorProfile();
    return {profile.GetString("Drives", "A", ""), profile.GetString("Drives", "B", "")};
}

fs::path SBackupDrives::Map(char drive, std::string_view windowsPath) const {
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(drive)));
    if (letter == 'C') {
        std::string path(windowsPath);
        if (!path.empty()) {
            path[0] = 'c';
        }
        return CRootFolder::Map(path).value_or(fs::path());
    }
    fs::path folder = letter == 'A' ? a : letter == 'B' ? b : fs::path();
    if (folder.empty() || windowsPath.size() < 2 || windowsPath[1] != ':') {
        return {};
    }
    // For "a:\VEXL\GROUPS" the loop resolves VEXL and then GROUPS below the drive's folder;
    // doubled or trailing backslashes add nothing.
    std::string_view rest = windowsPath.substr(2);
    while (!rest.empty()) {
        while (!rest.empty() && rest.front() == '\\') {
            rest.remove_prefix(1);
        }
        const size_t end = rest.find('\\');
        const std::string_view part = rest.substr(0, end);
        if (part.empty()) {
            break;
        }
        if (!IsSinglePlainComponent(part)) {
            return {};
        }
        folder = ResolveCaseInsensitive(folder, part);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
    }
    return folder;
}
