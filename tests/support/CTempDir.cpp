#include "tests/support/CTempDir.h"

#include <cstdlib>
#include <string>
#include <system_error>

CTempDir::CTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vexl-test-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    m_path = made != nullptr ? std::filesystem::path(made) : std::filesystem::temp_directory_path();
}

CTempDir::~CTempDir() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}
