#include "runtime/keys/paging/CPagingPacketBuilder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <variant>

#include "model/CardOpcodes.h"
#include "model/cards/CRtCardDef.h"
#include "model/functions/CEncoderFormatCustom.h"
#include "model/functions/EncoderFormats.h"
#include "platform/CardPacket.h"
#include "platform/Log.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/app/RuntimeGlobals.h"
#include "runtime/core/cards/CRtPicInfo.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/core/device/CFunctionHndlr.h"
#include "runtime/keys/core/CLoadedService.h"
#include "runtime/keys/core/COperatorMessageHost.h"
#include "runtime/keys/core/OwnPositionCard.h"
#include "runtime/keys/paging/EncoderToneTables.h"

namespace {

// Operator message "The page entry is invalid!".
constexpr int kMessagePageInvalid = 532;
// Talk-delay byte of a page that another page follows on the same channels.
constexpr uint8_t kStackedTalkDelay = 0x82;
// The own position card's audio slot that carries the channel audio.
// Payload bytes 1 to 4: the channel's burst tone field.
constexpr size_t kBurstField = 1;

// Where each format's packet keeps its talk-delay byte, by sub-type.
int TalkDelayOffset(uint8_t subtype) {
    switch (subtype) {
        case CardSub::PagingEncoder::OnePlusOne:
            return 19;
        case CardSub::PagingEncoder::TwoPlusTwo:
            return 27;
        case CardSub::PagingEncoder::FiveSix:
            return 31;
        case CardSub::PagingEncoder::DtmfStore:
            return 12;
        case CardSub::PagingEncoder::Rotary:
            return 19;
        case CardSub::PagingEncoder::Custom:
            return 5;
        default:
            return -1;
    }
}

// The payload of the packet being built, written by offset.
class CPayload {
public:
    explicit CPayload(uint8_t* payload) : m_payload(payload) {}
    void Byte(size_t at, uint8_t value) { m_payload[at] = value; }
    void Word(size_t at, uint16_t value) { PutWordBE(std::span<uint8_t, 2>(m_payload + at, 2), value); }
    // Consecutive words from `at`.
    void Words(size_t at, std::initializer_list<uint16_t> values) {
        for (uint16_t value : values) {
            Word(at, value);
            at += 2;
        }
    }

private:
    uint8_t* m_payload;
};

// What every build needs before it writes: the own position card's audio slot.
struct COwnPosition {
    bool found = false;
    uint8_t audioSlot = 0;
};

COwnPosition FindOwnPosition() {
    const CRtCardDef* card = GetOwnPositionCard();
    if (card == nullptr) {
        return {};
    }
    return {true, card->GetAudioSlot(CRtPicInfo::kPositionAudioSlot)};
}

// Starts an encoder command with `length` payload bytes, destination 0 and
// the priority-transmit flag in payload byte 0.
CPayload StartPacket(CFunctionHndlr& handler, uint8_t subtype, size_t length) {
    uint8_t* packet = handler.NewPacketTo(0, CardOp::PagingEncoder, subtype, static_cast<uint16_t>(length));
    CPayload payload(packet + CardPacket::kHeaderSize);
    payload.Byte(0, ThePositionState().IsPriorityTransmit() != 0 ? 1 : 0);
    return payload;
}

// A stored setting outside the format's tables (a damaged configuration):
// nothing is sent, and the technician learns why.
bool RefuseSetting(const char* format, const char* setting, int value) {
    LogLine(std::string("paging format ") + format + ": " + setting + " " + std::to_string(value) +
            " is not one the format knows; the page is not sent");
    return false;
}

// True when the format accepts the code as it is.
bool IsCodeValid(const CEncoderFormatBase& format, const std::string& code) {
    std::string copy = code;
    return format.IsValidCode(copy) && copy == code;
}

// The value of a code character: "A"/"a" 10 and, where letters up to "B"
// count, "B"/"b" 11; any other character its distance from "0".
int CodeValue(char c, bool withB) {
    if (c == 'A' || c == 'a') {
        return 10;
    }
    if (withB && (c == 'B' || c == 'b')) {
        return 11;
    }
    return static_cast<unsigned char>(c) - '0';
}

uint8_t TalkDelayByte(const CEncoderFormatBase& format) {
    return static_cast<uint8_t>(format.m_wTalkDelay);
}

uint8_t DigitCount(const std::string& code) {
    return static_cast<uint8_t>(code.size());
}

// Two tones played together and their amplitudes.
struct CTonePair {
    uint16_t toneA = 0;
    uint16_t amplitudeA = 0;
    uint16_t toneB = 0;
    uint16_t amplitudeB = 0;
};

// A "2+2" pair: two different tones share the level at the lower reference;
// a tone alone (or twice) takes the single-tone reference; a tone of 0 is
// silent. De-emphasis lowers every tone above the corner in proportion.
CTonePair Make2Plus2Pair(uint16_t toneA, uint16_t toneB, float level, bool deEmphasis) {
    CTonePair pair{toneA, 0, toneB, 0};
    if (toneA != toneB && toneB != 0) {
        pair.amplitudeA = LevelToAmplitude39(level);
        pair.amplitudeB = pair.amplitudeA;
    } else {
        pair.amplitudeA = toneA != 0 ? LevelToAmplitude19(level) : 0;
        pair.amplitudeB = toneB != 0 ? pair.amplitudeA : 0;
    }
    if (deEmphasis) {
        const uint32_t base = pair.amplitudeA;
        auto lowered = [base](uint16_t tone, uint16_t amplitude) {
            return tone > kDeEmphasisCorner ? static_cast<uint16_t>(base * kDeEmphasisCorner / tone)
                                            : amplitude;
        };
        pair.amplitudeA = lowered(toneA, pair.amplitudeA);
        pair.amplitudeB = lowered(toneB, pair.amplitudeB);
    }
    return pair;
}

void PutPair(CPayload& payload, size_t at, const CTonePair& pair, uint16_t duration) {
    payload.Words(at, {pair.toneA, pair.amplitudeA, pair.toneB, pair.amplitudeB, duration});
}

// A "Custom" step: one tone (both frequencies giving the same code, two
// silent ones included) at the louder level, one of two tones alone, or two
// different tones at the lower reference.
CTonePair MakeCustomStep(const CEncoderToneStep& step) {
    const uint16_t tone1 = HzToToneCode(step.m_fFrequency1);
    const uint16_t tone2 = HzToToneCode(step.m_fFrequency2);
    if (tone1 == tone2) {
        return {tone1, std::max(LevelToAmplitude19(step.m_fLevel1), LevelToAmplitude19(step.m_fLevel2)), 0,
                0};
    }
    if (tone1 == 0) {
        return {0, 0, tone2, LevelToAmplitude19(step.m_fLevel2)};
    }
    if (tone2 == 0) {
        return {tone1, LevelToAmplitude19(step.m_fLevel1), 0, 0};
    }
    return {tone1, LevelToAmplitude39(step.m_fLevel1), tone2, LevelToAmplitude39(step.m_fLevel2)};
}

}  // namespace

bool CPagingPacketBuilder::BuildPacket(const CEncoderFormatBase& format, CFunctionHndlr& handler,
                                       const std::string& code, const CEncoderTarget& target, int step) {
    const auto* card = std::get_if<CRtCardDef*>(&target);
    const bool aimed = std::holds_alternative<CBurstCode>(target) || (card != nullptr && *card != nullptr);
    if (const auto* live = DynamicDowncast<CEncoderFormatDTMFLive>(&format)) {
        if (aimed) {
            return card != nullptr && AimLivePacket(handler, *card);
        }
        return BuildDtmfLive(*live, handler, code);
    }
    if (aimed) {
        return AimPacket(format, handler, target, step);
    }
    if (const auto* f = DynamicDowncast<CEncoderFormat1Plus1>(&format)) {
        return Build1Plus1(*f, handler, code);
    }
    if (const auto* f = DynamicDowncast<CEncoderFormat2Plus2>(&format)) {
        return Build2Plus2(*f, handler, code);
    }
    if (const auto* f = DynamicDowncast<CEncoderFormat56>(&format)) {
        return Build56(*f, handler, code);
    }
    if (const auto* f = DynamicDowncast<CEncoderFormatDTMFStore>(&format)) {
        return BuildDtmfStore(*f, handler, code);
    }
    if (const auto* f = DynamicDowncast<CEncoderFormatRotary>(&format)) {
        return BuildRotary(*f, handler, code);
    }
    if (const auto* f = DynamicDowncast<CEncoderFormatCustom>(&format)) {
        return BuildCustom(*f, handler);
    }
    return false;
}

// "1+1" (21 bytes): 5-10 tone 1 (code, amplitude, time), 11-12 gap, 13-18
// tone 2, 19 talk delay, 20 audio slot. The code plan row of the first
// character names the tone groups; the second and third characters pick
// the tones in them ("GENERAL ALTERNATE" takes tone 1 by the first
// character). Two equal tones make a group call, or with a diagonal mode
// one of them becomes its group's diagonal tone.
bool CPagingPacketBuilder::Build1Plus1(const CEncoderFormat1Plus1& format, CFunctionHndlr& handler,
                                       const std::string& code) {
    if (format.m_wCodePlan >= kCodePlans) {
        return RefuseSetting("1+1", "code plan", format.m_wCodePlan);
    }
    if (format.m_wTiming >= k1Plus1Timings.size()) {
        return RefuseSetting("1+1", "timing", format.m_wTiming);
    }
    if (!IsCodeValid(format, code)) {
        return false;
    }
    const int first = CodeValue(code[0], false);
    const int second = CodeValue(code[1], false);
    const int third = CodeValue(code[2], false);
    const uint8_t groups = kCodePlanTable[format.m_wCodePlan][static_cast<size_t>(first)];
    const bool alternate = format.m_wCodePlan == kGeneralAlternatePlan;
    if (groups == kNotAllowed || (alternate && first > 9)) {
        ShowOperatorMessage(kMessagePageInvalid);
        return false;
    }
    const auto& group1 = kToneGroups[groups >> 4];
    const auto& group2 = kToneGroups[groups & 0x0F];
    uint16_t tone1 = group1[static_cast<size_t>(alternate ? first : second)];
    uint16_t tone2 = group2[static_cast<size_t>(third)];
    if (tone1 == tone2) {
        switch (format.m_wGroupDiagonal) {
            case 1:
                tone1 = group1[kDiagonalTone];
                break;
            case 2:
                tone2 = group2[kDiagonalTone];
                break;
            case 3:
                tone1 = group1[kDiagonalTone] == kCdfDiagonalFrom ? kCdfDiagonalTo : group1[kDiagonalTone];
                break;
            default:
                break;
        }
    }
    const C1Plus1Timing& timing = k1Plus1Timings[format.m_wTiming];
    const bool groupCall = format.m_wGroupDiagonal == 0 && tone1 == tone2;
    const COwnPosition own = FindOwnPosition();
    if (!own.found) {
        return false;
    }
    const uint16_t amplitude = LevelToAmplitude19(format.m_fLevel);
    CPayload payload = StartPacket(handler, CardSub::PagingEncoder::OnePlusOne, 21);
    payload.Words(5, {tone1, amplitude, groupCall ? timing.groupCallTone : timing.firstTone, timing.gap,
                      tone2, amplitude, groupCall ? uint16_t{0} : timing.secondTone});
    payload.Byte(19, TalkDelayByte(format));
    payload.Byte(20, own.audioSlot);
    return true;
}

// "2+2" (29 bytes): 5-14 first pair (tone, amplitude, tone, amplitude,
// time), 15-16 zero, 17-26 second pair, 27 talk delay, 28 audio slot. A
// tone repeated within a pair is sent once; a code that is one pair twice
// (in either order) or a single tone is sent as the first pair for the
// single-tone time.
bool CPagingPacketBuilder::Build2Plus2(const CEncoderFormat2Plus2& format, CFunctionHndlr& handler,
                                       const std::string& code) {
    if (format.m_wCodePlan >= k2Plus2Series.size()) {
        return RefuseSetting("2+2", "code series", format.m_wCodePlan);
    }
    if (format.m_wTiming >= k2Plus2Timings.size()) {
        return RefuseSetting("2+2", "timing", format.m_wTiming);
    }
    if (!IsCodeValid(format, code)) {
        return false;
    }
    const auto& series = k2Plus2Series[format.m_wCodePlan];
    uint16_t t[4];
    for (size_t i = 0; i < 4; ++i) {
        t[i] = series[static_cast<size_t>(CodeValue(code[i], true))];
    }
    if (t[0] == t[1]) {
        if (t[1] == t[2] && t[2] == t[3]) {
            t[1] = t[2] = t[3] = 0;
        }
        t[1] = 0;
    }
    if (t[2] == t[3]) {
        t[3] = 0;
    }
    const C2Plus2Timing& timing = k2Plus2Timings[format.m_wTiming];
    const bool single = (t[0] == t[2] && t[1] == t[3]) || (t[0] == t[3] && t[1] == t[2]) ||
                        (t[1] == 0 && t[2] == 0 && t[3] == 0);
    const COwnPosition own = FindOwnPosition();
    if (!own.found) {
        return false;
    }
    const bool deEmphasis = format.m_bDeEmphasize != 0;
    CPayload payload = StartPacket(handler, CardSub::PagingEncoder::TwoPlusTwo, 29);
    PutPair(payload, 5, Make2Plus2Pair(t[0], t[1], format.m_fLevel, deEmphasis),
            single ? timing.singleTone : timing.firstPair);
    PutPair(payload, 17, Make2Plus2Pair(t[2], t[3], format.m_fLevel, deEmphasis),
            single ? uint16_t{0} : timing.secondPair);
    payload.Byte(27, TalkDelayByte(format));
    payload.Byte(28, own.audioSlot);
    return true;
}

// "5/6" (33 bytes): 5-6 the fixed word, 7-8 preamble tone, 9-10 preamble
// time, 11-12 digit time, 13-14 dual-function time, 15-16 amplitude, 17-18
// cycles, 19-30 the five digit tones and the dual-function tone, 31 talk
// delay, 32 audio slot. A digit equal to the one before it (the preamble
// digit included) is sent as the repeat tone.
bool CPagingPacketBuilder::Build56(const CEncoderFormat56& format, CFunctionHndlr& handler,
                                   const std::string& code) {
    if (format.m_wCodePlan >= k56Series.size()) {
        return RefuseSetting("5/6", "tone series", format.m_wCodePlan);
    }
    const int preamble = format.m_wPreambleDigit & 0x0F;
    if (preamble > 10) {
        return RefuseSetting("5/6", "preamble digit", format.m_wPreambleDigit);
    }
    if (!IsCodeValid(format, code)) {
        return false;
    }
    const auto& series = k56Series[format.m_wCodePlan];
    const C56Timing& timing = k56Timings[format.m_wCodePlan];
    const bool hasPreamble = preamble != 0;
    int previous = hasPreamble ? preamble - 1 : 15;
    uint16_t tones[6] = {};
    for (size_t i = 0; i < 5; ++i) {
        const int digit = CodeValue(code[i], false);
        const int used = digit == previous ? kRepeatTone : digit;
        tones[i] = series[static_cast<size_t>(used)];
        previous = used;
    }
    const bool dualFunction = format.m_bDualFunction != 0 && CodeValue(code[4], false) % 2 == 1;
    tones[5] = dualFunction ? series[kDualFunctionTone] : 0;
    const COwnPosition own = FindOwnPosition();
    if (!own.found) {
        return false;
    }
    CPayload payload = StartPacket(handler, CardSub::PagingEncoder::FiveSix, 33);
    payload.Words(5, {timing.fixedWord, hasPreamble ? series[static_cast<size_t>(preamble - 1)] : uint16_t{0},
                      hasPreamble ? timing.preamble : uint16_t{0}, timing.digit,
                      dualFunction ? timing.dualFunction : uint16_t{0}, LevelToAmplitude19(format.m_fLevel),
                      format.m_wCycles, tones[0], tones[1], tones[2], tones[3], tones[4], tones[5]});
    payload.Byte(31, TalkDelayByte(format));
    payload.Byte(32, own.audioSlot);
    return true;
}

// "DTMF Live": the record holds the digit value, then the live command,
// sent as the sub-type. 4, a first digit (11 bytes): 5-6 inter-digit
// time-out, 7-8 amplitude, 9 digit, 10 audio slot; 9, a further digit (1
// byte: the digit); 10, the digit released (no payload); 0, the end of the
// sequence (3 bytes: 2 audio slot). Any other command builds nothing.
bool CPagingPacketBuilder::BuildDtmfLive(const CEncoderFormatDTMFLive& format, CFunctionHndlr& handler,
                                         const std::string& record) {
    if (record.size() < 2) {
        return false;
    }
    const auto digit = static_cast<uint8_t>(record[0]);
    const auto command = static_cast<uint8_t>(record[1]);
    switch (command) {
        case CardSub::PagingEncoder::LiveNextDigit:
            StartPacket(handler, CardSub::PagingEncoder::LiveNextDigit, 1).Byte(0, digit);
            return true;
        case CardSub::PagingEncoder::LiveReleased:
            StartPacket(handler, CardSub::PagingEncoder::LiveReleased, 0);
            return true;
        case CardSub::PagingEncoder::LiveFirstDigit:
        case CardSub::PagingEncoder::LiveEnd:
            break;
        default:
            return true;
    }
    const COwnPosition own = FindOwnPosition();
    if (!own.found) {
        return false;
    }
    if (command == CardSub::PagingEncoder::LiveEnd) {
        CPayload payload = StartPacket(handler, CardSub::PagingEncoder::LiveEnd, 3);
        payload.Byte(2, own.audioSlot);
        return true;
    }
    CPayload payload = StartPacket(handler, CardSub::PagingEncoder::LiveFirstDigit, 11);
    payload.Words(
        5, {static_cast<uint16_t>(format.m_wInterDigitTimeout * 1000u), LevelToAmplitude39(format.m_fLevel)});
    payload.Byte(9, digit);
    payload.Byte(10, own.audioSlot);
    return true;
}

// "DTMF Store" (15 bytes and one per digit): 5 frequency table, 6-7
// amplitude, 8-9 tone time, 10-11 gap, 12 talk delay, 13 audio slot, 14
// digit count, then one DTMF digit code per character.
bool CPagingPacketBuilder::BuildDtmfStore(const CEncoderFormatDTMFStore& format, CFunctionHndlr& handler,
                                          const std::string& code) {
    const size_t length = code.size() + 15;
    if (length > CardPacket::kMaxPayload) {
        return false;
    }
    const COwnPosition own = FindOwnPosition();
    if (!own.found) {
        return false;
    }
    CPayload payload = StartPacket(handler, CardSub::PagingEncoder::DtmfStore, length);
    payload.Byte(5, static_cast<uint8_t>(format.m_wCodePlan));
    payload.Words(6, {LevelToAmplitude39(format.m_fLevel), format.m_wDuration, format.m_wGap});
    payload.Byte(12, TalkDelayByte(format));
    payload.Byte(13, own.audioSlot);
    payload.Byte(14, DigitCount(code));
    for (size_t i = 0; i < code.size(); ++i) {
        payload.Byte(15 + i, DtmfDigitCode(code[i]));
    }
    return true;
}

// "Rotary" (22 bytes and one per digit): 5-6 tone, 7-16 the five fixed
// timing words, 17-18 amplitude, 19 talk delay, 20 audio slot, 21 digit
// count, then one digit code per character.
bool CPagingPacketBuilder::BuildRotary(const CEncoderFormatRotary& format, CFunctionHndlr& handler,
                                       const std::string& code) {
    if (format.m_wCodePlan >= kRotaryTones.size()) {
        return RefuseSetting("Rotary", "tone frequency", format.m_wCodePlan);
    }
    const size_t length = code.size() + 22;
    if (!IsCodeValid(format, code) || length > CardPacket::kMaxPayload) {
        return false;
    }
    const COwnPosition own = FindOwnPosition();
    if (!own.found) {
        return false;
    }
    CPayload payload = StartPacket(handler, CardSub::PagingEncoder::Rotary, length);
    payload.Word(5, kRotaryTones[format.m_wCodePlan]);
    payload.Words(7, {kRotaryTimings[0], kRotaryTimings[1], kRotaryTimings[2], kRotaryTimings[3],
                      kRotaryTimings[4], LevelToAmplitude19(format.m_fLevel)});
    payload.Byte(19, TalkDelayByte(format));
    payload.Byte(20, own.audioSlot);
    payload.Byte(21, DigitCount(code));
    for (size_t i = 0; i < code.size(); ++i) {
        payload.Byte(22 + i, DtmfDigitCode(code[i]));
    }
    return true;
}

// "Custom" (8 bytes and ten per step, one all-zero step when there is
// none): 5 talk delay, 6 audio slot, 7 step count, then per step tone 1,
// amplitude 1, tone 2, amplitude 2, time. An empty step slot is all zero.
bool CPagingPacketBuilder::BuildCustom(const CEncoderFormatCustom& format, CFunctionHndlr& handler) {
    const size_t steps = format.m_toneSteps.size();
    const size_t length = 10 * std::max<size_t>(steps, 1) + 8;
    if (length > CardPacket::kMaxPayload) {
        return false;
    }
    const COwnPosition own = FindOwnPosition();
    if (!own.found) {
        return false;
    }
    CPayload payload = StartPacket(handler, CardSub::PagingEncoder::Custom, length);
    payload.Byte(5, TalkDelayByte(format));
    payload.Byte(6, own.audioSlot);
    payload.Byte(7, static_cast<uint8_t>(steps));
    for (size_t i = 0; i < steps; ++i) {
        const CEncoderToneStep* step = format.m_toneSteps[i].get();
        if (step != nullptr) {
            PutPair(payload, 8 + 10 * i, MakeCustomStep(*step), step->m_wDuration);
        }
    }
    return true;
}

// Aims the packet built last. Step 0 at a channel card: the destination is
// the card, the burst tone field the channel's, and the talk-delay byte
// 0x82 while the channel's stacked-page flag (its paging word) says another
// page follows. Step 1 writes a burst code but keeps the frequency (the low
// nibble of payload byte 1); step 4 writes only the code's frequency.
bool CPagingPacketBuilder::AimPacket(const CEncoderFormatBase& format, CFunctionHndlr& handler,
                                     const CEncoderTarget& target, int step) {
    uint8_t* packet = handler.GetCurrentPacket();
    if (packet == nullptr) {
        return false;
    }
    const std::span<uint8_t> header(packet, CardPacket::kHeaderSize);
    if (CardPacket::Opcode(header) != CardOp::PagingEncoder) {
        return false;
    }
    uint8_t* field = packet + CardPacket::kHeaderSize + kBurstField;
    if (const auto* card = std::get_if<CRtCardDef*>(&target); card != nullptr && step == 0) {
        const auto* trc = dynamic_cast<const CRtTrcInfo*>(*card);
        const int talkDelayAt = TalkDelayOffset(CardPacket::SubType(header));
        if (trc == nullptr || talkDelayAt < 0) {
            return false;
        }
        CardPacket::SetDestination(header, CardSubAddress(trc->m_card, 0));
        trc->GetBurstToneCode(
            std::span<uint8_t, CRtTrcInfo::kBurstCodeSize>(field, CRtTrcInfo::kBurstCodeSize));
        packet[CardPacket::kHeaderSize + static_cast<size_t>(talkDelayAt)] =
            trc->GetPagingWord() != 0 ? kStackedTalkDelay : TalkDelayByte(format);
        return true;
    }
    const auto* code = std::get_if<CBurstCode>(&target);
    if (code == nullptr) {
        return false;
    }
    if (step == 1) {
        field[0] = static_cast<uint8_t>(((*code)[0] & 0xF0) | (field[0] & 0x0F));
        std::copy(code->begin() + 1, code->end(), field + 1);
        return true;
    }
    if (step == 4) {
        field[0] = static_cast<uint8_t>((field[0] & 0xF0) | ((*code)[0] & 0x0F));
        return true;
    }
    return false;
}

bool CPagingPacketBuilder::AimLivePacket(CFunctionHndlr& handler, CRtCardDef* card) {
    uint8_t* packet = handler.GetCurrentPacket();
    const auto* trc = dynamic_cast<const CRtTrcInfo*>(card);
    if (packet == nullptr || trc == nullptr) {
        return false;
    }
    const std::span<uint8_t> header(packet, CardPacket::kHeaderSize);
    if (CardPacket::Opcode(header) != CardOp::PagingEncoder) {
        return false;
    }
    CardPacket::SetDestination(header, CardSubAddress(trc->m_card, 0));
    if (CardPacket::SubType(header) == CardSub::PagingEncoder::LiveFirstDigit) {
        trc->GetBurstToneCode(std::span<uint8_t, CRtTrcInfo::kBurstCodeSize>(
            packet + CardPacket::kHeaderSize + kBurstField, CRtTrcInfo::kBurstCodeSize));
    }
    return true;
}

namespace {

// The position program's paging runtime.
const CLoadedService<CEncoderPacketBuilder, CPagingPacketBuilder, &TheEncoderPacketBuilder,
                     &InstallEncoderPacketBuilder>
    g_pagingRuntime;

}  // namespace
