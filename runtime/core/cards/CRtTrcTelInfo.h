#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "model/CardOpcodes.h"
#include "model/cards/CTrcTelInfo.h"
#include "runtime/core/cards/CRtTelCard.h"

// The runtime TR-TEL card: a telephone line interface on a TRC, with the
// state of its one line (kept for the line object), its loop-test results
// and the setup packet built from its line settings. It has no runtime
// class of its own: it reads as a CTrcTelInfo.
class CRtTrcTelInfo : public CRtTelCard<CTrcTelInfo, 1> {
public:
    static constexpr size_t kPackedStateSize = 25;
    static constexpr size_t kSetupPacketSize = 35;
    static constexpr uint8_t kSetupOpcode = CardOp::TrcConfig;
    static constexpr uint8_t kSetupSubType = CardSub::Config::TrcTelephone;
    // Loop-test bits: transmit, receive and logging recorder loops passed.
    static constexpr uint8_t kLoopAllPassed = TrcLoopResult::AllPassed;

    CRtTrcTelInfo();
    ~CRtTrcTelInfo() override;

    // Runtime operations.
    void ResetStatus() override;
    // The base checks, then the transmit, receive and logging loop tests
    // of self-test byte 2 (errors 109 to 111), which set the loop bits.
    void CheckSelfTest(CErrorReportHost* log, uint16_t location, int cardType) override;
    // Stores the first slot as audio slot 0; returns 1.
    uint16_t SetAudioSlots(uint8_t slot0, uint8_t slot1, uint8_t slot2, uint8_t slot3) override;
    int ConfigMatches(std::span<const uint8_t> block) const override;
    // 1 when the RAM, CPLD or DSP download test of self-test byte 1 failed.
    int HasFault() const override;
    // The dialing and level settings (opcode 137, sub-type 5, payload 28)
    // from this position to the destination; 0 (nothing written) when the
    // buffer is shorter than 35 bytes, else 35.
    size_t BuildSetupPacket(std::span<uint8_t> buffer, uint16_t destination) const override;

    // The definition's "Default Speaker ".
    int32_t GetDefaultSpeaker() const;
    uint8_t GetLoopTestBits() const;
    void SetLoopTestBits(uint8_t bits);

    // Packed state (the card's record of the card configuration records):
    // line state, ringing, owner, patch, conference, line word, loop bits,
    // then the packed card status. Saving returns 0 (nothing written) for a
    // buffer under 25 bytes, else 25. Restoring from fewer than 25 bytes
    // changes nothing and returns 0, else 1.
    size_t SaveState(std::span<uint8_t> buffer) const;
    int RestoreState(std::span<const uint8_t> buffer);

private:
    uint8_t m_byLoopTestBits = kLoopAllPassed;
};
