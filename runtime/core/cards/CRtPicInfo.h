#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "model/cards/CPicInfo.h"
#include "platform/CTime.h"
#include "runtime/core/cards/CPositionCardRt.h"

// The runtime object of an operator position's interface card (PIC): whether
// that position is initialized and ready, whether it is the system master
// PIC (SMPIC), the 64 line assignment records it holds and the status of
// its programming files. Every access holds the card's lock.
class CRtPicInfo : public CPositionCardRt<CPicInfo> {
public:
    static constexpr int kAssignmentCount = 64;
    // The audio slot of the position's own audio.
    static constexpr int kPositionAudioSlot = 1;
    static constexpr size_t kAssignmentRecordSize = 12;
    static constexpr size_t kPackedStateSize = 1 + kPackedStatusSize;

    static constexpr int kErrBecameSmpic = 408;
    static constexpr int kErrNoLongerSmpic = 409;

    using AssignmentRecord = std::span<uint8_t, kAssignmentRecordSize>;
    using ConstAssignmentRecord = std::span<const uint8_t, kAssignmentRecordSize>;

    CRtPicInfo();

    void ResetStatus() override;
    void CheckStatusChange(CErrorReportHost* log, uint16_t location, int cardType,
                           std::span<const uint8_t> packet) override;
    int StatusChanged(std::span<const uint8_t> packet) const override;
    // 0, 0, the low byte of the "Leased T1" setting.
    size_t BuildConfigBlock(std::span<uint8_t> buffer) const override;

    int IsInitialized() const;
    void SetInitialized(int flag);
    int IsPositionInitialized() const;
    void SetPositionInitialized(int flag);
    int IsReady() const;
    void SetReady(int flag);

    // Record n (0 to 63) = (value A, n, value B, assigned flag); another n
    // changes nothing.
    void SetAssignment(int assigned, int n, uint16_t valueA, uint16_t valueB);
    // Copies record n when it is assigned and returns 1; else 0.
    int GetAssignment(int n, AssignmentRecord out) const;
    // The 12-byte records as "lassign.set" holds them (little-endian): value
    // A, record number, value B, assigned flag (32-bit), a spare word.
    // Getting copies record n out (1), or nothing for n beyond 63 (0);
    // putting stores a record at its own number (1), or nothing for a
    // number beyond 63 (0).
    int GetAssignmentRecord(int n, AssignmentRecord out) const;
    int PutAssignmentRecord(ConstAssignmentRecord record);

    // Setting the flag stamps the time of the change.
    void SetSystemMaster(int flag);
    int IsSystemMaster() const;
    CTime GetSystemMasterTime() const;
    // The SMPIC status bit as last raised (fault byte 2 bit 4).
    int GetSystemMasterBit() const;

    void GetProgramFileInfo(uint32_t& mapTime, uint32_t& status1, uint32_t& status2,
                            uint32_t& screenTime) const;
    void SetProgramFileInfo(uint32_t mapTime, uint32_t status1, uint32_t status2, uint32_t screenTime);

    // The packed state: flags (0x01 initialized, 0x02 position initialized,
    // 0x04 ready, 0x08 system master), then the packed card status. Saving
    // returns 0 for a buffer under 15 bytes, else 15; restoring takes
    // nothing from a shorter one and returns the bytes taken.
    size_t SaveState(std::span<uint8_t> buffer) const;
    size_t RestoreState(std::span<const uint8_t> buffer);

private:
    struct SAssignment {
        uint16_t valueA = 0;
        uint16_t number = 0;
        uint16_t valueB = 0;
        int32_t assigned = 0;
        uint16_t spare = 0;
    };

    static void PackRecord(const SAssignment& record, AssignmentRecord out);
    void ResetRuntimeFields();

    int32_t m_nInitialized = 0;
    int32_t m_nPositionInitialized = 0;
    int32_t m_nReady = 0;
    int32_t m_nReserved = 0;
    std::array<SAssignment, kAssignmentCount> m_assignments{};
    int32_t m_nSystemMaster = 0;
    CTime m_systemMasterTime;
    uint32_t m_dwMapFileTime = 0;
    uint32_t m_dwProgramStatus1 = 0;
    uint32_t m_dwProgramStatus2 = 0;
    uint32_t m_dwNewestScreenTime = 0;
};
