#include "tests/fuzz/FuzzScratch.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/CRootFolder.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"

CFuzzScratch::CFuzzScratch() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/vexl-fuzz-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::abort();
    }
    m_root = pattern;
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
