// Card and position supervision: the poll cycle over the local CIC, the own
// PIC, every card and every position, the replies and the time-outs, the
// cards' news from the supervising position and the daily move of the
// system master PIC.

#include <string>

#include "model/CardOpcodes.h"
#include "model/ErrorNumbers.h"
#include "model/NotificationIds.h"
#include "platform/TickCount.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CRtPicInfo.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/core/cards/CRtTriInfo.h"
#include "runtime/core/device/CPacketSender.h"
#include "runtime/diag/CErrorLog.h"
#include "runtime/diag/bkgnd/BkGndDiagCards.h"
#include "runtime/diag/bkgnd/CBkGndDiagProcessHndlr.h"

namespace {

// The cycle runs idle, local CIC, own PIC, cards, positions and back to idle, so the numbers do
// not follow the order. PollNext holds the order; a new state needs a case there and in PollCards,
// whose default drops an unknown state back to idle.
enum EPollState : int { kPollIdle = 0, kPollCard = 1, kPollPosition = 2, kPollOwnPic = 3, kPollCic = 4 };

constexpr int kErrCardNotResponding = 201;
constexpr int kErrNoSystemMaster = 227;
constexpr int kErrPositionNotResponding = 410;
constexpr int kEventSwitchingSystemMaster = 505;

// Bits of the status byte: 0x90, for example, is a card that is logged on and holds the system
// master role. A reply without 0x80 is handled as coming from a card that has reset.
constexpr uint8_t kStatusLoggedOn = 0x80;
constexpr uint8_t kStatusSystemMaster = 0x10;
// Start-up state a card must have reached before its silence counts as a fault. OnCardNeedsLogon
// sets the state back to 0, so a card being configured again is left alone.
constexpr int kStartUpDone = 5;

// The status byte of a poll reply (payload byte 1).
uint8_t PollStatus(std::span<const uint8_t> packet) {
    // A reply without payload byte 1 reads as 0, and OnPollReply then takes the card as not logged
    // on.
    return packet.size() > CardPacket::kHeaderSize + 1 ? packet[CardPacket::kHeaderSize + 1] : 0;
}

// The news of a card from the supervising position (148 sub 1 and 2):
// status (payload byte 0) and card index (bytes 1 and 2, low byte first).
struct CardNews {
    // Stays false when fewer than three payload bytes came. The address is then 0 and must not be
    // looked up, which both callers check first.
    bool whole = false;
    uint8_t status = 0;
    uint16_t address = 0;
};

CardNews ReadCardNews(std::span<const uint8_t> packet) {
    const size_t at = CardPacket::kHeaderSize;
    CardNews news;
    if (packet.size() > at) {
        news.status = packet[at];
    }
    if (packet.size() >= at + 3) {
        news.whole = true;
        // The low twelve bits are the card index; AnnounceCard may put a hardware id in the top
        // four. Bytes 0x34 and 0x21 give 0x2134, and the mask leaves 0x134.
        news.address = static_cast<uint16_t>((packet[at + 1] | packet[at + 2] << 8) & 0x0FFF);
    }
    return news;
}

// The failure notification of a card type; 0 for a type without one.
uint32_t FailureNotification(int cardType) {
    switch (cardType) {
        case kCardTypeTrc:
            return NotifyId::TrcFailure;
        case kCardTypeTri:
            return NotifyId::TriFailure;
        case kCardTypeTrTel:
            return NotifyId::TrcTelFailure;
        case kCardTypeQpl:
        case kCardTypeQti:
            return NotifyId::QplFailure;
        default:
            return 0;
    }
}

// A TRC has one call light, a TRI one for each of three receivers. A card of another type matches
// neither cast and is left unchanged.
void CallLightsOff(CCardDef& card) {
    if (auto* trc = dynamic_cast<CRtTrcInfo*>(&card)) {
        trc->SetCallLight(0);
    } else if (auto* tri = dynamic_cast<CRtTriInfo*>(&card)) {
        for (int receiver = 0; receiver < 3; ++receiver) {
            tri->SetCallLight(0, receiver);
        }
    }
}

}  // namespace

// The two alias addresses are compared whole, the position's own address by its low twelve bits:
// with an own address of 0x1005, both 0x1005 and 0x0005 match.
bool CBkGndDiagProcessHndlr::IsOwnCardAddress(uint16_t address) const {
    return address == kAddrLocalCic || address == kAddrOwnPosition ||
           (address & 0x0FFF) == (OwnAddress() & 0x0FFF);
}

// Does one step of the current state and returns, so it has to be called repeatedly. Replies move
// the cycle on through OnPollReply and OnPositionPollReply; this method starts a cycle and deals
// with the time-outs.
void CBkGndDiagProcessHndlr::PollCards() {
    if (!IsRunning()) {
        return;
    }
    const uint32_t now = Now();
    const uint32_t limit = IsSupervising() ? kPollTimeoutMs : kSlowPollTimeoutMs;
    switch (m_pollState) {
        case kPollIdle:
            // The interval is measured from the start of the last cycle, not from its end. A cycle
            // that took longer than the interval is followed by the next one as soon as this runs
            // again.
            if (TickDiff(m_cycleStart, now) > kCycleIntervalMs) {
                Log().ReevaluateAlarm();
                m_cycleStart = Now();
                // The role has to be confirmed anew in each cycle. Poll replies set the flag, and
                // EndCardRound reads it when the cards are through.
                m_systemMasterSeen = false;
                m_pollState = kPollCic;
                SendCardPoll(kAddrLocalCic);
            }
            break;
        case kPollCic:
            // A silent CIC holds the cycle here: it is polled again until it answers, and the PIC
            // and the cards wait. Asking for empty queues keeps a reply that is still queued from
            // being counted as silence.
            if (TickDiff(m_cardPollTime, now) > limit && QueuesEmpty()) {
                OnCicNotResponding();
                SendCardPoll(kAddrLocalCic);
            }
            break;
        case kPollOwnPic:
            if (TickDiff(m_cardPollTime, now) > limit && QueuesEmpty()) {
                OnOwnPicNotResponding();
                // The first poll went to OwnAddress(), the repeats go to kAddrOwnPosition.
                // OnPollReply accepts the own PIC's reply for either.
                SendCardPoll(kAddrOwnPosition);
            }
            break;
        case kPollCard:
            if (TickDiff(m_cardPollTime, now) > kPollTimeoutMs && QueuesEmpty()) {
                // Unlike the CIC and the own PIC, a silent card is not polled again in this cycle;
                // the round goes on, so one dead card does not hold up the rest.
                OnCardNotResponding(m_polledCard);
                PollNext();
            }
            break;
        case kPollPosition:
            if (TickDiff(m_positionPollTime, now) > kSlowPollTimeoutMs && QueuesEmpty()) {
                OnPositionNotResponding(m_polledPosition);
                PollNext();
            }
            break;
        default:
            m_pollState = kPollIdle;
            break;
    }
}

void CBkGndDiagProcessHndlr::SendCardPoll(uint16_t address) {
    SendOwn(address, CardOp::CardPoll, CardSub::CardPoll::Poll);
    // Taken before the pause, so the 100 ms below are part of the time-out. The pause spaces the
    // polls of a supervising position and blocks the calling thread for that long.
    m_cardPollTime = Now();
    m_polledCard = address;
    if (IsSupervising()) {
        Sleep(std::chrono::milliseconds(100));
    }
}

void CBkGndDiagProcessHndlr::SendPositionPoll(uint16_t address) {
    SendOwn(address, CardOp::PositionPoll, CardSub::PositionPoll::Poll);
    m_positionPollTime = Now();
    m_polledPosition = address;
    Sleep(std::chrono::milliseconds(100));
}

void CBkGndDiagProcessHndlr::PollFirstCardOrIdle() {
    const auto& cards = Cards().CardsByIndex();
    // The card and position rounds belong to the supervising position. Elsewhere the cycle ends
    // after the own PIC.
    if (IsSupervising() && !cards.empty()) {
        m_pollState = kPollCard;
        SendCardPoll(cards.begin()->first);
    } else {
        m_pollState = kPollIdle;
    }
}

// Called when the awaited reply has come or its time has run out. The state tells which round is
// running and the address polled last tells the place in it; in idle nothing happens.
void CBkGndDiagProcessHndlr::PollNext() {
    switch (m_pollState) {
        case kPollCic:
            m_pollState = kPollOwnPic;
            SendCardPoll(OwnAddress());
            break;
        case kPollOwnPic:
            PollFirstCardOrIdle();
            break;
        case kPollCard: {
            const auto& cards = Cards().CardsByIndex();
            // Takes the first index above the one polled last: with cards 3, 7 and 9, a poll of 7
            // is followed by 9, and 9 ends the round. The search needs no entry for the old index,
            // so a card removed meanwhile does not break the round.
            const auto next = cards.upper_bound(static_cast<uint16_t>(m_polledCard & 0x0FFF));
            if (next != cards.end()) {
                SendCardPoll(next->first);
                break;
            }
            EndCardRound();
            break;
        }
        case kPollPosition: {
            const auto& positions = Cards().PositionsByIndex();
            const auto next = positions.upper_bound(static_cast<uint16_t>(m_polledPosition & 0x0FFF));
            if (next != positions.end()) {
                SendPositionPoll(next->first);
            } else {
                m_pollState = kPollIdle;
            }
            break;
        }
        default:
            break;
    }
}

// After the last card: the positions, then, when no PIC reported itself
// system master, the role for the own PIC.
void CBkGndDiagProcessHndlr::EndCardRound() {
    const auto& positions = Cards().PositionsByIndex();
    if (!positions.empty()) {
        m_pollState = kPollPosition;
        SendPositionPoll(positions.begin()->first);
    } else {
        m_pollState = kPollIdle;
    }
    if (m_systemMasterSeen || !IsSupervising()) {
        return;
    }
    for (const auto& [index, card] : positions) {
        auto* pic = dynamic_cast<CRtPicInfo*>(card);
        // No poll reply showed a master, but the table may: a ready position with the master bit
        // keeps the role. One that OnPositionNotResponding has marked not ready does not count, so
        // the role can pass on.
        if (pic != nullptr && pic->IsReady() != 0 && pic->GetSystemMasterBit() != 0) {
            m_systemMasterSeen = true;
            return;
        }
    }
    if (CRtPicInfo* own = FindPic(OwnAddress()); own != nullptr) {
        own->SetSystemMaster(1);
    }
    SendOwn(OwnAddress(), CardOp::Bid, CardSub::Bid::OwnSystemMaster);
}

// Works in two parts: first the state of the card, then, if the reply came from the address being
// waited for, the step to the next poll. A logged-on card missing from the table ends it early and
// leaves the cycle to the time-out.
void CBkGndDiagProcessHndlr::OnPollReply(Packet packet, uint16_t source) {
    const uint8_t status = PollStatus(packet);
    const bool ownCic = source == kAddrLocalCic;
    const bool ownPic = !ownCic && IsOwnCardAddress(source);
    const uint16_t location = ownCic ? kAddrLocalCic : static_cast<uint16_t>(source & 0x0FFF);
    if ((status & kStatusLoggedOn) != 0) {
        CCardDef* card = FindCard(source);
        if (card == nullptr) {
            return;
        }
        // First reply after an outage. The announcement with status 1 lets the other positions
        // mark the card ready as well.
        if (card->GetCardState() == CRtCardDef::kCardNotResponding) {
            card->SetCardState(CRtCardDef::kCardReady);
            Post(NotifyId::CardReady, location);
            AnnounceCard(1, location, *card);
            Log().ClearLocationErrors(location, true);
        }
        if (card->StatusChanged(packet) != 0) {
            ReportCardFailure(card, location);
        }
        card->CheckStatusChange(&Log(), location, card->GetCardType(), packet);
        if (auto* pic = dynamic_cast<CRtPicInfo*>(card)) {
            if (ownPic) {
                // The not-responding error stands where it was raised.
                ClearError(ErrorNumber::PicNotResponding, OwnAddress());
                ClearError(ErrorNumber::PicNotResponding, kAddrLocalCic);
                // A repeated poll went out under the alias; from here on the PIC counts as polled
                // under its real address.
                if (m_polledCard == kAddrOwnPosition) {
                    m_polledCard = OwnAddress();
                }
            }
            if ((status & kStatusSystemMaster) != 0) {
                m_systemMasterSeen = true;
            }
            static_cast<void>(pic);
        }
        if (Position().IsRedundantSwitchingEnabled() != 0) {
            CheckPeriodicSwitch(*card, location);
        }
    } else if (IsSupervisionActive()) {
        // A reset card elsewhere is prepared for a new logon and the cycle goes on. A reset of the
        // own CIC or PIC starts the whole position again, so the method returns without sending
        // the next poll.
        if (!ownCic && !ownPic) {
            OnCardNeedsLogon(location);
        } else {
            RestartLocal();
            if (ownPic) {
                // A PIC that has reset will not acknowledge the line sent before, and the busy
                // flag would hold back the next one.
                ClearPrinterBusyAt(OwnAddress());
            }
            return;
        }
    }
    // A late reply from a card whose time has run out still updates that card, but it must not
    // advance the cycle, or the card now being polled would be passed over. In the position round
    // OnPositionPollReply does the advancing.
    const bool polled = (source & 0x0FFF) == (m_polledCard & 0x0FFF) ||
                        (ownPic && (m_polledCard == kAddrOwnPosition || m_polledCard == OwnAddress()));
    if (polled && IsSupervisionActive() && m_pollState != kPollIdle && m_pollState != kPollPosition) {
        PollNext();
    }
}

// The own CIC or PIC has reset: the position starts its initialisation again.
void CBkGndDiagProcessHndlr::RestartLocal() {
    Position().SetState(PS_STARTING_LOCAL_INIT);
    if (m_services.host != nullptr) {
        m_services.host->RestartStartUp();
    }
    ResumeSupervision();
}

void CBkGndDiagProcessHndlr::AnnounceCard(int status, uint16_t address, CCardDef& card) {
    // The payload is the status, the address with its low byte first, and up to three revision
    // characters from byte 3. ReadCardNews and OnCardAnnouncement rely on this layout, so both
    // ends have to change together.
    CCardPacket packet(kAddrAllPositions, OwnAddress(), CardOp::PositionData,
                       CardSub::PositionData::CardRevision, 7);
    packet.PutByte(0, static_cast<uint8_t>(status));
    // A failure carries the hardware id in the top four bits: id 2 and card 0x134 give 0x2134. A
    // returning card is sent with the address as passed in.
    const uint16_t announced =
        status != 0
            ? address
            : static_cast<uint16_t>(CardTypeToHardwareId(card.GetCardType()) << 12 | (address & 0x0FFF));
    packet.PutWordLE(1, announced);
    const std::string revision = card.GetSoftwareRevision();
    for (size_t i = 0; i < 3 && i < revision.size(); ++i) {
        packet.PutByte(3 + i, static_cast<uint8_t>(revision[i]));
    }
    Send(packet);
}

void CBkGndDiagProcessHndlr::OnCardNotResponding(uint16_t address) {
    CCardDef* card = FindCard(address);
    if (card == nullptr) {
        return;
    }
    const int state = card->GetCardState();
    // A card that has not finished its start-up may stay silent without an error or a switch to
    // its backup.
    if ((state != CRtCardDef::kCardReady && state != 2) || card->GetStartupState() != kStartUpDone) {
        return;
    }
    const uint16_t location = static_cast<uint16_t>(address & 0x0FFF);
    card->SetCardState(CRtCardDef::kCardNotResponding);
    RaiseError(kErrCardNotResponding, location);
    AnnounceCard(0, location, *card);
    switch (card->GetCardType()) {
        case kCardTypeTrc:
            CallLightsOff(*card);
            Post(NotifyId::TrcFailure, location);
            SwitchTrcToBackup(*card, location);
            break;
        case kCardTypeTri:
            CallLightsOff(*card);
            Post(NotifyId::TriFailure, location);
            SwitchTriToBackup(*card, location);
            break;
        case kCardTypeTrTel:
            Post(NotifyId::TrcTelFailure, location);
            break;
        case kCardTypeQpl:
            SwitchQplToBackup(*card, location);
            break;
        case kCardTypeQti:
            SwitchQtiToBackup(*card, location);
            break;
        case kCardTypePic:
            ClearPrinterBusyAt(location);
            break;
        default:
            break;
    }
}

void CBkGndDiagProcessHndlr::OnCicNotResponding() {
    CCardDef* cic = FindCard(kAddrLocalCic);
    // PollCards comes here at each time-out of a silent CIC; the ready test lets the error through
    // once per outage, until a reply makes the card ready again. OnOwnPicNotResponding works the
    // same way.
    if (cic != nullptr && cic->GetCardState() == CRtCardDef::kCardReady) {
        RaiseError(ErrorNumber::CicNotResponding, kAddrLocalCic);
        cic->SetCardState(CRtCardDef::kCardNotResponding);
    }
}

void CBkGndDiagProcessHndlr::OnOwnPicNotResponding() {
    CRtPicInfo* own = FindPic(OwnAddress());
    if (own != nullptr && own->GetCardState() == CRtCardDef::kCardReady) {
        RaiseError(ErrorNumber::PicNotResponding, OwnAddress());
        own->SetCardState(CRtCardDef::kCardNotResponding);
    }
}

void CBkGndDiagProcessHndlr::OnPositionNotResponding(uint16_t address) {
    // The own position is already watched through its PIC at the start of the cycle.
    if (IsOwnCardAddress(address)) {
        return;
    }
    CRtPicInfo* pic = FindPic(address);
    if (pic != nullptr && pic->IsReady() != 0 && pic->IsInitialized() != 0) {
        RaiseError(kErrPositionNotResponding, static_cast<uint16_t>(address & 0x0FFF));
        pic->SetReady(0);
    }
}

// OnPositionPoll answers to all positions, so a reply may arrive that was not asked for here. It
// still shows the sender to be alive, but the cycle moves on just for the position being polled.
void CBkGndDiagProcessHndlr::OnPositionPollReply(uint16_t source) {
    if (CRtPicInfo* pic = FindPic(source); pic != nullptr) {
        pic->SetReady(1);
        ClearError(kErrPositionNotResponding, static_cast<uint16_t>(source & 0x0FFF));
    }
    if (m_pollState == kPollPosition && (source & 0x0FFF) == (m_polledPosition & 0x0FFF) &&
        IsSupervisionActive()) {
        PollNext();
    }
}

void CBkGndDiagProcessHndlr::OnPositionPoll() {
    SendOwn(kAddrAllPositions, CardOp::PositionPoll, CardSub::PositionPoll::Reply);
    // A poll heard by a position that is not supervising shows that another one is; the time of it
    // is kept for the arbitration.
    if (!IsSupervising()) {
        m_arbitrationEnabled = true;
        m_scpHeardTime = Now();
    }
}

void CBkGndDiagProcessHndlr::OnCardNeedsLogon(uint16_t address) {
    CCardDef* card = FindCard(address);
    if (card == nullptr) {
        return;
    }
    // Ready with start-up state 0 means present but not configured: OnCardNotResponding passes
    // over the card until its start-up is done.
    card->SetStartupState(0);
    card->SetInService(0);
    card->SetCardState(CRtCardDef::kCardReady);
    if (IsOwnCardAddress(address)) {
        if (m_services.host != nullptr) {
            m_services.host->RestartStartUp();
        }
        ResumeSupervision();
        return;
    }
    if (!IsSupervising()) {
        return;
    }
    // A reset standby card whose active partner is down carries the channel.
    auto takeOver = [&](auto* self, auto* partner) {
        // If A is a standby card that has just reset and its partner B is not ready, A becomes
        // active and B standby. With B ready, or A already active, the roles stay.
        if (self != nullptr && partner != nullptr && self->IsStandby() != 0 &&
            partner->GetCardState() != CRtCardDef::kCardReady) {
            self->SetStandby(0);
            partner->SetStandby(1);
            SendActiveStandby(CardIndexOf(*partner), address);
        }
    };
    if (auto* trc = dynamic_cast<CRtTrcInfo*>(card)) {
        takeOver(trc, RadioPartnerOf(Cards(), *trc));
    } else if (auto* tri = dynamic_cast<CRtTriInfo*>(card)) {
        takeOver(tri, RadioPartnerOf(Cards(), *tri));
    }
    // Initialisation mode 2: the running start-up logs the card on and
    // configures it again.
    Position().SetInitMode(2);
}

void CBkGndDiagProcessHndlr::ReportCardFailure(CCardDef* card, uint16_t address) {
    if (card == nullptr) {
        return;
    }
    // Switching to the backup is left to the supervising position; the notification below goes out
    // on the others as well.
    if (IsSupervising()) {
        switch (card->GetCardType()) {
            case kCardTypeTrc:
                SwitchTrcToBackup(*card, address);
                break;
            case kCardTypeTri:
                SwitchTriToBackup(*card, address);
                break;
            case kCardTypeQpl:
                SwitchQplToBackup(*card, address);
                break;
            case kCardTypeQti:
                SwitchQtiToBackup(*card, address);
                break;
            default:
                break;
        }
    }
    // For an off-line card OnCardOnOffLine has already posted CardOffLine, so a failure is not
    // posted on top of it.
    if (card->GetCardState() != CRtCardDef::kCardOffLine) {
        if (const uint32_t id = FailureNotification(card->GetCardType()); id != 0) {
            Post(id, address);
        }
    }
}

void CBkGndDiagProcessHndlr::ReportCardFailureAt(uint16_t address) {
    ReportCardFailure(FindCard(address),
                      static_cast<uint16_t>(address == kAddrLocalCic ? address : address & 0x0FFF));
}

void CBkGndDiagProcessHndlr::OnCardAnnouncement(Packet packet) {
    const CardNews news = ReadCardNews(packet);
    CCardDef* card = news.whole ? Cards().GetCard(news.address) : nullptr;
    if (card == nullptr) {
        return;
    }
    const uint16_t address = news.address;
    if (news.status != 0) {
        card->SetCardState(CRtCardDef::kCardReady);
        // The supervising position has already brought the card up, so it counts as started here
        // without a logon of its own.
        card->SetStartupState(kStartUpDone);
        card->ResetFaults();
        std::string revision;
        for (size_t i = 3; i < 6; ++i) {
            const size_t at = CardPacket::kHeaderSize + i;
            // Characters missing from a short packet become blanks, so the revision is three
            // characters long: a lone 'A' is stored as 'A' and two blanks.
            revision.push_back(at < packet.size() ? static_cast<char>(packet[at]) : ' ');
        }
        card->SetSoftwareRevision(revision);
        Log().ClearLocationErrors(address, false);
        if (FailureNotification(card->GetCardType()) != 0) {
            Post(NotifyId::CardReady, address);
        }
        return;
    }
    card->SetCardState(CRtCardDef::kCardNotResponding);
    RaiseError(kErrCardNotResponding, address);
    CallLightsOff(*card);
    if (const uint32_t id = FailureNotification(card->GetCardType()); id != 0) {
        Post(id, address);
    }
}

void CBkGndDiagProcessHndlr::OnCardOnOffLine(Packet packet) {
    const CardNews news = ReadCardNews(packet);
    CCardDef* card = news.whole ? Cards().GetCard(news.address) : nullptr;
    if (card == nullptr) {
        return;
    }
    const uint16_t address = news.address;
    if (news.status != 0) {
        card->SetCardState(CRtCardDef::kCardReady);
        card->ResetFaults();
        Log().ClearLocationErrors(address, false);
        Post(NotifyId::CardReady, address);
        return;
    }
    // The state has to be set before ReportCardFailure, which reads it and then switches to the
    // backup without posting a failure.
    card->SetCardState(CRtCardDef::kCardOffLine);
    Post(NotifyId::CardOffLine, address);
    CallLightsOff(*card);
    if (IsSupervising()) {
        ReportCardFailure(card, address);
    }
}

// Does not take the role from the former holder; the caller has to clear that flag first.
void CBkGndDiagProcessHndlr::GiveSystemMasterTo(CRtPicInfo& pic, uint16_t index) {
    pic.SetSystemMaster(1);
    SendOwn(index, CardOp::Bid, CardSub::Bid::ControlsSystem);
    RaiseError(kEventSwitchingSystemMaster, index);
}

void CBkGndDiagProcessHndlr::SwitchSystemMaster() {
    const auto& positions = Cards().PositionsByIndex();
    if (positions.size() < 2) {
        return;
    }
    auto eligible = [](const CRtPicInfo* pic) {
        return pic != nullptr && pic->GetCardState() == CRtCardDef::kCardReady && pic->GetInService() != 0;
    };
    auto master = positions.end();
    for (auto it = positions.begin(); it != positions.end(); ++it) {
        auto* pic = dynamic_cast<CRtPicInfo*>(it->second);
        if (pic != nullptr && pic->GetSystemMasterBit() != 0 && pic->IsSystemMaster() != 0) {
            master = it;
            break;
        }
    }
    if (master == positions.end()) {
        RaiseError(kErrNoSystemMaster, OwnAddress());
        for (const auto& [index, card] : positions) {
            auto* pic = dynamic_cast<CRtPicInfo*>(card);
            if (eligible(pic)) {
                GiveSystemMasterTo(*pic, index);
                return;
            }
        }
        return;
    }
    auto it = master;
    // Walks the positions as a ring, starting behind the master and stopping before it comes round
    // to it. With positions 1, 4 and 6 and master 6, it tries 1, then 4. If neither is eligible, 6
    // keeps the role.
    for (size_t step = 1; step < positions.size(); ++step) {
        if (++it == positions.end()) {
            it = positions.begin();
        }
        auto* pic = dynamic_cast<CRtPicInfo*>(it->second);
        if (eligible(pic)) {
            // The cast holds because the search above accepted this entry through a dynamic_cast.
            static_cast<CRtPicInfo*>(master->second)->SetSystemMaster(0);
            GiveSystemMasterTo(*pic, it->first);
            return;
        }
    }
}

void CBkGndDiagProcessHndlr::ClearPrinterBusyAt(uint16_t address) {
    if (m_diagPrinter.enabled && (m_diagPrinter.address & 0x0FFF) == (address & 0x0FFF)) {
        m_diagPrinter.busy = false;
    }
    if (m_statsPrinter.enabled && (m_statsPrinter.address & 0x0FFF) == (address & 0x0FFF)) {
        m_statsPrinter.busy = false;
    }
}
