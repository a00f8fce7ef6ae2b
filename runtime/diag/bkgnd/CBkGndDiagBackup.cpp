// Redundant card switching: a failed active card hands its channel or lines
// to its standby partner, and every switch is announced to the cards and to
// all positions (opcode 134).

#include "model/CardOpcodes.h"
#include "model/NotificationIds.h"
#include "runtime/core/cards/CRtQplInfo.h"
#include "runtime/core/cards/CRtQtiInfo.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/core/cards/CRtTriInfo.h"
#include "runtime/core/device/CPacketSender.h"
#include "runtime/diag/bkgnd/BkGndDiagCards.h"
#include "runtime/diag/bkgnd/CBkGndDiagProcessHndlr.h"

namespace {

// Packs both cards into one notification parameter, the old card in the upper 16 bits and the new
// one in the lower. Old card 5 and new card 6 give 0x00050006.
intptr_t SwitchParam(uint16_t oldCard, uint16_t newCard) {
    return static_cast<intptr_t>(static_cast<uint32_t>(oldCard) << 16 | newCard);
}

}  // namespace

// Sends four packets: for each card, one to the card itself and then the same order to all
// positions. The card number travels in the payload, so it still names the card once the
// destination has been changed.
void CBkGndDiagProcessHndlr::SendActiveStandby(uint16_t standby, uint16_t active) {
    const uint16_t own = OwnAddress();
    auto order = [&](uint16_t card, uint8_t subtype) {
        CCardPacket packet(card, own, CardOp::OnLine, subtype, 2);
        packet.PutWordLE(0, card);
        Send(packet);
        packet.PutWordLE(0, card);
        CardPacket::SetDestination(std::span<uint8_t>(packet.Data(), CardPacket::kMaxSize),
                                   kAddrAllPositions);
        Send(packet);
    };
    // The card giving up its role is ordered first, so the standby order is handed to the sender
    // before its partner is told to become active.
    order(standby, CardSub::OnLine::Standby);
    order(active, CardSub::OnLine::Active);
}

// Acts only on a supervising position and only for a TRC card; for other card types the cast
// yields null and nothing happens.
void CBkGndDiagProcessHndlr::SwitchTrcToBackup(CCardDef& failed, uint16_t address) {
    auto* trc = dynamic_cast<CRtTrcInfo*>(&failed);
    if (!IsSupervising() || trc == nullptr) {
        return;
    }
    CRtTrcInfo* partner = RadioPartnerOf(Cards(), *trc);
    // A card already on standby carries no active role to hand over, so its failure causes neither
    // a switch nor a notification.
    if (partner == nullptr || trc->IsStandby() != 0) {
        return;
    }
    const uint16_t partnerIndex = CardIndexOf(*partner);
    // With a partner that is not ready, the standby flags stay as they were and only the failed
    // backup is reported.
    if (partner->GetCardState() != CRtCardDef::kCardReady) {
        Post(NotifyId::BackupTrcFailure, SwitchParam(address, partnerIndex));
        return;
    }
    // Both flags change together, before the orders go out, so one card of the pair stays marked
    // active.
    trc->SetStandby(1);
    partner->SetStandby(0);
    SendActiveStandby(address, partnerIndex);
    Post(NotifyId::SwitchToTrcBackup, SwitchParam(address, partnerIndex));
}

// Follows the same steps as SwitchTrcToBackup for a TRI card, with notifications of its own.
void CBkGndDiagProcessHndlr::SwitchTriToBackup(CCardDef& failed, uint16_t address) {
    auto* tri = dynamic_cast<CRtTriInfo*>(&failed);
    if (!IsSupervising() || tri == nullptr) {
        return;
    }
    CRtTriInfo* partner = RadioPartnerOf(Cards(), *tri);
    if (partner == nullptr || tri->IsStandby() != 0) {
        return;
    }
    const uint16_t partnerIndex = CardIndexOf(*partner);
    if (partner->GetCardState() != CRtCardDef::kCardReady) {
        Post(NotifyId::BackupTriFailure, SwitchParam(address, partnerIndex));
        return;
    }
    tri->SetStandby(1);
    partner->SetStandby(0);
    SendActiveStandby(address, partnerIndex);
    Post(NotifyId::SwitchToTriBackup, SwitchParam(address, partnerIndex));
}

void CBkGndDiagProcessHndlr::SwitchQplToBackup(CCardDef& /*failed*/, uint16_t address) {
    Post(NotifyId::QplFailure, address);
}

void CBkGndDiagProcessHndlr::SwitchQtiToBackup(CCardDef& /*failed*/, uint16_t address) {
    Post(NotifyId::QplFailure, address);
}

void CBkGndDiagProcessHndlr::OnSwitchOrder(Packet /*packet*/) {}

void CBkGndDiagProcessHndlr::CheckPeriodicSwitch(CCardDef& /*card*/, uint16_t /*address*/) {}
