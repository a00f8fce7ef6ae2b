/*
 * Writes a sink's bytes to a file descriptor at explicit offsets, keeping the append position in
 * m_end rather than in the descriptor.
 */
#include "runtime/core/recorder/CWaveSink.h"

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include "platform/CUniqueFd.h"
#include "platform/FileSystem.h"

namespace {

class CFileWaveSink : public CWaveSink {
public:
    explicit CFileWaveSink(CUniqueFd fd) : m_fd(std::move(fd)) {}

    size_t Append(std::span<const uint8_t> bytes) override {
        const size_t done = WriteFullAt(m_fd.Get(), bytes, m_end);
        m_end += done;
        return done;
    }

    bool WriteAt(uint64_t offset, std::span<const uint8_t> bytes) override {
        // m_end stays as it is, so patching a size field does not move the place of the next
        // append.
        return WriteFullAt(m_fd.Get(), bytes, offset) == bytes.size();
    }

    bool Truncate(uint64_t size) override {
        if (::ftruncate(m_fd.Get(), static_cast<off_t>(size)) != 0) {
            return false;
        }
        // Moved after the cut has succeeded; on a failure the old end still stands.
        m_end = size;
        return true;
    }

    bool Sync() override { return ::fsync(m_fd.Get()) == 0; }

private:
    CUniqueFd m_fd;
    uint64_t m_end = 0;
};

}  // namespace

std::unique_ptr<CWaveSink> CreateWaveFileSink(const std::filesystem::path& path) {
    CUniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!fd.IsValid()) {
        return nullptr;
    }
    return std::make_unique<CFileWaveSink>(std::move(fd));
}
