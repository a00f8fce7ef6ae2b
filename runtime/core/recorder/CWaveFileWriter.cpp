/*
 * Builds a WAV file by writing a fixed 46-byte header through the sink and then patching its two
 * size fields as audio arrives. WriteHeader must succeed before the first Append, because Append
 * and WriteSizes count on the header's layout. m_dataBytes holds the audio taken in whole so far,
 * and both the sizes and the cut-back point are worked out from it. Finish ends the sequence and
 * gives up the sink.
 */
#include "runtime/core/recorder/CWaveFileWriter.h"

#include <utility>

namespace {

constexpr uint64_t kRiffSizeOffset = 4;
// The last field of the header: 12 bytes of RIFF and "WAVE", 8 + 18 of "fmt " and the 4-byte
// "data" id put it at 42.
constexpr uint64_t kDataSizeOffset = 42;
// The RIFF size counts what follows its own 8-byte header.
constexpr uint32_t kRiffOverhead = CWaveFileWriter::kHeaderBytes - 8;

void PutU16(uint8_t* out, uint16_t value) {
    out[0] = static_cast<uint8_t>(value & 0xFF);
    out[1] = static_cast<uint8_t>(value >> 8);
}

void PutU32(uint8_t* out, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<uint8_t>((value >> (8 * i)) & 0xFF);
    }
}

std::array<uint8_t, 4> U32Bytes(uint32_t value) {
    std::array<uint8_t, 4> bytes{};
    PutU32(bytes.data(), value);
    return bytes;
}

std::array<uint8_t, 8> ChunkHeader(const char (&id)[5], uint32_t size) {
    std::array<uint8_t, 8> bytes{};
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<uint8_t>(id[i]);
    }
    PutU32(bytes.data() + 4, size);
    return bytes;
}

}  // namespace

CWaveFileWriter::CWaveFileWriter(std::unique_ptr<CWaveSink> sink) : m_sink(std::move(sink)) {}

std::array<uint8_t, CWaveFileWriter::kFormatBytes> CWaveFileWriter::FormatBytes() {
    std::array<uint8_t, kFormatBytes> format{};
    PutU16(format.data(), 1);                    // PCM
    PutU16(format.data() + 2, 1);                // mono
    PutU32(format.data() + 4, kSampleRate);      // samples per second
    PutU32(format.data() + 8, kSampleRate * 2);  // bytes per second
    PutU16(format.data() + 12, 2);               // block align
    PutU16(format.data() + 14, 16);              // bits per sample
    PutU16(format.data() + 16, 0);               // extra size
    return format;
}

CWaveFileWriter::EHeaderResult CWaveFileWriter::WriteHeader() {
    std::array<uint8_t, 12> riff{};
    // Together with the data size of 0 below, 38 already describes a complete file without audio.
    const auto riffHeader = ChunkHeader("RIFF", kRiffOverhead);
    std::copy(riffHeader.begin(), riffHeader.end(), riff.begin());
    riff[8] = 'W';
    riff[9] = 'A';
    riff[10] = 'V';
    riff[11] = 'E';
    if (m_sink->Append(riff) != riff.size()) {
        return EHeaderResult::riff;
    }
    const auto fmtHeader = ChunkHeader("fmt ", kFormatBytes);
    if (m_sink->Append(fmtHeader) != fmtHeader.size()) {
        return EHeaderResult::fmtChunk;
    }
    const auto format = FormatBytes();
    if (m_sink->Append(format) != format.size()) {
        return EHeaderResult::fmtData;
    }
    const auto dataHeader = ChunkHeader("data", 0);
    if (m_sink->Append(dataHeader) != dataHeader.size()) {
        return EHeaderResult::dataChunk;
    }
    m_dataBytes = 0;
    return EHeaderResult::ok;
}

bool CWaveFileWriter::Append(std::span<const uint8_t> audio) {
    // The sink moves its end by what it did write, so after a short write the cut below also puts
    // the next append in the right place.
    const size_t written = m_sink->Append(audio);
    if (written != audio.size()) {
        // Keep the file whole up to the last append that went in completely.
        m_sink->Truncate(kHeaderBytes + m_dataBytes);
        WriteSizes();
        return false;
    }
    m_dataBytes += written;
    return WriteSizes() == EFinishResult::ok;
}

CWaveFileWriter::EFinishResult CWaveFileWriter::WriteSizes() {
    const auto dataSize = U32Bytes(static_cast<uint32_t>(m_dataBytes));
    // An odd length counts its pad byte here but not in the data size: 5 bytes of audio give 5 and
    // 38 + 5 + 1 = 44.
    const auto riffSize = U32Bytes(static_cast<uint32_t>(kRiffOverhead + m_dataBytes + (m_dataBytes & 1)));
    if (!m_sink->WriteAt(kDataSizeOffset, dataSize)) {
        return EFinishResult::dataSize;
    }
    if (!m_sink->WriteAt(kRiffSizeOffset, riffSize)) {
        return EFinishResult::riffSize;
    }
    return EFinishResult::ok;
}

CWaveFileWriter::EFinishResult CWaveFileWriter::Finish() {
    if ((m_dataBytes & 1) != 0) {
        const std::array<uint8_t, 1> pad{0};
        // Not added to m_dataBytes: WriteSizes needs the odd length to count the pad.
        m_sink->Append(pad);
    }
    const EFinishResult result = WriteSizes();
    m_sink->Sync();
    // Append and WriteSizes must not be called after this, as the pointer is now null.
    m_sink.reset();
    return result;
}
