/*
 * Applies channel assignments to the places that keep them and converts the records to and from
 * bytes. Setting and clearing follow the same path: the index is checked, the assignment map
 * changes, the position's PIC card follows, and then the keys that show the assignment are
 * notified. Records count assignments from 0 while the map and the keys count from 1. The selected
 * position is a single value shared by the whole process, and it decides whether the place holders
 * are told.
 */
#include "runtime/keys/assign/AssignmentOps.h"

#include <string>

#include "model/FunctionTypeIds.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/core/cards/CRtPicInfo.h"
#include "runtime/keys/core/HandlerRegistries.h"

namespace {

constexpr int kStatusDisplayFunction = 6;

uint16_t WordAt(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

void PutWord(std::span<uint8_t> bytes, size_t at, uint16_t value) {
    bytes[at] = static_cast<uint8_t>(value & 0xFF);
    bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

void PutLong(std::span<uint8_t> bytes, size_t at, uint32_t value) {
    PutWord(bytes, at, static_cast<uint16_t>(value & 0xFFFF));
    PutWord(bytes, at + 2, static_cast<uint16_t>(value >> 16));
}

// Holds the one shared value and returns it by reference, so the public getter and setter work on
// the same variable.
uint16_t& SelectedPosition() {
    static uint16_t position = kNoAssignmentPosition;
    return position;
}

// The runtime PIC of a position address; null when the position is not a
// PIC card of the card table.
CRtPicInfo* PositionPic(uint16_t position) {
    const auto& positions = TheCardTable().PositionsByIndex();
    const auto found = positions.find(position);
    return found != positions.end() ? dynamic_cast<CRtPicInfo*>(found->second) : nullptr;
}

// The PIC card's table and, for the own position, the keys of number n.
void KeepOnPositionCard(const SAssignmentRecord& record, int assigned) {
    CRtPicInfo* pic = PositionPic(record.position);
    if (pic == nullptr) {
        return;
    }
    pic->SetAssignment(assigned, record.index, record.position, record.channel);
    // The card takes the index from 0, the keys take the number from 1: index 4 refreshes channel
    // 5.
    if (record.position == ThePositionState().GetOwnAddress()) {
        RefreshAssignableChannel(record.index + 1);
    }
}

}  // namespace

// Fields are read at fixed offsets because the struct cannot be copied as it lies: its 32-bit flag
// is normally aligned to offset 8, while in the 12 bytes it starts at 6.
SAssignmentRecord SAssignmentRecord::FromBytes(std::span<const uint8_t, kSize> bytes) {
    SAssignmentRecord record;
    record.position = WordAt(bytes, 0);
    record.index = WordAt(bytes, 2);
    record.channel = WordAt(bytes, 4);
    record.assigned = static_cast<uint32_t>(WordAt(bytes, 6)) | static_cast<uint32_t>(WordAt(bytes, 8)) << 16;
    record.changedBy = WordAt(bytes, 10);
    return record;
}

std::array<uint8_t, SAssignmentRecord::kSize> SAssignmentRecord::ToBytes() const {
    std::array<uint8_t, kSize> bytes{};
    PutWord(bytes, 0, position);
    PutWord(bytes, 2, index);
    PutWord(bytes, 4, channel);
    PutLong(bytes, 6, assigned);
    PutWord(bytes, 10, changedBy);
    return bytes;
}

uint16_t SAssignmentRecord::ChannelKey() const {
    // Moves the receiver from bits 12-15 down to bits 8-11 and keeps the card index: 0x2015
    // becomes 0x0215.
    return static_cast<uint16_t>(((channel >> 4) & 0x0F00) | (channel & 0x00FF));
}

uint16_t SelectedAssignmentPosition() {
    return SelectedPosition();
}

void SetSelectedAssignmentPosition(uint16_t position) {
    SelectedPosition() = position;
}

int SetChannelAssignment(const SAssignmentRecord& record, std::string_view caption) {
    if (!record.HasValidIndex()) {
        return 0;
    }
    const auto n = static_cast<uint16_t>(record.index + 1);
    CAssignmentMap& assignments = ThePositionRuntime().AssignmentMap();
    // The map comes first because it can refuse; the card and the keys are then left untouched.
    if (assignments.SetAt(record.position, n, ChannelKeyItem(record.ChannelKey())) == 0) {
        return 0;
    }
    // A position without a PIC card still keeps its assignment in the map, but the status displays
    // are not notified.
    if (PositionPic(record.position) != nullptr) {
        KeepOnPositionCard(record, 1);
        NotifyHandlers(kStatusDisplayFunction, 0, 0, nullptr);
    }
    if (record.position == SelectedAssignmentPosition()) {
        // The view need not end in a zero, so a terminated copy is passed. It lives only until
        // this block ends, and an empty caption is sent as null.
        const std::string text(caption);
        NotifyHandlers(FunctionTypeId::AssignmentPlaceHolder, n, 1, text.empty() ? nullptr : text.c_str());
    }
    return 1;
}

void ClearChannelAssignment(const SAssignmentRecord& record) {
    if (!record.HasValidIndex()) {
        return;
    }
    const auto n = static_cast<uint16_t>(record.index + 1);
    ThePositionRuntime().AssignmentMap().RemoveKey(record.position, n);
    // Does nothing for a position without a PIC card, yet the status displays below are notified
    // in either case.
    KeepOnPositionCard(record, 0);
    if (record.position == SelectedAssignmentPosition()) {
        NotifyHandlers(FunctionTypeId::AssignmentPlaceHolder, n, 0, nullptr);
    }
    NotifyHandlers(kStatusDisplayFunction, 0, 0, nullptr);
}

void PutAssignmentPayload(std::span<uint8_t, kAssignmentPayloadSize> payload,
                          const SAssignmentRecord& record) {
    // The order differs from ToBytes: index first and position third. The position that made the
    // change is not carried.
    PutWord(payload, 0, record.index);
    PutWord(payload, 2, record.channel);
    PutWord(payload, 4, record.position);
    PutLong(payload, 6, record.assigned);
}
