#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/device/CKelvoThread.h"
#include "runtime/core/recorder/CWaveSink.h"

class CWaveFileWriter;

// The WAV writer thread: writes the telephone recall recorder's 10-second
// blocks of a call into the call's WAV file, away from the main thread.
// The recorder queues each block with the path of its call's file; the
// thread appends blocks to the open file, starts a new file when the path
// changes, and closes a file 20 s after its last block. Problems go to the
// text log of the recordings folder.
//
// The queue is a ring of six entries of which five hold blocks: a writer
// that falls five blocks behind drops the oldest block (and logs that)
// rather than lose them all. Owned through a CWorkerPtr; when stopped it
// writes what is still queued and closes its file, also when it had not yet
// begun to run.
class CWaveFileThd : public CKelvoThread {
public:
    static constexpr size_t kBlockBytes = 220500;
    static constexpr size_t kRingEntries = 6;
    // A file takes no more audio once it holds more than this.
    static constexpr uint64_t kMaxFileBytes = 233999999;
    static constexpr uint32_t kCloseAfterMs = 20000;

    // Files are created through `sinks`; problems are logged to `errorLog`.
    explicit CWaveFileThd(CWaveSinkFactory sinks = CreateWaveFileSink,
                          std::filesystem::path errorLog = DefaultErrorLogPath());
    ~CWaveFileThd() override;

    // The log "WaveFileErrors.txt" in the program's recordings folder.
    static std::filesystem::path DefaultErrorLogPath();

    // Main thread: queues a block (at most 220500 bytes are kept) for the
    // WAV file at `path`.
    void QueueBlock(std::span<const uint8_t> data, std::string_view path);
    bool HasError() const;
    void SetError(bool error);

    // Writer thread (or a test driving it): one step of the run loop: the
    // next queued block is written, or an idle file is closed. True when a
    // block was taken.
    bool Step();
    // Writer thread: closes the open file, if any.
    void CloseFile();
    bool IsFileOpen() const { return m_writer != nullptr; }

protected:
    int Run() override;
    int ExitInstance(int exitCode) override;

private:
    struct SEntry {
        std::vector<uint8_t> data;
        size_t length = 0;
        std::string path;
    };

    void OpenFile(const std::string& path);
    void AppendBlock(std::span<const uint8_t> data);
    void Log(std::string_view message);

    mutable std::mutex m_lock;
    std::array<SEntry, kRingEntries> m_ring;  // under m_lock
    size_t m_writeIndex = 0;                  // under m_lock
    size_t m_readIndex = 0;                   // under m_lock
    size_t m_dropped = 0;                     // under m_lock
    bool m_error = false;                     // under m_lock

    // Writer thread only.
    CWaveSinkFactory m_sinks;
    std::filesystem::path m_errorLog;
    std::string m_currentPath;
    std::unique_ptr<CWaveFileWriter> m_writer;
    std::vector<uint8_t> m_block;
    uint32_t m_lastWrite = 0;
};

// Appends a line "month/day/year hour:minute:second -- message" (local time,
// no leading zeros) to the log, creating it (and its folder) when missing.
// A log that cannot be written loses the line.
void LogWaveFileError(const std::filesystem::path& log, std::string_view message);
