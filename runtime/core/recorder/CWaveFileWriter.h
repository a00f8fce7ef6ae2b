#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "runtime/core/recorder/CWaveSink.h"

// Writes one WAV file of the recorder's audio (PCM, mono, 11025 samples/s,
// 16 bits) through a sink: a RIFF "WAVE" chunk holding an 18-byte "fmt "
// chunk and a "data" chunk. Both chunk sizes are brought up to date after
// every append, so a program that dies leaves a file readable up to the
// last whole append.
class CWaveFileWriter {
public:
    static constexpr uint32_t kSampleRate = 11025;
    // RIFF header, "fmt " chunk with its 18 bytes, "data" chunk header.
    static constexpr size_t kHeaderBytes = 46;
    static constexpr size_t kFormatBytes = 18;

    // Where writing the header stopped.
    enum class EHeaderResult { ok, riff, fmtChunk, fmtData, dataChunk };
    // Where finishing the file failed.
    enum class EFinishResult { ok, dataSize, riffSize };

    explicit CWaveFileWriter(std::unique_ptr<CWaveSink> sink);

    // The 18 bytes of the "fmt " chunk.
    static std::array<uint8_t, kFormatBytes> FormatBytes();

    // Writes the RIFF, "fmt " and "data" chunk headers.
    EHeaderResult WriteHeader();
    // Appends audio to the "data" chunk and refreshes both chunk sizes.
    // When the sink takes fewer bytes (a full disk), the file is cut back
    // to what it held before this append, the sizes are written for that,
    // and false is returned.
    bool Append(std::span<const uint8_t> audio);
    // Writes the final chunk sizes (a pad byte after odd data) and puts the
    // file on the disk; the sink is released.
    EFinishResult Finish();

    uint64_t DataBytes() const { return m_dataBytes; }

private:
    EFinishResult WriteSizes();

    std::unique_ptr<CWaveSink> m_sink;
    uint64_t m_dataBytes = 0;
};
