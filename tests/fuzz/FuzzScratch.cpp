/*
 * Gives a fuzz target its own folder under the temporary directory and turns inputs into files
 * there. The first call of FuzzScratch() runs the constructor, which clears folders of dead
 * processes, makes a new one named after the process id and then sets it as the root. Write()
 * builds its paths on that folder. A folder that cannot be made or a file that cannot be written
 * aborts the run.
 */
#include "tests/fuzz/FuzzScratch.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include <sys/types.h>
#include <unistd.h>

#include "platform/CRootFolder.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"

namespace {

constexpr std::string_view kPrefix = "vexl-fuzz-";

// libFuzzer ends the process without running static destructors, so each
// target removes the scratch folders of targets that are no longer running
// (the folder name holds the process id).
void RemoveStaleScratch(const std::filesystem::path& folder) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(kPrefix, 0) != 0) {
            continue;
        }
        // Text without leading digits gives 0 and is skipped. Signal 0 only probes: ESRCH means
        // the process is gone, while EPERM means it runs under another user, so its folder stays.
        const long pid = std::strtol(name.c_str() + kPrefix.size(), nullptr, 10);
        if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
            std::error_code ignored;
            std::filesystem::remove_all(entry.path(), ignored);
        }
    }
}

}  // namespace

CFuzzScratch::CFuzzScratch() {
    const char* tmp = std::getenv("TMPDIR");
    const std::filesystem::path folder = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
    RemoveStaleScratch(folder);
    m_root = folder / (std::string(kPrefix) + std::to_string(::getpid()));
    std::error_code error;
    // Process ids are reused, and create_directory returns false for a folder that already exists,
    // so a leftover with the same id must go first.
    std::filesystem::remove_all(m_root, error);
    if (!std::filesystem::create_directory(m_root, error)) {
        std::fprintf(stderr, "%s: %s\n", m_root.c_str(), error.message().c_str());
        std::abort();
    }
    CRootFolder::Set(m_root);
    SetLogSink([](std::string_view) {});
}

CFuzzScratch::~CFuzzScratch() {
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
}

std::filesystem::path CFuzzScratch::Write(const std::filesystem::path& relative,
                                          std::span<const uint8_t> bytes) const {
    const std::filesystem::path path = m_root / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a full disk shows in the stream state tested next.
    out.close();
    if (!out) {
        std::perror(path.c_str());
        std::abort();
    }
    return path;
}

CFuzzScratch& FuzzScratch() {
    static CFuzzScratch scratch;
    return scratch;
}
