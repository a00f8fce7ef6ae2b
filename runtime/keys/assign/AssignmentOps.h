#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "runtime/core/cards/CRtPicInfo.h"

// Channel assignments: which radio channel each position's assignable
// channel number n (1 to 64) stands for. A change is kept in the assignment
// map and in the position's PIC card object and is sent to every position
// (opcode 89, sub-type 1, to 0x8000).

// One assignment change as the keys and the "Remote Position Assignment"
// notification carry it: 12 bytes, little-endian: position card index,
// assignment index n - 1 (0 to 63), channel (card index in bits 0-7, TRI
// receiver number in bits 12-15; 0 when clearing), assigned flag (32 bits:
// 1 assign, 0 clear), the position that made the change.
struct SAssignmentRecord {
    static constexpr size_t kSize = 12;

    uint16_t position = 0;
    uint16_t index = 0;
    uint16_t channel = 0;
    uint32_t assigned = 0;
    uint16_t changedBy = 0;

    static SAssignmentRecord FromBytes(std::span<const uint8_t, kSize> bytes);
    std::array<uint8_t, kSize> ToBytes() const;
    // Only indexes 0 to 63 name an assignment.
    bool HasValidIndex() const { return index < CRtPicInfo::kAssignmentCount; }
    // The channel in line-key form (card index in bits 0-7, receiver in
    // bits 8-11), as the assignment map and the channel keys use it.
    uint16_t ChannelKey() const;
};

// The position whose assignments the place holder keys show and edit,
// chosen with an Assignable Position key; 0xFFFF until one is pressed.
inline constexpr uint16_t kNoAssignmentPosition = 0xFFFF;
uint16_t SelectedAssignmentPosition();
void SetSelectedAssignmentPosition(uint16_t position);

// Keeps an assignment: the assignment map under (position, n), the
// position's PIC card (and, for the own position, the keys of number n
// follow it), the status displays, and the place holders when the position
// is the selected one (latched with the caption). Returns 1; 0 when the
// map cannot keep it or the index is not 0 to 63 (then nothing changes).
int SetChannelAssignment(const SAssignmentRecord& record, std::string_view caption);
// Removes an assignment the same way; an index outside 0 to 63 changes
// nothing.
void ClearChannelAssignment(const SAssignmentRecord& record);

// The assignment command's ten payload bytes (little-endian): n - 1,
// channel (record form), position, assigned flag.
inline constexpr uint16_t kAssignmentPayloadSize = 10;
void PutAssignmentPayload(std::span<uint8_t, kAssignmentPayloadSize> payload,
                          const SAssignmentRecord& record);
