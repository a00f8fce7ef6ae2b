#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tests/rack/sim/CRackBootLoader.h"

// What one card of the rack is and how it behaves: its place and type from
// the system map, what it reports at logon, and what scripts changed.
struct CRackCard {
    static constexpr uint8_t kGoodSelfTest1 = 0x1F;  // every test passed
    static constexpr uint8_t kGoodSelfTest2 = 0xFF;
    static constexpr uint8_t kFaultSelfTest1 = 0x11;      // RAM, CPLD and DSP failed
    static constexpr uint8_t kBadEepromSelfTest1 = 0x0F;  // serial EEPROM check sum failed

    uint16_t m_wIndex = 0;  // cage * 16 + slot; 0xFFE for a local interface card
    int m_nCardType = 0;    // the card type code of the system map (4 for a CIC)
    std::string m_strName;
    uint8_t m_byHardwareId = 0;  // top 4 bits of the source of its answers
    std::array<char, 3> m_revision{'1', '0', '0'};
    uint8_t m_byHardwareRevision = 1;
    uint8_t m_bySelfTest1 = kGoodSelfTest1;
    uint8_t m_bySelfTest2 = kGoodSelfTest2;

    bool m_bSilent = false;
    uint32_t m_nDelayMs = 0;
    std::optional<uint16_t> m_replyTo;  // destination of every answer instead of the asker
    bool m_bConfigFail = false;
    bool m_bLoopTestPasses = true;

    // What the card holds: its configuration block (empty until one is
    // loaded), audio slots, on-line and standby flags.
    std::vector<uint8_t> m_config;
    std::array<uint8_t, 4> m_audioSlots{};
    bool m_bOnLine = false;
    bool m_bStandby = false;

    // What its poll reply reports: logged on (cleared by a reset until the
    // next logon request), the fault bits of status bytes A and B (bit 7 of
    // B is the logged-on bit, bit 4 of a PIC's the system master bit) and,
    // for a PIC, whether it is the system master PIC.
    bool m_bLoggedOn = true;
    uint8_t m_byFaultA = 0;
    uint8_t m_byFaultB = 0;
    bool m_bSystemMaster = false;

    // A CIC's answer to the T1 link test: the link down, or the packets
    // sent, the successes and the retries.
    bool m_bT1Down = false;
    uint8_t m_byT1Sent = 10;
    uint8_t m_byT1Successes = 10;
    uint8_t m_byT1Retries = 0;

    // A TRC's digital audio buses (bit n-1 for bus n) that fail their test.
    uint8_t m_byFailedBuses = 0;

    // The audio tests (dam-result, loop-result, line-result): a CIC's DAM
    // paths that pass (a 24-bit mask per DAM, low byte first), a TRC's,
    // TR-TEL's or TRI's loops that pass, a QPL's or QTI's lines.
    enum class ELineResult { pass, fail, silent };
    std::array<uint8_t, 9> m_damPassed{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    uint8_t m_byLoopPassed = 0xFF;
    std::array<ELineResult, 4> m_lineResults{};

    // A PIC's printer: on line (takes a line and acknowledges it), off line
    // (refuses it), or silent (takes it without a word); the lines it took,
    // and the position that last printed on it.
    enum class EPrinter { onLine, offLine, silent };
    EPrinter m_ePrinter = EPrinter::onLine;
    std::vector<std::string> m_printed;
    std::optional<int> m_printedBy;

    // Its boot loader: the software download's erase, records and image.
    CRackBootLoader m_bootLoader;

    // The source address of its answers.
    uint16_t SourceAddress() const;
};

// The hardware id a card of a type answers with: TRC 1, TRI 2, PIC and
// audio distribution card 3, TR-TEL 5, QPL 8, QTI 9, any other type its own
// code.
uint8_t RackHardwareId(int cardType);

// The opcode of a card type's configuration exchange: TRC and TR-TEL 0x89,
// TRI 0x8A, CIC 0x8B, PIC 0x8C, QPL 0x9C, QTI 0x9E; 0 for a type without one.
uint8_t RackConfigOpcode(int cardType);

// The key of a card type in the software revision file ("TRC", "PIC" ...),
// empty for a type without one.
std::string RackRevisionKey(int cardType);

// A card packet: the header (destination and source high byte first, the
// opcode, the sub-type and the payload length) and the payload.
std::vector<uint8_t> RackPacket(uint16_t destination, uint16_t source, uint8_t opcode, uint8_t subType,
                                std::span<const uint8_t> payload);
