#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <span>
#include <utility>

#include "model/cards/CRtCardDef.h"
#include "runtime/core/cards/CCardTableLink.h"
#include "runtime/core/cards/CardStatusChecks.h"

// What the runtime objects of the position-side cards (PIC, audio
// distribution card, local CIC) share.

// A flags byte from (flag, bit) pairs: the bit is set for a flag not 0.
inline uint8_t PackFlags(std::initializer_list<std::pair<int32_t, uint8_t>> flags) {
    uint8_t byte = 0;
    for (const auto& [flag, bit] : flags) {
        byte = static_cast<uint8_t>(byte | (flag != 0 ? bit : 0));
    }
    return byte;
}
// Each flag of (flag, bit) pairs becomes 1 or 0 by its bit in the byte.
inline void UnpackFlags(uint8_t byte, std::initializer_list<std::pair<int32_t*, uint8_t>> flags) {
    for (const auto& [flag, bit] : flags) {
        *flag = (byte & bit) != 0 ? 1 : 0;
    }
}

// The runtime operations the PIC and the audio distribution card share, on
// top of their definition class D: two audio slots, the volume RAM
// self-test, the self-test fault and the comparison of the reported
// configuration block.
template <class D>
class CPositionCardRt : public D, public CCardTableLink {
public:
    static constexpr int kErrVolumeRam = 114;  // "PIC Volume RAM Test Failed"
    static constexpr int kErrDabClock = 210;   // "DAB Clock Error Detected"

    // Stores the first two slot numbers.
    uint16_t SetAudioSlots(uint8_t slot0, uint8_t slot1, uint8_t, uint8_t) override {
        std::lock_guard guard(this->m_lock);
        this->m_audioSlots[0] = slot0;
        this->m_audioSlots[1] = slot1;
        return 2;
    }

    // The base checks, then the volume RAM (self-test byte 2 bit 4).
    void CheckSelfTest(CErrorReportHost* log, uint16_t location, int cardType) override {
        CRtCardDef::CheckSelfTest(log, location, cardType);
        if ((this->GetSelfTestByte(2) & 0x10) == 0) {
            CRtCardDef::RaiseCardError(log, kErrVolumeRam, location);
        }
    }

    int HasFault() const override { return SelfTestShowsFault(*this); }

    // 1 when the reported block starts with the card's own block (a card
    // without a block matches nothing).
    int ConfigMatches(std::span<const uint8_t> block) const override {
        return ConfigBlockMatches(*this, block);
    }

protected:
    // The packed state of a position card: a header of kHeader bytes that
    // `header` writes or reads, then the packed card status, all under the
    // card's lock. 0 for a buffer too short to hold it (nothing is taken
    // from a short one), else the packed size.
    template <size_t kHeader, class WriteHeader>
    size_t SavePackedState(std::span<uint8_t> buffer, WriteHeader header) const {
        if (buffer.size() < kHeader + CRtCardDef::kPackedStatusSize) {
            return 0;
        }
        std::lock_guard guard(this->m_lock);
        header(buffer.template first<kHeader>());
        this->SaveStatus(buffer.template subspan<kHeader, CRtCardDef::kPackedStatusSize>());
        return kHeader + CRtCardDef::kPackedStatusSize;
    }
    template <size_t kHeader, class ReadHeader>
    size_t RestorePackedState(std::span<const uint8_t> buffer, ReadHeader header) {
        if (buffer.size() < kHeader + CRtCardDef::kPackedStatusSize) {
            return 0;
        }
        std::lock_guard guard(this->m_lock);
        header(buffer.template first<kHeader>());
        this->RestoreStatus(buffer.template subspan<kHeader, CRtCardDef::kPackedStatusSize>());
        return kHeader + CRtCardDef::kPackedStatusSize;
    }

    // The edge step of the DAB clock bit (status byte B bit 2, fault byte 2).
    void UpdateDabClockFault(uint8_t statusB, uint8_t fault2, uint16_t location, CErrorReportHost* log) {
        this->UpdateFaultBit(statusB, fault2, 0x04, 2, location, kErrDabClock, log);
    }
};
