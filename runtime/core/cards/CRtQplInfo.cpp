/*
 * Gives a four-line telephone card its run-time behaviour on top of its stored definition. A
 * static initialiser registers the class for its card type, so that the card factory can create
 * these objects. Self-test results go through the base checks first and then add errors per line,
 * while the line records are turned into one fixed-size setup packet. Caller texts sit in two
 * arrays of fixed fields, written and read through one pair of helpers under the card's lock and
 * emptied by a status reset.
 */
#include "runtime/core/cards/CRtQplInfo.h"

#include <algorithm>

#include "platform/CardPacket.h"
#include "runtime/core/cards/CardStatusChecks.h"
#include "runtime/core/cards/RtCardFactory.h"
#include "runtime/core/cards/TelSetupFields.h"
#include "runtime/core/device/CFunctionHndlr.h"
#include "runtime/core/state/CPositionStores.h"

namespace {

// Side tone test errors of lines 1 to 4 (test byte 1 bits 0 to 3).
constexpr int kErrFirstSideTone = 142;
constexpr size_t kDialingPrefixMax = 15;

// Every program and test linking the runtime gets QPL runtime objects.
[[maybe_unused]] const bool kQplTypeRegistered =
    (RegisterRtCardType(kCardTypeQpl,
                        {&CreateRtCardAs<CRtQplInfo, CQplInfo>, &CRtQplInfo::MarkDemoStandbyOf}),
     true);

}  // namespace

CRtQplInfo::CRtQplInfo() = default;
CRtQplInfo::~CRtQplInfo() = default;

void CRtQplInfo::ResetStatus() {
    CQplInfo::ResetStatus();
    ResetFourLineState();
    Guard guard(m_lock);
    m_callerNumbers = {};
    m_callerNames = {};
}

void CRtQplInfo::CheckSelfTest(CErrorReportHost* log, uint16_t location, int cardType) {
    CQplInfo::CheckSelfTest(log, location, cardType);
    const uint8_t sideTone = GetTestByte(1);
    for (int bit = 3; bit >= 0; --bit) {
        if ((sideTone & (1U << bit)) == 0) {
            RaiseCardError(log, kErrFirstSideTone + bit, location);
        }
    }
    RaiseLinePathErrors(log, location);
}

int CRtQplInfo::HasFault() const {
    return SelfTestShowsFault(*this) ? 1 : 0;
}

size_t CRtQplInfo::BuildSetupPacket(std::span<uint8_t> buffer, uint16_t destination) const {
    // This must come first because the writes below are not bounds-checked; the last of them,
    // b[126] for i = 3, is the final byte of the packet.
    if (!StartSetupPacket(buffer, kSetupPacketSize, OwnAddress(), destination, kSetupOpcode, 0)) {
        return 0;
    }
    uint8_t* b = buffer.data();
    for (int i = 0; i < 4; ++i) {
        const CQplLineInfo* line = LineRecord(i);
        if (line == nullptr) {
            continue;
        }
        PutTextField(b + 7 + 16 * i, kDialingPrefixMax, line->m_strDialingPrefix);
        // From here on the settings are grouped by kind, not by line: the digit duration for i = 2
        // goes to b[75] and b[76].
        PutWord(static_cast<uint32_t>(line->m_nDigitDuration), b[71 + 2 * i], b[72 + 2 * i]);
        PutWord(static_cast<uint32_t>(line->m_nInterDigitGap), b[79 + 2 * i], b[80 + 2 * i]);
        PutWord(LevelToAmplitude39(line->m_fDialingAudioLevel), b[87 + 2 * i], b[88 + 2 * i]);
        PutReceiveGainPair(line->m_fReceiveAudioLevel, b[95 + 2 * i], b[96 + 2 * i]);
        PutLevelAmplitude(line->m_fTransmitAudioLevel, b[103 + 2 * i], b[104 + 2 * i]);
        b[111 + i] = LevelToVoxCode(line->m_fPatchVoxLevel);
        b[115 + i] = LevelToVoxCode(line->m_fMuteVoxLevel);
        b[119 + i] = static_cast<uint8_t>(line->m_nStartMethod);
        b[123 + i] = static_cast<uint8_t>(line->m_nIncomingRingDown);
    }
    return kSetupPacketSize;
}

void CRtQplInfo::StoreCallerText(std::array<CallerText, 4>& texts, int n, std::string_view text) {
    if (n < 0 || n >= 4) {
        return;
    }
    Guard guard(m_lock);
    CallerText& field = texts[static_cast<size_t>(n)];
    // Clearing first leaves no tail of a longer earlier text, and copying at most 31 characters
    // keeps the last byte NUL.
    field.fill('\0');
    std::copy_n(text.begin(), std::min(text.size(), kCallerTextSize - 1), field.begin());
}

void CRtQplInfo::ReadCallerText(const std::array<CallerText, 4>& texts, int n, std::span<char> buffer) const {
    std::fill(buffer.begin(), buffer.end(), '\0');
    // An empty buffer has to leave here, since size() - 1 below would wrap round to a huge count.
    if (n < 0 || n >= 4 || buffer.empty()) {
        return;
    }
    Guard guard(m_lock);
    const CallerText& field = texts[static_cast<size_t>(n)];
    const size_t length = std::find(field.begin(), field.end(), '\0') - field.begin();
    // A 20-character text read into a buffer of 8 gives 7 characters, and the fill above supplies
    // the closing NUL.
    std::copy_n(field.begin(), std::min(length, buffer.size() - 1), buffer.begin());
}

void CRtQplInfo::SetCallerNumber(int n, std::string_view text) {
    StoreCallerText(m_callerNumbers, n, text);
}

void CRtQplInfo::SetCallerName(int n, std::string_view text) {
    StoreCallerText(m_callerNames, n, text);
}

void CRtQplInfo::GetCallerNumber(int n, std::span<char> buffer) const {
    ReadCallerText(m_callerNumbers, n, buffer);
}

void CRtQplInfo::GetCallerName(int n, std::span<char> buffer) const {
    ReadCallerText(m_callerNames, n, buffer);
}

int CRtQplInfo::AreAllLinesIdle() const {
    Guard guard(m_lock);
    // One lock spans the four lines, so the answer describes a single moment.
    return std::all_of(m_telLines.begin(), m_telLines.end(),
                       [](const CTelLineState& line) { return line.IsIdle(); })
               ? 1
               : 0;
}
