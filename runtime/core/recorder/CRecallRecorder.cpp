/*
 * Keeps one channel of the stereo input as mono blocks in a ring file, with an index that tells
 * which recording owns each block. Begin and MarkStop just note times: AddAudio does the work,
 * opening the index entry with the first buffer, filling m_block, writing it when full and closing
 * the recording once a stop is marked. Each written block moves the ring on, which takes the next
 * slot from its old owner, and saves the index. Playback and WAV export both read the ring through
 * ReadBlock.
 */
#include "runtime/core/recorder/CRecallRecorder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>

#include "platform/CTime.h"
#include "platform/CUniqueFd.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/TickCount.h"
#include "runtime/core/recorder/CRecallRecorderHost.h"
#include "runtime/core/recorder/CRecordingInfo.h"
#include "runtime/core/recorder/CWaveFileWriter.h"

namespace {

// Input bytes per second (stereo) and per millisecond, as frames of 4 bytes.
constexpr uint64_t kInputBytesPerSecond = 44100;
constexpr uint64_t kFrameBytes = 4;
// A start later than this into a buffer begins a quarter second before it
// in the same buffer; an earlier one takes the previous buffer's tail.
constexpr uint32_t kPreRollMs = 249;
// The latest byte a recording may start from, which leaves at least the pre-roll's length of a
// full buffer.
constexpr uint64_t kLatestStart = CRecallRecorder::kInputBytes - CRecallRecorder::kPreRollBytes;
constexpr int32_t kSecondsPerBlock = 10;
constexpr int32_t kSamplesPerBlock = static_cast<int32_t>(CRecallRecorder::kBlockBytes / 2);
constexpr size_t kBytesPerSecondMono = 22050;

// Input frames in `ms` milliseconds, as the recorder counts them.
uint64_t FramesIn(uint32_t ms) {
    // 4000 is 1000 milliseconds times 4 bytes a frame: 1000 ms give 11025 frames, and 250 ms give
    // 2756, rounded down. Counting whole frames keeps the two channels from being swapped, and the
    // 64-bit product cannot overflow.
    return uint64_t{ms} * kInputBytesPerSecond / 4000;
}

}  // namespace

CRecallRecorder::CRecallRecorder(int kind, const std::filesystem::path& folder, int blocks,
                                 CRecallRecorderHost& host, CBlockFileBuilder buildBlockFile,
                                 CWaveSinkFactory wavSinks)
    : m_kind(kind),
      m_host(host),
      m_blocks(std::clamp(blocks, 1, CRecorderFileInfo::kMaxBlocks)),
      m_indexPath(folder / (kind == kSelect ? "SELREC.RCI" : "TELREC.RCI")),
      m_blockPath(folder / (kind == kSelect ? "SELREC.REC" : "TELREC.REC")),
      m_block(kBlockBytes),
      m_startTime(CTime::GetCurrentTime().GetTime()),
      m_wavSinks(std::move(wavSinks)) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const uint64_t size = uint64_t{kBlockBytes} * static_cast<uint64_t>(m_blocks);
    if (std::filesystem::exists(m_blockPath, ec)) {
        // The index is read only along with an existing block file; with a newly built one the
        // recorder starts without recordings, whatever index is on disk.
        LoadIndex();
        // A ring made longer since the file was built grows the file.
        if (std::filesystem::file_size(m_blockPath, ec) < size) {
            std::filesystem::resize_file(m_blockPath, size, ec);
        }
    } else if (!buildBlockFile(m_blockPath, size)) {
        // The recorder carries on, but WriteBlock does not create the file, so blocks are dropped
        // while it is missing.
        LogLine("The recorder block file " + m_blockPath.string() + " could not be created");
    }
    // Each block's index save (a flushed file) would hold the main thread
    // up for milliseconds: a thread of the recorder's own writes it.
    auto saver = MakeWorker<CIndexFileSaver>(m_indexPath);
    // Without the thread m_indexSaver stays null, and SaveIndex writes the file itself on the
    // calling thread.
    if (saver->CreateThread()) {
        saver->ResumeThread();
        m_indexSaver = std::move(saver);
    }
    m_ready = true;
}

CRecallRecorder::~CRecallRecorder() {
    // The saver writes this last image before its thread ends.
    SaveIndex();
}

void CRecallRecorder::SaveIndex() {
    // The saver gets an image of its own, so the index may change while the file is being written.
    if (m_indexSaver != nullptr) {
        m_indexSaver->Queue(m_index.Image());
    } else if (!m_index.Save(m_indexPath)) {
        LogLine("The recorder index " + m_indexPath.string() + " could not be saved");
    }
}

void CRecallRecorder::FlushIndex() {
    if (m_indexSaver != nullptr) {
        m_indexSaver->Flush();
    }
}

bool CRecallRecorder::CreateBlockFile(const std::filesystem::path& path, uint64_t size) {
    // Opened without truncating: a file already there keeps its contents.
    CUniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    if (!fd.IsValid()) {
        return false;
    }
    // Reserving the disk space up front means later block writes do not run out of it. Where that
    // fails, setting the length alone is enough for a file of the right size.
    if (::posix_fallocate(fd.Get(), 0, static_cast<off_t>(size)) != 0 &&
        ::ftruncate(fd.Get(), static_cast<off_t>(size)) != 0) {
        // A short file left behind would be taken for a built one at the
        // next start.
        ::unlink(path.c_str());
        return false;
    }
    return true;
}

void CRecallRecorder::LoadIndex() {
    std::error_code ec;
    if (!std::filesystem::exists(m_indexPath, ec)) {
        return;
    }
    if (!m_index.Load(m_indexPath, m_blocks)) {
        // Kept for a look, out of the way of the next save.
        std::filesystem::path bad = m_indexPath;
        bad += ".bad";
        // Replaces an earlier .bad file. The result is not needed: if the rename fails, the next
        // save goes over the old index.
        std::filesystem::rename(m_indexPath, bad, ec);
        LogLine("The recorder index " + m_indexPath.string() +
                " does not fit its block file; it is kept as .bad and the recorder starts empty");
    }
}

// Arms the recording without touching the ring or the index. The entry is made when the first
// buffer arrives, as only then is it known where in the buffer the start lies.
void CRecallRecorder::Begin() {
    m_recording = true;
    m_firstBlockPending = true;
    m_stopRequested = false;
    m_startTick = GetTickCount32();
    m_startTime = CTime::GetCurrentTime().GetTime();
    // Decided once for the whole recording: a line that comes online later does not add a WAV
    // file.
    m_toWav = m_kind == kTelephone && m_host.IsCallRecordingOn() && m_host.IsAnyLineOnline();
    if (!m_toWav) {
        return;
    }
    // The writer thread is made for the first call that needs it and kept for later ones.
    if (m_wavWriter == nullptr) {
        auto writer = MakeWorker<CWaveFileThd>(m_wavSinks);
        if (writer->CreateThread()) {
            writer->ResumeThread();
            m_wavWriter = std::move(writer);
        }
    }
    m_wavPath = m_host.MakeCallRecordingPath();
    // With no writer or no path the recording still goes to the ring, just without a WAV file.
    m_toWav = m_wavWriter != nullptr && !m_wavPath.empty();
}

// Notes the time and leaves the recording open. The next AddAudio cuts the audio at this tick and
// finishes, so a caller must follow up with one.
void CRecallRecorder::MarkStop() {
    m_stopRequested = true;
    m_stopTick = GetTickCount32();
}

void CRecallRecorder::AddAudio(std::span<const uint8_t> input, uint32_t startTick,
                               std::span<const uint8_t> preRoll) {
    if (!IsRecording()) {
        return;
    }
    input = input.first(std::min(input.size(), kInputBytes));
    size_t from = 0;
    if (m_firstBlockPending) {
        BeginRecording(startTick, input, from, preRoll);
    }
    size_t to = input.size();
    if (m_stopRequested) {
        // The stop as a byte offset into this buffer: 2000 ms after its start is 22050 frames, or
        // 88200 bytes. It is capped at the input given, which may be a part-filled buffer.
        to = static_cast<size_t>(
            std::min<uint64_t>(FramesIn(TickDiff(startTick, m_stopTick)) * kFrameBytes, to));
    }
    if (from < to) {
        TakeChannel(input.subspan(from, to - from));
    }
    if (m_stopRequested) {
        FinishRecording();
    }
}

void CRecallRecorder::BeginRecording(uint32_t bufferStart, std::span<const uint8_t> input, size_t& from,
                                     std::span<const uint8_t> preRoll) {
    // Cleared first, because the pre-roll below already goes into this block.
    std::fill(m_block.begin(), m_block.end(), 0);
    m_fill = 0;
    const uint32_t late = TickDiff(bufferStart, m_startTick);
    if (late > kPreRollMs) {
        // A quarter second before the start, within this buffer.
        const uint64_t frames = FramesIn(late);
        // Guards the unsigned subtraction: 250 ms round down to 11024 bytes, and a result below
        // zero would wrap to a huge offset.
        if (frames * kFrameBytes > kPreRollBytes) {
            from = static_cast<size_t>(std::min(frames * kFrameBytes - kPreRollBytes, kLatestStart));
        }
    } else {
        // The quarter second before this buffer: the previous one's tail.
        TakeChannel(preRoll.first(std::min(preRoll.size(), kPreRollBytes)));
    }
    from = std::min(from, input.size());
    auto recording = std::make_unique<CRecordingInfo>();
    recording->m_nKey = m_index.m_nNextKey;
    // Keys wrap from 32767 to 1 and skip 0, which marks a free block in m_owners and no current
    // recording in m_nCurrentKey.
    m_index.m_nNextKey = static_cast<int16_t>(m_index.m_nNextKey == INT16_MAX ? 1 : m_index.m_nNextKey + 1);
    recording->m_nSequence = ++m_index.m_nSequence;
    recording->m_tStart = static_cast<int32_t>(m_startTime);
    // Read before the entry is moved into the index on the next line.
    m_index.m_nCurrentKey = recording->m_nKey;
    m_index.Add(std::move(recording));
    m_firstBlockPending = false;
}

void CRecallRecorder::TakeChannel(std::span<const uint8_t> stereo) {
    // Runs on the main thread for every input buffer: the channel's samples
    // are copied a block's room at a time, without a test per sample.
    const size_t channel = m_kind == kSelect ? 0 : 2;
    const size_t frames = stereo.size() / kFrameBytes;
    if (frames == 0) {
        return;  // an empty span may have no data at all
    }
    const uint8_t* in = stereo.data() + channel;
    for (size_t frame = 0; frame < frames;) {
        // The room left in the block, in samples, or the frames left if fewer. With room for 2
        // samples and 5 frames to go, it takes 2, writes the block and takes the other 3 on the
        // next pass.
        const size_t take = std::min((kBlockBytes - m_fill) / 2, frames - frame);
        uint8_t* out = m_block.data() + m_fill;
        for (size_t i = 0; i < take; ++i, in += kFrameBytes, out += 2) {
            out[0] = in[0];
            out[1] = in[1];
        }
        m_fill += take * 2;
        frame += take;
        // WriteBlock empties the block even when the write fails, so each pass has room for at
        // least one sample and the loop ends.
        if (m_fill == kBlockBytes) {
            WriteBlock();
        }
    }
}

// Stores m_block at the ring's write position and books it to the current recording. The block is
// written in full, silent rest included, while m_nSamples grows just by what was filled.
void CRecallRecorder::WriteBlock() {
    CRecordingInfo* recording = m_index.Find(m_index.m_nCurrentKey);
    if (recording != nullptr) {
        // Offered before the ring write, so a failing block file does not cost the WAV file its
        // audio.
        OfferToWav();
        const int32_t position = m_index.m_nWritePosition;
        if (recording->m_nFirstBlock == -1) {
            recording->m_nFirstBlock = position;
        }
        CUniqueFd fd(::open(m_blockPath.c_str(), O_WRONLY | O_CLOEXEC));
        const bool written =
            fd.IsValid() &&
            WriteFullAt(fd.Get(), m_block, uint64_t{kBlockBytes} * static_cast<uint64_t>(position)) ==
                kBlockBytes;
        // A failed write books nothing and leaves the write position alone, so the next block
        // tries the same slot.
        if (written) {
            recording->m_nLastBlock = position;
            recording->m_nSamples += static_cast<int32_t>(m_fill / 2);
            recording->m_nSeconds = recording->m_nSamples / kSamplesPerSecond;
            // The owner is set before the ring advances and the index is saved last, so the image
            // on disk holds the new block and the slot already cleared after it.
            m_index.m_owners[position] = recording->m_nKey;
            AdvanceRing();
            // The index on disk follows every block, so after a crash it
            // never points at audio written over since.
            SaveIndex();
        }
    }
    std::fill(m_block.begin(), m_block.end(), 0);
    m_fill = 0;
}

void CRecallRecorder::OfferToWav() {
    if (!m_toWav) {
        return;
    }
    const bool onServer = m_host.IsRecordingOnServer();
    // The server has nowhere to put the call, so the host is switched to local recording.
    // m_switchedToLocal makes this happen once per recording and tells FinishRecording to export
    // the whole call from the ring.
    if (onServer && !m_host.ServerHasLoggingDisk()) {
        if (!m_switchedToLocal) {
            m_host.SwitchToLocalRecording();
            m_switchedToLocal = true;
        }
    } else if (m_wavWriter != nullptr && !m_wavWriter->HasError()) {
        // Only the filled part is queued, so the last block adds no silence to the WAV file.
        m_wavWriter->QueueBlock(std::span(m_block).first(m_fill), m_wavPath);
    } else if (onServer && !m_switchedToLocal) {
        // The writer has failed on the server's file. When recording locally the block is just
        // left out of the WAV.
        m_host.SwitchToLocalRecording();
        m_switchedToLocal = true;
    }
}

// Moves the write position on and frees that slot at once, so the slot to be written next has no
// owner in the index.
void CRecallRecorder::AdvanceRing() {
    const int32_t position = (m_index.m_nWritePosition + 1) % m_blocks;
    m_index.m_nWritePosition = position;
    const int16_t owner = m_index.m_owners[position];
    if (owner != 0) {
        // A recording about to lose blocks is stopped first if it was the last one played.
        if (m_playing && owner == m_lastPlayedKey) {
            m_host.StopPlayback();
        }
        CRecordingInfo* recording = m_index.Find(owner);
        if (owner == m_index.m_nCurrentKey && recording != nullptr && recording->m_nFirstBlock == position &&
            recording->m_nFirstBlock != recording->m_nLastBlock) {
            // The ring wrapped onto the running recording: its oldest block goes.
            m_index.m_owners[recording->m_nFirstBlock] = 0;
            // In a ring of 6 with blocks 0 to 5 filled, the first block moves to 1, and 5 - 1 + 1
            // leaves 5 blocks. One write later the last block is 0 and the first 2: 0 - 2 + 1 is
            // -1, and adding 6 gives 5 again.
            recording->m_nFirstBlock = (recording->m_nFirstBlock + 1) % m_blocks;
            int32_t blocks = recording->m_nLastBlock - recording->m_nFirstBlock + 1;
            if (recording->m_nLastBlock < recording->m_nFirstBlock) {
                blocks += m_blocks;
            }
            recording->m_nSeconds = blocks * kSecondsPerBlock;
            recording->m_nSamples = blocks * kSamplesPerBlock;
            // The lost block held the first ten seconds, so the start time moves on with it.
            recording->m_tStart += kSecondsPerBlock;
        } else {
            // An older recording goes as a whole, even though just one of its blocks is needed
            // now.
            DeleteRecording(owner);
        }
    }
    m_index.m_owners[position] = 0;
}

void CRecallRecorder::DeleteRecording(int16_t key) {
    const CRecordingInfo* recording = m_index.Find(key);
    if (recording == nullptr) {
        return;
    }
    // A recording with no block written holds -1 here and has nothing but its index entry to
    // remove.
    if (recording->m_nFirstBlock >= 0 && recording->m_nLastBlock >= 0) {
        int32_t block = recording->m_nFirstBlock;
        // Follows the ring from first to last: blocks 4 to 1 in a ring of 6 free 4, 5, 0 and 1.
        // The step limit ends the loop even if the last block is not met.
        for (int step = 0; step < m_blocks; ++step) {
            m_index.m_owners[block] = 0;
            if (block == recording->m_nLastBlock) {
                break;
            }
            block = (block + 1) % m_blocks;
        }
    }
    m_index.Remove(key);
}

void CRecallRecorder::FinishRecording() {
    if (m_fill > 0) {
        WriteBlock();  // the rest of the block stays silent
    }
    // The host hears of the end before the state below is cleared. The key and m_toWav must also
    // last until the export, which looks the recording up by m_nCurrentKey.
    m_host.OnRecordingIdle(m_kind);
    if (m_kind == kTelephone && m_toWav) {
        const bool writerWorks = m_wavWriter != nullptr && !m_wavWriter->HasError();
        // After a switch the writer did not get every block, so the call is exported from the ring
        // in full.
        if (m_switchedToLocal) {
            ExportCurrentToWav();
            m_switchedToLocal = false;
        } else if (writerWorks || !m_host.IsRecordingOnServer()) {
            // The writer has the call, or recording is local; the ring is exported as well when
            // there is no logging disk and call recording is still on.
            if (!m_host.ServerHasLoggingDisk() && m_host.IsCallRecordingOn()) {
                ExportCurrentToWav();
            }
        } else {
            // The writer failed on the server's file and no block had caused the switch yet, so it
            // is made now.
            m_host.SwitchToLocalRecording();
            ExportCurrentToWav();
        }
    }
    m_fill = 0;
    m_index.m_nCurrentKey = 0;
    m_recording = false;
    m_stopRequested = false;
    m_firstBlockPending = false;
    m_toWav = false;
}

// Returns the bytes read: 0 for a block or offset outside the ring or a file that cannot be
// opened, and fewer than asked when the file ends or a read fails. It opens the file for itself
// and reads by position, so it shares no file offset with WriteBlock.
size_t CRecallRecorder::ReadBlock(int32_t block, size_t offset, std::span<uint8_t> buffer) const {
    if (block < 0 || block >= m_blocks || offset >= kBlockBytes) {
        return 0;
    }
    CUniqueFd fd(::open(m_blockPath.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.IsValid()) {
        return 0;
    }
    const size_t want = std::min(buffer.size(), kBlockBytes - offset);
    size_t done = 0;
    const uint64_t at = uint64_t{kBlockBytes} * static_cast<uint64_t>(block) + offset;
    while (done < want) {
        const ssize_t n = ::pread(fd.Get(), buffer.data() + done, want - done, static_cast<off_t>(at + done));
        if (n <= 0) {
            break;
        }
        done += static_cast<size_t>(n);
    }
    return done;
}

size_t CRecallRecorder::FindPlaybackStart(int16_t key, std::span<uint8_t> buffer, int offsetSeconds) {
    const CRecordingInfo* recording = m_index.Find(key);
    offsetSeconds = std::max(offsetSeconds, 0);
    // Refuses an unknown key, less than a second of audio, a recording with no block, and an
    // offset whose whole blocks already pass the end.
    if (recording == nullptr || recording->m_nSamples < kSamplesPerSecond || recording->m_nFirstBlock < 0 ||
        offsetSeconds / kSecondsPerBlock * kSamplesPerBlock >= recording->m_nSamples) {
        m_playing = false;
        return 0;
    }
    // An offset of 25 seconds means two blocks on and 5 seconds, or 110250 bytes, into that block.
    // The sum stays below twice the ring's length, so one subtraction brings it back into range.
    int32_t block = recording->m_nFirstBlock + offsetSeconds / kSecondsPerBlock;
    if (block >= m_blocks) {
        block -= m_blocks;
    }
    size_t count =
        ReadBlock(block, static_cast<size_t>(offsetSeconds % kSecondsPerBlock) * kBytesPerSecondMono, buffer);
    if (count == 0) {
        m_playing = false;
        return 0;
    }
    const auto bytes = static_cast<size_t>(recording->m_nSamples) * 2;
    // Cuts a recording shorter than a block to its own samples. In a longer one the last block
    // plays whole, with its silent end.
    if (bytes < kBlockBytes - 1) {
        count = std::min(count, bytes);
    }
    m_playBlock = block;
    m_playKey = key;
    // AdvanceRing compares block owners with this key to stop the playback before its audio is
    // overwritten.
    m_lastPlayedKey = key;
    m_playing = true;
    return count;
}

size_t CRecallRecorder::ReadNextBlock(std::span<uint8_t> buffer) {
    // Looked up afresh for each block, since the recording may have been deleted since the last
    // one.
    const CRecordingInfo* recording = m_index.Find(m_playKey);
    if (recording == nullptr || m_playBlock < 0 || m_playBlock == recording->m_nLastBlock) {
        // -1 marks the end, so further calls also return 0 until FindPlaybackStart sets a new
        // block.
        m_playBlock = -1;
        return 0;
    }
    m_playBlock = (m_playBlock + 1) % m_blocks;
    const size_t count = ReadBlock(m_playBlock, 0, buffer);
    if (count == 0) {
        m_playBlock = -1;
    }
    return count;
}

bool CRecallRecorder::ExportWav(int16_t key, const std::filesystem::path& path) {
    const CRecordingInfo* recording = m_index.Find(key);
    if (recording == nullptr) {
        return false;
    }
    std::filesystem::path temp = path;
    // Written under a temporary name and renamed when complete, so a failed export leaves a file
    // already at `path` as it was.
    temp += ".part";
    std::unique_ptr<CWaveSink> sink = m_wavSinks(temp);
    if (sink == nullptr) {
        return false;
    }
    CWaveFileWriter writer(std::move(sink));
    bool ok = writer.WriteHeader() == CWaveFileWriter::EHeaderResult::ok;
    // Two bytes a sample. The count stops the copy at the real audio, before the silent rest of
    // the last block.
    uint64_t remaining = static_cast<uint64_t>(std::max(recording->m_nSamples, 0)) * 2;
    std::vector<uint8_t> block(kBlockBytes);
    int32_t at = recording->m_nFirstBlock;
    for (int step = 0; ok && remaining > 0 && at >= 0 && step < m_blocks; ++step) {
        const size_t want = static_cast<size_t>(std::min<uint64_t>(remaining, kBlockBytes));
        const size_t got = ReadBlock(at, 0, std::span(block).first(want));
        if (got == 0) {
            break;  // a failed read ends the export with what it has
        }
        ok = writer.Append(std::span(block).first(got));
        remaining -= got;
        if (at == recording->m_nLastBlock) {
            break;
        }
        at = (at + 1) % m_blocks;
    }
    // Finish stands first so that it runs even when an earlier step has failed.
    ok = writer.Finish() == CWaveFileWriter::EFinishResult::ok && ok;
    std::error_code ec;
    if (ok) {
        std::filesystem::rename(temp, path, ec);
        ok = !ec;
    }
    if (!ok) {
        std::filesystem::remove(temp, ec);
    }
    return ok;
}

bool CRecallRecorder::ExportCurrentToWav() {
    // Asked of the host now, after any switch to local recording; m_wavPath still holds the path
    // made at the start.
    const std::string path = m_host.GetRecordingPath();
    return !path.empty() && ExportWav(m_index.m_nCurrentKey, path);
}
