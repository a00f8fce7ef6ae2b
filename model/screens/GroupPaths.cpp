/*
 * Builds paths below the groups folder as text and passes them through CRootFolder::Map, whose
 * result is returned as it is. Names are checked before they are joined, so a refused name gives
 * no path and never reaches the mapping.
 */
#include "model/screens/GroupPaths.h"

#include <string>

#include "platform/CRootFolder.h"
#include "platform/FileSystem.h"

namespace {

constexpr std::string_view kGroupsFolder = "c:\\vexl\\groups";

}  // namespace

std::optional<std::filesystem::path> GroupRegistryPath() {
    return CRootFolder::Map(std::string(kGroupsFolder) + "\\GROUPS.DAT");
}

std::optional<std::filesystem::path> GroupFolderPath(std::string_view groupName) {
    if (!IsSinglePlainComponent(groupName)) {
        return std::nullopt;
    }
    return CRootFolder::Map(std::string(kGroupsFolder) + "\\" + std::string(groupName));
}

std::optional<std::filesystem::path> GroupFilePath(std::string_view groupName, std::string_view fileName) {
    if (!IsSinglePlainComponent(groupName) || !IsSinglePlainComponent(fileName)) {
        return std::nullopt;
    }
    return CRootFolder::Map(std::string(kGroupsFolder) + "\\" + std::string(groupName) + "\\" +
                            std::string(fileName));
}

std::optional<std::filesystem::path> ScreenFilePath(std::string_view groupName, std::string_view screenName) {
    if (!IsSinglePlainComponent(screenName)) {
        return std::nullopt;
    }
    // GroupFilePath checks the group and, once more, the screen name with its extension: "A" and
    // "B" give "c:\vexl\groups\A\B.scn" before mapping.
    return GroupFilePath(groupName, std::string(screenName) + ".scn");
}
