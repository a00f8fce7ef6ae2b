/*
 * Holds the run-time side of a position's card: its progress flags, its table of assignments, the
 * program file figures and whether it is the system master. The class registers itself with the
 * card factory during static initialization. Status packets arrive in CheckStatusChange, which
 * compares them with the stored fault bits and, on the controlling position, follows the master
 * role from card to card. Each accessor locks for its own call only, so two calls in a row are not
 * one atomic step. Of the fields kept here, only the four flags go into the packed state.
 */
#include "runtime/core/cards/CRtPicInfo.h"

#include <mutex>

#include "platform/CardPacket.h"
#include "runtime/core/cards/RtCardFactory.h"
#include "runtime/core/device/CardConversions.h"
#include "runtime/core/state/CPositionStores.h"

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

// These four bits are the layout of the packed header byte. They must stay distinct, and a changed
// value would make states saved earlier restore wrongly.
constexpr uint8_t kFlagInitialized = 0x01;
constexpr uint8_t kFlagPositionInitialized = 0x02;
constexpr uint8_t kFlagReady = 0x04;
constexpr uint8_t kFlagSystemMaster = 0x08;

constexpr uint8_t kSmpicBit = 0x10;  // status byte B and fault byte 2
constexpr size_t kConfigBlockSize = 3;

// The registration runs as a side effect of initializing this constant; the comma operator
// discards the call's result and yields true. Nothing reads the constant, hence the attribute.
[[maybe_unused]] const bool kPicTypeRegistered =
    (RegisterRtCardType(kCardTypePic, {&CreateRtCardAs<CRtPicInfo, CPicInfo>, nullptr}), true);

}  // namespace

// Sets up only the fields of this class; the base reset belongs to ResetStatus.
CRtPicInfo::CRtPicInfo() {
    ResetRuntimeFields();
}

// The clock is read before the lock is taken. The master time starts at the moment of the reset
// although the master flag is 0.
void CRtPicInfo::ResetRuntimeFields() {
    const CTime now = CTime::GetCurrentTime();
    Guard guard(m_lock);
    m_nInitialized = 0;
    m_nPositionInitialized = 0;
    m_nReady = 0;
    m_nReserved = 0;
    m_nSystemMaster = 0;
    m_systemMasterTime = now;
    m_dwMapFileTime = 0;
    m_dwProgramStatus1 = 0;
    m_dwProgramStatus2 = 0;
    m_dwNewestScreenTime = 0;
    for (size_t n = 0; n < m_assignments.size(); ++n) {
        m_assignments[n] = SAssignment{};
        // Even an unassigned record carries its own index, so one read with GetAssignmentRecord
        // and handed to PutAssignmentRecord returns to the same slot.
        m_assignments[n].number = static_cast<uint16_t>(n);
    }
}

void CRtPicInfo::ResetStatus() {
    ResetRuntimeFields();
    CRtCardDef::ResetStatus();
}

// The clock fault and the base checks apply on every position; only the master part depends on
// being in control. A packet under 9 bytes is ignored altogether.
void CRtPicInfo::CheckStatusChange(CErrorReportHost* log, uint16_t location, int cardType,
                                   std::span<const uint8_t> packet) {
    if (packet.size() < 9) {
        return;
    }
    const uint8_t statusB = CardPacket::StatusB(packet);
    const uint8_t fault2 = GetFaultByte(2);
    UpdateDabClockFault(statusB, fault2, location, log);

    // Only the controlling position follows which PIC is the system master.
    if (const CPositionStores* position = PositionStores();
        position != nullptr && position->IsControlling()) {
        // The stored fault bit remembers the last role seen, so only a change acts: a card that
        // stays master, or stays without the role, raises nothing more.
        const bool isMaster = (statusB & kSmpicBit) != 0;
        const bool wasMaster = (fault2 & kSmpicBit) != 0;
        if (isMaster && !wasMaster) {
            SetFaultBits(2, kSmpicBit);
            // If the flag was already set by another route, only the fault bit catches up: no
            // message is raised and the master time is not stamped again.
            if (IsSystemMaster() == 0) {
                SetSystemMaster(1);
                RaiseCardError(log, kErrBecameSmpic, location);
            }
        } else if (!isMaster && wasMaster) {
            // Losing the role has no such test: the flag is cleared, the time stamped and the
            // message raised each time the bit drops.
            ClearFaultBits(2, kSmpicBit, location, log);
            SetSystemMaster(0);
            RaiseCardError(log, kErrNoLongerSmpic, location);
        }
    }
    CRtCardDef::CheckStatusChange(log, location, cardType, packet);
}

int CRtPicInfo::StatusChanged(std::span<const uint8_t> packet) const {
    return StatusBitsChanged(*this, packet, 0x80, 0x07);
}

// Only the third byte carries a setting; the first two are always 0. A buffer under three bytes is
// left untouched.
size_t CRtPicInfo::BuildConfigBlock(std::span<uint8_t> buffer) const {
    if (buffer.size() < kConfigBlockSize) {
        return 0;
    }
    buffer[0] = 0;
    buffer[1] = 0;
    buffer[2] = static_cast<uint8_t>(m_podInfo.m_nLeasedT1);
    return kConfigBlockSize;
}

// Within this class, the three progress flags change only through their setters, a reset or
// RestoreState.
int CRtPicInfo::IsInitialized() const {
    Guard guard(m_lock);
    return m_nInitialized;
}
void CRtPicInfo::SetInitialized(int flag) {
    Guard guard(m_lock);
    m_nInitialized = flag;
}
int CRtPicInfo::IsPositionInitialized() const {
    Guard guard(m_lock);
    return m_nPositionInitialized;
}
void CRtPicInfo::SetPositionInitialized(int flag) {
    Guard guard(m_lock);
    m_nPositionInitialized = flag;
}
int CRtPicInfo::IsReady() const {
    Guard guard(m_lock);
    return m_nReady;
}
void CRtPicInfo::SetReady(int flag) {
    Guard guard(m_lock);
    m_nReady = flag;
}

// An index out of range is dropped silently. The spare word keeps its earlier value. With assigned
// at 0 the other values are still stored, but GetAssignment then treats the slot as empty.
void CRtPicInfo::SetAssignment(int assigned, int n, uint16_t valueA, uint16_t valueB) {
    if (n < 0 || n >= kAssignmentCount) {
        return;
    }
    Guard guard(m_lock);
    SAssignment& record = m_assignments[static_cast<size_t>(n)];
    record.valueA = valueA;
    record.number = static_cast<uint16_t>(n);
    record.valueB = valueB;
    record.assigned = assigned;
}

// Packs twelve bytes, low byte first, with the 32-bit assigned value split over two words: 1 gives
// byte 6 = 1 and bytes 7 to 9 = 0. It takes no lock, so callers passing a record of the table must
// hold it.
void CRtPicInfo::PackRecord(const SAssignment& record, AssignmentRecord out) {
    PutWordLowFirst(&out[0], record.valueA);
    PutWordLowFirst(&out[2], record.number);
    PutWordLowFirst(&out[4], record.valueB);
    const auto assigned = static_cast<uint32_t>(record.assigned);
    PutWordLowFirst(&out[6], static_cast<uint16_t>(assigned));
    PutWordLowFirst(&out[8], static_cast<uint16_t>(assigned >> 16));
    PutWordLowFirst(&out[10], record.spare);
}

// Returns 0 for an unassigned slot as well as for a bad index, and leaves the output untouched in
// both cases.
int CRtPicInfo::GetAssignment(int n, AssignmentRecord out) const {
    if (n < 0 || n >= kAssignmentCount) {
        return 0;
    }
    Guard guard(m_lock);
    const SAssignment& record = m_assignments[static_cast<size_t>(n)];
    if (record.assigned == 0) {
        return 0;
    }
    PackRecord(record, out);
    return 1;
}

// Unlike GetAssignment, this also hands out unassigned records, so the whole table can be copied,
// empty slots included.
int CRtPicInfo::GetAssignmentRecord(int n, AssignmentRecord out) const {
    if (n < 0 || n >= kAssignmentCount) {
        return 0;
    }
    Guard guard(m_lock);
    PackRecord(m_assignments[static_cast<size_t>(n)], out);
    return 1;
}

// The slot is chosen by the number inside the record, not by an argument. Unpacking needs no lock
// because it fills a local copy.
int CRtPicInfo::PutAssignmentRecord(ConstAssignmentRecord in) {
    SAssignment record;
    record.valueA = GetWordLowFirst(&in[0]);
    record.number = GetWordLowFirst(&in[2]);
    record.valueB = GetWordLowFirst(&in[4]);
    // The high word is widened to unsigned before the shift; as a plain int, a word of 0x8000 or
    // more would run into the sign bit. Two words of 0xFFFF give -1.
    record.assigned = static_cast<int32_t>(GetWordLowFirst(&in[6]) |
                                           (static_cast<uint32_t>(GetWordLowFirst(&in[8])) << 16));
    record.spare = GetWordLowFirst(&in[10]);
    // The number is unsigned, so the upper bound alone keeps the index inside the table.
    if (record.number >= kAssignmentCount) {
        return 0;
    }
    Guard guard(m_lock);
    m_assignments[record.number] = record;
    return 1;
}

// Stamps the time on every call, so it marks the loss of the role as well as the gain.
void CRtPicInfo::SetSystemMaster(int flag) {
    const CTime now = CTime::GetCurrentTime();
    Guard guard(m_lock);
    m_nSystemMaster = flag;
    m_systemMasterTime = now;
}
int CRtPicInfo::IsSystemMaster() const {
    Guard guard(m_lock);
    return m_nSystemMaster;
}
CTime CRtPicInfo::GetSystemMasterTime() const {
    Guard guard(m_lock);
    return m_systemMasterTime;
}
// Reads the bit last taken from the status reports. It can differ from IsSystemMaster, whose flag
// is also written by SetSystemMaster and RestoreState.
int CRtPicInfo::GetSystemMasterBit() const {
    return (GetFaultByte(2) & kSmpicBit) != 0 ? 1 : 0;
}

// All four values are read under one lock, so they belong to the same SetProgramFileInfo call.
void CRtPicInfo::GetProgramFileInfo(uint32_t& mapTime, uint32_t& status1, uint32_t& status2,
                                    uint32_t& screenTime) const {
    Guard guard(m_lock);
    mapTime = m_dwMapFileTime;
    status1 = m_dwProgramStatus1;
    status2 = m_dwProgramStatus2;
    screenTime = m_dwNewestScreenTime;
}

void CRtPicInfo::SetProgramFileInfo(uint32_t mapTime, uint32_t status1, uint32_t status2,
                                    uint32_t screenTime) {
    Guard guard(m_lock);
    m_dwMapFileTime = mapTime;
    m_dwProgramStatus1 = status1;
    m_dwProgramStatus2 = status2;
    m_dwNewestScreenTime = screenTime;
}

// The callback fills just the one header byte. A card that is initialized and ready but not
// otherwise flagged gives 0x01 + 0x04 = 0x05.
size_t CRtPicInfo::SaveState(std::span<uint8_t> buffer) const {
    return SavePackedState<1>(buffer, [this](std::span<uint8_t, 1> header) {
        header[0] = PackFlags({{m_nInitialized, kFlagInitialized},
                               {m_nPositionInitialized, kFlagPositionInitialized},
                               {m_nReady, kFlagReady},
                               {m_nSystemMaster, kFlagSystemMaster}});
    });
}

// The pairs must match those in SaveState. The master flag is written directly, not through
// SetSystemMaster, so restoring does not stamp the master time.
size_t CRtPicInfo::RestoreState(std::span<const uint8_t> buffer) {
    return RestorePackedState<1>(buffer, [this](std::span<const uint8_t, 1> header) {
        UnpackFlags(header[0], {{&m_nInitialized, kFlagInitialized},
                                {&m_nPositionInitialized, kFlagPositionInitialized},
                                {&m_nReady, kFlagReady},
                                {&m_nSystemMaster, kFlagSystemMaster}});
    });
}
