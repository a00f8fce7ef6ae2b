#include "platform/CProcessLauncher.h"

namespace fs = std::filesystem;

bool CProcessLauncher::RestartSelf(const fs::path& root, std::string& error) {
    return Start(OwnExecutable(), {"--root", root.string()}, error);
}

bool CProcessLauncher::StartSibling(std::string_view name, const fs::path& root, std::string& error) {
    return Start(OwnExecutable().parent_path() / name, {"--root", root.string()}, error);
}

fs::path CProcessLauncher::OwnExecutable() {
    std::error_code ignored;
    return fs::read_symlink("/proc/self/exe", ignored);
}
