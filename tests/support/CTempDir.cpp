#include "tests/support/CTempDir.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

CTempDir::CTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vexl-test-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    if (made == nullptr) {
        // Never fall back to the shared temporary folder: the destructor
        // removes the whole folder it holds.
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    }
    m_path = made;
}

CTempDir::~CTempDir() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}
