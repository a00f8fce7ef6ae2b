/*
 * Decides whether a file may be overwritten and, when the caller's check cannot read it, first
 * saves its bytes under another name. Names are tried in order until one already holds the same
 * bytes or is unused. A failure to look, read or write ends in false.
 */
#include "platform/UnreadableFileCopy.h"

#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

#include "platform/FileSystem.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kSuffix = ".unreadable";
// Numbered copies beyond this many are not made.
constexpr int kMaxNumberedCopies = 99;

fs::path CopyName(const fs::path& path, int number) {
    std::string name = path.filename().string() + kSuffix;
    if (number > 0) {
        name += "." + std::to_string(number);
    }
    return path.parent_path() / name;
}

}  // namespace

bool KeepCopyOfUnreadableFile(const fs::path& path, const std::function<bool(const fs::path&)>& isReadable,
                              fs::path* copy) {
    if (copy != nullptr) {
        copy->clear();
    }
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        // A missing file leaves ec clear and gives true; a path that could not be examined gives
        // false.
        return !ec;
    }
    if (isReadable(path)) {
        return true;
    }
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) {
        return false;
    }
    // A file others may not read gets a copy they may not read either.
    const fs::perms perms = fs::status(path, ec).permissions();
    // A failed status query counts as owner-only, the stricter choice. Mode 0600 gives true, 0640
    // false.
    const bool ownerOnly = ec || (perms & (fs::perms::group_all | fs::perms::others_all)) == fs::perms::none;
    for (int number = 0; number <= kMaxNumberedCopies; ++number) {
        const fs::path target = CopyName(path, number);
        if (fs::exists(target, ec)) {
            std::vector<uint8_t> held;
            if (ReadWholeFile(target, held) && held == bytes) {
                if (copy != nullptr) {
                    *copy = target;
                }
                return true;
            }
            // A name with other or unreadable content is left alone.
            continue;
        }
        if (ec || !SaveFileAtomically(target, bytes, ownerOnly)) {
            return false;
        }
        if (copy != nullptr) {
            *copy = target;
        }
        return true;
    }
    // All 100 names, the plain one and .1 to .99, are taken.
    return false;
}
