/*
 * Each telephone card's lines live in m_cards, where they are changed by position commands,
 * incoming calls and hang-ups. Each change goes out at once through the report callback, and the
 * class itself sends nothing later. Repeated ringing therefore needs a caller that asks NextDue
 * for the next time and then calls SetTime. Both times must come from the same clock as the one
 * given to Ring.
 */
#include "tests/rack/sim/CRackPhoneLines.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int kCardTypeTrTel = 8;
constexpr int kCardTypeQpl = 9;
constexpr int kCardTypeQti = 10;

// Opcode 94's sub-types.
constexpr uint8_t kSubTake = 0;
constexpr uint8_t kSubReleaseOrHold = 1;
constexpr uint8_t kSubSupervisoryRelease = 2;
constexpr uint8_t kSubDial = 3;
constexpr uint8_t kSubDigit = 4;
constexpr uint8_t kSubFlash = 5;
// The telephone status sub-types the card reports.
constexpr uint8_t kStatusRing = 0;
constexpr uint8_t kStatusLine = 1;
constexpr uint8_t kStatusDialing = 2;
constexpr uint8_t kStatusFlash = 3;
constexpr uint8_t kStatusAbandoned = 11;

constexpr size_t kDialNumberBytes = 32;

}  // namespace

CRackPhoneLines::CRackPhoneLines(CReport report, CPositionByte positionByte)
    : m_report(std::move(report)), m_positionByte(std::move(positionByte)) {}

size_t CRackPhoneLines::LineCount(int cardType) {
    switch (cardType) {
        case kCardTypeTrTel:
            return 1;
        case kCardTypeQpl:
        case kCardTypeQti:
            return 4;
        default:
            return 0;
    }
}

// Gives null for a line the card lacks, which covers cards with no telephone lines too, as their
// count is 0. The entry is made on first use and keeps a pointer to the card for SetTime's later
// reports, so the card must outlive this object.
CRackPhoneLines::SLine* CRackPhoneLines::Find(const CRackCard& card, uint8_t line) {
    if (line >= LineCount(card.m_nCardType)) {
        return nullptr;
    }
    SCardLines& lines = m_cards[card.m_wIndex];
    lines.card = &card;
    return &lines.lines[line];
}

void CRackPhoneLines::ReportState(const CRackCard& card, uint8_t line, const SLine& state,
                                  std::optional<int> to) {
    // The owner outlives the call, so an idle report still carries the position that had the line
    // last. A line nobody has taken yet reports 0.
    const uint8_t position = state.owner ? m_positionByte(*state.owner) : uint8_t{0};
    m_report(card, to, kStatusLine, {line, state.state, 0, position}, 0);
}

void CRackPhoneLines::ReportRing(const CRackCard& card, uint8_t line, bool ringing) {
    m_report(card, std::nullopt, kStatusRing, {line, static_cast<uint8_t>(ringing ? 1 : 0)}, 0);
}

// Both reports go out now, the second with a delay in place of a timer: 7 digits end after 700 ms,
// and an empty number still takes 100 ms.
void CRackPhoneLines::Dial(const CRackCard& card, uint8_t line, size_t digits) {
    m_report(card, std::nullopt, kStatusDialing, {line, 1}, 0);
    m_report(card, std::nullopt, kStatusDialing, {line, 0},
             static_cast<uint32_t>(std::max<size_t>(digits, 1) * kDialDigitMs));
}

void CRackPhoneLines::Command(const CRackCard& card, int position, uint8_t subType,
                              std::span<const uint8_t> payload) {
    if (payload.empty()) {
        return;
    }
    const uint8_t index = payload[0];
    SLine* line = Find(card, index);
    if (line == nullptr) {
        return;
    }
    // The idle check matters because a released line keeps its last owner, who could otherwise
    // still dial or flash on it.
    const bool ownedByAsker = line->state != kIdle && line->owner == position;
    switch (subType) {
        case kSubTake:
            if (line->state == kOnLine && !ownedByAsker) {
                // Another position has the call: the asker hears who.
                ReportState(card, index, *line, position);
                return;
            }
            line->ringing = false;
            line->state = kOnLine;
            line->owner = position;
            ReportState(card, index, *line);
            break;
        case kSubReleaseOrHold:
            if (!ownedByAsker || payload.size() < 2) {
                return;
            }
            // Only the value 1 holds the line; any other value releases it.
            line->state = payload[1] == 1 ? kOnHold : kIdle;
            ReportState(card, index, *line);
            break;
        case kSubSupervisoryRelease:
            // A ringing line is still idle in state, so this command leaves its ringing alone.
            if (line->state == kIdle) {
                return;
            }
            line->state = kIdle;
            ReportState(card, index, *line);
            break;
        case kSubDial:
            if (ownedByAsker) {
                // The payload has at least the line byte here, so the subtraction can't wrap.
                // Digits count up to the first zero byte, or to the end if there is none.
                const auto number = payload.subspan(1, std::min(payload.size() - 1, kDialNumberBytes));
                Dial(card, index,
                     static_cast<size_t>(std::find(number.begin(), number.end(), 0) - number.begin()));
            }
            break;
        case kSubDigit:
            if (ownedByAsker) {
                Dial(card, index, 1);
            }
            break;
        case kSubFlash:
            if (ownedByAsker) {
                // Bytes 2 and 58 (hexadecimal) give 600 ms; a payload without both bytes reports
                // the end at once.
                const uint32_t flashMs =
                    payload.size() >= 3 ? static_cast<uint32_t>(payload[1] << 8 | payload[2]) : 0;
                m_report(card, std::nullopt, kStatusFlash, {index, 0}, flashMs);
            }
            break;
        default:
            break;
    }
}

void CRackPhoneLines::Ring(const CRackCard& card, uint8_t line, uint64_t nowMs) {
    SLine* state = Find(card, line);
    // A busy line takes no second call.
    if (state == nullptr || state->state != kIdle) {
        return;
    }
    state->ringing = true;
    state->nextRingMs = nowMs + kRingRepeatMs;
    ReportRing(card, line, true);
}

void CRackPhoneLines::HangUp(const CRackCard& card, uint8_t line) {
    SLine* state = Find(card, line);
    if (state == nullptr) {
        return;
    }
    if (state->ringing) {
        state->ringing = false;
        if (card.m_nCardType == kCardTypeQti) {
            m_report(card, std::nullopt, kStatusAbandoned, {0, 0, line}, 0);
        } else {
            ReportRing(card, line, false);
        }
    } else if (state->state != kIdle) {
        state->state = kIdle;
        ReportState(card, line, *state);
    }
}

// The next repeat counts from now and not from the missed time, so a late call reports once: due
// at 4000 and called at 13000, the line rings next at 17000.
void CRackPhoneLines::SetTime(uint64_t nowMs) {
    for (auto& [index, lines] : m_cards) {
        for (size_t line = 0; line < lines.lines.size(); ++line) {
            SLine& state = lines.lines[line];
            if (state.ringing && state.nextRingMs <= nowMs) {
                state.nextRingMs = nowMs + kRingRepeatMs;
                ReportRing(*lines.card, static_cast<uint8_t>(line), true);
            }
        }
    }
}

std::optional<uint64_t> CRackPhoneLines::NextDue() const {
    std::optional<uint64_t> next;
    for (const auto& [index, lines] : m_cards) {
        for (const SLine& state : lines.lines) {
            if (state.ringing) {
                next = std::min(next.value_or(state.nextRingMs), state.nextRingMs);
            }
        }
    }
    return next;
}
