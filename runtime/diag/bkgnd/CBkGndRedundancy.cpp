/*
 * Moves the work of a card to its redundant partner and keeps the position's picture of both in
 * step. There are three ways in: the failure of an active card, an order naming the card that is
 * to be active, and a periodic change that puts a rested standby card to work. Each flips the
 * standby flags and carries over the state the new card needs, for radio cards through
 * CopyTrcState or CopyTriState and for line cards through SwapLineCards. Failure and periodic
 * changes also order the cards and tell the positions; a received order is only followed locally.
 */
#include "runtime/diag/bkgnd/CBkGndRedundancy.h"

#include <functional>

#include "model/CardOpcodes.h"
#include "model/NotificationIds.h"
#include "platform/TickCount.h"
#include "runtime/core/cards/CRtQplInfo.h"
#include "runtime/core/cards/CRtQtiInfo.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/core/cards/CRtTriInfo.h"
#include "runtime/core/device/CPacketSender.h"
#include "runtime/diag/bkgnd/BkGndDiagCards.h"
#include "runtime/diag/bkgnd/CBkGndDiagContext.h"

namespace {

// The old card goes into the high word and the new one into the low word: 0x0012 and 0x0034 give
// 0x00120034. The cast comes before the shift so that it is done unsigned.
intptr_t SwitchParam(uint16_t oldCard, uint16_t newCard) {
    return static_cast<intptr_t>(static_cast<uint32_t>(oldCard) << 16 | newCard);
}

}  // namespace

// The standby order goes out before the active one, so the old card is told to step back before
// its partner is told to take over.
void CBkGndRedundancy::SendActiveStandby(uint16_t standby, uint16_t active) {
    const uint16_t own = m_context.OwnAddress();
    auto order = [&](uint16_t card, uint8_t subtype) {
        CCardPacket packet(card, own, CardOp::OnLine, subtype, 2);
        // The card is named in the payload as well, because the second sending goes to all
        // positions and its destination no longer tells which card is meant.
        packet.PutWordLE(0, card);
        m_context.Send(packet);
        packet.PutWordLE(0, card);
        CardPacket::SetDestination(std::span<uint8_t>(packet.Data(), CardPacket::kMaxSize),
                                   kAddrAllPositions);
        m_context.Send(packet);
    };
    order(standby, CardSub::OnLine::Standby);
    order(active, CardSub::OnLine::Active);
}

// Only the supervising position switches, and only when the failed card was the active one; the
// failure of a standby card changes nothing here. Without a partner the method returns with no
// notification.
void CBkGndRedundancy::SwitchTrcToBackup(CCardDef& failed, uint16_t address) {
    auto* trc = dynamic_cast<CRtTrcInfo*>(&failed);
    if (!m_context.IsSupervising() || trc == nullptr) {
        return;
    }
    CRtTrcInfo* partner = RadioPartnerOf(m_context.Cards(), *trc);
    if (partner == nullptr || trc->IsStandby() != 0) {
        return;
    }
    const uint16_t partnerIndex = CardIndexOf(*partner);
    // A partner that is not ready cannot take over. The flags stay as they are and the window side
    // hears of the backup's failure instead.
    if (partner->GetCardState() != CRtCardDef::kCardReady) {
        m_context.Post(NotifyId::BackupTrcFailure, SwitchParam(address, partnerIndex));
        return;
    }
    trc->SetStandby(1);
    partner->SetStandby(0);
    SendActiveStandby(address, partnerIndex);
    // The destination comes first: the partner receives the state, the failed card supplies it.
    CopyTrcState(*partner, *trc, true);
    m_context.Post(NotifyId::SwitchToTrcBackup, SwitchParam(address, partnerIndex));
}

// Follows the same steps as SwitchTrcToBackup, with the state of three receivers to carry over.
void CBkGndRedundancy::SwitchTriToBackup(CCardDef& failed, uint16_t address) {
    auto* tri = dynamic_cast<CRtTriInfo*>(&failed);
    if (!m_context.IsSupervising() || tri == nullptr) {
        return;
    }
    CRtTriInfo* partner = RadioPartnerOf(m_context.Cards(), *tri);
    if (partner == nullptr || tri->IsStandby() != 0) {
        return;
    }
    const uint16_t partnerIndex = CardIndexOf(*partner);
    if (partner->GetCardState() != CRtCardDef::kCardReady) {
        m_context.Post(NotifyId::BackupTriFailure, SwitchParam(address, partnerIndex));
        return;
    }
    tri->SetStandby(1);
    partner->SetStandby(0);
    SendActiveStandby(address, partnerIndex);
    CopyTriState(*partner, *tri, true);
    m_context.Post(NotifyId::SwitchToTriBackup, SwitchParam(address, partnerIndex));
}

// ---- State copy ----

namespace {

// The select and volume state of a channel (receiver 0) or of a TRI's
// receiver 1 to 3 to the own PIC: 72 when the new card's channel is selected
// here (its flags: 2 selected, plus 1 while the position selects several
// channels at once), then 81.
void SendListenState(bool simulSelect, const std::function<void(const CCardPacket&)>& send, uint16_t own,
                     uint16_t destIndex, int receiver, bool destSelected, bool sourceSelected,
                     uint8_t sourceVolume) {
    // The receiver number sits in the high four bits: receiver 2 gives 0x20, and a channel without
    // receivers gives 0.
    const auto r = static_cast<uint8_t>(receiver * 16);
    const auto index = static_cast<uint8_t>(destIndex);
    if (destSelected) {
        send(CCardPacket(kAddrOwnPosition, own, CardOp::Select, 0,
                         {r, index, static_cast<uint8_t>((sourceSelected ? 2 : 0) | (simulSelect ? 1 : 0))}));
    }
    // A selected source is sent with level 15 and a closing 1, whatever its volume. An unselected
    // one with volume 6 is sent as 6 and 0.
    send(CCardPacket(kAddrOwnPosition, own, CardOp::Level, 0,
                     {r, index, static_cast<uint8_t>(sourceSelected ? 15 : sourceVolume),
                      static_cast<uint8_t>(sourceSelected ? 1 : 0)}));
}

}  // namespace

// `send` tells whether this position also brings the card itself up to date. Burst tone and
// listening state are taken over in either case, and the own PIC hears of the latter even when
// `send` is false.
void CBkGndRedundancy::CopyTrcState(CRtTrcInfo& dest, CRtTrcInfo& source, bool send) {
    const uint16_t own = m_context.OwnAddress();
    const uint16_t destIndex = CardIndexOf(dest);
    const std::function<void(const CCardPacket&)> sender = [this](const CCardPacket& packet) {
        m_context.Send(packet);
    };
    // The burst tone, whole.
    if (source.GetBurstDigitCount() != 0) {
        dest.SetBurstDtmfDigits(source.GetBurstDigitCount(), source.GetBurstDigits());
    } else {
        dest.SetBurstToneFrequency(source.GetBurstToneFrequency());
    }
    // Must run before SetSelected below: it needs to know whether the new card was selected until
    // now, and that call overwrites the answer.
    SendListenState(m_context.IsSimulSelectOn(), sender, own, destIndex, 0, dest.IsSelected() != 0,
                    source.IsSelected() != 0, source.GetVolumeLevel());
    // The channel's listening state at this position.
    dest.SetSelected(source.IsSelected());
    dest.SetMuted(source.IsMuted());
    dest.SetVolumeLevel(source.GetVolumeLevel());
    dest.SetVolumeStep(source.GetVolumeStep());
    if (!send) {
        return;
    }
    // Sends a setting and records it at the new card only where the two differ. With repeater
    // state 1 at the source and 0 at the destination, a packet with the byte 1 goes out and the
    // destination is set to 1; equal values cause no traffic.
    auto one = [&](uint8_t opcode, int32_t from, int32_t to, auto apply) {
        if (from != to) {
            m_context.Send(CCardPacket(destIndex, own, opcode, 0, {static_cast<uint8_t>(from)}));
            apply(from);
        }
    };
    one(CardOp::R2Mute, source.GetR2MuteState(), dest.GetR2MuteState(),
        [&](int32_t v) { dest.SetR2MuteState(v); });
    one(CardOp::ChannelRepeater, source.GetRepeaterState(), dest.GetRepeaterState(),
        [&](int32_t v) { dest.SetRepeaterState(v); });
    one(CardOp::ChannelSelfRepeat, source.GetSelfRepeatState(), dest.GetSelfRepeatState(),
        [&](int32_t v) { dest.SetSelfRepeatState(v); });
    one(CardOp::Frequency, source.GetFrequency(), dest.GetFrequency(),
        [&](int32_t v) { dest.SetFrequency(static_cast<uint8_t>(v)); });
    if (source.GetPatchGroup() != dest.GetPatchGroup()) {
        // The last argument is the receiver, which is 0 for a card with a single channel.
        SendPatchGroup(destIndex, source.GetPatchGroup(), source.GetPatchSource(), 0);
        dest.SetPatchGroup(source.GetPatchGroup());
    }
    SendRelayAndVoter(destIndex, dest, source);
    dest.SendFrequencyName(1);
    source.SendFrequencyName(0);
}

void CBkGndRedundancy::CopyTriState(CRtTriInfo& dest, CRtTriInfo& source, bool send) {
    const uint16_t own = m_context.OwnAddress();
    const uint16_t destIndex = CardIndexOf(dest);
    const std::function<void(const CCardPacket&)> sender = [this](const CCardPacket& packet) {
        m_context.Send(packet);
    };
    // The loop counts receivers from 0, while SendListenState takes 1 to 3, since 0 stands for a
    // channel there. As in CopyTrcState, the packets go out before the destination's selection is
    // overwritten.
    for (int n = 0; n < 3; ++n) {
        SendListenState(m_context.IsSimulSelectOn(), sender, own, destIndex, n + 1, dest.IsSelected(n) != 0,
                        source.IsSelected(n) != 0, source.GetVolumeLevel(n));
        dest.SetSelected(n, source.IsSelected(n));
        dest.SetMuted(n, source.IsMuted(n));
        dest.SetVolumeLevel(n, source.GetVolumeLevel(n));
        dest.SetVolumeStep(n, source.GetVolumeStep(n));
    }
    if (!send) {
        return;
    }
    // Patch orders number the receivers from 0, unlike the listening packets above: the third
    // receiver is 2 here and 3 there.
    for (int n = 0; n < 3; ++n) {
        if (source.GetPatchGroup(n) != dest.GetPatchGroup(n)) {
            SendPatchGroup(destIndex, source.GetPatchGroup(n), source.GetPatchSource(n),
                           static_cast<uint8_t>(n));
        }
    }
    SendRelayAndVoter(destIndex, dest, source);
}

// 76 to the new card on behalf of the position that set the patch group.
void CBkGndRedundancy::SendPatchGroup(uint16_t destIndex, uint8_t patch, uint16_t setBy, uint8_t receiver) {
    // `setBy` stands as the packet's sender and again in the payload, high byte first: 0x0123 is
    // sent as 0x01, 0x23. The subtype is 1 for a patch group other than zero and 0 for none.
    CCardPacket packet(destIndex, setBy, CardOp::ChannelPatch, static_cast<uint8_t>(patch != 0 ? 1 : 0),
                       {patch, static_cast<uint8_t>(setBy >> 8), static_cast<uint8_t>(setBy), receiver});
    m_context.Send(packet);
}

// Shared by both radio card types. Relays and voter control are each sent only when they differ,
// and the new card's record is updated along with the packet, so a second call with the same
// source sends nothing.
template <class R>
void CBkGndRedundancy::SendRelayAndVoter(uint16_t destIndex, R& dest, const R& source) {
    const uint16_t own = m_context.OwnAddress();
    const uint8_t relays = source.GetAuxIo().GetRelays();
    if (relays != dest.GetAuxIo().GetRelays()) {
        m_context.Send(CCardPacket(destIndex, own, CardOp::CardRelays, 0, {relays}));
        dest.GetAuxIo().SetRelays(relays);
    }
    uint8_t from1 = 0;
    uint8_t from2 = 0;
    uint8_t to1 = 0;
    uint8_t to2 = 0;
    source.GetVoterState().GetVoterControl(from1, from2);
    dest.GetVoterState().GetVoterControl(to1, to2);
    // The two voter bytes travel as a pair: with 1, 0 at the source and 1, 2 at the destination,
    // both source bytes are sent though only the second differs.
    if (from1 != to1 || from2 != to2) {
        m_context.Send(CCardPacket(destIndex, own, CardOp::VoterControl, 0, {from1, from2}));
        dest.GetVoterState().SetVoterControl(from1, from2);
    }
}

// ---- Four-line cards ----

template <class R>
void CBkGndRedundancy::SwapLineCards(R& newActive, R& newStandby, bool send) {
    // The card taking the lines over carries on with their calls: each
    // line's state, owner, patch and conference come from the card that had
    // them.
    for (int line = 0; line < static_cast<int>(R::kTelLineCount); ++line) {
        // The copy goes one way; the card going to standby keeps its own line records.
        newActive.SetLineSnapshot(newStandby.GetLineSnapshot(line), line);
    }
    newActive.SetStandby(0);
    newStandby.SetStandby(1);
    // Mind the order of the arguments: SendActiveStandby takes the standby card first, this method
    // the active one.
    if (send) {
        SendActiveStandby(CardIndexOf(newStandby), CardIndexOf(newActive));
    }
}

// The partner must be ready and also in service, which the radio cards do not ask for. In every
// other case, including a failed standby card or one without a partner, the failure is posted.
// `partner` is null whenever the cast fails, so testing it first also guards the use of `qpl`.
void CBkGndRedundancy::SwitchQplToBackup(CCardDef& failed, uint16_t address) {
    auto* qpl = dynamic_cast<CRtQplInfo*>(&failed);
    CRtQplInfo* partner = qpl != nullptr ? qpl->GetBackupPartner(&m_context.Cards()) : nullptr;
    if (partner != nullptr && qpl->IsStandby() == 0 && partner->GetCardState() == CRtCardDef::kCardReady &&
        partner->GetInService() != 0) {
        SwapLineCards(*partner, *qpl, true);
        return;
    }
    m_context.Post(NotifyId::QplFailure, address);
}

void CBkGndRedundancy::SwitchQtiToBackup(CCardDef& failed, uint16_t address) {
    auto* qti = dynamic_cast<CRtQtiInfo*>(&failed);
    CRtQtiInfo* partner = qti != nullptr ? qti->GetBackupPartner(&m_context.Cards()) : nullptr;
    if (partner != nullptr && qti->IsStandby() == 0 && partner->GetCardState() == CRtCardDef::kCardReady &&
        partner->GetInService() != 0) {
        SwapLineCards(*partner, *qti, true);
        // Beyond what a QPL switch does, the card that took over is named in a further
        // notification.
        m_context.Post(NotifyId::CheckForAliControllerFailure, CardIndexOf(*partner));
        return;
    }
    m_context.Post(NotifyId::QplFailure, address);
}

// ---- Orders from the supervising position and periodic switching ----

void CBkGndRedundancy::OnSwitchOrder(std::span<const uint8_t> packet) {
    // An order too short to hold the card's word is dropped without an answer.
    if (packet.size() < CardPacket::kHeaderSize + 2) {
        return;
    }
    // The word comes low byte first and is cut to 12 bits: the bytes 0x34, 0x12 give 0x1234 and so
    // card 0x234.
    const auto named = static_cast<uint16_t>(
        (packet[CardPacket::kHeaderSize] | packet[CardPacket::kHeaderSize + 1] << 8) & 0x0FFF);
    CCardDef* card = m_context.Cards().GetCard(named);
    // The named card becomes the active one and its partner the standby. An empty table entry
    // fails each cast, as does a card of another type, and nothing happens.
    if (auto* trc = dynamic_cast<CRtTrcInfo*>(card)) {
        if (CRtTrcInfo* partner = RadioPartnerOf(m_context.Cards(), *trc)) {
            trc->SetStandby(0);
            partner->SetStandby(1);
            // With `send` false the card gets no settings from here; only the local records and
            // the own PIC follow the change.
            CopyTrcState(*trc, *partner, false);
            m_context.Post(NotifyId::SwitchToTrcBackup, SwitchParam(CardIndexOf(*partner), named));
        }
    } else if (auto* tri = dynamic_cast<CRtTriInfo*>(card)) {
        if (CRtTriInfo* partner = RadioPartnerOf(m_context.Cards(), *tri)) {
            tri->SetStandby(0);
            partner->SetStandby(1);
            CopyTriState(*tri, *partner, false);
            m_context.Post(NotifyId::SwitchToTriBackup, SwitchParam(CardIndexOf(*partner), named));
        }
    } else if (auto* qpl = dynamic_cast<CRtQplInfo*>(card)) {
        if (CRtQplInfo* partner = qpl->GetBackupPartner(&m_context.Cards())) {
            // The line states are taken over in the local records alone, with no packet and no
            // notification.
            SwapLineCards(*qpl, *partner, false);
        }
    } else if (auto* qti = dynamic_cast<CRtQtiInfo*>(card)) {
        if (CRtQtiInfo* partner = qti->GetBackupPartner(&m_context.Cards())) {
            SwapLineCards(*qti, *partner, false);
        }
    }
}

// `card` is the standby card that may be due for work; its partner is the one now active. Being
// called for the active card of a pair does nothing.
void CBkGndRedundancy::CheckPeriodicSwitch(CCardDef& card, uint16_t address) {
    if (!m_context.IsRunning() || !m_context.IsSupervising()) {
        return;
    }
    const uint32_t now = m_context.Now();
    // A generic lambda, so that one test serves both radio card types: on standby for more than
    // kPeriodicSwitchMs, ready and in service.
    auto standbyLongEnough = [&](const auto& self) {
        return self.IsStandby() != 0 && TickDiff(self.GetStandbyTime(), now) > kPeriodicSwitchMs &&
               self.GetCardState() == CRtCardDef::kCardReady && self.GetInService() != 0;
    };
    if (auto* trc = dynamic_cast<CRtTrcInfo*>(&card)) {
        CRtTrcInfo* partner = RadioPartnerOf(m_context.Cards(), *trc);
        // The active partner must be quiet, with no call light, not busy and its PA free, so that
        // the change does not cut into traffic. If it is not, the switch waits for a later call.
        if (partner != nullptr && standbyLongEnough(*trc) && partner->GetCallLight() == 0 &&
            partner->GetBusyState() == 0 && partner->IsPaBusy() == 0) {
            const uint16_t partnerIndex = CardIndexOf(*partner);
            trc->SetStandby(0);
            partner->SetStandby(1);
            // Here the partner is the old card, so it stands first, as the failed card does in
            // SwitchTrcToBackup.
            SendActiveStandby(partnerIndex, address);
            CopyTrcState(*trc, *partner, true);
            m_context.Post(NotifyId::SwitchToTrcBackup, SwitchParam(partnerIndex, address));
        }
    } else if (auto* tri = dynamic_cast<CRtTriInfo*>(&card)) {
        CRtTriInfo* partner = RadioPartnerOf(m_context.Cards(), *tri);
        // All three receivers must be without a call light, since the whole card changes over at
        // once.
        if (partner != nullptr && standbyLongEnough(*tri) && partner->IsPaBusy() == 0 &&
            partner->GetCallLight(0) == 0 && partner->GetCallLight(1) == 0 && partner->GetCallLight(2) == 0) {
            const uint16_t partnerIndex = CardIndexOf(*partner);
            tri->SetStandby(0);
            partner->SetStandby(1);
            SendActiveStandby(partnerIndex, address);
            CopyTriState(*tri, *partner, true);
            m_context.Post(NotifyId::SwitchToTriBackup, SwitchParam(partnerIndex, address));
        }
    } else if (auto* qpl = dynamic_cast<CRtQplInfo*>(&card)) {
        CRtQplInfo* partner = qpl->GetBackupPartner(&m_context.Cards());
        // One line in use on the active card is enough to put the change off.
        if (partner != nullptr && qpl->IsStandby() != 0 && qpl->HasBackup() != 0 &&
            partner->AreAllLinesIdle() != 0) {
            SwapLineCards(*qpl, *partner, true);
        }
    }
}
