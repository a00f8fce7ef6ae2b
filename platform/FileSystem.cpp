#include "platform/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <new>
#include <random>

#include "platform/CArchive.h"
#include "platform/Exceptions.h"

namespace fs = std::filesystem;

namespace {

std::mutex g_rootLock;
fs::path g_root;

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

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

fs::path CRootFolder::Get() {
    std::lock_guard guard(g_rootLock);
    if (g_root.empty()) {
        g_root = DefaultRoot();
    }
    return g_root;
}

std::optional<fs::path> CRootFolder::Map(std::string_view windowsPath) {
    std::string_view rest = windowsPath;
    fs::path folder = Get();
    if (rest.size() >= 2 && rest[1] == ':') {
        // Only the system drive's VEXL and WINDOWS folders exist here.
        if (LowerAscii(rest[0]) != 'c') {
            return std::nullopt;
        }
        rest.remove_prefix(2);
        std::vector<std::string_view> parts = SplitComponents(rest);
        if (parts.empty()) {
            return std::nullopt;
        }
        if (EqualsIgnoreCase(parts.front(), "windows")) {
            folder = ResolveCaseInsensitive(folder, "WINDOWS");
        } else if (!EqualsIgnoreCase(parts.front(), "vexl")) {
            return std::nullopt;
        }
        parts.erase(parts.begin());
        for (std::string_view part : parts) {
            if (part == "." || part == "..") {
                return std::nullopt;
            }
            folder = ResolveCaseInsensitive(folder, part);
        }
        return folder;
    }
    // A path from the drive's root ("\\VEXL\\...") is one on the system drive.
    if (!rest.empty() && (rest.front() == '\\' || rest.front() == '/')) {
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

fs::path ResolveCaseInsensitive(const fs::path& folder, std::string_view name) {
    std::error_code ec;
    if (fs::exists(folder / std::string(name), ec)) {
        return folder / std::string(name);
    }
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (EqualsIgnoreCase(entry, name)) {
            return it->path();
        }
    }
    return folder / std::string(name);
}

bool IsSinglePlainComponent(std::string_view name) {
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    for (char c : name) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || c == ':' || b < 0x20 || b == 0x7F) {
            return false;
        }
    }
    return true;
}

bool ReadWholeFile(const fs::path& path, std::vector<uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        return false;
    }
    std::vector<uint8_t> data;
    char chunk[4096];
    while (in) {
        in.read(chunk, sizeof chunk);
        data.insert(data.end(), chunk, chunk + in.gcount());
    }
    if (in.bad()) {
        return false;
    }
    out = std::move(data);
    return true;
}

bool SaveFileAtomically(const fs::path& path, std::span<const uint8_t> bytes, bool ownerOnly) {
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::string temp = (folder / ("." + path.filename().string() + ".tmpXXXXXX")).string();
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        return false;
    }
    // mkstemp creates the file owner-only; widen it for ordinary files.
    mode_t mode = ownerOnly ? 0600 : 0644;
    struct stat old {};
    if (!ownerOnly && ::stat(path.c_str(), &old) == 0) {
        mode = old.st_mode & 0777;
    }
    bool ok = ::fchmod(fd, mode) == 0;
    size_t done = 0;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            ok = false;
        } else {
            done += static_cast<size_t>(n);
        }
    }
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

bool LoadArchiveFile(const fs::path& path, const std::function<void(CArchive&)>& load) {
    std::vector<uint8_t> data;
    if (!ReadWholeFile(path, data)) {
        return false;
    }
    try {
        CArchive ar(std::move(data));
        load(ar);
        return true;
    } catch (const CException&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool StoreArchiveFile(const fs::path& path, const std::function<void(CArchive&)>& store, bool ownerOnly) {
    try {
        CArchive ar;
        store(ar);
        return SaveFileAtomically(path, ar.Buffer(), ownerOnly);
    } catch (const CException&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}
