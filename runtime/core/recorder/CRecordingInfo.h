#pragma once

#include <cstddef>
#include <cstdint>

class CArchive;

// One recording of a recall recorder: where its audio lies in the ring of
// blocks and how long it is.
class CRecordingInfo {
public:
    static constexpr int32_t kRecordingSchema = 1;
    // Bytes of one recording in the index file.
    static constexpr size_t kArchivedBytes = 28;

    // Writes or reads the archived form (its schema first).
    void Serialize(CArchive& ar);

    int16_t m_nSequence = 0;  // running number within one program run
    int16_t m_nKey = 0;
    int32_t m_tStart = 0;  // seconds of the recording's start
    int32_t m_nSeconds = 0;
    int32_t m_nSamples = 0;
    int32_t m_nFirstBlock = -1;  // -1 until a block is written
    int32_t m_nLastBlock = -1;
};
