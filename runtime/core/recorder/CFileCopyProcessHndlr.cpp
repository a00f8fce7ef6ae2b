/*
 * Moves a file in small steps, so that a long copy neither blocks the main thread nor holds the
 * lock throughout. StartCopy opens both files and marks the copy busy, CopyStep carries it forward
 * on the copy thread, and the last step flushes the destination before deleting the source. One
 * mutex guards this state between the threads, and outcomes are posted after it is released.
 */
#include "runtime/core/recorder/CFileCopyProcessHndlr.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <thread>

#include "model/NotificationIds.h"
#include "model/RuntimeServices.h"
#include "platform/FileSystem.h"

namespace {

// Reads exactly `size` bytes unless the file ends or fails first.
ssize_t ReadFull(int fd, uint8_t* out, size_t size) {
    // A single read may return fewer bytes than asked or be interrupted by a signal, hence the
    // loop. At end of file the result is the shorter count; an error gives -1 even if some bytes
    // were read.
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, out + done, size - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return -1;
        }
        if (n == 0) {
            break;
        }
        done += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

}  // namespace

CFileCopyProcessHndlr::CFileCopyProcessHndlr(CKelvoThread* owner, CNotificationHost* notifications)
    : CProcessHndlr(owner), m_notifications(notifications) {}

CFileCopyProcessHndlr::~CFileCopyProcessHndlr() = default;

void CFileCopyProcessHndlr::Post(uint32_t id) {
    if (m_notifications != nullptr) {
        m_notifications->PostNotification(id, 0);
    }
}

// Callers must hold m_lock. The step buffer keeps its memory for the next copy.
void CFileCopyProcessHndlr::Reset() {
    m_sourceFd.Reset();
    m_destinationFd.Reset();
    m_busy = false;
    m_source.clear();
    m_destination.clear();
    m_length = 0;
    m_copied = 0;
}

int CFileCopyProcessHndlr::StartCopy(const std::filesystem::path& destination,
                                     const std::filesystem::path& source) {
    uint32_t failure = 0;
    {
        const std::lock_guard lock(m_lock);
        if (m_busy) {
            return 0;
        }
        CUniqueFd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
        struct stat info {};
        // Checking the opened descriptor rather than the path ensures that the file examined is
        // the one read. Refusing size 0 also means a running copy has at least one byte to fetch.
        if (!in.IsValid() || ::fstat(in.Get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size == 0) {
            failure = NotifyId::FileCopyComplete;
        } else {
            std::error_code ec;
            // Never delete the source as an old destination.
            const bool same = std::filesystem::equivalent(source, destination, ec);
            if (!same) {
                std::filesystem::remove(destination, ec);
            }
            // When both paths lead to the same file, -1 takes the error branch below and the file
            // is left untouched.
            CUniqueFd out(same ? -1
                               : ::open(destination.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
            if (!out.IsValid()) {
                // Reported as an error, not as done: the caller must not take
                // the recording as moved and forget its source.
                failure = NotifyId::FileCopyError;
            } else {
                m_source = source;
                m_destination = destination;
                m_length = static_cast<uint64_t>(info.st_size);
                m_copied = 0;
                m_sourceFd = std::move(in);
                m_destinationFd = std::move(out);
                m_buffer.resize(kStepBytes);
                m_busy = true;
                return 1;
            }
        }
    }
    Post(failure);
    return 0;
}

void CFileCopyProcessHndlr::CancelCopy() {
    const std::lock_guard lock(m_lock);
    if (m_busy) {
        Reset();
    }
}

bool CFileCopyProcessHndlr::IsBusy() const {
    const std::lock_guard lock(m_lock);
    return m_busy;
}

std::chrono::milliseconds CFileCopyProcessHndlr::CopyStep() {
    uint32_t outcome = 0;
    {
        const std::lock_guard lock(m_lock);
        if (!m_busy) {
            return kIdleRest;
        }
        // A 450000-byte file takes three steps: 200000, 200000 and 50000 bytes.
        const size_t want = static_cast<size_t>(std::min<uint64_t>(m_length - m_copied, kStepBytes));
        const ssize_t got = ReadFull(m_sourceFd.Get(), m_buffer.data(), want);
        // Bytes are still due here, so reading 0 means the source has become shorter and counts as
        // a failure. The test on got comes first because a negative count must not reach the cast
        // to size_t.
        bool failed = got <= 0 ||
                      WriteFullAt(m_destinationFd.Get(), std::span(m_buffer).first(static_cast<size_t>(got)),
                                  m_copied) != static_cast<size_t>(got);
        if (!failed) {
            m_copied += static_cast<uint64_t>(got);
            if (m_copied >= m_length) {
                // The copy must be on the disk before its only other copy goes.
                failed = ::fsync(m_destinationFd.Get()) != 0 || ::close(m_destinationFd.Release()) != 0;
                if (!failed) {
                    m_sourceFd.Reset();
                    std::error_code ec;
                    // A source that cannot be removed makes the whole move an error, although the
                    // destination is complete by then.
                    failed = !std::filesystem::remove(m_source, ec);
                }
                if (!failed) {
                    Reset();
                    outcome = NotifyId::FileCopyComplete;
                }
            }
        }
        if (failed) {
            Reset();
            outcome = NotifyId::FileCopyError;
        }
    }
    if (outcome != 0) {
        Post(outcome);
    }
    return kStepRest;
}

// The rest is taken after CopyStep has released the lock, so StartCopy and CancelCopy need not
// wait for it.
void CFileCopyProcessHndlr::ProcessStep() {
    std::this_thread::sleep_for(CopyStep());
}
