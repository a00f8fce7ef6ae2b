#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <vector>

#include "platform/CUniqueFd.h"
#include "runtime/core/device/CProcessHndlr.h"

class CNotificationHost;

// Moves one file at a time in the background for the file copy thread: the
// call recordings go from the local recordings folder to the server's. A
// copy runs in steps of at most 200000 bytes; when it is whole the
// destination is put on the disk and the source deleted. The main window
// learns the outcome through "File Copy Complete" (32901) and "File Copy
// Error" (32902).
class CFileCopyProcessHndlr : public CProcessHndlr {
public:
    static constexpr size_t kStepBytes = 200000;
    // Rest of the thread after a step, and while idle.
    static constexpr std::chrono::milliseconds kStepRest{500};
    static constexpr std::chrono::milliseconds kIdleRest{200};

    // Outcomes are posted to `notifications` (none: nothing is posted).
    explicit CFileCopyProcessHndlr(CKelvoThread* owner = nullptr, CNotificationHost* notifications = nullptr);
    ~CFileCopyProcessHndlr() override;

    // Main thread: starts moving `source` to `destination`. 0 while another
    // copy runs (nothing posted). 0 and 32901 when the source is missing,
    // unreadable or empty, so that the caller goes on with its next file;
    // 0 and 32902 when the destination cannot be created (the source stays
    // for a later try). 1 when the copy was started.
    int StartCopy(const std::filesystem::path& destination, const std::filesystem::path& source);
    // Main thread: gives up the copy in progress; both files stay as they are.
    void CancelCopy();
    bool IsBusy() const;

    // Copy thread: one step; how long the thread rests before the next.
    std::chrono::milliseconds CopyStep();
    // One step and its rest, for a driver that knows no other way to wait.
    void ProcessStep() override;

private:
    void Post(uint32_t id);
    void Reset();

    CNotificationHost* m_notifications;
    mutable std::mutex m_lock;
    bool m_busy = false;  // everything below under m_lock
    std::filesystem::path m_source;
    std::filesystem::path m_destination;
    uint64_t m_length = 0;
    uint64_t m_copied = 0;
    CUniqueFd m_sourceFd;
    CUniqueFd m_destinationFd;
    std::vector<uint8_t> m_buffer;
};
