#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "model/cards/CCardDef.h"
#include "runtime/core/cards/CCardTableLink.h"
#include "runtime/core/cards/CLocalIoState.h"

class CPicInfo;

// The local CIC definition: the card object (type 4, address 0xFFFE) that
// stands for this PC's computer interface card or USB audio module (CAM).
// It holds the local relay inputs and outputs, checks the CIC's or CAM's
// self-test and status, and builds the configuration block of the
// position's audio from the own PIC's settings. It takes no slot in the
// card table, which holds it apart (CCardTable::LocalCic) and through which
// it finds the own PIC and the position's audio modules (DAMs).
class CRtLocalCicInfo : public CCardDef, public CCardTableLink {
public:
    static constexpr uint16_t kLocation = 0xFFFE;
    static constexpr size_t kConfigBlockSize = 23;

    static constexpr int kErrDualPortRam = 119;     // "PC Dual Port RAM Test Failed"
    static constexpr int kErrFirstDamAbsent = 120;  // "DAM 1 Not Present" to "DAM 3 Not Present"
    static constexpr int kErrFirstCamCodec = 173;   // "CAM Codec 1 Init. Failed" to codec 4
    static constexpr int kErrFirstCamSupply = 238;  // "CAM +12 VDC Supply Over Voltage" and on

    CRtLocalCicInfo();

    // Resets the local I/O (owned by this object), then the base reset.
    void ResetStatus() override;
    void CheckSelfTest(CErrorReportHost* log, uint16_t location, int cardType) override;
    // Raises and clears at 0xFFFE whatever location is given.
    void CheckStatusChange(CErrorReportHost* log, uint16_t location, int cardType,
                           std::span<const uint8_t> packet) override;
    int StatusChanged(std::span<const uint8_t> packet) const override;
    // The 23-byte position audio block; 0 (no block) when the own PIC is not
    // in its card table (or it has none) or the buffer is shorter.
    size_t BuildConfigBlock(std::span<uint8_t> buffer) const override;
    // 1 when the block reported by the card starts with this block; 0 when
    // there is no block to compare.
    int ConfigMatches(std::span<const uint8_t> block) const override;
    int HasFault() const override;

    // Marks DAM 2 and DAM 3 present when the own PIC's speakers need them
    // and raises their absence from self-test byte 2 (a CIC only).
    void CheckDamPresence(CErrorReportHost* log, uint16_t location);
    // 1 for a CAM; else DAM n = 1, 2, 3: bit 5, 6, 7 of self-test byte 2;
    // another n: any of its bits set in self-test byte 2.
    int IsDamBitSet(int n) const;

    CLocalIoState& LocalIo() { return m_localIo; }
    const CLocalIoState& LocalIo() const { return m_localIo; }
    // Set by the start-up code when the card device is the USB audio module.
    void SetCam(int flag);
    int IsCam() const;

protected:
    uint16_t GetOwnLocation() const override { return kLocation; }

private:
    // The own PIC in the card table; null when there is none.
    const CPicInfo* OwnPositionPic() const;

    CLocalIoState m_localIo;
    int32_t m_nCam = 0;
};
