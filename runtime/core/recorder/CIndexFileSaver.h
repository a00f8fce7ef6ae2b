#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <vector>

#include "runtime/core/device/CKelvoThread.h"

// Saves a recall recorder's index file away from the main thread. The
// recorder hands over each new image of the file by value after every
// block; the thread writes it through a temporary file that is flushed and
// renamed over the old one, so the file on disk is always one whole image.
// An image not yet written is replaced by a newer one (the newer holds all
// of it). Owned through a CWorkerPtr: when stopped, the thread writes what
// is still waiting before it ends, also when it had not yet begun to run,
// so an orderly stop loses nothing.
class CIndexFileSaver : public CKelvoThread {
public:
    explicit CIndexFileSaver(std::filesystem::path path);
    ~CIndexFileSaver() override;

    const std::filesystem::path& Path() const { return m_path; }

    // Any thread: the next image of the file.
    void Queue(std::vector<uint8_t> image);
    // Any thread but the saver's: waits until every image queued so far is
    // written (or failed); at once when the thread is not running.
    void Flush();
    // Saves that failed so far (each is logged).
    int Failures() const;

protected:
    int Run() override;
    int ExitInstance(int exitCode) override;
    void OnStopRequested() override;

private:
    // Writes the waiting image, if any; true when there was one.
    bool SaveWaiting();

    const std::filesystem::path m_path;
    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_saved;
    std::optional<std::vector<uint8_t>> m_waiting;  // under m_lock
    bool m_saving = false;                          // under m_lock
    int m_failures = 0;                             // under m_lock
};
