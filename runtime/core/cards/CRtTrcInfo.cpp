/*
 * Holds the live state of one radio channel card and converts it to and from several byte layouts:
 * the configuration block, the four-byte burst code, the packed state and the packets the card
 * exchanges. Report packets and plain setters write the fields under m_lock, and getters read them
 * under the same lock, so different callers can share one card. Fault checks take a copy of the
 * old fault bytes first and then raise errors from the differences. The transmit words are stored
 * as a unit and copied to a backup card found by name. Save and restore are mirror images and must
 * agree on each offset.
 */
#include "runtime/core/cards/CRtTrcInfo.h"

#include <algorithm>

#include "model/CardOpcodes.h"
#include "platform/CardPacket.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/core/device/CFunctionHndlr.h"
#include "runtime/core/device/CPacketSender.h"
#include "runtime/core/device/CardConversions.h"
#include "runtime/core/state/CPositionStores.h"

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

// Errors of the TRC's own self-test and status bits.
constexpr int kErrDcKeyingSelfTest = 108;
constexpr int kErrDcKeyingStatus = 212;
constexpr int kErrNoDcCurrent = 213;

// Set in self-test byte 2 when the DC keying test passed; CheckSelfTest raises its error on a
// clear bit.
constexpr uint8_t kSelfTestDcKeying = 0x04;

// Morse code identification command.
constexpr uint16_t kMorsePayload = 15;
// Seven bytes of tone, speed, level and length precede the text, so 7 + 8 fills the payload of 15
// exactly. A longer text needs a larger kMorsePayload as well.
constexpr size_t kMorseTextMax = 8;
constexpr float kMorseToneHz = 400.0F;
constexpr float kMorseLevelDb = -10.0F;
constexpr uint8_t kMorseSpeed = 30;

// DTMF digits a burst code carries, two per byte in bytes 1 to 3.
constexpr int kMaxBurstDigits = 6;

// Busy types of a channel busy report.
constexpr uint8_t kBusyTypePublicAddress = 4;

// Frequency of each keying tone code (0 = no tone).
constexpr std::array<float, 17> kKeyingToneHz = {0,   1950, 1850, 1350, 1250, 1150, 1050, 950, 750,
                                                 850, 1550, 1450, 1650, 1750, 550,  450,  650};

// Keying choices of "Monitor " and "Repeater Disable": 0 none, 1 tone,
// 2 and above the DC currents of the DC list from its first position.
constexpr int32_t kKeyingTone = 1;
constexpr int32_t kKeyingFirstDc = 2;

// Sixteen groups of three bytes fill bytes 35 to 82 of the configuration block, right up to the
// monitor tone at 83. A larger value would run into that field.
constexpr size_t kFrequencyGroups = 16;
// One byte each at 31 to 34, directly before the frequency groups.
constexpr size_t kDcCodedFrequencies = 4;

// Writes a tone code (0 for no tone) high byte first.
void PutTone(uint8_t* at, float hz) {
    if (hz > 0.0F) {
        PutToneCode(hz, at[0], at[1]);
    } else {
        at[0] = 0;
        at[1] = 0;
    }
}

// The list position counts from 1: choice 2 gives DcCurrentCode(1) and choice 3 gives
// DcCurrentCode(2). Choices 0 and 1 use no current and give 0.
uint8_t KeyingDcCode(int32_t keying) {
    return keying >= kKeyingFirstDc ? DcCurrentCode(keying - 1) : 0;
}

uint8_t Flag(int32_t value, uint8_t bit) {
    return value != 0 ? bit : 0;
}

// Unlike Flag, which accepts any nonzero value, only the value 1 sets the bit. A state of 2 is
// packed as a clear bit and comes back as 0.
uint8_t PackFlag(int32_t value, uint8_t bit) {
    return value == 1 ? bit : 0;
}

// The mask keeps the index within the 16 characters. Code 10 gives 'A', 14 gives '*' and 15 gives
// '#'.
char DigitCharacter(uint8_t code) {
    static constexpr char kDigits[] = "0123456789ABCD*#";
    return kDigits[code & 0x0F];
}

// Every program and test linking the runtime gets TRC runtime objects.
[[maybe_unused]] const bool kTrcTypeRegistered = RegisterRadioCardType<CRtTrcInfo, CTrcInfo>(kCardTypeTrc);

}  // namespace

CRtTrcInfo::CRtTrcInfo() = default;
CRtTrcInfo::~CRtTrcInfo() = default;

void CRtTrcInfo::ResetStatus() {
    CTrcInfo::ResetStatus();
    // One time serves both ANI records, so after a reset they hold empty ids with the same stamp.
    const CTime now = CTime::GetCurrentTime();
    Guard guard(m_lock);
    m_fBurstToneFrequency = 0.0F;
    m_wBurstDigitCount = 0;
    m_strBurstDigits.clear();
    m_burstToneName.fill('\0');
    m_nCallLight = 0;
    m_nR2MuteState = 0;
    // The repeater state starts at 1, as in its member initializer, while the states around it
    // start at 0.
    m_nRepeaterState = 1;
    m_nSelfRepeatState = 0;
    m_nBusyKind = 0;
    m_nPaBusy = 0;
    m_nTalkDelay = 0;
    m_wPaBusySource = 0;
    m_wBusySource = 0;
    m_byFrequency = 0;
    m_byReportedFrequency = 0;
    m_transmit = {};
    m_nPagingWord = 0;
    m_byPatchGroup = 0;
    m_wPatchSource = 0;
    m_listen = {};
    m_nTakenOver = 0;
    m_nEipTone = 0;
    m_wEipToneSource = 0xFFFF;
    m_lastAni = {{}, now};
    m_emergencyAni = {{}, now};
    // The loops count as passed until CheckSelfTest stores the bits of a real self-test.
    ResetRadioState(kLoopAllPassed);
}

// One entry with a current or with the mux flag is enough for the whole channel. Null entries are
// skipped, and an empty list gives false.
bool CRtTrcInfo::UsesDcKeying() const {
    return std::any_of(m_freqList.begin(), m_freqList.end(), [](const auto& entry) {
        return entry != nullptr && (entry->m_nDcCurrent != 0 || entry->m_nMux == 1);
    });
}

void CRtTrcInfo::CheckSelfTest(CErrorReportHost* log, uint16_t location, int cardType) {
    CTrcInfo::CheckSelfTest(log, location, cardType);
    const uint8_t selfTest2 = GetSelfTestByte(2);
    // A clear bit is an error only on a channel that uses DC keying; on other channels it is
    // passed over.
    if ((selfTest2 & kSelfTestDcKeying) == 0 && UsesDcKeying()) {
        RaiseCardError(log, kErrDcKeyingSelfTest, location);
    }
    const CLoopTestResult loop = CheckLoopTests(selfTest2);
    for (size_t i = 0; i < loop.m_nErrors; ++i) {
        RaiseCardError(log, loop.m_errors[i], location);
    }
    // The bits are stored even when errors were raised, so the state shows which loops passed.
    SetLoopTestBits(loop.m_byBits);
}

void CRtTrcInfo::CheckStatusChange(CErrorReportHost* log, uint16_t location, int cardType,
                                   std::span<const uint8_t> packet) {
    // A packet too short for the status bytes is dropped here, before the base class sees it.
    if (packet.size() < 9) {
        return;
    }
    const uint8_t statusA = CardPacket::StatusA(packet);
    const uint8_t statusB = CardPacket::StatusB(packet);
    uint8_t fault1 = 0;
    uint8_t fault2 = 0;
    {
        // The old fault bytes are copied and the lock released before the comparisons, so errors
        // are raised without this guard being held.
        Guard guard(m_lock);
        fault1 = m_byFault1;
        fault2 = m_byFault2;
    }
    // Bit 7 of status A counts only on a channel with DC keying, whereas the current bit in status
    // B is checked on every report that gets this far.
    if (UsesDcKeying()) {
        UpdateFaultBit(statusA, fault1, 0x80, 1, location, kErrDcKeyingStatus, log);
    }
    UpdateFaultBit(statusB, fault2, 0x01, 2, location, kErrNoDcCurrent, log);
    ApplyVoterInterface(fault2, statusB, location);
    CTrcInfo::CheckStatusChange(log, location, cardType, packet);
}

int CRtTrcInfo::StatusChanged(std::span<const uint8_t> packet) const {
    // The DC keying card (A bit 7), the DC keying current and the voter interface (B bits 0-1).
    return StatusBitsChanged(*this, packet, 0x80, 0x03);
}

uint16_t CRtTrcInfo::SetAudioSlots(uint8_t slot0, uint8_t, uint8_t, uint8_t) {
    Guard guard(m_lock);
    m_audioSlots[0] = slot0;
    return 1;
}

size_t CRtTrcInfo::BuildConfigBlock(std::span<uint8_t> buffer) const {
    if (buffer.size() < kConfigBlockSize) {
        return 0;
    }
    uint8_t* b = buffer.data();
    // Bytes that get no value below, such as 0, 13, 14 and 28, must go out as 0. The optional
    // parts rely on this too: a null frequency entry or a disabled ANI simply leaves its bytes
    // alone.
    std::fill_n(b, kConfigBlockSize, uint8_t{0});
    const bool audioDistribution = IsAudioDistributionChannel() != 0;

    b[1] = ReceiveLevelBits(m_fReceiveLevel);
    b[2] = TransmitLevelBits(m_fTransmitLevel);
    PutToneCode(static_cast<float>(m_nGuardFrequency), b[3], b[4]);
    LevelToAmplitude165(m_fHighGuardLevel, b[5], b[6]);
    PutWord(static_cast<uint32_t>(m_nHighGuardDuration), b[7], b[8]);
    LevelToAmplitude165(m_fFunctionToneLevel, b[9], b[10]);
    PutWord(static_cast<uint32_t>(m_nFunctionToneDuration), b[11], b[12]);
    LevelToAmplitude19Capped(m_fBurstToneLevel, b[15], b[16]);
    PutWord(static_cast<uint32_t>(m_nBurstToneDuration), b[17], b[18]);
    b[19] = LevelToVoxCode(m_fMuteVoxLevel);
    b[20] = LevelToVoxCode(m_fPatchVoxLevel);
    b[21] = LevelToVoxCode(m_fCallLightVoxLevel);
    b[22] = static_cast<uint8_t>(m_nCallLightDelay);
    // The logging flag is passed as 1 only for output choice 1 on a channel that is not an audio
    // distribution channel.
    b[23] = LoggingLevelBits(m_fLoggingPaLevel, (m_nLoggingOutput == 1 && !audioDistribution) ? 1 : 0);
    PutWord(static_cast<uint32_t>(m_nDtmfBurstDuration), b[24], b[25]);
    PutWord(static_cast<uint32_t>(m_nDtmfGapDuration), b[26], b[27]);
    // Two bits are inverted: 0x08 and 0x20 are set when their field is 0. With all eight fields at
    // 0 the byte is therefore 0x28, not 0.
    b[29] = static_cast<uint8_t>(Flag(m_nDuplex, 0x01) | Flag(m_nToneLotl, 0x02) | Flag(m_nDcLotl, 0x04) |
                                 (m_nLoggingOutput == 0 ? 0x08 : 0) | Flag(m_nMorseCodeId, 0x10) |
                                 (m_nControlLines == 0 ? 0x20 : 0) | Flag(m_n600OhmTermination, 0x40) |
                                 Flag(m_nBurstDeEmphasize, 0x80));
    b[30] = static_cast<uint8_t>(Flag(m_nBusyActiveHigh, 0x01) | Flag(m_nBusyControl, 0x02) |
                                 Flag(m_nMuteActiveHigh, 0x04) | Flag(m_nMuteControl, 0x08));

    const size_t entries = std::min(m_freqList.size(), kFrequencyGroups);
    for (size_t i = 0; i < std::min(entries, kDcCodedFrequencies); ++i) {
        const CFreqInfo* entry = m_freqList[i].get();
        // An entry without a current keeps its zero byte, and later entries do not move up: entry
        // 2 is written at 33 whatever entries 0 and 1 hold.
        if (entry != nullptr && entry->m_nDcCurrent != 0) {
            b[31 + i] = DcCurrentCode(static_cast<int>(entry->m_nDcCurrent));
        }
    }
    if (m_nMaxFrequencies >= 1) {
        for (size_t i = 0; i < entries; ++i) {
            const CFreqInfo* entry = m_freqList[i].get();
            if (entry == nullptr) {
                continue;
            }
            // Two tone bytes and one mux byte for each entry; entry 2 starts at 35 + 6 = 41.
            uint8_t* group = b + 35 + i * 3;
            // The keying tone is an index, not a frequency: 1 gives 1950 Hz. An index of 17 or
            // more is treated as no tone instead of reading past the table.
            const float hz =
                entry->m_nKeyingTone < kKeyingToneHz.size() ? kKeyingToneHz[entry->m_nKeyingTone] : 0;
            PutTone(group, hz);
            group[2] = entry->m_nMux == 1 ? 0x80 : 0;
        }
    }

    // Tone and DC code exclude each other. Choice 1 writes 2050 Hz at 83 and 0 at 87; choice 3
    // writes no tone at 83 and DcCurrentCode(2) at 87. The repeater disable fields follow the same
    // pattern with two tones.
    PutTone(b + 83, m_nMonitorKeying == kKeyingTone ? 2050.0F : 0.0F);
    b[87] = KeyingDcCode(m_nMonitorKeying);
    const bool repeaterTone = m_nRepeaterDisableKeying == kKeyingTone;
    PutTone(b + 89, repeaterTone ? 1550.0F : 0.0F);
    PutTone(b + 91, repeaterTone ? 1450.0F : 0.0F);
    b[93] = KeyingDcCode(m_nRepeaterDisableKeying);
    PutWord(static_cast<uint32_t>(m_nPreToneDelay), b[95], b[96]);
    PutTone(b + 97, m_nR2Mute == 1 ? 1750.0F : 0.0F);
    PutTone(b + 99, m_nR2Mute == 1 ? 1650.0F : 0.0F);
    // This level comes from the shared card table, not from this card, so the block also depends
    // on a setting outside the object.
    LevelToAmplitude19Capped(TheCardTable().m_qelInfo.m_fSideToneLevel, b[101], b[102]);
    if (m_nAniEnabled != 0) {
        b[103] = 1;
        b[104] = static_cast<uint8_t>(m_nAniDecoderType);
        b[105] = static_cast<uint8_t>(m_nAniModel);
        // Bytes 106 to 109 take at most four characters. A shorter id is padded by the earlier
        // zero fill; a full one has no terminator, since byte 110 is the next field.
        std::copy_n(m_strAniReceiverId.begin(), std::min<size_t>(m_strAniReceiverId.size(), 4), b + 106);
    }
    b[110] = static_cast<uint8_t>(m_nCallLightDisable);
    b[111] = static_cast<uint8_t>(Flag(m_nRx2175Notch, 0x01) | Flag(m_nRx1950Notch, 0x02));
    b[112] = static_cast<uint8_t>(m_nEnableCor);
    b[113] = static_cast<uint8_t>(m_nCorRelay);
    return kConfigBlockSize;
}

// A burst is either a tone or digits, so setting one clears the other. A frequency of 0 leaves no
// burst at all.
void CRtTrcInfo::SetBurstToneFrequency(float hz) {
    Guard guard(m_lock);
    m_fBurstToneFrequency = hz;
    m_wBurstDigitCount = 0;
    m_strBurstDigits.clear();
}

// The count is kept as given and is not compared with the text. GetBurstToneCode caps it at six
// when it builds the code.
void CRtTrcInfo::SetBurstDtmfDigits(uint16_t count, std::string_view digits) {
    Guard guard(m_lock);
    m_wBurstDigitCount = count;
    m_strBurstDigits.assign(digits);
    m_fBurstToneFrequency = 0.0F;
}

float CRtTrcInfo::GetBurstToneFrequency() const {
    return Read(m_fBurstToneFrequency);
}

uint16_t CRtTrcInfo::GetBurstDigitCount() const {
    return Read(m_wBurstDigitCount);
}

std::string CRtTrcInfo::GetBurstDigits() const {
    return Read(m_strBurstDigits);
}

// Byte 0 holds the frequency in bits 0 to 3, bit 4 when there is a burst, and the digit count in
// bits 5 to 7. On frequency 3, a tone gives 0x13 and two digits give 0x40 | 0x10 | 0x03 = 0x53.
// Without a burst only the frequency remains.
void CRtTrcInfo::GetBurstToneCode(std::span<uint8_t, kBurstCodeSize> code) const {
    Guard guard(m_lock);
    std::fill(code.begin(), code.end(), uint8_t{0});
    code[0] = m_byFrequency & 0x0F;
    if (m_fBurstToneFrequency != 0.0F) {
        code[0] |= 0x10;
        PutToneCode(m_fBurstToneFrequency, code[1], code[2]);
    } else if (m_wBurstDigitCount != 0) {
        const size_t count = std::min<size_t>(m_wBurstDigitCount, kMaxBurstDigits);
        code[0] = static_cast<uint8_t>(count << 5 | 0x10 | (m_byFrequency & 0x0F));
        for (size_t i = 0; i < count; ++i) {
            // A digit the string does not hold goes out as 0.
            const uint8_t digit = i < m_strBurstDigits.size() ? DtmfDigitCode(m_strBurstDigits[i]) : 0;
            // The first digit of a pair takes the high half of the byte. The OR depends on the
            // zero fill above, and an odd count leaves the last low half at 0.
            code[1 + i / 2] |= static_cast<uint8_t>(i % 2 == 0 ? digit << 4 : digit);
        }
    }
}

// Reads the layout written by GetBurstToneCode, except that the frequency in the low four bits of
// byte 0 is ignored. The old burst is cleared first, so a code without bit 4 means no burst.
void CRtTrcInfo::SetBurstToneCode(std::span<const uint8_t, kBurstCodeSize> code) {
    Guard guard(m_lock);
    m_fBurstToneFrequency = 0.0F;
    m_wBurstDigitCount = 0;
    m_strBurstDigits.clear();
    if ((code[0] & 0x10) == 0) {
        return;
    }
    // Below 32 the count bits are all 0, so with bit 4 set this is a tone: 0x13 is 19 and takes
    // this path, while 0x53 is 83 and goes on as 0x53 >> 5 = 2 digits.
    if (code[0] < 32) {
        m_fBurstToneFrequency = ToneCodeToFreq(static_cast<uint16_t>(code[1] << 8 | code[2]));
        return;
    }
    // Three bytes hold six digits; a count of 7 names a digit the code does not carry.
    m_wBurstDigitCount = static_cast<uint16_t>(std::min(code[0] >> 5, kMaxBurstDigits));
    for (size_t i = 0; i < m_wBurstDigitCount; ++i) {
        const uint8_t pair = code[1 + i / 2];
        m_strBurstDigits.push_back(DigitCharacter(i % 2 == 0 ? pair >> 4 : pair & 0x0F));
    }
}

void CRtTrcInfo::SetBurstToneName(std::string_view name) {
    Guard guard(m_lock);
    // Clearing first removes the tail of a longer earlier name, and copying one character less
    // than the array holds keeps a terminator at the end.
    m_burstToneName.fill('\0');
    std::copy_n(name.begin(), std::min(name.size(), m_burstToneName.size() - 1), m_burstToneName.begin());
}

void CRtTrcInfo::GetBurstToneName(std::span<char> buffer) const {
    if (buffer.empty()) {
        return;
    }
    Guard guard(m_lock);
    std::fill(buffer.begin(), buffer.end(), '\0');
    const size_t length =
        std::find(m_burstToneName.begin(), m_burstToneName.end(), '\0') - m_burstToneName.begin();
    // The last character of the buffer stays zero: a ten-character name in a buffer of five gives
    // four characters, and a buffer of one gets only the terminator.
    std::copy_n(m_burstToneName.begin(), std::min(length, buffer.size() - 1), buffer.begin());
}

void CRtTrcInfo::SetFrequency(uint8_t n) {
    Guard guard(m_lock);
    // Only the low four bits are kept, so 17 is stored as 1. The reported frequency is left as it
    // was.
    m_byFrequency = n & 0x0F;
}

void CRtTrcInfo::SetFrequencyAndReported(uint8_t n) {
    Guard guard(m_lock);
    m_byFrequency = n;
    m_byReportedFrequency = n;
}

uint8_t CRtTrcInfo::GetFrequency() const {
    return Read(m_byFrequency);
}

uint8_t CRtTrcInfo::GetReportedFrequency() const {
    return Read(m_byReportedFrequency);
}

int CRtTrcInfo::SendFrequencyName(int flag) {
    if (m_nMorseCodeId == 0) {
        return 1;
    }
    // The current frequency counts from 0 but GetFreqInfo is asked with a number counted from 1,
    // so frequency 0 looks up entry 1.
    const CFreqInfo* entry = flag != 0 ? GetFreqInfo(GetFrequency() + 1) : nullptr;
    const uint16_t address = CardDataAddress(m_card);
    // A stop request, a missing entry and an empty code all send the same command with a zero
    // parameter and no payload.
    if (entry == nullptr || entry->m_strFccCode.empty()) {
        return SendCardPacket(OwnCardPacket(address, CardOp::MorseId, 0, 0));
    }
    // The tone, its speed and level, then the text.
    CCardPacket packet = OwnCardPacket(address, CardOp::MorseId, 1, kMorsePayload);
    uint8_t toneHigh = 0;
    uint8_t toneLow = 0;
    PutToneCode(kMorseToneHz, toneHigh, toneLow);
    // Bytes 0 and 1 hold the tone, 2 is zero, 3 is the speed, and the level word fills 4 and 5.
    // The length at 6 and the text from 7 follow.
    packet.PutBytes(0, {toneHigh, toneLow, 0, kMorseSpeed}).PutWord(4, LevelToAmplitude19(kMorseLevelDb));
    const size_t length = std::min(entry->m_strFccCode.size(), kMorseTextMax);
    packet.PutByte(6, static_cast<uint8_t>(length));
    for (size_t i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(entry->m_strFccCode[i]);
        // Upper case of the ASCII letters; other bytes go as they are.
        packet.PutByte(7 + i, (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 'a' + 'A') : c);
    }
    return SendCardPacket(packet);
}

void CRtTrcInfo::SetEipTone(int32_t flag, uint16_t source) {
    Guard guard(m_lock);
    m_nEipTone = flag;
    m_wEipToneSource = source;
}

int32_t CRtTrcInfo::IsEipToneActive() const {
    return Read(m_nEipTone);
}

// Both values are read under one lock, so the source belongs to the returned flag. Separate reads
// could fall on either side of a SetEipTone call.
int32_t CRtTrcInfo::GetEipToneInfo(uint16_t& source) const {
    Guard guard(m_lock);
    source = m_wEipToneSource;
    return m_nEipTone;
}

int32_t CRtTrcInfo::IsTakenOver() const {
    return Read(m_nTakenOver);
}

void CRtTrcInfo::SetTakenOver(int32_t flag) {
    Store(m_nTakenOver, flag);
}

void CRtTrcInfo::SetSelected(int32_t flag) {
    Store(m_listen.m_nSelected, flag);
}

int32_t CRtTrcInfo::IsSelected() const {
    return Read(m_listen.m_nSelected);
}

void CRtTrcInfo::SetMuted(int32_t flag) {
    Store(m_listen.m_nMuted, flag);
}

int32_t CRtTrcInfo::IsMuted() const {
    return Read(m_listen.m_nMuted);
}

void CRtTrcInfo::SetVolumeLevel(uint8_t level) {
    Store(m_listen.m_byVolumeLevel, level);
}

uint8_t CRtTrcInfo::GetVolumeLevel() const {
    return Read(m_listen.m_byVolumeLevel);
}

void CRtTrcInfo::SetVolumeStep(uint8_t step) {
    Store(m_listen.m_byVolumeStep, step);
}

uint8_t CRtTrcInfo::GetVolumeStep() const {
    return Read(m_listen.m_byVolumeStep);
}

uint32_t CRtTrcInfo::GetVolumeSnapshot(uint32_t entry) const {
    Guard guard(m_lock);
    return m_listen.Snapshot(entry);
}

void CRtTrcInfo::SetCallLight(int32_t flag) {
    Store(m_nCallLight, flag);
}

int32_t CRtTrcInfo::GetCallLight() const {
    return Read(m_nCallLight);
}

void CRtTrcInfo::TakeBusyStatus(std::span<const uint8_t> packet) {
    // Type, source and frequency are in bytes 7 to 10; a shorter report is dropped.
    if (packet.size() < 11) {
        return;
    }
    const uint8_t type = CardPacket::ReportKind(packet);
    const bool busy = CardPacket::SubType(packet) != 0;
    const uint16_t source = CardPacket::ReportSource(packet);
    const uint8_t frequency = CardPacket::ReportDetail(packet);
    // The busy types that carry the channel's frequency, and the busy kind of each.
    const bool carriesFrequency = type <= 7 && type != 3 && type != kBusyTypePublicAddress;
    Guard guard(m_lock);
    // Public address busy is tracked apart from the channel's own busy kind. Its end clears the
    // flag but keeps the last source.
    if (type == kBusyTypePublicAddress) {
        m_nPaBusy = busy ? 1 : 0;
        if (busy) {
            m_wPaBusySource = source;
        }
        return;
    }
    // The end of a busy state clears the kind only for types that carry a frequency; for type 3 or
    // one above 7 nothing changes. While m_nLocalFreqChange is nonzero, the report updates the
    // reported frequency but not the current one.
    if (!busy) {
        if (carriesFrequency) {
            m_nBusyKind = 0;
            if (m_nLocalFreqChange == 0) {
                m_byFrequency = frequency;
            }
            m_byReportedFrequency = frequency;
        }
        return;
    }
    // A busy report moves only the reported frequency; the current one follows when a later report
    // says the channel is no longer busy.
    if (carriesFrequency) {
        m_byReportedFrequency = frequency;
    }
    static constexpr std::array<int32_t, 8> kBusyKindOfType = {1, 2, 3, 1, 0, 4, 5, 6};
    // Type 2 gives kind 3 and type 7 gives kind 6; the entry for type 4 is not reached, as that
    // type returned above. A type of 8 or more leaves the kind unchanged. If type 0 from one
    // position is followed by type 6 from another, the kind goes from 1 to 5 and the first
    // position stays as source.
    if (type < kBusyKindOfType.size()) {
        m_nBusyKind = kBusyKindOfType[type];
    }
    // Kinds 5 and 6 keep the position that made the channel busy.
    if (m_nBusyKind != 5 && m_nBusyKind != 6) {
        m_wBusySource = source;
    }
}

int32_t CRtTrcInfo::GetBusyState() const {
    return Read(m_nBusyKind);
}

uint16_t CRtTrcInfo::GetBusySource() const {
    return Read(m_wBusySource);
}

int32_t CRtTrcInfo::IsPaBusy() const {
    return Read(m_nPaBusy);
}

uint16_t CRtTrcInfo::GetPaBusySource() const {
    return Read(m_wPaBusySource);
}

int32_t CRtTrcInfo::IsBusyFromThisPosition() const {
    const CPositionStores* position = PositionStores();
    if (position == nullptr) {
        return 0;
    }
    // The own address is fetched before the card's lock is taken, so the call is not made with
    // this guard held. The busy source is not cleared when the channel becomes free, so a result
    // of 1 does not by itself mean the channel is busy now.
    const uint16_t own = position->GetOwnAddress();
    Guard guard(m_lock);
    return m_wBusySource == own ? 1 : 0;
}

void CRtTrcInfo::SetTalkDelay(int32_t flag) {
    Store(m_nTalkDelay, flag);
}

int32_t CRtTrcInfo::GetTalkDelay() const {
    return Read(m_nTalkDelay);
}

void CRtTrcInfo::TakePatchGroup(std::span<const uint8_t> packet) {
    if (packet.size() < 10) {
        return;
    }
    Guard guard(m_lock);
    // The helper receives references to the fields themselves, so the guard has to cover the whole
    // call.
    TakePatchReport(packet, m_byPatchGroup, m_wPatchSource, m_typeState[0]);
}

void CRtTrcInfo::SetPatchGroup(uint8_t group) {
    Store(m_byPatchGroup, group);
}

uint8_t CRtTrcInfo::GetPatchGroup() const {
    return Read(m_byPatchGroup);
}

uint8_t CRtTrcInfo::GetPreviousPatchGroup() const {
    // Type state 0 is the slot TakePatchGroup hands over for the earlier group. SetPatchGroup does
    // not touch it.
    return GetTypeState(0);
}

uint16_t CRtTrcInfo::GetPatchSource() const {
    return Read(m_wPatchSource);
}

void CRtTrcInfo::SetRepeaterState(int32_t state) {
    Store(m_nRepeaterState, state);
}

int32_t CRtTrcInfo::GetRepeaterState() const {
    return Read(m_nRepeaterState);
}

void CRtTrcInfo::SetR2MuteState(int32_t state) {
    Store(m_nR2MuteState, state);
}

int32_t CRtTrcInfo::GetR2MuteState() const {
    return Read(m_nR2MuteState);
}

void CRtTrcInfo::SetSelfRepeatState(int32_t state) {
    Store(m_nSelfRepeatState, state);
}

int32_t CRtTrcInfo::GetSelfRepeatState() const {
    return Read(m_nSelfRepeatState);
}

void CRtTrcInfo::SetPagingWord(int32_t value) {
    Store(m_nPagingWord, value);
}

int32_t CRtTrcInfo::GetPagingWord() const {
    return Read(m_nPagingWord);
}

// The caller holds the lock. At most seven characters are copied into the cleared array, so the
// eighth stays zero and ReadAni can take the id as a terminated string.
void CRtTrcInfo::StoreAni(AniRecord& record, std::string_view unitId) {
    record.m_id.fill('\0');
    std::copy_n(unitId.begin(), std::min(unitId.size(), record.m_id.size() - 1), record.m_id.begin());
    record.m_time = CTime::GetCurrentTime();
}

CTime CRtTrcInfo::ReadAni(const AniRecord& record, std::string& unitId) {
    unitId.assign(record.m_id.data());
    return record.m_time;
}

void CRtTrcInfo::SetLastAni(std::string_view unitId) {
    Guard guard(m_lock);
    StoreAni(m_lastAni, unitId);
}

void CRtTrcInfo::SetEmergencyAni(std::string_view unitId) {
    Guard guard(m_lock);
    StoreAni(m_emergencyAni, unitId);
}

CTime CRtTrcInfo::GetLastAni(std::string& unitId) const {
    Guard guard(m_lock);
    return ReadAni(m_lastAni, unitId);
}

CTime CRtTrcInfo::GetEmergencyAni(std::string& unitId) const {
    Guard guard(m_lock);
    return ReadAni(m_emergencyAni, unitId);
}

size_t CRtTrcInfo::SaveState(std::span<uint8_t> buffer) const {
    if (buffer.size() < kPackedStateSize) {
        return 0;
    }
    uint8_t* s = buffer.data();
    Guard guard(m_lock);
    // A card with only the repeater state at 1 gives 0x04 here. States other than 1 are lost in
    // this byte.
    s[0] = static_cast<uint8_t>(PackFlag(m_nCallLight, 0x01) | PackFlag(m_nR2MuteState, 0x02) |
                                PackFlag(m_nRepeaterState, 0x04) | PackFlag(m_nSelfRepeatState, 0x08) |
                                PackFlag(m_nTalkDelay, 0x10) | PackFlag(IsStandby(), 0x20) |
                                PackFlag(m_nEipTone, 0x40));
    s[1] = static_cast<uint8_t>(m_nBusyKind);
    s[2] = m_nPaBusy != 0 ? 1 : 0;
    PutWordLowFirst(s + 3, m_wPaBusySource);
    PutWordLowFirst(s + 5, m_wBusySource);
    s[7] = m_byFrequency;
    s[8] = m_byPatchGroup;
    PutWordLowFirst(s + 9, m_wPatchSource);
    SaveIo(s + 11);
    // The voter and status part starts at 13 and has the remaining 19 of the 32 bytes.
    SaveVoterAndStatus(s + 13);
    return kPackedStateSize;
}

// Offsets and bits must match SaveState. Fields outside the block, such as the reported frequency,
// the EIP tone source, the transmit words and the ANI records, keep their present values.
int CRtTrcInfo::RestoreState(std::span<const uint8_t> buffer) {
    if (buffer.size() < kPackedStateSize) {
        return 0;
    }
    const uint8_t* s = buffer.data();
    Guard guard(m_lock);
    m_nCallLight = (s[0] & 0x01) != 0 ? 1 : 0;
    m_nR2MuteState = (s[0] & 0x02) != 0 ? 1 : 0;
    m_nRepeaterState = (s[0] & 0x04) != 0 ? 1 : 0;
    m_nSelfRepeatState = (s[0] & 0x08) != 0 ? 1 : 0;
    m_nTalkDelay = (s[0] & 0x10) != 0 ? 1 : 0;
    SetStandby((s[0] & 0x20) != 0 ? 1 : 0);
    m_nEipTone = (s[0] & 0x40) != 0 ? 1 : 0;
    m_nBusyKind = s[1];
    m_nPaBusy = s[2];
    m_wPaBusySource = GetWordLowFirst(s + 3);
    m_wBusySource = GetWordLowFirst(s + 5);
    m_byFrequency = s[7];
    m_byPatchGroup = s[8];
    m_wPatchSource = GetWordLowFirst(s + 9);
    RestoreIo(s + 11);
    RestoreVoterAndStatus(s + 13);
    return 1;
}

CTrcTransmitState CRtTrcInfo::GetTransmitState() const {
    return Read(m_transmit);
}

void CRtTrcInfo::SetTransmitState(const CTrcTransmitState& state) {
    Store(m_transmit, state);
}

int32_t CRtTrcInfo::GetTransmitStateWord() const {
    return Read(m_transmit.m_nState);
}

void CRtTrcInfo::SetTransmitStateWord(int32_t word) {
    Store(m_transmit.m_nState, word);
}

void CRtTrcInfo::ClearTransmitState(const CQelMap* map) {
    // The event goes out before the words are cleared and without a lock taken here, so a handler
    // that reads them during the call still finds the old values. The copy comes last so that the
    // backup receives the cleared words.
    NotifyByResource(GetOwnLocation(), kEventChannelTransmit, 0, 0, nullptr);
    SetTransmitState({});
    CopyTransmitStateToBackup(map);
}

int32_t CRtTrcInfo::CopyTransmitStateToBackup(const CQelMap* map) const {
    if (HasBackup() == 0) {
        return 0;
    }
    const CQelMap& cards = map != nullptr ? *map : TheCardTable();
    auto* backup = dynamic_cast<CRtTrcInfo*>(cards.FindCard(GetBackupName()));
    // The cast gives null both for an unknown name and for a card of another type. A card that
    // finds itself under the backup name is skipped as well.
    if (backup == nullptr || backup == this) {
        return 0;
    }
    // Taken under this card's lock and stored under the backup's, never
    // holding both.
    const CTrcTransmitState state = GetTransmitState();
    // Two cards that name each other as backup could deadlock if each held its own lock while
    // waiting for the other's.
    backup->SetTransmitState(state);
    // A return of 0 can also follow a successful copy, when the word itself is 0, so it does not
    // prove that there is no backup.
    return state.m_nWord6;
}
