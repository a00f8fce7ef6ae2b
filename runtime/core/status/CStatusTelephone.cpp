/*
 * Decodes the telephone and E911 packets of opcodes 0x32 and 0x5E into changes of phone lines,
 * cards and the position's ALI text, and posts the matching notifications. Telephone and LineEvent
 * switch on the sub-type: simple rows pack bytes into the lParam, the others call a decoder. A
 * line is found by a 16-bit key with the card index in the low byte and the line in the high one,
 * a layout the lParams often share. E911 call, ANI, ALI and abandoned rows acknowledge once byte 8
 * is present, before the rest is checked, so a packet cut short after that is still acknowledged.
 */
#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include "model/CardOpcodes.h"
#include "model/NotificationIds.h"
#include "model/cards/CPodInfo.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CPhoneLine.h"
#include "runtime/core/cards/CRtQplInfo.h"
#include "runtime/core/cards/CRtQtiInfo.h"
#include "runtime/core/cards/PositionCards.h"
#include "runtime/core/state/CPositionStores.h"
#include "runtime/core/statistics/CStatisticsStore.h"
#include "runtime/core/status/CStatusProcessHndlr.h"

namespace {

// Telephone status sub-types (opcode 0x32).
enum : uint8_t {
    kTelRing = 0,
    kTelLineStatus = 1,
    kTelDialing = 2,
    kTelFlash = 3,
    kTelCallerId = 4,
    kTelE911Call = 5,
    kTelE911Ani = 6,
    kTelAliData = 7,
    kTelAbandoned = 11,
    kTelTddBlock = 12,
    kTelTddChar = 13,
    kTelTddDetected = 15,
    kTelEventTime = 16,
    kTelTestCall = 17,
};

// Line event sub-types (opcode 0x5E).
constexpr uint8_t kLineConference = 7;
constexpr uint8_t kLineTddMode = 11;
constexpr uint8_t kLineDroppedCall = 14;

// The TDD text of a block starts at byte 9; byte 88 ends it.
constexpr size_t kTddTextEnd = 88;

// Caller ID parameter types of the multiple-message format.
constexpr uint8_t kParamNumber = 2;
constexpr uint8_t kParamNumberAbsent = 4;
constexpr uint8_t kParamName = 7;
constexpr uint8_t kParamNameAbsent = 8;

// A line index of a four-line card.
bool IsLineIndex(int n) {
    return n >= 0 && n <= 3;
}

// The text of an absence reason: 'P' private, 'O' unavailable.
std::string_view AbsenceText(uint8_t reason) {
    // Any other reason gives an empty text, which leaves the number or name blank.
    return reason == 'P' ? std::string_view("Private") : reason == 'O' ? "Unavailable" : std::string_view();
}

uint32_t LineKeyOf(uint8_t line, uint16_t s) {
    return static_cast<uint32_t>(line) << 8 | (s & 0xFFU);
}

}  // namespace

void CStatusProcessHndlr::Telephone(const CStatusPacket& p, uint16_t s) {
    const uint8_t sub = p.SubType();
    const uint32_t k = s & 0xFFU;
    CCardDef* card = CardOf(s);
    auto* qti =
        card != nullptr && card->GetCardType() == kCardTypeQti ? DynamicDowncast<CRtQtiInfo>(card) : nullptr;
    switch (sub) {
        case kTelRing:
        case kTelDialing:
        case kTelFlash:
        case kTelTddDetected:
            if (p.Has(8)) {
                const uint32_t id = sub == kTelRing      ? NotifyId::PhoneRingStatus
                                    : sub == kTelDialing ? NotifyId::PhoneDialingStatus
                                    : sub == kTelFlash   ? NotifyId::PhoneFlashStatus
                                                         : NotifyId::TddModeDetected;
                // Byte 7 goes to bits 8-15 and byte 8 to bits 16-23: bytes 2 and 1 from card 0x15
                // give 0x00010215.
                Post(id, static_cast<uint32_t>(p.B(8)) << 16 | static_cast<uint32_t>(p.B(7)) << 8 | k);
            }
            break;
        case kTelLineStatus:
            if (p.Has(10)) {
                if (m_services.statistics != nullptr) {
                    m_services.statistics->OnPhoneLineStatus(p.Bytes());
                }
                Post(NotifyId::PhoneLineStatus, static_cast<uint32_t>(p.B(10)) << 24 |
                                                    static_cast<uint32_t>(p.B(8)) << 16 |
                                                    static_cast<uint32_t>(p.B(7)) << 8 | k);
            }
            break;
        case kTelCallerId:
            CallerId(p, s);
            break;
        case kTelE911Call:
            if (!p.Has(8)) {
                break;
            }
            Acknowledge(p, s, true);
            if (qti != nullptr && p.Has(9) && IsLineIndex(p.B(9))) {
                qti->StampCallTime(p.B(9));
            }
            break;
        case kTelE911Ani: {
            if (!p.Has(8)) {
                break;
            }
            Acknowledge(p, s, false);
            // Bytes 9 and 10 may be missing here; B gives 0 for them and the Has(10) test below
            // then drops the packet.
            const uint8_t line = p.B(9);
            bool inside = false;
            const auto ani = p.Range(11, p.B(10), &inside);
            if (qti == nullptr || !p.Has(10) || !inside || !IsLineIndex(line)) {
                break;
            }
            qti->SetAniData(line, ani);
            // Clears text left from an earlier call before the new number is announced.
            qti->ClearAliText(line);
            const uint32_t value = static_cast<uint32_t>(line + 256) << 8 | k;
            Post(NotifyId::PhoneRingStatus, value);
            Post(NotifyId::E911AniReceived, value);
            break;
        }
        case kTelAliData:
            if (p.Has(8)) {
                Acknowledge(p, s, false);
            }
            if (p.Has(13)) {
                AliData(p);
            }
            break;
        case kTelAbandoned:
            if (p.Has(8)) {
                Acknowledge(p, s, false);
            }
            if (p.Has(9)) {
                Post(NotifyId::AbandonedCall, static_cast<uint32_t>(p.B(9)) << 8 | k);
            }
            break;
        case kTelTddBlock:
            TddBlock(p, s);
            break;
        case kTelTddChar:
            if (p.Has(9)) {
                Post(NotifyId::E911TddCharReceived, static_cast<uint32_t>(p.B(8) << 8 | p.B(9)) << 16 |
                                                        static_cast<uint32_t>(p.B(7)) << 8 | k);
            }
            break;
        case kTelEventTime:
            LineEventTime(p);
            break;
        case kTelTestCall:
            if (p.Has(7)) {
                Post(NotifyId::E911TestCall, static_cast<uint32_t>(p.B(7)) << 8 | k);
            }
            break;
        default:
            break;
    }
}

void CStatusProcessHndlr::LineEvent(const CStatusPacket& p, uint16_t s) {
    const uint32_t k = s & 0xFFU;
    switch (p.SubType()) {
        case kLineConference:
            if (p.Has(9)) {
                Post(NotifyId::SetPhoneConferenceMode, static_cast<uint32_t>(p.B(9)) << 24 |
                                                           static_cast<uint32_t>(p.B(8)) << 16 |
                                                           static_cast<uint32_t>(p.B(7)) << 8 | k);
            }
            break;
        case kLineTddMode: {
            if (!p.Has(9)) {
                break;
            }
            const uint32_t key = LineKeyOf(p.B(7), s);
            if (CPhoneLine* line = m_pCards->FindLineByKey(static_cast<uint16_t>(key))) {
                line->SetTddMode(p.B(8), p.B(9));
                Post(NotifyId::TddModeSet, key);
            }
            break;
        }
        case kLineDroppedCall:
            // The whole packet is queued before the post, which names no line.
            QueueWhole(m_pPosition->m_droppedCallQueue, p);
            Post(NotifyId::ClearDroppedCall, 0);
            break;
        default:
            break;
    }
}

void CStatusProcessHndlr::Acknowledge(const CStatusPacket& p, uint16_t s, bool scpFlagSuffices) {
    // The caller picks the test: the E911 call row passes true and so asks IsScpOrTemporaryScp,
    // the other rows ask IsControlling. A position that fails it sends nothing.
    const bool controlling =
        scpFlagSuffices ? m_pPosition->IsScpOrTemporaryScp() : m_pPosition->IsControlling();
    if (!controlling) {
        return;
    }
    uint8_t* packet = NewPacketTo(s, CardOp::E911Acknowledge, 0, 2);
    // Bytes 7 and 8 go back to the sender unchanged; callers check first that byte 8 exists.
    packet[CardPacket::kHeaderSize] = p.B(7);
    packet[CardPacket::kHeaderSize + 1] = p.B(8);
    SendCommands();
}

void CStatusProcessHndlr::CallerId(const CStatusPacket& p, uint16_t s) {
    CCardDef* card = CardOf(s);
    auto* qpl =
        card != nullptr && card->GetCardType() == kCardTypeQpl ? DynamicDowncast<CRtQplInfo>(card) : nullptr;
    if (qpl == nullptr || !p.Has(9) || !IsLineIndex(p.B(7))) {
        return;
    }
    const uint8_t line = p.B(7);
    const uint32_t lParam = static_cast<uint32_t>(line) << 8 | s;
    if (p.B(8) == 0) {
        // Single message: b11 is its length; the number follows the 8 bytes
        // of date and time from byte 12.
        const size_t m = p.B(11);
        // m counts the 8 date and time bytes, so 9 is the least that leaves a digit, and testing
        // it first keeps m - 8 from wrapping below zero. With m = 15 the number is bytes 20 to 26,
        // and byte 26 must exist.
        if (!p.Has(11) || m < 9 || !p.Has(20 + m - 8 - 1)) {
            return;
        }
        // No name is read from this format, so the one from an earlier call is cleared.
        qpl->SetCallerName(line, {});
        qpl->SetCallerNumber(line, p.Text(20, m - 8));
        Post(NotifyId::CallerIdReceived, lParam);
        return;
    }
    if (p.B(8) != 1) {
        return;
    }
    // Multiple messages: parameters (type, length, data) from byte 10 to
    // byte 10 + b9. Each must lie inside the message, and the message
    // inside the packet; else nothing is changed.
    const size_t end = 10 + static_cast<size_t>(p.B(9));
    if (p.B(9) < 4 || end > p.Size()) {
        return;
    }
    // This first pass changes nothing, so a bad parameter late in the message can't leave a
    // half-updated line. With b9 = 9 the message ends at 19: a 7-byte number at 10 fits exactly,
    // while a length of 8 would reach 20 and drop the packet.
    for (size_t o = 10; o < end; o += 2 + static_cast<size_t>(p.B(o + 1))) {
        if (o + 2 > end || o + 2 + p.B(o + 1) > end) {
            return;
        }
    }
    // Both are emptied so that a message without a number or name doesn't leave the previous
    // caller's in place.
    qpl->SetCallerNumber(line, {});
    qpl->SetCallerName(line, {});
    for (size_t o = 10; o < end; o += 2 + static_cast<size_t>(p.B(o + 1))) {
        const uint8_t type = p.B(o);
        const uint8_t length = p.B(o + 1);
        const std::string_view data = p.Text(o + 2, length);
        switch (type) {
            case kParamNumber:
                qpl->SetCallerNumber(line, data.substr(0, kCallerTextMax));
                break;
            case kParamNumberAbsent:
                // With length 0, byte o + 2 would belong to the next parameter or lie past the
                // message.
                if (length != 0) {
                    qpl->SetCallerNumber(line, AbsenceText(p.B(o + 2)));
                }
                break;
            case kParamName:
                if (length != 0) {
                    qpl->SetCallerName(line, data.substr(0, kCallerTextMax));
                }
                break;
            case kParamNameAbsent:
                if (length != 0) {
                    qpl->SetCallerName(line, AbsenceText(p.B(o + 2)));
                }
                break;
            default:
                break;
        }
    }
    Post(NotifyId::CallerIdReceived, lParam);
}

void CStatusProcessHndlr::AliData(const CStatusPacket& p) {
    // Up to two characters from byte 9 name where the text goes: a position from 1 to 30, or else
    // a phone line by its name. Both "31" and "A1" are looked up as line names.
    const std::string target(p.Text(9, 2));
    if (target.empty()) {
        return;
    }
    const uint8_t count = p.B(11);
    const uint8_t block = p.B(12);
    const size_t length = p.B(13);
    bool inside = false;
    const auto bytes = p.Range(14, length, &inside);
    if (!inside) {
        return;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Blocks count from 0, so of 3 blocks number 2 is the last. The sum is an int, so block 255
    // doesn't wrap to 0.
    const bool last = count == block + 1;
    const bool numeric =
        std::all_of(target.begin(), target.end(), [](char c) { return c >= '0' && c <= '9'; });
    const int position = numeric ? std::atoi(target.c_str()) : 0;
    if (position >= 1 && position <= 30) {
        const CPodInfo* own = PositionPicInfo(m_pPosition->GetOwnAddress());
        // Text for a position is kept only if the number equals this position's own ALI id and
        // IsAliPending is not 0.
        if (own == nullptr || own->m_strE911AliPosId.empty() ||
            std::atoi(own->m_strE911AliPosId.c_str()) != position || m_pPosition->IsAliPending() == 0) {
            return;
        }
        // Blocks are appended as they come, without a check of their order; block 0 starts the
        // text afresh.
        if (block == 0) {
            m_pPosition->ClearAliText();
        }
        m_pPosition->AppendAliText(text, text.size());
        if (last) {
            // No line is concerned, so all bits set take the place of a line key; Post hands it on
            // as -1.
            Post(NotifyId::AliDataReceived, 0xFFFFFFFFU);
        }
        return;
    }
    CPhoneLine* line = m_pCards->FindLineByName(target);
    if (line == nullptr) {
        return;
    }
    if (block == 0) {
        line->ClearAliText();
    }
    line->AppendAliText(text);
    if (last) {
        // Marked complete before the post, so a receiver of the notification finds the flag
        // already set.
        line->SetAliComplete(1);
        Post(NotifyId::AliDataReceived,
             static_cast<uint32_t>(line->GetLineIndex()) << 8 | line->GetCardIndex());
    }
}

void CStatusProcessHndlr::TddBlock(const CStatusPacket& p, uint16_t s) {
    if (!p.Has(8)) {
        return;
    }
    CPhoneLine* line = m_pCards->FindLineByKey(static_cast<uint16_t>(LineKeyOf(p.B(7), s)));
    if (line == nullptr) {
        return;
    }
    // The line reads its own copy with the text cut at byte 88 (79
    // characters from byte 9); a shorter packet ends its text itself.
    CardPacket::Buffer copy{};
    // The packet's bytes are const, so the cut needs a copy, and the packet has to fit one
    // CardPacket::Buffer. The size passed on stays the packet's own, even when the text is cut.
    const auto bytes = p.Bytes();
    std::copy(bytes.begin(), bytes.end(), copy.begin());
    if (bytes.size() > kTddTextEnd) {
        copy[kTddTextEnd] = 0;
    }
    line->OnTddBlock(std::span<const uint8_t>(copy.data(), bytes.size()));
}

void CStatusProcessHndlr::LineEventTime(const CStatusPacket& p) {
    if (!p.Has(13)) {
        return;
    }
    const auto key = static_cast<uint16_t>(p.B(7) | p.B(8) << 8);
    CPhoneLine* line = m_pCards->FindLineByKey(key);
    if (line == nullptr) {
        return;
    }
    const uint32_t seconds = static_cast<uint32_t>(p.B(10)) | static_cast<uint32_t>(p.B(11)) << 8 |
                             static_cast<uint32_t>(p.B(12)) << 16 | static_cast<uint32_t>(p.B(13)) << 24;
    // 1 sets the answer time and 0 the release time; another value changes neither but is still
    // posted in the high word.
    if (p.B(9) == 1) {
        line->SetAnswerTime(CTime(seconds));
    } else if (p.B(9) == 0) {
        line->SetReleaseTime(CTime(seconds));
    }
    Post(NotifyId::PhoneEventTimeSet, static_cast<uint32_t>(p.B(9)) << 16 | key);
}
