/*
 * Derives the paths that tie a call record to its recording: the record's name comes from the
 * recording's name or from the time, and MakeWavPaths later turns a record's name back into a
 * recording's. Local paths hang off one folder under the program folder, looked up anew on each
 * call and not created here. Names are cut to their last component before they are joined to that
 * folder. An empty path tells the caller that no usable name was found.
 */
#include "runtime/keys/server/RecordingUploadPaths.h"

#include <array>
#include <cstdio>
#include <string>

#include "platform/CRootFolder.h"
#include "platform/CTime.h"
#include "platform/ContainedPath.h"
#include "platform/FileSystem.h"

namespace fs = std::filesystem;

namespace RecordingUploadPaths {

namespace {

constexpr std::string_view kFolderName = "recordings";
// Records without a recording kept within one second, at most.
constexpr int kMaxUnrecordedPerSecond = 100000;

// The part of a name after its last '\' or '/'.
std::string_view FilePart(std::string_view name) {
    const size_t slash = name.find_last_of("\\/");
    return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

}  // namespace

fs::path LocalFolder() {
    return CRootFolder::ProgramPath(kFolderName);
}

fs::path MakeClgPath(std::string_view recordingName) {
    // Cuts the name at an embedded NUL; without one, find gives npos and substr keeps the whole
    // name.
    recordingName = recordingName.substr(0, recordingName.find('\0'));
    std::string file(FilePart(recordingName));
    const size_t dot = file.find_last_of('.');
    file = dot == std::string::npos ? file + ".clg" : file.substr(0, dot + 1) + "clg";
    // An empty file part and a name such as ".wav" both arrive here as ".clg", so either gives the
    // empty path.
    if (file == ".clg" || !IsSinglePlainComponent(file)) {
        return {};
    }
    return LocalFolder() / file;
}

fs::path MakeUnrecordedClgPath(const CTime& now) {
    std::array<char, 40> stamp{};
    std::snprintf(stamp.data(), stamp.size(), "norecording_%04d%02d%02d_%02d%02d%02d_", now.GetYear(),
                  now.GetMonth(), now.GetDay(), now.GetHour(), now.GetMinute(), now.GetSecond());
    const fs::path folder = LocalFolder();
    // Nothing is created here, so a number counts as used only once the caller has written the
    // file.
    for (int n = 1; n <= kMaxUnrecordedPerSecond; ++n) {
        fs::path path = folder / (std::string(stamp.data()) + std::to_string(n) + ".clg");
        std::error_code ec;
        if (!fs::exists(path, ec) && !ec) {
            return path;
        }
        // A failed check ends the search, since it does not show that the name is free.
        if (ec) {
            return {};
        }
    }
    return {};
}

bool IsInLocalFolder(std::string_view recordingName) {
    recordingName = recordingName.substr(0, recordingName.find('\0'));
    const fs::path folder = fs::path(recordingName).parent_path();
    if (folder.empty() || FilePart(recordingName).empty()) {
        return false;
    }
    const fs::path local = LocalFolder();
    // Comparing the spelling needs no file system, so it also works while the folder does not
    // exist; equivalent then catches other spellings and links.
    if (folder.lexically_normal() == local.lexically_normal()) {
        return true;
    }
    std::error_code ec;
    return fs::equivalent(folder, local, ec) && !ec;
}

bool IsInsideMountRoot(const fs::path& folder, const fs::path& mountRoot) {
    if (!folder.is_absolute() || mountRoot.empty()) {
        return false;
    }
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        return false;
    }
    return CanonicalPathInside(mountRoot, folder).has_value() ||
           (fs::equivalent(folder, mountRoot, ec) && !ec);
}

SWavPaths MakeWavPaths(const fs::path& clgPath, std::string_view serverFolder) {
    std::string name = clgPath.filename().string();
    constexpr std::string_view kClg = ".clg";
    // Only an exact lower-case ".clg" is taken off; another ending stays, so "a.CLG" becomes
    // "a.CLG.wav".
    if (name.size() >= kClg.size() && name.compare(name.size() - kClg.size(), kClg.size(), kClg) == 0) {
        name.resize(name.size() - kClg.size());
    }
    name += ".wav";
    SWavPaths paths;
    paths.local = LocalFolder() / name;
    if (!serverFolder.empty()) {
        paths.server = (fs::path(serverFolder) / name).string();
    }
    return paths;
}

}  // namespace RecordingUploadPaths
