#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "runtime/core/recorder/CIndexFileSaver.h"
#include "runtime/core/recorder/CRecorderFileInfo.h"
#include "runtime/core/recorder/CWaveFileThd.h"

class CRecallRecorderHost;
class CRecordingInfo;

// Keeps the recent audio of one channel of the internal recorder: kind 0
// the selected radio audio (the input's left channel), kind 1 the telephone
// audio (the right channel). The audio lies in a ring of 10-second blocks
// in the block file ("SELREC.REC", "TELREC.REC"), the recordings in its
// index ("SELREC.RCI", "TELREC.RCI"), so that they survive a restart; a new
// recording overwrites the oldest blocks. A telephone recording can also
// become the call's WAV file, streamed through a WAV writer thread while
// the call runs or exported when it ends. Main thread only.
//
// The index is saved after every block (through a temporary file), so after
// a crash it matches the audio in the ring; an index that does not fit the
// ring is set aside as ".bad" and the recorder starts empty.
class CRecallRecorder {
public:
    static constexpr int kSelect = 0;
    static constexpr int kTelephone = 1;
    // 10 seconds of mono 16-bit audio at 11025 samples/s.
    static constexpr size_t kBlockBytes = 220500;
    // 10 seconds of stereo input, and its last quarter second.
    static constexpr size_t kInputBytes = 441000;
    static constexpr size_t kPreRollBytes = 11024;
    static constexpr int32_t kSamplesPerSecond = 11025;

    // Makes the block file at its full size when it is missing.
    using CBlockFileBuilder = std::function<bool(const std::filesystem::path&, uint64_t size)>;

    // A recall recorder of `kind` with a ring of `blocks` blocks (at most
    // 540) in `folder`. `wavSinks` creates the call recordings' files.
    CRecallRecorder(int kind, const std::filesystem::path& folder, int blocks, CRecallRecorderHost& host,
                    CBlockFileBuilder buildBlockFile = CreateBlockFile,
                    CWaveSinkFactory wavSinks = CreateWaveFileSink);
    ~CRecallRecorder();
    CRecallRecorder(const CRecallRecorder&) = delete;
    CRecallRecorder& operator=(const CRecallRecorder&) = delete;

    // Creates the file at `size` bytes of zeros, its space taken on the disk
    // at once; false when it cannot.
    static bool CreateBlockFile(const std::filesystem::path& path, uint64_t size);

    int Kind() const { return m_kind; }
    int Blocks() const { return m_blocks; }
    const std::filesystem::path& IndexPath() const { return m_indexPath; }
    const std::filesystem::path& BlockPath() const { return m_blockPath; }
    const CRecorderFileInfo& Index() const { return m_index; }

    bool IsRecording() const { return m_ready && m_recording; }
    bool IsPlaying() const { return m_ready && m_playing; }
    CRecordingInfo* FindRecording(int16_t key) const { return m_index.Find(key); }

    // Starts a recording now; its audio begins with the next input buffer
    // handed over. A telephone recording also goes to the call's WAV file
    // when a call-recording option is on and a line is on line.
    void Begin();
    // Takes this recorder's channel of an input buffer (441000 bytes of
    // stereo), which started to fill at `startTick`; `preRoll` is the last
    // quarter second of the buffer before it.
    void AddAudio(std::span<const uint8_t> input, uint32_t startTick, std::span<const uint8_t> preRoll);
    // The recording ends now: the next AddAudio takes the audio up to this
    // moment and closes it.
    void MarkStop();

    // Reads the first playback bytes of the recording `key` from
    // `offsetSeconds` on; 0 when it is missing or shorter than a second.
    size_t FindPlaybackStart(int16_t key, std::span<uint8_t> buffer, int offsetSeconds);
    // The next block of the recording being played; 0 after its last.
    size_t ReadNextBlock(std::span<uint8_t> buffer);

    // Writes the recording as a WAV file (through a temporary file renamed
    // when whole); false when the key is unknown or the file failed.
    bool ExportWav(int16_t key, const std::filesystem::path& path);
    // The current recording to the call's recording path.
    bool ExportCurrentToWav();

    // Waits until the index images handed to the saver thread are on disk.
    void FlushIndex();

    // The WAV writer of the calls (null until a call recording needs it).
    CWaveFileThd* WavWriter() const { return m_wavWriter.get(); }

private:
    void LoadIndex();
    // Hands the index's image to the saver thread (saved here without one).
    void SaveIndex();
    void BeginRecording(uint32_t bufferStart, std::span<const uint8_t> input, size_t& from,
                        std::span<const uint8_t> preRoll);
    void TakeChannel(std::span<const uint8_t> stereo);
    void WriteBlock();
    void OfferToWav();
    void AdvanceRing();
    void DeleteRecording(int16_t key);
    void FinishRecording();
    size_t ReadBlock(int32_t block, size_t offset, std::span<uint8_t> buffer) const;

    const int m_kind;
    CRecallRecorderHost& m_host;
    CRecorderFileInfo m_index;
    const int m_blocks;
    std::filesystem::path m_indexPath;
    std::filesystem::path m_blockPath;
    std::vector<uint8_t> m_block;
    size_t m_fill = 0;

    bool m_ready = false;
    bool m_recording = false;
    bool m_firstBlockPending = false;
    uint32_t m_startTick = 0;
    bool m_stopRequested = false;
    uint32_t m_stopTick = 0;
    int64_t m_startTime = 0;

    bool m_playing = false;
    int16_t m_lastPlayedKey = 0;
    int32_t m_playBlock = -1;
    int16_t m_playKey = 0;

    bool m_toWav = false;
    bool m_switchedToLocal = false;
    std::string m_wavPath;
    CWaveSinkFactory m_wavSinks;
    CWorkerPtr<CWaveFileThd> m_wavWriter;
    CWorkerPtr<CIndexFileSaver> m_indexSaver;
};
