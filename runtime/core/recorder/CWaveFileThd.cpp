/*
 * Moves audio blocks from a recorder to WAV files on a separate thread, so that disk delays do not
 * hold up the caller. QueueBlock copies a block and its path into a ring under the lock; Run calls
 * Step every 200 ms, which takes out the oldest block and writes it after releasing the lock. The
 * path carried by each block decides the file: a new path closes the current file and opens the
 * next. ExitInstance empties the ring before the thread ends.
 */
#include "runtime/core/recorder/CWaveFileThd.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>

#include "platform/CRootFolder.h"
#include "platform/CTime.h"
#include "platform/TickCount.h"
#include "runtime/core/recorder/CWaveFileWriter.h"

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(200);

const char* HeaderMessage(CWaveFileWriter::EHeaderResult result) {
    switch (result) {
        case CWaveFileWriter::EHeaderResult::riff:
            return "Error creating wave file RIFF chunk\n";
        case CWaveFileWriter::EHeaderResult::fmtChunk:
            return "Error creating wave file FMT chunk\n";
        case CWaveFileWriter::EHeaderResult::fmtData:
            return "Error writing FMT chunk";
        case CWaveFileWriter::EHeaderResult::dataChunk:
            return "Error creating the DATA chunk";
        case CWaveFileWriter::EHeaderResult::ok:
            break;
    }
    return "";
}

}  // namespace

// Opens and closes the log for each message. A failure to create the folder is ignored because the
// open that follows shows whether the log can be written; if it cannot, the message is lost
// silently.
void LogWaveFileError(const std::filesystem::path& log, std::string_view message) {
    std::error_code ec;
    std::filesystem::create_directories(log.parent_path(), ec);
    std::ofstream out(log, std::ios::app | std::ios::binary);
    if (!out) {
        return;
    }
    const CTime now = CTime::GetCurrentTime();
    char stamp[64];
    // The numbers are not padded, so 9:05:02 is logged as 9:5:2.
    std::snprintf(stamp, sizeof stamp, "%d/%d/%d %d:%d:%d -- ", now.GetMonth(), now.GetDay(), now.GetYear(),
                  now.GetHour(), now.GetMinute(), now.GetSecond());
    out << stamp << message << '\n';
}

CWaveFileThd::CWaveFileThd(CWaveSinkFactory sinks, std::filesystem::path errorLog)
    : m_sinks(std::move(sinks)), m_errorLog(std::move(errorLog)), m_block(kBlockBytes) {
    // The ring's buffers get their full size once, so queueing audio copies into them without
    // resizing.
    for (SEntry& entry : m_ring) {
        entry.data.resize(kBlockBytes);
    }
}

CWaveFileThd::~CWaveFileThd() {
    CloseFile();
}

std::filesystem::path CWaveFileThd::DefaultErrorLogPath() {
    return CRootFolder::ProgramPath("recordings") / "WaveFileErrors.txt";
}

// Data beyond kBlockBytes and path characters beyond 259 are cut off. The entry at the write index
// is free on entry, because equal indexes mean an empty ring; one entry therefore stays unused,
// and a ring of N entries holds at most N - 1 blocks.
void CWaveFileThd::QueueBlock(std::span<const uint8_t> data, std::string_view path) {
    const std::lock_guard lock(m_lock);
    SEntry& entry = m_ring[m_writeIndex];
    entry.length = std::min(data.size(), kBlockBytes);
    std::copy_n(data.begin(), entry.length, entry.data.begin());
    entry.path.assign(path.substr(0, 259));
    m_writeIndex = (m_writeIndex + 1) % kRingEntries;
    if (m_writeIndex == m_readIndex) {
        // The ring is full: equal indexes would read as empty, so the
        // oldest block goes instead.
        m_readIndex = (m_readIndex + 1) % kRingEntries;
        ++m_dropped;
    }
}

bool CWaveFileThd::HasError() const {
    const std::lock_guard lock(m_lock);
    return m_error;
}

void CWaveFileThd::SetError(bool error) {
    const std::lock_guard lock(m_lock);
    m_error = error;
}

bool CWaveFileThd::Step() {
    size_t length = 0;
    std::string path;
    size_t dropped = 0;
    bool taken = false;
    {
        const std::lock_guard lock(m_lock);
        // Takes the count and resets it under one lock, so each dropped block is reported once.
        // Logging waits until the lock is released, as it writes to a file.
        dropped = std::exchange(m_dropped, 0);
        if (m_readIndex != m_writeIndex) {
            SEntry& entry = m_ring[m_readIndex];
            length = entry.length;
            // The copy frees the ring entry at once: QueueBlock may refill it while this block is
            // still being written.
            std::copy_n(entry.data.begin(), length, m_block.begin());
            path = entry.path;
            m_readIndex = (m_readIndex + 1) % kRingEntries;
            taken = true;
        }
    }
    if (dropped != 0) {
        Log("The writer fell behind: " + std::to_string(dropped) + " block(s) of audio dropped");
    }
    if (taken) {
        // A null writer also covers an earlier failure, so the next block for the same path tries
        // to open the file again.
        if (m_writer == nullptr || path != m_currentPath) {
            CloseFile();
            OpenFile(path);
        }
        AppendBlock(std::span(m_block).first(length));
    } else if (m_writer != nullptr && TickDiff(m_lastWrite, GetTickCount32()) > kCloseAfterMs) {
        // No block has been waiting and the last write is more than kCloseAfterMs ago, so the
        // recording counts as ended and its sizes are written.
        CloseFile();
    }
    return taken;
}

void CWaveFileThd::OpenFile(const std::string& path) {
    // The error flag describes the newest file, so each open starts by clearing it.
    SetError(false);
    m_currentPath = path;
    std::unique_ptr<CWaveSink> sink = m_sinks(path);
    if (sink == nullptr) {
        Log("mmioOpen failed in DoSetupWaveFile()");
        SetError(true);
        return;
    }
    auto writer = std::make_unique<CWaveFileWriter>(std::move(sink));
    const CWaveFileWriter::EHeaderResult result = writer->WriteHeader();
    if (result != CWaveFileWriter::EHeaderResult::ok) {
        Log(HeaderMessage(result));
        SetError(true);
        return;
    }
    // Kept only once the header is written; after a failure m_writer stays null and AppendBlock
    // discards the block.
    m_writer = std::move(writer);
}

void CWaveFileThd::AppendBlock(std::span<const uint8_t> data) {
    // The size is tested before the append, so a file may pass kMaxFileBytes by up to one block;
    // later blocks are then discarded without an error.
    if (m_writer == nullptr || m_writer->DataBytes() > kMaxFileBytes) {
        return;
    }
    if (!m_writer->Append(data)) {
        Log("Error writing to wave file in DoWriteWaveFile()\n");
        // The writer has cut the file back to its last whole block and
        // written the sizes for it.
        m_writer->Finish();
        m_writer.reset();
        SetError(true);
        return;
    }
    m_lastWrite = GetTickCount32();
}

void CWaveFileThd::CloseFile() {
    if (m_writer != nullptr) {
        switch (m_writer->Finish()) {
            case CWaveFileWriter::EFinishResult::dataSize:
                Log("Error ascending out of DATA chunk, cannot write\n");
                SetError(true);
                break;
            case CWaveFileWriter::EFinishResult::riffSize:
                Log("Error ascending out the RIFF chunk\n");
                SetError(true);
                break;
            case CWaveFileWriter::EFinishResult::ok:
                break;
        }
        // The writer is released whatever Finish returned, so a failed close is not repeated.
        m_writer.reset();
    }
    m_currentPath.clear();
}

void CWaveFileThd::Log(std::string_view message) {
    LogWaveFileError(m_errorLog, message);
}

int CWaveFileThd::Run() {
    while (m_nStopFlag.load() == 0) {
        // While paused, blocks stay in the ring, and once it is full the oldest are dropped. The
        // stop flag is still checked on every pass.
        if (m_nPauseFlag.load() == 0) {
            Step();
        }
        IdleFor(kPollInterval);
    }
    return 0;
}

int CWaveFileThd::ExitInstance(int exitCode) {
    // Write what the recorder queued before the stop, then close the file.
    // This runs also when the stop came before the thread first ran (Run is
    // then skipped).
    while (Step()) {
    }
    CloseFile();
    return CKelvoThread::ExitInstance(exitCode);
}
