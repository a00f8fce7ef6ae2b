/*
 * Converts a block ring's index to bytes and back, and checks what it read before keeping it. Load
 * refills the index through Serialize, then FitsRing compares positions and owners with the ring;
 * failing either step leaves the index empty. Save writes the bytes Image gets from the same
 * Serialize, so both directions share one field order.
 */
#include "runtime/core/recorder/CRecorderFileInfo.h"

#include <set>

#include "platform/CArchive.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "runtime/core/recorder/CRecordingInfo.h"

namespace {

// Schema, position, next key, owners and count.
constexpr size_t kIndexHeaderBytes = 4 + 4 + 2 + 2 * CRecorderFileInfo::kMaxBlocks + 4;

}  // namespace

// Defined here because destroying the map needs the complete CRecordingInfo, which the header only
// declares.
CRecorderFileInfo::CRecorderFileInfo() = default;
CRecorderFileInfo::~CRecorderFileInfo() = default;

void CRecorderFileInfo::Clear() {
    m_nWritePosition = 0;
    m_nNextKey = 1;
    m_owners.fill(0);
    m_recordings.clear();
}

void CRecorderFileInfo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << kRecorderFileSchema << m_nWritePosition << m_nNextKey;
        for (int16_t owner : m_owners) {
            ar << owner;
        }
        ar << static_cast<int32_t>(m_recordings.size());
        for (const auto& [key, recording] : m_recordings) {
            recording->Serialize(ar);
        }
        return;
    }
    Clear();
    int32_t schema = 0;
    ar >> schema >> m_nWritePosition >> m_nNextKey;
    for (int16_t& owner : m_owners) {
        ar >> owner;
    }
    int32_t count = 0;
    ar >> count;
    // A count the file cannot hold is damage, not a reason to allocate.
    if (count < 0 || static_cast<size_t>(count) > ar.BytesRemaining() / CRecordingInfo::kArchivedBytes) {
        throw CArchiveException(CArchiveException::endOfFile, "recording count past the end of the index");
    }
    for (int32_t i = 0; i < count; ++i) {
        auto recording = std::make_unique<CRecordingInfo>();
        recording->Serialize(ar);
        Add(std::move(recording));
    }
}

bool CRecorderFileInfo::FitsRing(int blocks) const {
    if (blocks < 1 || blocks > kMaxBlocks || m_nWritePosition < 0 || m_nWritePosition >= blocks ||
        m_nNextKey < 1) {
        return false;
    }
    const auto inRing = [blocks](int32_t block) { return block >= 0 && block < blocks; };
    std::set<int16_t> keys;
    for (const auto& [key, recording] : m_recordings) {
        // Both ends are unset (-1, -1), or both lie inside the ring. With 60 blocks, (58, 2)
        // passes as a range that wraps past the end, while (-1, 5) and (10, 60) fail.
        const bool bothSet = recording->m_nFirstBlock >= 0 && recording->m_nLastBlock >= 0;
        const bool noneSet = recording->m_nFirstBlock == -1 && recording->m_nLastBlock == -1;
        if (key < 1 || recording->m_nSamples < 0 ||
            (!noneSet && !(bothSet && inRing(recording->m_nFirstBlock) && inRing(recording->m_nLastBlock)))) {
            return false;
        }
        keys.insert(key);
    }
    // The table has 540 entries whatever the ring's size, so those past the ring must be 0.
    for (int i = 0; i < kMaxBlocks; ++i) {
        if (m_owners[i] != 0 && (i >= blocks || !keys.contains(m_owners[i]))) {
            return false;
        }
    }
    return true;
}

bool CRecorderFileInfo::Load(const std::filesystem::path& path, int blocks) {
    // The header plus a 28-byte entry for each of the 65536 possible 16-bit keys: 1094 + 1835008 =
    // 1836102 bytes.
    const size_t maxSize = kIndexHeaderBytes + static_cast<size_t>(0x10000) * CRecordingInfo::kArchivedBytes;
    const bool read = LoadArchiveFile(
        path, [this](CArchive& ar) { Serialize(ar); }, maxSize);
    if (!read || !FitsRing(blocks)) {
        // Serialize may have stopped midway through, so whatever it filled in is dropped.
        Clear();
        return false;
    }
    return true;
}

bool CRecorderFileInfo::Save(const std::filesystem::path& path) const {
    return SaveFileAtomically(path, Image());
}

std::vector<uint8_t> CRecorderFileInfo::Image() const {
    CArchive ar;
    // The storing branch of Serialize changes no member, so casting away const leaves this index
    // as it was.
    const_cast<CRecorderFileInfo*>(this)->Serialize(ar);
    return ar.Buffer();
}

CRecordingInfo* CRecorderFileInfo::Find(int16_t key) const {
    const auto it = m_recordings.find(key);
    return it != m_recordings.end() ? it->second.get() : nullptr;
}

CRecordingInfo& CRecorderFileInfo::Add(std::unique_ptr<CRecordingInfo> recording) {
    const int16_t key = recording->m_nKey;
    auto& slot = m_recordings[key];
    slot = std::move(recording);
    return *slot;
}

void CRecorderFileInfo::Remove(int16_t key) {
    m_recordings.erase(key);
}
