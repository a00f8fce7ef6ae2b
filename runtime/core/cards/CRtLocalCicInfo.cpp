/*
 * Checks the self-test and status of the PC's own interface card and turns the position's audio
 * settings into its configuration block. The flag set by SetCam selects between the two hardware
 * variants; it has to be right before the checks run, because the same self-test bits mean
 * different things in each. CheckDamPresence records in the position stores which extra audio
 * modules are needed, and CheckStatusChange then watches only the modules marked there. Without
 * position stores or an own PIC, the steps that depend on them are skipped.
 */
#include "runtime/core/cards/CRtLocalCicInfo.h"

#include <mutex>

#include "model/cards/CPicInfo.h"
#include "platform/CardPacket.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CardStatusChecks.h"
#include "runtime/core/device/CardConversions.h"
#include "runtime/core/state/CPositionStores.h"

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

constexpr int kDams = CAudioCardPresence::kDams;

// 1 when any speaker from `first` to `last` has a volume control.
bool AnySpeakerControlled(const CPicInfo& pic, int first, int last) {
    // Both ends of the range count, and a speaker without option data is taken as having no
    // control.
    for (int speaker = first; speaker <= last; ++speaker) {
        const CSpkrOptionData* option = pic.m_podInfo.GetSpkrOption(speaker);
        if (option != nullptr && option->m_nControl != CSpkrOptionData::kControlNone) {
            return true;
        }
    }
    return false;
}

// Only a setting of exactly 1 gives 1; another value or missing option data gives 0.
uint8_t XmitMuteByte(const CPicInfo& pic, int speaker) {
    const CSpkrOptionData* option = pic.m_podInfo.GetSpkrOption(speaker);
    return option != nullptr && option->m_nXmitMute == 1 ? 1 : 0;
}

}  // namespace

CRtLocalCicInfo::CRtLocalCicInfo() : CCardDef(kCardTypeCic) {
    m_localIo.Reset(this);
}

void CRtLocalCicInfo::ResetStatus() {
    m_localIo.Reset(this);
    CRtCardDef::ResetStatus();
}

void CRtLocalCicInfo::SetCam(int flag) {
    Guard guard(m_lock);
    m_nCam = flag;
}

int CRtLocalCicInfo::IsCam() const {
    Guard guard(m_lock);
    return m_nCam;
}

// Works on the stored self-test byte, so the self-test report must have been taken before. A clear
// bit means failure.
void CRtLocalCicInfo::CheckSelfTest(CErrorReportHost* log, uint16_t location, int cardType) {
    const uint8_t selfTest2 = GetSelfTestByte(2);
    if (IsCam() != 0) {
        // The module's four codecs, self-test byte 2 bits 2 to 5.
        for (int codec = 0; codec < 4; ++codec) {
            // Codec 2 is tested with 0x04 << 2 = 0x10 and raises 173 + 2 = 175. On a CIC that same
            // bit stands for the dual port RAM, which is why the CAM branch returns before the
            // checks below.
            if ((selfTest2 & (0x04 << codec)) == 0) {
                RaiseCardError(log, kErrFirstCamCodec + codec, location);
            }
        }
        return;
    }
    CRtCardDef::CheckSelfTest(log, location, cardType);
    if ((selfTest2 & 0x10) == 0) {
        RaiseCardError(log, kErrDualPortRam, location);
    }
    // This covers DAM 1 only; DAM 2 and DAM 3 are left to CheckDamPresence, which knows whether
    // they are needed.
    if ((selfTest2 & 0x20) == 0) {
        RaiseCardError(log, kErrFirstDamAbsent, location);
    }
}

void CRtLocalCicInfo::CheckStatusChange(CErrorReportHost* log, uint16_t, int cardType,
                                        std::span<const uint8_t> packet) {
    if (packet.size() < 9) {
        return;
    }
    const uint8_t statusA = CardPacket::StatusA(packet);
    const uint8_t statusB = CardPacket::StatusB(packet);
    // Both fault bytes are copied before any update, so every comparison below is against the
    // state from before this packet.
    const uint8_t fault1 = GetFaultByte(1);
    const uint8_t fault2 = GetFaultByte(2);

    // DAM 1's absence bit as raised so far stands for all three DAMs.
    CPositionStores* position = PositionStores();
    if (position != nullptr) {
        for (int dam = 0; dam < kDams; ++dam) {
            position->SetDamNotResponding(dam, (fault1 & 0x04) != 0 ? 1 : 0);
        }
    }
    UpdateFaultBit(statusA, fault1, 0x04, 1, kLocation, kErrFirstDamAbsent, log);
    // DAM 2 and DAM 3 are optional, so they are watched only once marked present; otherwise a
    // position that does not need them could get absence errors.
    if (position != nullptr && position->IsDamPresent(1) != 0) {
        UpdateFaultBit(statusA, fault1, 0x08, 1, kLocation, kErrFirstDamAbsent + 1, log);
    }
    if (position != nullptr && position->IsDamPresent(2) != 0) {
        UpdateFaultBit(statusA, fault1, 0x10, 1, kLocation, kErrFirstDamAbsent + 2, log);
    }
    if (IsCam() != 0) {
        // The module's supplies, status byte B bits 2 to 5.
        for (int supply = 0; supply < 4; ++supply) {
            // Supply 3 uses 0x04 << 3 = 0x20 in status byte B and fault byte 2, and error 238 + 3
            // = 241.
            UpdateFaultBit(statusB, fault2, static_cast<uint8_t>(0x04 << supply), 2, kLocation,
                           kErrFirstCamSupply + supply, log);
        }
    }
    CRtCardDef::CheckStatusChange(log, kLocation, cardType, packet);
}

int CRtLocalCicInfo::StatusChanged(std::span<const uint8_t> packet) const {
    return StatusBitsChanged(*this, packet, 0x80, 0x03);
}

int CRtLocalCicInfo::HasFault() const {
    return SelfTestShowsFault(*this);
}

const CPicInfo* CRtLocalCicInfo::OwnPositionPic() const {
    const CCardTable* table = GetCardTable();
    return table != nullptr ? table->OwnPositionCard() : nullptr;
}

// Writes the whole block or nothing: both conditions are tested before the first byte is stored.
size_t CRtLocalCicInfo::BuildConfigBlock(std::span<uint8_t> buffer) const {
    const CPicInfo* pic = OwnPositionPic();
    if (pic == nullptr || buffer.size() < kConfigBlockSize) {
        return 0;
    }
    const CPodInfo& pod = pic->m_podInfo;
    buffer[0] = 0;
    // Sensitivities enter with their sign reversed, so a lower one asks for a higher value: -50
    // gives 50 - 33.3875 = 16.6125, and -60 gives 26.6125. Each input has its own offset.
    buffer[1] = DbToAttenuatorBits(-pod.m_fHeadsetMicSensitivity - 33.3875f);
    buffer[2] = DbToAttenuatorBits(-pod.m_fDynamicMicSensitivity - 55.9836f);
    buffer[3] = DbToAttenuatorBits(-pod.m_fExtEncoderSensitivity - 21.706f);
    buffer[4] = DbToAttenuatorBits(-pod.m_fTalkInSensitivity - 20.206f);
    // Output levels keep their sign, so here a higher level gives a higher value, the reverse of
    // the sensitivities above.
    buffer[5] = DbToAttenuatorBits(pod.m_fTalkOutLevel + 17.1319f);
    buffer[6] = LevelToVoxCode(pod.m_fPhonePatchVoxLevel);
    buffer[7] = DbToAttenuatorBits(pod.m_fSelectTxRecordLevel + 12.757f);
    buffer[8] = DbToAttenuatorBits(pod.m_fUnselectRecordLevel + 12.757f);
    buffer[9] = pod.m_nTransmitMonitor == 1 ? 1 : 0;
    // Speakers 0, 1 and 4 to 13; speakers 2, 3 and 14 are not in the block.
    buffer[10] = XmitMuteByte(*pic, 0);
    buffer[11] = XmitMuteByte(*pic, 1);
    // Speaker 4 lands at 8 + 4 = 12, right after speaker 1, and speaker 13 at 21, just before the
    // footswitch byte.
    for (int speaker = 4; speaker <= 13; ++speaker) {
        buffer[static_cast<size_t>(8 + speaker)] = XmitMuteByte(*pic, speaker);
    }
    buffer[22] = static_cast<uint8_t>(pod.m_nLeftFootswitch);
    return kConfigBlockSize;
}

int CRtLocalCicInfo::ConfigMatches(std::span<const uint8_t> block) const {
    return ConfigBlockMatches(*this, block);
}

// One controlled speaker in 6 to 9 is enough to need DAM 2, and one in 10 to 13 to need DAM 3. The
// present mark is only ever set here, never cleared.
void CRtLocalCicInfo::CheckDamPresence(CErrorReportHost* log, uint16_t location) {
    const CPicInfo* pic = OwnPositionPic();
    CPositionStores* position = PositionStores();
    if (pic == nullptr || position == nullptr) {
        return;
    }
    const bool needDam2 = AnySpeakerControlled(*pic, 6, 9);
    const bool needDam3 = AnySpeakerControlled(*pic, 10, 13);
    if ((!needDam2 && !needDam3) || IsCam() != 0) {
        return;
    }
    const uint8_t selfTest2 = GetSelfTestByte(2);
    // DAM 2 (index 1) answers in bit 6, DAM 3 (index 2) in bit 7.
    const bool needed[kDams] = {false, needDam2, needDam3};
    // Starts at index 1 because DAM 1 is checked in CheckSelfTest.
    for (int dam = 1; dam < kDams; ++dam) {
        if (!needed[dam]) {
            continue;
        }
        // Marked present even if the self-test bit is clear, so that CheckStatusChange goes on
        // watching a module that is needed but silent.
        position->SetDamPresent(dam, 1);
        // Index 1 tests 0x40 and raises 121; index 2 tests 0x80 and raises 122.
        if ((selfTest2 & (0x20 << dam)) == 0) {
            RaiseCardError(log, kErrFirstDamAbsent + dam, location);
            position->SetDamNotResponding(dam, 1);
        }
    }
}

// The argument has two readings: 1 to 3 is a DAM number, another value is a bit mask. DAM 3 tests
// 0x10 << 3 = 0x80. The masks 1, 2 and 3 therefore cannot be asked for, and 0 gives 0 on a CIC.
int CRtLocalCicInfo::IsDamBitSet(int n) const {
    if (IsCam() != 0) {
        return 1;
    }
    const uint8_t selfTest2 = GetSelfTestByte(2);
    if (n >= 1 && n <= kDams) {
        return (selfTest2 & (0x10 << n)) != 0 ? 1 : 0;
    }
    return (selfTest2 & n) != 0 ? 1 : 0;
}
