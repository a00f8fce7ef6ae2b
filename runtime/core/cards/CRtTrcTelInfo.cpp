/*
 * Holds the live state of a card with one telephone line and turns its dialing and level settings
 * into a setup packet. A registration that runs during static initialization tells the card
 * factory how to create the type. A reset marks the loop tests as passed, a self-test replaces
 * those bits with its own result, and the save and restore pair carries them with the line and the
 * card status. The line state and the loop bits are read and written under the card's lock.
 */
#include "runtime/core/cards/CRtTrcTelInfo.h"

#include <algorithm>

#include "platform/CardPacket.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CardStatusChecks.h"
#include "runtime/core/cards/RtCardFactory.h"
#include "runtime/core/cards/TelSetupFields.h"
#include "runtime/core/device/CFunctionHndlr.h"
#include "runtime/core/device/CardConversions.h"
#include "runtime/core/state/CPositionStores.h"

namespace {

constexpr size_t kDialingPrefixAt = 7;
constexpr size_t kDialingPrefixField = 16;

// Every program and test linking the runtime gets TR-TEL runtime objects.
[[maybe_unused]] const bool kTrcTelTypeRegistered =
    (RegisterRtCardType(kCardTypeTrTel, {&CreateRtCardAs<CRtTrcTelInfo, CTrcTelInfo>, nullptr}), true);

}  // namespace

CRtTrcTelInfo::CRtTrcTelInfo() = default;
CRtTrcTelInfo::~CRtTrcTelInfo() = default;

void CRtTrcTelInfo::ResetStatus() {
    CTrcTelInfo::ResetStatus();
    Guard guard(m_lock);
    ResetLines();
    // Until a self-test reports otherwise, the loops count as passed.
    m_byLoopTestBits = kLoopAllPassed;
}

void CRtTrcTelInfo::CheckSelfTest(CErrorReportHost* log, uint16_t location, int cardType) {
    CTrcTelInfo::CheckSelfTest(log, location, cardType);
    const CLoopTestResult loop = CheckLoopTests(GetSelfTestByte(2));
    for (size_t i = 0; i < loop.m_nErrors; ++i) {
        RaiseCardError(log, loop.m_errors[i], location);
    }
    // The bits are replaced, not merged, so a loop that failed earlier counts as passed again once
    // its test passes.
    SetLoopTestBits(loop.m_byBits);
}

uint16_t CRtTrcTelInfo::SetAudioSlots(uint8_t slot0, uint8_t, uint8_t, uint8_t) {
    Guard guard(m_lock);
    m_audioSlots[0] = slot0;
    return 1;
}

// The reported block is not looked at, so any configuration, even an empty one, counts as
// matching.
int CRtTrcTelInfo::ConfigMatches(std::span<const uint8_t>) const {
    return 1;
}

int CRtTrcTelInfo::HasFault() const {
    return SelfTestShowsFault(*this) ? 1 : 0;
}

size_t CRtTrcTelInfo::BuildSetupPacket(std::span<uint8_t> buffer, uint16_t destination) const {
    if (!StartSetupPacket(buffer, kSetupPacketSize, OwnAddress(), destination, kSetupOpcode, kSetupSubType)) {
        return 0;
    }
    uint8_t* b = buffer.data();
    // The prefix field takes bytes 7 to 22, but the length passed is 15, one less than the field.
    // The next value starts at 7 + 16 = 23, so changing the field size moves all the offsets
    // below.
    PutTextField(b + kDialingPrefixAt, kDialingPrefixField - 1, m_strDialingPrefix);
    PutWord(static_cast<uint32_t>(m_nDigitDuration), b[23], b[24]);
    PutWord(static_cast<uint32_t>(m_nInterDigitGap), b[25], b[26]);
    PutWord(LevelToAmplitude39(m_fDialingAudioLevel), b[27], b[28]);
    b[29] = ReceiveLevelBits(m_fReceiveAudioLevel);
    b[30] = TransmitLevelBits(m_fTransmitAudioLevel);
    b[31] = LevelToVoxCode(m_fPatchVoxLevel);
    b[32] = LevelToVoxCode(m_fMuteVoxLevel);
    // The side tone level comes from the shared card table, not from this card, so a change there
    // shows in packets built afterwards.
    LevelToAmplitude19Capped(TheCardTable().m_qelInfo.m_fSideToneLevel, b[33], b[34]);
    return kSetupPacketSize;
}

int32_t CRtTrcTelInfo::GetDefaultSpeaker() const {
    return m_nDefaultSpeaker;
}

uint8_t CRtTrcTelInfo::GetLoopTestBits() const {
    Guard guard(m_lock);
    return m_byLoopTestBits;
}

void CRtTrcTelInfo::SetLoopTestBits(uint8_t bits) {
    Guard guard(m_lock);
    m_byLoopTestBits = bits;
}

// Eleven bytes of line state and loop bits come first, which leaves bytes 11 to 24 for the card
// status. RestoreState reads the same offsets, so the two must change together.
size_t CRtTrcTelInfo::SaveState(std::span<uint8_t> buffer) const {
    if (buffer.size() < kPackedStateSize) {
        return 0;
    }
    uint8_t* s = buffer.data();
    Guard guard(m_lock);
    const CTelLineState& line = m_telLines[0];
    s[0] = line.m_byState;
    // One byte is kept of the ringing value, so 0 to 255 survive a save and restore.
    s[1] = static_cast<uint8_t>(line.m_nRinging);
    PutWordLowFirst(s + 2, line.m_wOwner);
    s[4] = line.m_byPatch;
    PutWordLowFirst(s + 5, line.m_wPatchChannel);
    s[7] = line.m_byConference;
    PutWordLowFirst(s + 8, line.m_wLineWord);
    s[10] = m_byLoopTestBits;
    SaveStatus(std::span<uint8_t, kPackedStatusSize>(s + 11, kPackedStatusSize));
    return kPackedStateSize;
}

int CRtTrcTelInfo::RestoreState(std::span<const uint8_t> buffer) {
    if (buffer.size() < kPackedStateSize) {
        return 0;
    }
    const uint8_t* s = buffer.data();
    Guard guard(m_lock);
    // The line is filled field by field, and its ring tick, which has no place in the packed form,
    // is not assigned here.
    CTelLineState& line = m_telLines[0];
    line.m_byState = s[0];
    line.m_nRinging = s[1];
    line.m_wOwner = GetWordLowFirst(s + 2);
    line.m_byPatch = s[4];
    line.m_wPatchChannel = GetWordLowFirst(s + 5);
    line.m_byConference = s[7];
    line.m_wLineWord = GetWordLowFirst(s + 8);
    m_byLoopTestBits = s[10];
    RestoreStatus(std::span<const uint8_t, kPackedStatusSize>(s + 11, kPackedStatusSize));
    return 1;
}
