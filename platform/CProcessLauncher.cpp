/*
 * Both convenience starts and the unwatched StartWatched funnel into the virtual Start, so an
 * implementation has to supply just that one method.
 */
#include "platform/CProcessLauncher.h"

#include "platform/CProgramWatch.h"

namespace fs = std::filesystem;

bool CProcessLauncher::StartWatched(const fs::path& program, const std::vector<std::string>& arguments,
                                    std::chrono::milliseconds, CProgramWatch& ended, std::string& error) {
    // Clears a watch left from an earlier start, which the caller could otherwise mistake for this
    // program's.
    ended = CProgramWatch();
    return Start(program, arguments, error);
}

bool CProcessLauncher::RestartSelf(const fs::path& root, std::string& error) {
    return Start(OwnExecutable(), {"--root", root.string()}, error);
}

bool CProcessLauncher::StartSibling(std::string_view name, const fs::path& root, std::string& error) {
    return Start(OwnExecutable().parent_path() / name, {"--root", root.string()}, error);
}

// Linux keeps this link per process; when it cannot be read the path is empty.
fs::path CProcessLauncher::OwnExecutable() {
    std::error_code ignored;
    return fs::read_symlink("/proc/self/exe", ignored);
}
