#include "platform/FileSystem.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <random>

#include "platform/CArchive.h"
#include "platform/CUniqueFd.h"
#include "platform/Exceptions.h"
#include "platform/Log.h"

namespace fs = std::filesystem;

namespace {

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

std::string FoldAsciiCase(std::string_view name) {
    std::string folded(name);
    std::transform(folded.begin(), folded.end(), folded.begin(), LowerAscii);
    return folded;
}

fs::path ResolveCaseInsensitive(const fs::path& folder, std::string_view name) {
    std::error_code ec;
    if (fs::exists(folder / std::string(name), ec)) {
        return folder / std::string(name);
    }
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (EqualsIgnoreAsciiCase(entry, name)) {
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

namespace {

enum class CReadResult { Read, Unreadable, TooLong };

// Reads a whole file into the head of `buffer`, which only ever grows (so a
// buffer used again is neither cleared nor filled anew); `length` is the
// file's size. Only a regular file is read: it is opened without blocking,
// so a FIFO or a device planted in its place is refused at once rather than
// holding the caller until some writer comes. A file longer than `maxSize`
// is refused before anything is allocated for it.
CReadResult ReadWholeFileInto(const fs::path& path, std::vector<uint8_t>& buffer, size_t& length,
                              size_t maxSize) {
    const CUniqueFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.IsValid()) {
        return CReadResult::Unreadable;
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return CReadResult::Unreadable;
    }
    const auto size = static_cast<uintmax_t>(info.st_size);
    if (size > maxSize) {
        length = static_cast<size_t>(std::min<uintmax_t>(size, SIZE_MAX));
        return CReadResult::TooLong;
    }
    // One byte more than the file holds, so the read that meets the end
    // needs no growth; a file that grows meanwhile is read to its end, or
    // until it passes the bound.
    if (buffer.size() < static_cast<size_t>(size) + 1) {
        buffer.resize(static_cast<size_t>(size) + 1);
    }
    size_t total = 0;
    for (;;) {
        if (total > maxSize) {
            length = total;
            return CReadResult::TooLong;
        }
        if (total == buffer.size()) {
            buffer.resize(std::min(buffer.size() * 2, maxSize + 1));
        }
        const ssize_t got = ::read(fd.Get(), buffer.data() + total, buffer.size() - total);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return CReadResult::Unreadable;
        }
        if (got == 0) {
            break;
        }
        total += static_cast<size_t>(got);
    }
    length = total;
    return CReadResult::Read;
}

// ReadFileToLoad into the head of a buffer that may be used again.
bool ReadFileToLoadInto(const fs::path& path, std::vector<uint8_t>& buffer, size_t& length, size_t minSize,
                        size_t maxSize) {
    switch (ReadWholeFileInto(path, buffer, length, maxSize)) {
        case CReadResult::Read:
            break;
        case CReadResult::TooLong:
            LogRefusedFile(path, "the file is " + std::to_string(length) +
                                     " bytes long or more, longer than the " + std::to_string(maxSize) +
                                     " bytes a file of its kind can hold");
            return false;
        case CReadResult::Unreadable: {
            std::error_code ec;
            if (fs::exists(path, ec) || ec) {
                LogRefusedFile(path, "the file cannot be read");
            }
            return false;
        }
    }
    if (length < minSize) {
        LogRefusedFile(path, "the file is " + std::to_string(length) + " bytes long, shorter than its " +
                                 std::to_string(minSize) + " bytes");
        return false;
    }
    return true;
}

// The buffer a thread reads the files it loads into, kept from one load to
// the next, so that loading a group of files allocates it about once. A
// loader that loads another file meanwhile reads that one into a buffer of
// its own. A buffer grown past kMaxKeptBytes is given back after its load.
struct CLoadBuffer {
    static constexpr size_t kMaxKeptBytes = size_t{1} << 20;
    std::vector<uint8_t> bytes;
    bool inUse = false;
};

// Holds a load buffer for one load, whatever way the load ends.
class CLoadBufferUse {
public:
    explicit CLoadBufferUse(CLoadBuffer& buffer) : m_buffer(buffer) { m_buffer.inUse = true; }
    ~CLoadBufferUse() {
        m_buffer.inUse = false;
        if (m_buffer.bytes.size() > CLoadBuffer::kMaxKeptBytes) {
            m_buffer.bytes = std::vector<uint8_t>();
        }
    }
    CLoadBufferUse(const CLoadBufferUse&) = delete;
    CLoadBufferUse& operator=(const CLoadBufferUse&) = delete;

private:
    CLoadBuffer& m_buffer;
};

}  // namespace

size_t WriteFullAt(int fd, std::span<const uint8_t> bytes, uint64_t offset) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        done += static_cast<size_t>(n);
    }
    return done;
}

bool ReadWholeFile(const fs::path& path, std::vector<uint8_t>& out, size_t maxSize) {
    std::vector<uint8_t> data;
    size_t length = 0;
    if (ReadWholeFileInto(path, data, length, maxSize) != CReadResult::Read) {
        return false;
    }
    data.resize(length);
    out = std::move(data);
    return true;
}

namespace {

// The temporary files a save of `name` writes are "." + name + ".tmp" and six
// characters chosen by mkstemp. The saving process holds an exclusive lock on
// its temporary file until the file is renamed or removed.
std::string TempPrefix(const fs::path& path) {
    return "." + path.filename().string() + ".tmp";
}

constexpr size_t kTempSuffixLength = 6;

std::atomic<SaveBeforeRenameHook> g_beforeRename{nullptr};

// Removes the temporary files earlier saves of this file left behind when
// they were killed midway: those of its naming pattern that no process holds
// locked. A save in progress elsewhere keeps its lock, so its file stays.
void RemoveStaleTemporaries(const fs::path& folder, const std::string& prefix) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() != prefix.size() + kTempSuffixLength || !name.starts_with(prefix)) {
            continue;
        }
        const CUniqueFd fd(::open(it->path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (!fd.IsValid()) {
            continue;
        }
        struct stat st {};
        if (::fstat(fd.Get(), &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd.Get(), LOCK_EX | LOCK_NB) == 0) {
            ::unlink(it->path().c_str());
        }
    }
}

// Makes and locks a fresh temporary file; none when none can be made. A file
// another save's clean-up removed before it could be locked is made anew.
CUniqueFd MakeLockedTemp(std::string& temp, const std::string& pattern) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        temp = pattern;
        CUniqueFd fd(::mkostemp(temp.data(), O_CLOEXEC));
        if (!fd.IsValid()) {
            return {};
        }
        struct stat st {};
        if (::flock(fd.Get(), LOCK_EX) == 0 && ::fstat(fd.Get(), &st) == 0 && st.st_nlink > 0) {
            return fd;
        }
    }
    return {};
}

}  // namespace

bool SaveFileAtomically(const fs::path& path, std::span<const uint8_t> bytes, bool ownerOnly) {
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    const std::string prefix = TempPrefix(path);
    RemoveStaleTemporaries(folder, prefix);
    std::string temp;
    CUniqueFd fd = MakeLockedTemp(temp, (folder / (prefix + std::string(kTempSuffixLength, 'X'))).string());
    if (!fd.IsValid()) {
        return false;
    }
    // mkstemp creates the file owner-only; widen it for ordinary files.
    mode_t mode = ownerOnly ? 0600 : 0644;
    struct stat old {};
    if (!ownerOnly && ::stat(path.c_str(), &old) == 0) {
        mode = old.st_mode & 0777;
    }
    bool ok = ::fchmod(fd.Get(), mode) == 0;
    size_t done = 0;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd.Get(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            ok = false;
        } else {
            done += static_cast<size_t>(n);
        }
    }
    ok = ok && ::fsync(fd.Get()) == 0;
    if (ok) {
        if (const SaveBeforeRenameHook hook = g_beforeRename.load()) {
            hook(fs::path(temp));
        }
    }
    // The descriptor, and with it the lock, is kept until the temporary file
    // has its final name: closed earlier, another save of this file would
    // take the temporary for a stale one and remove it before the rename.
    ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    ok = ::close(fd.Release()) == 0;  // a failed close fails the save
    // Make the rename itself durable.
    const CUniqueFd dirFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dirFd.IsValid()) {
        ::fsync(dirFd.Get());
    }
    return ok;
}

void SetSaveBeforeRenameHook(SaveBeforeRenameHook hook) {
    g_beforeRename.store(hook);
}

bool ReadFileToLoad(const fs::path& path, std::vector<uint8_t>& out, size_t minSize, size_t maxSize) {
    std::vector<uint8_t> data;
    size_t length = 0;
    if (!ReadFileToLoadInto(path, data, length, minSize, maxSize)) {
        return false;
    }
    data.resize(length);
    out = std::move(data);
    return true;
}

bool LoadArchiveFile(const fs::path& path, const std::function<void(CArchive&)>& load, size_t maxSize) {
    thread_local CLoadBuffer threadBuffer;
    CLoadBuffer ownBuffer;
    CLoadBuffer& buffer = threadBuffer.inUse ? ownBuffer : threadBuffer;
    const CLoadBufferUse use(buffer);
    size_t length = 0;
    if (!ReadFileToLoadInto(path, buffer.bytes, length, 0, maxSize)) {
        return false;
    }
    try {
        CArchive ar(CArchive::BorrowBytes{}, std::span<const uint8_t>(buffer.bytes.data(), length));
        load(ar);
        return true;
    } catch (const CException& e) {
        LogRefusedFile(path, e.what());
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
    }
}
