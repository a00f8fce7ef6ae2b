#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "tests/rack/sim/CRackCard.h"

// The lines of the rack's telephone cards (a TR-TEL's one line, a QPL's or
// a QTI's four), as the positions meet them: a line rings until a position
// takes the call or the caller hangs up, and is idle, on line or on hold at
// a position. The card reports every change to every position in its
// telephone status (opcode 0x32): ringing (sub-type 0: line, 1 or 0, again
// every kRingRepeatMs while it rings), the line state (sub-type 1: line,
// state, 0, the low byte of the position's address), dialing (sub-type 2:
// line, 1, then 0 once the digits went out) and the end of a flash
// (sub-type 3: line, 0); a caller who hangs up on a QTI's ringing line is
// an abandoned call (sub-type 11: 0, 0, line).
//
// A position commands a line with opcode 94 (payload byte 0 the line, 0 to
// 3): sub-type 0 takes it on line (answers a ringing call, seizes an idle
// line or picks up a held one; a line on line at another position stays
// there, and the asker is told so), 1 releases it (byte 1 = 0) or holds it
// (1), both only by the position that has it, 2 releases it whoever has it,
// 3 dials a number (32 bytes, zero-padded) and 4 one digit, 5 flashes it
// (the flash time in ms, high byte first). Other sub-types are taken
// without a word.
class CRackPhoneLines {
public:
    static constexpr uint32_t kRingRepeatMs = 4000;
    static constexpr uint32_t kDialDigitMs = 100;

    enum ELineState : uint8_t { kIdle = 0, kOnLine = 1, kOnHold = 2 };

    struct SLine {
        uint8_t state = kIdle;
        // The position (its number) that has the line, or ended its call last.
        std::optional<int> owner;
        bool ringing = false;
        uint64_t nextRingMs = 0;
    };

    // Sends a telephone status report of the card to every position
    // (destination 0: each position's own address), or to one position.
    using CReport = std::function<void(const CRackCard& card, std::optional<int> position, uint8_t subType,
                                       std::vector<uint8_t> payload, uint32_t delayMs)>;
    // The low byte of a position's address.
    using CPositionByte = std::function<uint8_t(int position)>;

    CRackPhoneLines(CReport report, CPositionByte positionByte);

    // How many lines a card of the type has: 1 for a TR-TEL, 4 for a QPL
    // or QTI, 0 for any other.
    static size_t LineCount(int cardType);

    // Opcode 94 from a position to the card.
    void Command(const CRackCard& card, int position, uint8_t subType, std::span<const uint8_t> payload);
    // A call comes in on an idle line (0-based): it rings. Nothing when the
    // card has no such line (LineCount tells).
    void Ring(const CRackCard& card, uint8_t line, uint64_t nowMs);
    // The caller hangs up: a ringing line stops ringing (a QTI's call is
    // abandoned), a call on line or on hold ends. Nothing when the card has
    // no such line.
    void HangUp(const CRackCard& card, uint8_t line);

    // Reports the ringing of every ringing line whose repeat is due.
    void SetTime(uint64_t nowMs);
    // When the next ringing report is due; none while nothing rings.
    std::optional<uint64_t> NextDue() const;

private:
    SLine* Find(const CRackCard& card, uint8_t line);
    void ReportState(const CRackCard& card, uint8_t line, const SLine& state, std::optional<int> to = {});
    void ReportRing(const CRackCard& card, uint8_t line, bool ringing);
    void Dial(const CRackCard& card, uint8_t line, size_t digits);

    struct SCardLines {
        const CRackCard* card = nullptr;
        std::array<SLine, 4> lines{};
    };
    std::map<uint16_t, SCardLines> m_cards;  // by card index
    CReport m_report;
    CPositionByte m_positionByte;
};
