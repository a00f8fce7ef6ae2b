#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

class CArchive;
class CRecordingInfo;

// The index of a recall recorder's block ring (its ".RCI" file): which
// recording owns each block, where the next block goes, and the recordings
// by key.
class CRecorderFileInfo {
public:
    static constexpr int32_t kRecorderFileSchema = 1;
    // Blocks tracked: 90 minutes of 10-second blocks.
    static constexpr int kMaxBlocks = 540;

    CRecorderFileInfo();
    ~CRecorderFileInfo();
    CRecorderFileInfo(const CRecorderFileInfo&) = delete;
    CRecorderFileInfo& operator=(const CRecorderFileInfo&) = delete;

    // Writes or reads the archived form. Reading replaces what is held.
    void Serialize(CArchive& ar);
    // Whether an index read from a file fits a ring of `blocks` blocks:
    // positions and blocks inside the ring, each owner a recording held,
    // keys positive and unique.
    bool FitsRing(int blocks) const;
    // Back to empty: position 0, next key 1, no owners, no recordings.
    void Clear();

    // Reads the index file; false (and the index empty) when it cannot be
    // read or does not fit a ring of `blocks`.
    bool Load(const std::filesystem::path& path, int blocks);
    // Writes the index file through a temporary file; false when it failed.
    bool Save(const std::filesystem::path& path) const;
    // The bytes Save writes.
    std::vector<uint8_t> Image() const;

    CRecordingInfo* Find(int16_t key) const;
    // Adds a recording under its key (replacing one with the same key).
    CRecordingInfo& Add(std::unique_ptr<CRecordingInfo> recording);
    void Remove(int16_t key);
    const std::map<int16_t, std::unique_ptr<CRecordingInfo>>& Recordings() const { return m_recordings; }

    int32_t m_nWritePosition = 0;
    int16_t m_nNextKey = 1;
    std::array<int16_t, kMaxBlocks> m_owners{};
    // Not archived.
    int16_t m_nCurrentKey = 0;
    int16_t m_nSequence = 0;

private:
    std::map<int16_t, std::unique_ptr<CRecordingInfo>> m_recordings;
};
