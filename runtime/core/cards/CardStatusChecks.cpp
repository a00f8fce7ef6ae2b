/*
 * Answers yes-or-no questions about a card's self-test, status and configuration, and turns
 * loop-test bits into error numbers. Nothing is stored here: each function works from the card or
 * byte it is given, and the caller raises the errors and keeps the bits.
 */
#include "runtime/core/cards/CardStatusChecks.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "platform/CardPacket.h"

namespace {

// Longest configuration block of any card.
constexpr size_t kMaxConfigBlock = 128;

// Whether the masked status bits are not 0 and differ from the masked fault bits.
bool NewlySet(uint8_t status, uint8_t fault, uint8_t mask) {
    const uint8_t bits = status & mask;
    // The masked bits are compared as a group: under mask 0x06, status 0x02 against fault 0x06
    // counts as a change, while status 0x00 does not.
    return bits != 0 && bits != (fault & mask);
}

}  // namespace

bool SelfTestShowsFault(const CRtCardDef& card) {
    return (card.GetSelfTestByte(1) & 0x0E) != 0x0E;
}

bool StatusBitsChanged(const CRtCardDef& card, std::span<const uint8_t> packet, uint8_t statusAMask,
                       uint8_t statusBMask) {
    // The qualified name bypasses virtual dispatch; a card whose override calls this function
    // would otherwise recurse without end.
    if (card.CRtCardDef::StatusChanged(packet) != 0) {
        return true;
    }
    if (packet.size() < 9) {
        return false;
    }
    return NewlySet(CardPacket::StatusA(packet), card.GetFaultByte(1), statusAMask) ||
           NewlySet(CardPacket::StatusB(packet), card.GetFaultByte(2), statusBMask);
}

bool ConfigBlockMatches(const CRtCardDef& card, std::span<const uint8_t> reported) {
    std::array<uint8_t, kMaxConfigBlock> own{};
    const size_t length = card.BuildConfigBlock(own);
    // A length of 0 means no block was built, which must not pass as an empty match.
    if (length == 0 || reported.size() < length) {
        return false;
    }
    return std::equal(own.begin(), own.begin() + static_cast<std::ptrdiff_t>(length), reported.begin());
}

CLoopTestResult CheckLoopTests(uint8_t selfTest2) {
    struct LoopTest {
        uint8_t selfTestBit;
        uint8_t loopBit;
        int error;
    };
    static constexpr std::array<LoopTest, 3> kTests = {
        {{0x08, 0x01, 109}, {0x10, 0x02, 110}, {0x20, 0x08, 111}}};
    CLoopTestResult result;
    result.m_byBits = 0x0B;
    for (const auto& test : kTests) {
        // A clear bit is a failure: 0x18 lacks 0x20, so the result is 0x0B without 0x08, which is
        // 0x03, with error 111.
        if ((selfTest2 & test.selfTestBit) == 0) {
            result.m_byBits &= static_cast<uint8_t>(~test.loopBit);
            result.m_errors[result.m_nErrors++] = test.error;
        }
    }
    return result;
}
