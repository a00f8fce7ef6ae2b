/*
 * Decides which position controls the system when the supervising one falls silent. A poll enables
 * the arbitration, and Tick then moves it from listening (phase 0) to contending (phase 1) and,
 * when the wait runs out, to taking the role. Packet handlers push the same state back or forward:
 * Yield returns to listening with a fresh silence timer, Contend restarts the announcement wait. A
 * supervising position leaves Tick at once, and a resigned one neither answers announcements nor
 * follows a request to arbitrate.
 */
#include "runtime/diag/bkgnd/CBkGndScpArbitration.h"

#include "model/CardOpcodes.h"
#include "model/NotificationIds.h"
#include "model/cards/CPicInfo.h"
#include "platform/TickCount.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CRtPicInfo.h"
#include "runtime/core/device/CPacketSender.h"
#include "runtime/diag/CErrorLog.h"
#include "runtime/diag/bkgnd/CBkGndAudioTests.h"
#include "runtime/diag/bkgnd/CBkGndDiagContext.h"

namespace {

constexpr int kCautionTemporaryScp = 405;

// Reads four bytes, lowest first, at `offset` behind the header: 01 00 00 00 gives 1. A packet too
// short for them reads as 0, so a truncated announcement counts as coming from a position that
// holds neither role.
uint32_t PayloadDword(std::span<const uint8_t> packet, size_t offset) {
    const size_t at = CardPacket::kHeaderSize + offset;
    if (packet.size() < at + 4) {
        return 0;
    }
    return static_cast<uint32_t>(packet[at]) | static_cast<uint32_t>(packet[at + 1]) << 8 |
           static_cast<uint32_t>(packet[at + 2]) << 16 | static_cast<uint32_t>(packet[at + 3]) << 24;
}

// The own position's PIC definition lets it become the temporary SCP (its
// "Leased T1" setting is 0).
bool MayBecomeTemporaryScp(const CPositionState& position) {
    const CPodInfo* own = position.GetOwnPicInfo();
    return own != nullptr && own->m_nLeasedT1 == 0;
}

}  // namespace

CBkGndScpArbitration::CBkGndScpArbitration(CBkGndDiagContext& context, CBkGndAudioTests& audioTests)
    : m_context(context), m_audioTests(audioTests) {
    const uint32_t now = m_context.Now();
    m_heardTime = now;
    m_announceTime = now;
}

// Clearing m_enabled keeps Tick idle until OnPositionPoll sets it again. m_announceTime can be 0
// here because it is read only in phase 1, and Contend sets it on the way there.
void CBkGndScpArbitration::Restart(uint32_t now) {
    m_phase = 0;
    m_heardTime = now;
    m_enabled = false;
    m_announceTime = 0;
}

void CBkGndScpArbitration::AnnounceScp(int scp, int temporaryScp) {
    CCardPacket packet(kAddrAllPositions, m_context.OwnAddress(), CardOp::ScpTakeover,
                       CardSub::ScpTakeover::Announce, 8);
    packet.PutDwordLE(0, static_cast<uint32_t>(scp));
    packet.PutDwordLE(4, static_cast<uint32_t>(temporaryScp));
    m_context.Send(packet);
}

void CBkGndScpArbitration::Contend() {
    m_announceTime = m_context.Now();
    m_phase = 1;
}

void CBkGndScpArbitration::Yield() {
    m_phase = 0;
    m_heardTime = m_context.Now();
}

void CBkGndScpArbitration::Tick() {
    if (m_context.IsSupervising() || !m_enabled) {
        return;
    }
    CPositionState& position = m_context.Position();
    const uint32_t now = m_context.Now();
    if (m_phase == 0) {
        if (TickDiff(m_heardTime, now) > kScpSilenceMs) {
            // The configured SCP announces itself as such, so positions that hear it yield at once
            // instead of comparing addresses.
            AnnounceScp(position.IsScp(), 0);
            Contend();
        }
        return;
    }
    if (TickDiff(m_announceTime, now) <= kAnnounceWaitMs) {
        return;
    }
    // Nobody made this position yield during the wait. The configured SCP activates its own role;
    // another position takes the temporary one only if its PIC definition allows it.
    if (position.IsScp() != 0) {
        position.m_nScpActive.store(1);
    } else if (MayBecomeTemporaryScp(position)) {
        position.SetTemporaryScp();
        m_context.RaiseError(kCautionTemporaryScp, m_context.OwnAddress());
        m_context.Post(NotifyId::BecameTscp, 0);
    }
    m_context.Post(NotifyId::UpdateBottomStatusBar, 0);
}

void CBkGndScpArbitration::OnScpAnnouncement(std::span<const uint8_t> packet, uint16_t source) {
    CPositionState& position = m_context.Position();
    if (position.IsScpResigned() != 0) {
        return;
    }
    // A position already in charge repeats its roles, which makes the contender that asked yield.
    if (m_context.IsSupervising()) {
        AnnounceScp(position.IsScp(), position.IsTemporaryScp());
        return;
    }
    const bool senderScp = PayloadDword(packet, 0) != 0;
    const bool senderTemporary = PayloadDword(packet, 4) != 0;
    if (senderScp || senderTemporary) {
        Yield();
        return;
    }
    // The configured SCP doesn't give way to a contender without a role, whatever its address; a
    // wait already begun runs on.
    if (position.IsScp() != 0) {
        return;
    }
    // Only the low 12 bits of the own address are compared. With own address 0x1005, source 7 is
    // not below 5, so this position announces itself and contends; source 3 makes it yield.
    if (source >= (m_context.OwnAddress() & 0x0FFF)) {
        AnnounceScp(0, 0);
        Contend();
    } else {
        Yield();
    }
}

void CBkGndScpArbitration::OnScpReturned() {
    CPositionState& position = m_context.Position();
    if (position.IsTemporaryScp() == 0) {
        return;
    }
    // The bus test is stopped while this position still holds the temporary role that ran it.
    m_audioTests.Stop();
    Yield();
    position.ClearTemporaryScp();
    m_context.Post(NotifyId::UpdateBottomStatusBar, 0);
    m_context.ClearError(kCautionTemporaryScp, m_context.OwnAddress());
    m_context.Log().ReevaluateAlarm();
}

void CBkGndScpArbitration::OnArbitrateRequest() {
    if (m_context.Position().IsScpResigned() != 0) {
        return;
    }
    AnnounceScp(0, 0);
    Contend();
}

void CBkGndScpArbitration::OnKeepAlive(uint16_t source) {
    if (m_context.IsSupervising()) {
        return;
    }
    // Each keep-alive restarts the 30 s of silence, but leaves the phase alone: a contention
    // already under way is ended by an announcement, not by this.
    m_heardTime = m_context.Now();
    // The position that keeps the system alive runs: should it fall silent
    // once this one supervises in its place, its loss is reported (410).
    if (CRtPicInfo* pic = m_context.FindPic(source); pic != nullptr && !m_context.IsOwnCardAddress(source)) {
        pic->SetReady(1);
        pic->SetInitialized(1);
    }
}

void CBkGndScpArbitration::OnBecomeTscp() {
    CPositionState& position = m_context.Position();
    if (!MayBecomeTemporaryScp(position)) {
        return;
    }
    position.SetTemporaryScp();
    m_context.RaiseError(kCautionTemporaryScp, m_context.OwnAddress());
    m_context.Post(NotifyId::UpdateBottomStatusBar, 0);
    m_context.Post(NotifyId::BecameTscp, 0);
}

void CBkGndScpArbitration::OnPositionPoll() {
    m_context.SendOwn(kAddrAllPositions, CardOp::PositionPoll, CardSub::PositionPoll::Reply);
    if (!m_context.IsSupervising()) {
        m_enabled = true;
        m_heardTime = m_context.Now();
    }
}
