#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "model/RuntimeServices.h"
#include "model/sysmap/CQelMap.h"
#include "runtime/core/cards/CAuxIoState.h"
#include "runtime/core/cards/CRtTelCard.h"

// What the four-line telephone cards (QPL and QTI) share at run time: their
// four lines, the three extra test bytes of their status report, the
// standby state in a redundant pair with the partner that serves their
// lines meanwhile, their external inputs and relays, the line settings the
// line objects read, and the 64-byte packed state. D is the definition
// class (CQplInfo or CQtiInfo), R the runtime class derived from this; the
// two classes are instantiated in CRtFourLineCard.cpp.
template <class D, class R>
class CRtFourLineCard : public CRtTelCard<D, 4> {
public:
    static constexpr size_t kPackedStateSize = 64;

    // Runtime operations both cards share.
    // Test bytes 1 to 3 from status report bytes 13 to 15 (after the base).
    void TakeStatus(std::span<const uint8_t> packet) override;
    // Stores one slot per line; returns 4.
    uint16_t SetAudioSlots(uint8_t slot0, uint8_t slot1, uint8_t slot2, uint8_t slot3) override;
    int ConfigMatches(std::span<const uint8_t> block) const override;

    // Test byte 1 to 3 of the last status report; 0 for another selector.
    uint8_t GetTestByte(int which) const;

    // Settings of line n's record (0 to 3); another n gives the defaults:
    // speaker 0, flash 500 ms, delay 1000 ms, ring sound 0, barge-in and
    // recording enabled, no line group.
    int32_t GetDefaultSpeaker(int n) const;
    int32_t GetFlashInterval(int n) const;
    int32_t GetDelayAfterFlash(int n) const;
    int32_t GetRingSound(int n) const;
    int32_t IsBargeInEnabled(int n) const;
    int32_t IsRecordingEnabled(int n) const;
    std::string GetLineGroup(int n) const;

    int32_t IsStandby() const;
    // Stores the flag and stamps the current tick count.
    void SetStandby(int32_t flag);
    uint32_t GetStandbyTime() const;

    // The card of the same type that this one names as its backup and that
    // names this one back, both with redundancy on; null otherwise. Found
    // in the map given, the program's card table when null. No lock.
    R* GetBackupPartner(const CQelMap* map = nullptr) const;
    // The card serving this card's lines: the backup partner while this
    // card has redundancy on, is in standby and has a partner; else this.
    R* GetLineCard(const CQelMap* map = nullptr);

    CAuxIoState& GetAuxIo() { return m_auxIo; }
    const CAuxIoState& GetAuxIo() const { return m_auxIo; }

    // Packed state: per line state, ringing, owner, patch, channel,
    // conference and line word, the standby flag and tick, inputs and
    // relays, the packed card status. Saving returns 0 (nothing written)
    // for a buffer under 64 bytes, else 64. Restoring from fewer than 64
    // bytes changes nothing and returns 0, else 1.
    size_t SaveState(std::span<uint8_t> buffer) const;
    int RestoreState(std::span<const uint8_t> buffer);

    // Demo-mode standby marking: a card not in standby puts its backup
    // partner in standby.
    static void MarkDemoStandbyOf(CCardDef& card, const CQelMap& map);

protected:
    // Back to the state after a reset (after the base reset; takes the lock).
    void ResetFourLineState();
    // Errors 150 to 157 for the clear bits of test byte 2 and 158 to 161 for
    // bits 0 to 3 of test byte 3 (line source and destination tests).
    void RaiseLinePathErrors(CErrorReportHost* log, uint16_t location) const;
    // The line record of line n (0 to 3), null for another n.
    const auto* LineRecord(int n) const { return n >= 0 && n < 4 ? this->GetLineInfo(n + 1) : nullptr; }

private:
    std::array<uint8_t, 3> m_testBytes{};
    int32_t m_nStandby = 0;
    uint32_t m_dwStandbyTime = 0;
    CAuxIoState m_auxIo;
};
