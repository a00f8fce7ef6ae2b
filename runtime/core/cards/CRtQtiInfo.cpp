/*
 * Gives a four-line trunk card its run-time behaviour: reporting self-test failures and status
 * changes, building its setup packet and keeping call data per line. Status packets are compared
 * with the fault bytes the card already holds, then passed to the base class. The setup packet
 * joins the card's own line records with the system settings of the card table, which also
 * resolves card names to indexes. ANI bytes, ALI text and call time share one record per line,
 * reached through a range-checked lookup under the card's lock and cleared by a status reset.
 */
#include "runtime/core/cards/CRtQtiInfo.h"

#include <algorithm>
#include <string>

#include "platform/CardPacket.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CardStatusChecks.h"
#include "runtime/core/cards/RtCardFactory.h"
#include "runtime/core/cards/TelSetupFields.h"
#include "runtime/core/device/CFunctionHndlr.h"
#include "runtime/core/state/CPositionStores.h"

namespace {

// Self-test byte 2 tests of a QTI.
struct SelfTestBit {
    // The bit that is set when the test passed.
    uint8_t mask;
    int code;
};
constexpr SelfTestBit kSelfTestBits[] = {{0x04, 162}, {0x08, 163}, {0x10, 164}};

// Status bits and their errors.
constexpr uint8_t kStatusDspTimeOut = 0x80;  // status byte A
constexpr uint8_t kStatusBatteryA = 0x01;    // status byte B
constexpr uint8_t kStatusBatteryB = 0x02;
constexpr int kErrDspTimeOut = 232;
constexpr int kErrBatteryA = 233;
constexpr int kErrBatteryB = 234;

// Each line has four of these fields, which gives the stride of 12 bytes per line in the setup
// packet.
constexpr size_t kNpdDigits = 3;

// The card index of the QTI of a name, 0xFFFF when there is none.
uint16_t QtiIndexOfName(const CQelMap& map, const std::string& name) {
    // A name that belongs to a card of another type gives 0xFFFF as well, just like an empty or
    // unknown name.
    const CCardDef* card = name.empty() ? nullptr : map.FindCard(name);
    return card != nullptr && card->GetCardType() == kCardTypeQti
               ? static_cast<uint16_t>(card->m_card.CardIndex())
               : 0xFFFF;
}

// The first two characters of an id; none when it is shorter.
void PutTwoCharacterId(uint8_t* at, const std::string& id) {
    // A shorter id writes nothing, so its two bytes stay as StartSetupPacket left them.
    if (id.size() >= 2) {
        PutTextField(at, 2, id);
    }
}

// Every program and test linking the runtime gets QTI runtime objects.
[[maybe_unused]] const bool kQtiTypeRegistered =
    (RegisterRtCardType(kCardTypeQti,
                        {&CreateRtCardAs<CRtQtiInfo, CQtiInfo>, &CRtQtiInfo::MarkDemoStandbyOf}),
     true);

}  // namespace

CRtQtiInfo::CRtQtiInfo() = default;
CRtQtiInfo::~CRtQtiInfo() = default;

void CRtQtiInfo::ResetStatus() {
    CQtiInfo::ResetStatus();
    ResetFourLineState();
    Guard guard(m_lock);
    m_lineData = {};
}

void CRtQtiInfo::CheckSelfTest(CErrorReportHost* log, uint16_t location, int cardType) {
    CQtiInfo::CheckSelfTest(log, location, cardType);
    const uint8_t selfTest2 = GetSelfTestByte(2);
    for (const auto& bit : kSelfTestBits) {
        // A clear bit is a failure: 0x14 in self-test byte 2 lacks only 0x08 of the three masks,
        // so error 163 alone is raised here.
        if ((selfTest2 & bit.mask) == 0) {
            RaiseCardError(log, bit.code, location);
        }
    }
    RaiseLinePathErrors(log, location);
}

void CRtQtiInfo::CheckStatusChange(CErrorReportHost* log, uint16_t location, int cardType,
                                   std::span<const uint8_t> packet) {
    // A packet under 9 bytes is dropped whole; the base class does not see it either.
    if (packet.size() < 9) {
        return;
    }
    const uint8_t statusA = CardPacket::StatusA(packet);
    const uint8_t statusB = CardPacket::StatusB(packet);
    const uint8_t fault1 = GetFaultByte(1);
    const uint8_t fault2 = GetFaultByte(2);
    // Leaves early only when neither the packet nor the stored fault bytes show anything and the
    // card is already ready. The stored bytes matter: an all-clear packet after a fault must still
    // get through so that the fault bit can be updated. Bit 7 of status byte B and of fault byte 2
    // is masked out, so 0x80 there does not count as a change.
    if (statusA == 0 && fault1 == 0 && (statusB & 0x7F) == 0 && (fault2 & 0x7F) == 0 &&
        GetCardState() == kCardReady) {
        return;
    }
    // The three calls use the fault bytes read above, before any update, so each bit is judged
    // against the state that preceded this packet.
    UpdateFaultBit(statusA, fault1, kStatusDspTimeOut, 1, location, kErrDspTimeOut, log);
    UpdateFaultBit(statusB, fault2, kStatusBatteryA, 2, location, kErrBatteryA, log);
    UpdateFaultBit(statusB, fault2, kStatusBatteryB, 2, location, kErrBatteryB, log);
    CQtiInfo::CheckStatusChange(log, location, cardType, packet);
}

int CRtQtiInfo::StatusChanged(std::span<const uint8_t> packet) const {
    // Bits outside these two masks are not passed on as relevant, which keeps this test in step
    // with the three bits handled in CheckStatusChange.
    return StatusBitsChanged(*this, packet, kStatusDspTimeOut, kStatusBatteryA | kStatusBatteryB) ? 1 : 0;
}

int CRtQtiInfo::HasFault() const {
    // The condition groups as (byte 1 tests passed and bit 4 set) ? 0 : 1, so either failure alone
    // makes a fault.
    return !SelfTestShowsFault(*this) && (GetSelfTestByte(2) & 0x10) != 0 ? 0 : 1;
}

size_t CRtQtiInfo::BuildSetupPacket(std::span<uint8_t> buffer, uint16_t destination) const {
    if (!StartSetupPacket(buffer, kSetupPacketSize, OwnAddress(), destination, kSetupOpcode, 0)) {
        return 0;
    }
    const CQelMap& map = TheCardTable();
    const CQelInfo& system = map.m_qelInfo;
    uint8_t* b = buffer.data();
    for (int i = 0; i < 4; ++i) {
        const CQtiLineInfo* line = LineRecord(i);
        if (line == nullptr) {
            // The line's bytes keep what StartSetupPacket left; the other lines and the system
            // settings are still written.
            continue;
        }
        PutWord(static_cast<uint32_t>(line->m_nDigitDuration), b[7 + 2 * i], b[8 + 2 * i]);
        PutWord(static_cast<uint32_t>(line->m_nInterDigitGap), b[15 + 2 * i], b[16 + 2 * i]);
        PutWord(LevelToAmplitude39(line->m_fDialingAudioLevel), b[23 + 2 * i], b[24 + 2 * i]);
        PutReceiveGainPair(line->m_fReceiveAudioLevel, b[31 + 2 * i], b[32 + 2 * i]);
        PutLevelAmplitude(line->m_fTransmitAudioLevel, b[39 + 2 * i], b[40 + 2 * i]);
        b[47 + i] = LevelToVoxCode(line->m_fPatchVoxLevel);
        b[51 + i] = LevelToVoxCode(line->m_fMuteVoxLevel);
        PutLevelAmplitude(line->m_fTddAutoMuteLevel, b[55 + 2 * i], b[56 + 2 * i]);
        b[63 + i] = static_cast<uint8_t>(line->m_nLongLine);
        PutTwoCharacterId(b + 67 + 2 * i, line->m_strAliTrunkId);
        PutTwoCharacterId(b + 75 + 2 * i, line->m_strAliPosId);
        // Only the value 1 selects the system's codes; any other value uses the line's own four.
        const bool systemNpd = line->m_nUseSystemNpd == 1;
        const std::array<const std::string*, 4> npds = {&line->m_strNpd1, &line->m_strNpd2, &line->m_strNpd3,
                                                        &line->m_strNpd4};
        for (size_t k = 0; k < npds.size(); ++k) {
            // For i = 2 and k = 1 the field starts at 89 + 24 + 3 = 116. The last field, i = 3 and
            // k = 3, ends at b[136], just before the ALI settings.
            PutTextField(b + 89 + 12 * i + kNpdDigits * k, kNpdDigits,
                         systemNpd ? system.m_strNpd[k] : *npds[k]);
        }
    }
    b[83] = 1;
    b[84] = static_cast<uint8_t>(system.m_nAliRequestMode);
    PutWord(QtiIndexOfName(map, system.m_strAliPrimary), b[85], b[86]);
    PutWord(QtiIndexOfName(map, system.m_strAliSecondary), b[87], b[88]);
    // Settings up to kAliMessageTimeout take two bytes each and the later ones a single byte. The
    // words have room for four entries, b[137] to b[144], and the bytes for five, b[145] to
    // b[149], so the index order in CQelInfo must fit this layout.
    for (size_t k = 0; k <= CQelInfo::kAliMessageTimeout; ++k) {
        PutWord(static_cast<uint32_t>(system.m_nAliSettings[k]), b[137 + 2 * k], b[138 + 2 * k]);
    }
    for (size_t k = CQelInfo::kAliRetryCount; k < CQelInfo::kAliSettingCount; ++k) {
        b[145 + k - CQelInfo::kAliRetryCount] = static_cast<uint8_t>(system.m_nAliSettings[k]);
    }
    return kSetupPacketSize;
}

void CRtQtiInfo::SetAniData(int n, std::span<const uint8_t> data) {
    Guard guard(m_lock);
    if (LineData* line = Data(n)) {
        line->m_nAniCount = std::min(data.size(), kAniDataSize);
        // Clears what a longer earlier spill left behind; the count, not a terminator, marks the
        // end of the data.
        line->m_ani.fill(0);
        std::copy_n(data.begin(), line->m_nAniCount, line->m_ani.begin());
    }
}

size_t CRtQtiInfo::GetAniData(int n, std::span<uint8_t> buffer) const {
    Guard guard(m_lock);
    const LineData* line = Data(n);
    if (line == nullptr) {
        return 0;
    }
    const size_t count = std::min(line->m_nAniCount, buffer.size());
    std::copy_n(line->m_ani.begin(), count, buffer.begin());
    return count;
}

void CRtQtiInfo::ClearAliText(int n) {
    Guard guard(m_lock);
    if (LineData* line = Data(n)) {
        line->m_ali.fill('\0');
        // The length must be reset together with the text, because AppendAliText uses it as its
        // write position.
        line->m_nAliLength = 0;
    }
}

void CRtQtiInfo::AppendAliText(int n, std::string_view text) {
    Guard guard(m_lock);
    LineData* line = Data(n);
    if (line == nullptr) {
        return;
    }
    // The text ends at its first NUL, as the stored text does.
    text = text.substr(0, text.find('\0'));
    // The stored length never exceeds 1023, so this cannot go below zero, and the last byte stays
    // NUL. With 1000 characters held, a 50-character piece has room for 23 and the rest is
    // dropped.
    const size_t room = kAliTextSize - 1 - line->m_nAliLength;
    const size_t count = std::min(text.size(), room);
    std::copy_n(text.begin(), count, line->m_ali.begin() + static_cast<std::ptrdiff_t>(line->m_nAliLength));
    line->m_nAliLength += count;
}

void CRtQtiInfo::GetAliText(int n, std::span<char> buffer) const {
    std::fill(buffer.begin(), buffer.end(), '\0');
    Guard guard(m_lock);
    const LineData* line = Data(n);
    // The buffer is already zeroed here, so a line number out of range reads as an empty text.
    if (line == nullptr || buffer.empty()) {
        return;
    }
    std::copy_n(line->m_ali.begin(), std::min(line->m_nAliLength, buffer.size() - 1), buffer.begin());
}

void CRtQtiInfo::StampCallTime(int n) {
    const CTime now = CTime::GetCurrentTime();
    Guard guard(m_lock);
    if (LineData* line = Data(n)) {
        line->m_callTime = now;
    }
}

CTime CRtQtiInfo::GetCallTime(int n) const {
    Guard guard(m_lock);
    const LineData* line = Data(n);
    // A line number out of range gives a default-constructed time, the same value a line has
    // before its first stamp.
    return line != nullptr ? line->m_callTime : CTime();
}
