/*
 * Keeps the master code as a salted hash in one file and decides whether a password pad entry is
 * accepted. Loading turns every failure into an empty string, which the entry check treats as no
 * master code, leaving the stored password to decide.
 */
#include "runtime/diag/DiagMasterPassword.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <system_error>
#include <vector>

#include "platform/CRootFolder.h"
#include "platform/FileSystem.h"
#include "platform/PasswordHash.h"

namespace {

constexpr size_t kMaxCodeLength = 10;
// A hashed form is some hundred characters; anything much longer is no hash.
constexpr size_t kMaxFileSize = 1024;

}  // namespace

std::filesystem::path DiagMasterPasswordPath() {
    return CRootFolder::Map("c:\\vexl\\program\\diagmast.set").value_or(std::filesystem::path());
}

bool IsValidDiagPasswordCode(std::string_view code) {
    return !code.empty() && code.size() <= kMaxCodeLength &&
           std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string LoadDiagMasterPasswordHash(const std::filesystem::path& path) {
    std::vector<uint8_t> bytes;
    if (path.empty() || !ReadFileToLoad(path, bytes, 0, kMaxFileSize)) {
        return {};
    }
    std::string text(bytes.begin(), bytes.end());
    // SaveDiagMasterPassword ends the hash with a newline, which must go before the form is
    // checked.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
        text.pop_back();
    }
    return IsPasswordHash(text) ? text : std::string();
}

bool SaveDiagMasterPassword(std::string_view code, const std::filesystem::path& path) {
    if (path.empty() || !IsValidDiagPasswordCode(code)) {
        return false;
    }
    std::string hash;
    // The hash is made before the file is touched, so a failure here leaves an earlier code in
    // place.
    try {
        hash = HashPassword(code);
    } catch (const std::exception&) {
        return false;
    }
    hash.push_back('\n');
    const std::vector<uint8_t> bytes(hash.begin(), hash.end());
    return SaveFileAtomically(path, bytes, true);
}

bool RemoveDiagMasterPassword(const std::filesystem::path& path) {
    if (path.empty()) {
        return true;
    }
    std::error_code error;
    // Removing a file that is not there also counts as success, so the result comes from whether
    // the file still exists.
    std::filesystem::remove(path, error);
    return !std::filesystem::exists(path, error);
}

bool IsDiagnosticsEntryAccepted(std::string_view entry, std::string_view storedPassword,
                                std::string_view masterHash, bool demoMode) {
    if (demoMode) {
        return true;
    }
    // Stops an empty entry before it is compared with either password.
    if (entry.empty()) {
        return false;
    }
    if (IsPasswordHash(masterHash) && CheckPassword(masterHash, entry)) {
        return true;
    }
    // Without a NUL, find returns npos and the minimum limits the length to 10; "1234" followed by
    // NULs gives "1234".
    const std::string_view stored =
        storedPassword.substr(0, std::min(storedPassword.find('\0'), kMaxCodeLength));
    return !stored.empty() && entry == stored;
}
