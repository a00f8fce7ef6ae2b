/*
 * Finds cards by position address and moves a PIC's line assignments between the card and a file
 * of fixed size. Load and save go through PositionCard and then need the runtime class CRtPicInfo,
 * while PositionPicInfo is content with the definition class.
 */
#include "runtime/core/cards/PositionCards.h"

#include <vector>

#include "model/cards/CPicInfo.h"
#include "platform/FileSystem.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CRtPicInfo.h"

namespace {

constexpr size_t kLineAssignmentFileSize =
    static_cast<size_t>(kLineAssignmentRecords) * CRtPicInfo::kAssignmentRecordSize;

}  // namespace

CCardDef* PositionCard(uint16_t address) {
    const auto& positions = TheCardTable().PositionsByIndex();
    const auto found = positions.find(address);
    return found == positions.end() ? nullptr : found->second;
}

CPodInfo* PositionPicInfo(uint16_t address) {
    CPicInfo* pic = DynamicDowncast<CPicInfo>(PositionCard(address));
    // The pointer leads into the card itself, so it must not be used after the card is gone.
    return pic == nullptr ? nullptr : &pic->m_podInfo;
}

int LoadPicLineAssignments(const std::filesystem::path& path, uint16_t address) {
    CRtPicInfo* pic = dynamic_cast<CRtPicInfo*>(PositionCard(address));
    if (pic == nullptr) {
        return 0;
    }
    std::vector<uint8_t> bytes;
    // The whole file is read before the card is touched, which is why a failed read leaves the
    // assignments as they were.
    if (!ReadFileToLoad(path, bytes, kLineAssignmentFileSize)) {
        return 0;
    }
    for (size_t at = 0; at < kLineAssignmentFileSize; at += CRtPicInfo::kAssignmentRecordSize) {
        pic->PutAssignmentRecord(
            CRtPicInfo::ConstAssignmentRecord(bytes.data() + at, CRtPicInfo::kAssignmentRecordSize));
    }
    return 1;
}

int SavePicLineAssignments(const std::filesystem::path& path, uint16_t address) {
    const CRtPicInfo* pic = dynamic_cast<CRtPicInfo*>(PositionCard(address));
    if (pic == nullptr) {
        return 0;
    }
    std::vector<uint8_t> bytes(kLineAssignmentFileSize);
    // Record n starts at byte n * 12, so record 63 fills bytes 756 to 767, the last of the 768.
    for (int n = 0; n < kLineAssignmentRecords; ++n) {
        pic->GetAssignmentRecord(
            n, CRtPicInfo::AssignmentRecord(
                   bytes.data() + static_cast<size_t>(n) * CRtPicInfo::kAssignmentRecordSize,
                   CRtPicInfo::kAssignmentRecordSize));
    }
    return SaveFileAtomically(path, bytes) ? 1 : 0;
}
