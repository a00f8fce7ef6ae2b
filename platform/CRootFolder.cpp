/*
 * Keeps one root folder for the whole process behind a lock and turns Windows paths into paths
 * under it. Map walks a path one component at a time from the root, resolving each against what is
 * on disk, and ProgramPath builds on it. Choose normally comes first; without it the first Get
 * settles on the default.
 */
#include "platform/CRootFolder.h"

#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "platform/FileSystem.h"

namespace fs = std::filesystem;

namespace {

std::mutex g_rootLock;
fs::path g_root;

// Empty pieces are dropped, so doubled or trailing separators do no harm: "\\VEXL\\\\GROUPS\\"
// gives "VEXL" and "GROUPS". The loop runs one step past the end to close the last part. The parts
// are views into `path`.
std::vector<std::string_view> SplitComponents(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '\\' || path[i] == '/') {
            if (i > start) {
                parts.push_back(path.substr(start, i - start));
            }
            start = i + 1;
        }
    }
    return parts;
}

// A variable set to an empty string counts as unset. The last resort is relative to the working
// directory.
fs::path DefaultRoot() {
    if (const char* env = std::getenv("VEXL_ROOT"); env != nullptr && *env != '\0') {
        return fs::path(env);
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return fs::path(home) / "VEXL";
    }
    return fs::path("VEXL");
}

}  // namespace

fs::path CRootFolder::Choose(int argc, const char* const* argv) {
    fs::path root;
    // The last pair wins, and a "--root" at the very end has no value and is ignored.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string_view(argv[i]) == "--root") {
            root = argv[i + 1];
        }
    }
    if (root.empty()) {
        root = DefaultRoot();
    }
    Set(root);
    return root;
}

void CRootFolder::Set(const fs::path& root) {
    std::lock_guard guard(g_rootLock);
    g_root = root;
}

// The default is stored on first use, so later changes to the environment do not move the root.
fs::path CRootFolder::Get() {
    std::lock_guard guard(g_rootLock);
    if (g_root.empty()) {
        g_root = DefaultRoot();
    }
    return g_root;
}

fs::path CRootFolder::ProgramPath(std::string_view name) {
    const fs::path folder = Map("C:\\VEXL\\PROGRAM").value_or(Get() / "PROGRAM");
    // A name with separators could lead out of the folder, so it is not resolved.
    return IsSinglePlainComponent(name) ? ResolveCaseInsensitive(folder, name) : folder;
}

std::optional<fs::path> CRootFolder::Map(std::string_view windowsPath) {
    std::string_view rest = windowsPath;
    fs::path folder = Get();
    if (rest.size() >= 2 && rest[1] == ':') {
        // Only the system drive's VEXL and WINDOWS folders exist here.
        if (!EqualsIgnoreAsciiCase(rest.substr(0, 1), "c")) {
            return std::nullopt;
        }
        rest.remove_prefix(2);
        std::vector<std::string_view> parts = SplitComponents(rest);
        if (parts.empty()) {
            return std::nullopt;
        }
        if (EqualsIgnoreAsciiCase(parts.front(), "windows")) {
            folder = ResolveCaseInsensitive(folder, "WINDOWS");
        } else if (!EqualsIgnoreAsciiCase(parts.front(), "vexl")) {
            return std::nullopt;
        }
        parts.erase(parts.begin());
        for (std::string_view part : parts) {
            // Refused before the component is resolved, as ".." could climb above the root.
            if (part == "." || part == "..") {
                return std::nullopt;
            }
            folder = ResolveCaseInsensitive(folder, part);
        }
        return folder;
    }
    // A path from the drive's root ("\\VEXL\\...") is one on the system drive.
    if (!rest.empty() && (rest.front() == '\\' || rest.front() == '/')) {
        // Recurses only once, because the path now has a drive and takes the branch above.
        return Map(std::string("c:") + std::string(rest));
    }
    for (std::string_view part : SplitComponents(rest)) {
        if (part == "." || part == "..") {
            return std::nullopt;
        }
        folder = ResolveCaseInsensitive(folder, part);
    }
    return folder;
}
