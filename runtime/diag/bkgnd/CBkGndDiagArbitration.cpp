// The arbitration of the controlling position: opcode 136 to every
// position. A position that hears no sign of a supervising position for 30 s
// announces itself; after 5 s uncontested the configured SCP takes up its
// role and any other position that may becomes the temporary SCP. Of two
// contenders the lower address wins.

#include "model/CardOpcodes.h"
#include "model/NotificationIds.h"
#include "model/cards/CPicInfo.h"
#include "platform/TickCount.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CRtPicInfo.h"
#include "runtime/core/device/CPacketSender.h"
#include "runtime/diag/CErrorLog.h"
#include "runtime/diag/bkgnd/CBkGndDiagProcessHndlr.h"

namespace {

constexpr int kCautionTemporaryScp = 405;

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

void CBkGndDiagProcessHndlr::AnnounceScp(int scp, int temporaryScp) {
    CCardPacket packet(kAddrAllPositions, OwnAddress(), CardOp::ScpTakeover, CardSub::ScpTakeover::Announce,
                       8);
    packet.PutDwordLE(0, static_cast<uint32_t>(scp));
    packet.PutDwordLE(4, static_cast<uint32_t>(temporaryScp));
    Send(packet);
}

void CBkGndDiagProcessHndlr::ScpArbitrationTick() {
    if (IsSupervising() || !m_arbitrationEnabled) {
        return;
    }
    const uint32_t now = Now();
    if (m_scpPhase == 0) {
        if (TickDiff(m_scpHeardTime, now) > kScpSilenceMs) {
            AnnounceScp(Position().IsScp(), 0);
            m_announceTime = Now();
            m_scpPhase = 1;
        }
        return;
    }
    if (TickDiff(m_announceTime, now) <= kAnnounceWaitMs) {
        return;
    }
    if (Position().IsScp() != 0) {
        Position().m_nScpActive.store(1);
    } else if (MayBecomeTemporaryScp(Position())) {
        Position().SetTemporaryScp();
        RaiseError(kCautionTemporaryScp, OwnAddress());
        Post(NotifyId::BecameTscp, 0);
    }
    Post(NotifyId::UpdateBottomStatusBar, 0);
}

void CBkGndDiagProcessHndlr::OnScpAnnouncement(Packet packet, uint16_t source) {
    if (Position().IsScpResigned() != 0) {
        return;
    }
    if (IsSupervising()) {
        AnnounceScp(Position().IsScp(), Position().IsTemporaryScp());
        return;
    }
    const bool senderScp = PayloadDword(packet, 0) != 0;
    const bool senderTemporary = PayloadDword(packet, 4) != 0;
    if (senderScp || senderTemporary) {
        m_scpPhase = 0;
        m_scpHeardTime = Now();
        return;
    }
    if (Position().IsScp() != 0) {
        return;
    }
    if (source >= (OwnAddress() & 0x0FFF)) {
        AnnounceScp(0, 0);
        m_announceTime = Now();
        m_scpPhase = 1;
    } else {
        m_scpPhase = 0;
        m_scpHeardTime = Now();
    }
}

void CBkGndDiagProcessHndlr::OnScpReturned() {
    if (Position().IsTemporaryScp() == 0) {
        return;
    }
    StopAudioBusTest();
    m_scpPhase = 0;
    m_scpHeardTime = Now();
    Position().ClearTemporaryScp();
    Post(NotifyId::UpdateBottomStatusBar, 0);
    ClearError(kCautionTemporaryScp, OwnAddress());
    Log().ReevaluateAlarm();
}

void CBkGndDiagProcessHndlr::OnArbitrateRequest() {
    if (Position().IsScpResigned() != 0) {
        return;
    }
    AnnounceScp(0, 0);
    m_announceTime = Now();
    m_scpPhase = 1;
}

void CBkGndDiagProcessHndlr::OnKeepAlive(uint16_t source) {
    if (IsSupervising()) {
        return;
    }
    m_scpHeardTime = Now();
    // The position that keeps the system alive runs: should it fall silent
    // once this one supervises in its place, its loss is reported (410).
    if (CRtPicInfo* pic = FindPic(source); pic != nullptr && !IsOwnCardAddress(source)) {
        pic->SetReady(1);
        pic->SetInitialized(1);
    }
}

void CBkGndDiagProcessHndlr::OnBecomeTscp() {
    if (!MayBecomeTemporaryScp(Position())) {
        return;
    }
    Position().SetTemporaryScp();
    RaiseError(kCautionTemporaryScp, OwnAddress());
    Post(NotifyId::UpdateBottomStatusBar, 0);
    Post(NotifyId::BecameTscp, 0);
}
