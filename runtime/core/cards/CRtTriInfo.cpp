/*
 * Tracks a card of three receivers: reports from the card update its busy, patch and voter state,
 * other calls set call lights, selection and volume, and the settings are encoded into a
 * configuration block. Receiver numbers pass through ReceiverIndex before they index an array, so
 * a number out of range stores nothing. The state is guarded by m_lock, a recursive mutex, so a
 * method that holds it can call another that takes it again. SaveState and RestoreState share one
 * byte layout and must be changed together.
 */
#include "runtime/core/cards/CRtTriInfo.h"

#include <algorithm>

#include "platform/CardPacket.h"
#include "runtime/core/device/CFunctionHndlr.h"
#include "runtime/core/device/CardConversions.h"

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

// Loop tests of self-test byte 2: receivers 1 to 3 and the logging recorder.
constexpr CSelfTestBitError kLoopTestErrors[] = {{0x04, 115}, {0x08, 116}, {0x10, 117}, {0x20, 118}};

// Every program and test linking the runtime gets TRI runtime objects.
[[maybe_unused]] const bool kTriTypeRegistered = RegisterRadioCardType<CRtTriInfo, CTriInfo>(kCardTypeTri);

}  // namespace

CRtTriInfo::CRtTriInfo() = default;
CRtTriInfo::~CRtTriInfo() = default;

void CRtTriInfo::ResetStatus() {
    CTriInfo::ResetStatus();
    Guard guard(m_lock);
    m_callLights.fill(0);
    m_nBusy = 0;
    m_wBusySource = 0;
    m_patchGroups.fill(0);
    m_patchSources.fill(0);
    m_listen.fill({});
    ResetRadioState(kLoopAllPassed);
}

void CRtTriInfo::CheckSelfTest(CErrorReportHost* log, uint16_t location, int cardType) {
    CTriInfo::CheckSelfTest(log, location, cardType);
    RaiseSelfTestBitErrors(kLoopTestErrors, log, location);
}

void CRtTriInfo::CheckStatusChange(CErrorReportHost* log, uint16_t location, int cardType,
                                   std::span<const uint8_t> packet) {
    // Status byte B is packet byte 8, so a shorter packet is dropped whole and the base check does
    // not run for it either.
    if (packet.size() < 9) {
        return;
    }
    // This comes before the base check so that the voter interface is judged against fault byte 2
    // as it stood before the base check handled the packet.
    ApplyVoterInterface(GetFaultByte(2), CardPacket::StatusB(packet), location);
    CTriInfo::CheckStatusChange(log, location, cardType, packet);
}

int CRtTriInfo::StatusChanged(std::span<const uint8_t> packet) const {
    // The voter interface (B bit 1).
    return StatusBitsChanged(*this, packet, 0x00, 0x02);
}

uint16_t CRtTriInfo::SetAudioSlots(uint8_t slot0, uint8_t slot1, uint8_t slot2, uint8_t) {
    Guard guard(m_lock);
    m_audioSlots[0] = slot0;
    m_audioSlots[1] = slot1;
    m_audioSlots[2] = slot2;
    return 3;
}

size_t CRtTriInfo::BuildConfigBlock(std::span<uint8_t> buffer) const {
    if (buffer.size() < kConfigBlockSize) {
        return 0;
    }
    uint8_t* b = buffer.data();
    // Bytes 0 and 17 are not assigned below and stay 0, and byte 19 is built by OR alone, so the
    // block must be cleared first.
    std::fill_n(b, kConfigBlockSize, uint8_t{0});
    const bool paOutput = m_nLoggingOutput == 1 && IsAudioDistributionChannel() == 0;
    b[16] = LoggingLevelBits(m_fLoggingLevel, paOutput ? 1 : 0);
    // This plain assignment must stay ahead of the loop, which ORs the termination bits 0x20, 0x40
    // and 0x80 into the same byte.
    b[18] = m_nLoggingOutput == 0 ? 0x08 : 0;
    for (size_t i = 0; i < m_receivers.size(); ++i) {
        // Each setting has a group of three bytes, one per receiver, so the offsets 1, 4, 7, 10,
        // 13 and 20 fit exactly three receivers; a fourth would run into the next group.
        const CTriRcvrData& receiver = m_receivers[i];
        b[1 + i] = ReceiveLevelBits(receiver.m_fReceiveLevel);
        b[4 + i] = LevelToVoxCode(receiver.m_fMuteVoxLevel);
        b[7 + i] = LevelToVoxCode(receiver.m_fPatchVoxLevel);
        b[10 + i] = LevelToVoxCode(receiver.m_fCallLightVoxLevel);
        b[13 + i] = static_cast<uint8_t>(receiver.m_nCallLightDelay);
        if (receiver.m_n600OhmTermination == 1) {
            b[18] |= static_cast<uint8_t>(0x20 << i);
        }
        // Byte 19 gives each receiver two bits. The second receiver (i = 1) with both mute
        // settings on adds 0x04 and 0x08, together 0x0C.
        if (receiver.m_nMuteActiveHigh != 0) {
            b[19] |= static_cast<uint8_t>(0x01 << (2 * i));
        }
        if (receiver.m_nExternalMuteControl == 1) {
            b[19] |= static_cast<uint8_t>(0x02 << (2 * i));
        }
        b[20 + i] = static_cast<uint8_t>((receiver.m_nRx2175Notch != 0 ? 0x01 : 0) |
                                         (receiver.m_nRx1950Notch != 0 ? 0x02 : 0));
    }
    return kConfigBlockSize;
}

void CRtTriInfo::SetCallLight(int32_t flag, int receiver) {
    // Callers count from 1 here, so 3 becomes index 2, and 0 becomes -1 and is refused.
    const int r = ReceiverIndex(receiver - 1);
    if (r < 0) {
        return;
    }
    Guard guard(m_lock);
    m_callLights[static_cast<size_t>(r)] = flag;
}

int32_t CRtTriInfo::GetCallLight(int receiver) const {
    const int r = ReceiverIndex(receiver - 1);
    if (r < 0) {
        return 0;
    }
    Guard guard(m_lock);
    return m_callLights[static_cast<size_t>(r)];
}

void CRtTriInfo::TakeBusyStatus(std::span<const uint8_t> packet) {
    if (packet.size() < 10) {
        return;
    }
    Guard guard(m_lock);
    if (CardPacket::SubType(packet) == 1) {
        m_nBusy = 1;
        m_wBusySource = CardPacket::ReportSource(packet);
    } else {
        // The source is left as it was, so GetPaBusySource still gives the last busy source while
        // the card is idle.
        m_nBusy = 0;
    }
}

int32_t CRtTriInfo::IsPaBusy() const {
    return Read(m_nBusy);
}

uint16_t CRtTriInfo::GetPaBusySource() const {
    return Read(m_wBusySource);
}

void CRtTriInfo::TakePatchGroup(std::span<const uint8_t> packet) {
    if (packet.size() < 11) {
        return;
    }
    const int r = ReceiverIndex(CardPacket::ReportDetail(packet));
    if (r < 0) {
        return;
    }
    const auto i = static_cast<size_t>(r);
    Guard guard(m_lock);
    // The type state slot of the same index goes along because GetPreviousPatchGroup reads the
    // earlier group from there.
    TakePatchReport(packet, m_patchGroups[i], m_patchSources[i], m_typeState[i]);
}

uint8_t CRtTriInfo::GetPatchGroup(int n) const {
    const int r = ReceiverIndex(n);
    Guard guard(m_lock);
    return r < 0 ? 0 : m_patchGroups[static_cast<size_t>(r)];
}

uint8_t CRtTriInfo::GetPreviousPatchGroup(int n) const {
    const int r = ReceiverIndex(n);
    return r < 0 ? 0 : GetTypeState(r);
}

uint16_t CRtTriInfo::GetPatchSource(int n) const {
    const int r = ReceiverIndex(n);
    Guard guard(m_lock);
    return r < 0 ? 0 : m_patchSources[static_cast<size_t>(r)];
}

// The pointer to member picks the field, so the range check and the lock are written once for
// selection, mute and volume.
template <class T>
T CRtTriInfo::ReadReceiver(int n, T CChannelListenState::*field) const {
    const int r = ReceiverIndex(n);
    Guard guard(m_lock);
    return r < 0 ? T{} : m_listen[static_cast<size_t>(r)].*field;
}

// T is deduced from both the field and the value, so a caller's value must have exactly the
// field's type.
template <class T>
void CRtTriInfo::StoreReceiver(int n, T CChannelListenState::*field, T value) {
    const int r = ReceiverIndex(n);
    if (r >= 0) {
        Guard guard(m_lock);
        m_listen[static_cast<size_t>(r)].*field = value;
    }
}

void CRtTriInfo::SetSelected(int n, int32_t flag) {
    StoreReceiver(n, &CChannelListenState::m_nSelected, flag);
}

int32_t CRtTriInfo::IsSelected(int n) const {
    return ReadReceiver(n, &CChannelListenState::m_nSelected);
}

void CRtTriInfo::SetMuted(int n, int32_t flag) {
    StoreReceiver(n, &CChannelListenState::m_nMuted, flag);
}

int32_t CRtTriInfo::IsMuted(int n) const {
    return ReadReceiver(n, &CChannelListenState::m_nMuted);
}

void CRtTriInfo::SetVolumeLevel(int n, uint8_t level) {
    StoreReceiver(n, &CChannelListenState::m_byVolumeLevel, level);
}

uint8_t CRtTriInfo::GetVolumeLevel(int n) const {
    return ReadReceiver(n, &CChannelListenState::m_byVolumeLevel);
}

void CRtTriInfo::SetVolumeStep(int n, uint8_t step) {
    StoreReceiver(n, &CChannelListenState::m_byVolumeStep, step);
}

uint8_t CRtTriInfo::GetVolumeStep(int n) const {
    return ReadReceiver(n, &CChannelListenState::m_byVolumeStep);
}

uint32_t CRtTriInfo::GetVolumeSnapshot(uint32_t entry) const {
    // Bits 8 to 15 of the entry hold the receiver number from 1. An entry of 0x0302 gives index 2;
    // 0x0002 and 0x0502 are out of range, and max turns their -1 into index 0.
    const int r = std::max(ReceiverIndex(static_cast<int>((entry & 0xFFFF) >> 8) - 1), 0);
    Guard guard(m_lock);
    return m_listen[static_cast<size_t>(r)].Snapshot(entry);
}

size_t CRtTriInfo::SaveState(std::span<uint8_t> buffer) const {
    if (buffer.size() < kPackedStateSize) {
        return 0;
    }
    uint8_t* s = buffer.data();
    Guard guard(m_lock);
    // Receiver 2's call light is not packed.
    const bool callLight = m_callLights[0] == 1 || m_callLights[2] == 1;
    // The flags use bits 0, 3 and 5, and call lights, busy and standby are packed as on only when
    // their value is exactly 1.
    s[0] = static_cast<uint8_t>((callLight ? 0x01 : 0) | (m_nBusy == 1 ? 0x08 : 0) |
                                (IsStandby() == 1 ? 0x20 : 0));
    for (size_t i = 0; i < kReceivers; ++i) {
        s[1 + i] = m_patchGroups[i];
        PutWordLowFirst(s + 4 + 2 * i, m_patchSources[i]);
    }
    SaveIo(s + 10);
    PutWordLowFirst(s + 12, m_wBusySource);
    SaveVoterAndStatus(s + 14);
    return kPackedStateSize;
}

int CRtTriInfo::RestoreState(std::span<const uint8_t> buffer) {
    if (buffer.size() < kPackedStateSize) {
        return 0;
    }
    const uint8_t* s = buffer.data();
    Guard guard(m_lock);
    const int32_t callLight = (s[0] & 0x01) != 0 ? 1 : 0;
    // One bit stands for the first and third lights, so a saved {1, 0, 0} comes back as {1, 0, 1}.
    m_callLights = {callLight, 0, callLight};
    m_nBusy = (s[0] & 0x08) != 0 ? 1 : 0;
    SetStandby((s[0] & 0x20) != 0 ? 1 : 0);
    for (size_t i = 0; i < kReceivers; ++i) {
        // The current group must move to the type state before it is overwritten, or the previous
        // group would equal the restored one.
        m_typeState[i] = m_patchGroups[i];
        m_patchGroups[i] = s[1 + i];
        m_patchSources[i] = GetWordLowFirst(s + 4 + 2 * i);
    }
    RestoreIo(s + 10);
    m_wBusySource = GetWordLowFirst(s + 12);
    RestoreVoterAndStatus(s + 14);
    return 1;
}
