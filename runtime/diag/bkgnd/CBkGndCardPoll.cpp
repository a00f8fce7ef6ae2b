/*
 * Polls the hardware in rounds and turns silence, resets and status changes into card states,
 * errors, notifications and switches to backup cards. Poll runs the timeouts, while OnPollReply
 * and OnPositionPollReply take the answers; both sides move on through PollNext, which goes from
 * the local CIC to the own PIC, then, on the supervising position, to the cards and the other
 * positions. m_pollState, the polled address and the send time describe the one poll outstanding
 * and must change together. News from the supervising position enters through OnCardAnnouncement
 * and OnCardOnOffLine, which update the same card table without a poll.
 */
#include "runtime/diag/bkgnd/CBkGndCardPoll.h"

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
#include "runtime/core/device/CFunctionHndlr.h"
#include "runtime/core/device/CPacketSender.h"
#include "runtime/diag/CErrorLog.h"
#include "runtime/diag/bkgnd/BkGndDiagCards.h"
#include "runtime/diag/bkgnd/CBkGndDiagContext.h"
#include "runtime/diag/bkgnd/CBkGndPrinters.h"
#include "runtime/diag/bkgnd/CBkGndRedundancy.h"

namespace {

// The numbers do not give the order of a round, which is CIC, own PIC, cards, positions, idle.
enum EPollState : int { kPollIdle = 0, kPollCard = 1, kPollPosition = 2, kPollOwnPic = 3, kPollCic = 4 };

constexpr int kErrCardNotResponding = 201;
constexpr int kErrNoSystemMaster = 227;
constexpr int kErrPositionNotResponding = 410;
constexpr int kEventSwitchingSystemMaster = 505;

constexpr uint8_t kStatusLoggedOn = 0x80;
constexpr uint8_t kStatusSystemMaster = 0x10;
constexpr int kStartUpDone = 5;

// The status byte of a poll reply (payload byte 1).
uint8_t PollStatus(std::span<const uint8_t> packet) {
    // A reply too short to hold a status reads as 0, which OnPollReply takes as a card that is not
    // logged on.
    return packet.size() > CardPacket::kHeaderSize + 1 ? packet[CardPacket::kHeaderSize + 1] : 0;
}

// The news of a card from the supervising position (148 sub 1 and 2):
// status (payload byte 0) and card index (bytes 1 and 2, low byte first).
struct CardNews {
    // Set once the packet held all three bytes; without it the address is still 0 and must not be
    // looked up.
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
        // The mask removes the hardware id that AnnounceCard puts into the top four bits: bytes
        // 0x35 and 0x20 give 0x2035 and then index 0x035, cage 3 slot 5.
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

// Cards other than TRC and TRI are left as they are, so callers need not check the type first.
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

// The context, the redundancy and the printers are held by reference and must outlive this object.
// The first round starts only after a full cycle interval.
CBkGndCardPoll::CBkGndCardPoll(CBkGndDiagContext& context, CBkGndRedundancy& redundancy,
                               CBkGndPrinters& printers)
    : m_context(context), m_redundancy(redundancy), m_printers(printers) {
    const uint32_t now = m_context.Now();
    m_cycleStart = now;
    m_cardPollTime = now;
    m_positionPollTime = now;
}

// Drops the outstanding poll: a late reply is still evaluated, but in the idle state it no longer
// moves the round on.
void CBkGndCardPoll::Restart(uint32_t now) {
    m_pollState = kPollIdle;
    m_cycleStart = now;
    m_polledCard = 0;
    m_polledPosition = 0;
}

// Handles only the passing of time and takes at most one step per call.
void CBkGndCardPoll::Poll() {
    if (!m_context.IsRunning()) {
        return;
    }
    const uint32_t now = m_context.Now();
    // Applies to the own CIC and PIC only; the card and position states below use fixed limits.
    const uint32_t limit = m_context.IsSupervising() ? kPollTimeoutMs : kSlowPollTimeoutMs;
    switch (m_pollState) {
        case kPollIdle:
            if (TickDiff(m_cycleStart, now) > kCycleIntervalMs) {
                m_context.Log().ReevaluateAlarm();
                // The time is read again so that the work of the alarm check does not count
                // towards the new cycle.
                m_cycleStart = m_context.Now();
                // The system master has to show itself anew in each round; EndCardRound draws the
                // conclusion.
                m_systemMasterSeen = false;
                m_pollState = kPollCic;
                SendCardPoll(kAddrLocalCic);
            }
            break;
        case kPollCic:
            // A reply may still be waiting in a queue, so silence counts only once the queues are
            // empty.
            if (TickDiff(m_cardPollTime, now) > limit && m_context.QueuesEmpty()) {
                OnCicNotResponding();
                // The same address is polled again instead of moving on. The round stays at the
                // CIC, and likewise at the own PIC below, until it answers, as the other cards
                // cannot be judged without them.
                SendCardPoll(kAddrLocalCic);
            }
            break;
        case kPollOwnPic:
            if (TickDiff(m_cardPollTime, now) > limit && m_context.QueuesEmpty()) {
                OnOwnPicNotResponding();
                SendCardPoll(kAddrOwnPosition);
            }
            break;
        case kPollCard:
            if (TickDiff(m_cardPollTime, now) > kPollTimeoutMs && m_context.QueuesEmpty()) {
                // A silent card does not hold up the round: it is reported and the next one is
                // polled.
                OnCardNotResponding(m_polledCard);
                PollNext();
            }
            break;
        case kPollPosition:
            if (TickDiff(m_positionPollTime, now) > kSlowPollTimeoutMs && m_context.QueuesEmpty()) {
                OnPositionNotResponding(m_polledPosition);
                PollNext();
            }
            break;
        default:
            m_pollState = kPollIdle;
            break;
    }
}

// Sends the poll and records when and to whom. The time is taken before the pause, so the 100 ms
// count towards the timeout. The caller sets m_pollState beforehand.
void CBkGndCardPoll::SendCardPoll(uint16_t address) {
    m_context.SendOwn(address, CardOp::CardPoll, CardSub::CardPoll::Poll);
    m_cardPollTime = m_context.Now();
    m_polledCard = address;
    if (m_context.IsSupervising()) {
        m_context.Sleep(std::chrono::milliseconds(100));
    }
}

void CBkGndCardPoll::SendPositionPoll(uint16_t address) {
    m_context.SendOwn(address, CardOp::PositionPoll, CardSub::PositionPoll::Poll);
    m_positionPollTime = m_context.Now();
    m_polledPosition = address;
    m_context.Sleep(std::chrono::milliseconds(100));
}

// A position that is not supervising ends its round here, having checked only its own CIC and PIC.
void CBkGndCardPoll::PollFirstCardOrIdle() {
    const auto& cards = m_context.Cards().CardsByIndex();
    if (m_context.IsSupervising() && !cards.empty()) {
        m_pollState = kPollCard;
        SendCardPoll(cards.begin()->first);
    } else {
        m_pollState = kPollIdle;
    }
}

// Advances from the current state, whether the last poll was answered or timed out. In the idle
// state it does nothing.
void CBkGndCardPoll::PollNext() {
    switch (m_pollState) {
        case kPollCic:
            m_pollState = kPollOwnPic;
            SendCardPoll(m_context.OwnAddress());
            break;
        case kPollOwnPic:
            PollFirstCardOrIdle();
            break;
        case kPollCard: {
            const auto& cards = m_context.Cards().CardsByIndex();
            // Searches by address instead of keeping an iterator, so the round goes on correctly
            // even if the table has changed: after 0x012 comes the next higher index present, say
            // 0x021.
            const auto next = cards.upper_bound(static_cast<uint16_t>(m_polledCard & 0x0FFF));
            if (next != cards.end()) {
                SendCardPoll(next->first);
                break;
            }
            EndCardRound();
            break;
        }
        case kPollPosition: {
            const auto& positions = m_context.Cards().PositionsByIndex();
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
void CBkGndCardPoll::EndCardRound() {
    const auto& positions = m_context.Cards().PositionsByIndex();
    if (!positions.empty()) {
        m_pollState = kPollPosition;
        SendPositionPoll(positions.begin()->first);
    } else {
        m_pollState = kPollIdle;
    }
    if (m_systemMasterSeen || !m_context.IsSupervising()) {
        return;
    }
    // Before the role is taken, the table is searched for a ready PIC that already has the system
    // master bit, so that no second master is made.
    for (const auto& [index, card] : positions) {
        auto* pic = dynamic_cast<CRtPicInfo*>(card);
        if (pic != nullptr && pic->IsReady() != 0 && pic->GetSystemMasterBit() != 0) {
            m_systemMasterSeen = true;
            return;
        }
    }
    // The role is entered in the own table and also sent to the own PIC.
    if (CRtPicInfo* own = m_context.FindPic(m_context.OwnAddress()); own != nullptr) {
        own->SetSystemMaster(1);
    }
    m_context.SendOwn(m_context.OwnAddress(), CardOp::Bid, CardSub::Bid::OwnSystemMaster);
}

// Judges the card by its status byte first and moves the round on last, so a card's errors and
// state are up to date before the next poll goes out.
void CBkGndCardPoll::OnPollReply(std::span<const uint8_t> packet, uint16_t source) {
    const uint8_t status = PollStatus(packet);
    const bool ownCic = source == kAddrLocalCic;
    const bool ownPic = !ownCic && m_context.IsOwnCardAddress(source);
    // The local CIC keeps its special address; the others are reduced to the 12-bit card index
    // under which their errors are filed.
    const uint16_t location = ownCic ? kAddrLocalCic : static_cast<uint16_t>(source & 0x0FFF);
    if ((status & kStatusLoggedOn) != 0) {
        CCardDef* card = m_context.FindCard(source);
        // An unknown card does not move the round on; if it was the one polled, the timeout does.
        if (card == nullptr) {
            return;
        }
        // The first answer after a silence: the card is made ready, the other positions are told
        // and the errors of its location are cleared. As the state has changed, the next reply
        // skips this.
        if (card->GetCardState() == CRtCardDef::kCardNotResponding) {
            card->SetCardState(CRtCardDef::kCardReady);
            m_context.Post(NotifyId::CardReady, location);
            AnnounceCard(1, location, *card);
            m_context.Log().ClearLocationErrors(location, true);
        }
        if (card->StatusChanged(packet) != 0) {
            ReportCardFailure(card, location);
        }
        card->CheckStatusChange(&m_context.Log(), location, card->GetCardType(), packet);
        if (auto* pic = dynamic_cast<CRtPicInfo*>(card)) {
            if (ownPic) {
                // The not-responding error stands where it was raised.
                m_context.ClearError(ErrorNumber::PicNotResponding, m_context.OwnAddress());
                // The error may stand at either address, so both are cleared.
                m_context.ClearError(ErrorNumber::PicNotResponding, kAddrLocalCic);
                // A silent own PIC is polled again at kAddrOwnPosition. Once it has answered, its
                // real address takes over as the polled one.
                if (m_polledCard == kAddrOwnPosition) {
                    m_polledCard = m_context.OwnAddress();
                }
            }
            // Noted for whichever PIC sends it, the own one included, so that EndCardRound does
            // not claim the role.
            if ((status & kStatusSystemMaster) != 0) {
                m_systemMasterSeen = true;
            }
            static_cast<void>(pic);
        }
        if (m_context.Position().IsRedundantSwitchingEnabled() != 0) {
            m_redundancy.CheckPeriodicSwitch(*card, location);
        }
    } else if (m_context.IsSupervisionActive()) {
        if (!ownCic && !ownPic) {
            OnCardNeedsLogon(location);
        } else {
            // The own CIC or PIC has reset: the position starts its
            // initialisation again.
            m_context.Position().SetState(PS_STARTING_LOCAL_INIT);
            m_context.RestartStartUp();
            if (ownPic) {
                m_printers.ClearBusyAt(m_context.OwnAddress());
            }
            // Leaves without PollNext, since the start-up begins again.
            return;
        }
    }
    // A late or unasked reply from another card is evaluated above but must not move the round on.
    // The own PIC may have been polled under either of its two addresses.
    const bool polled =
        (source & 0x0FFF) == (m_polledCard & 0x0FFF) ||
        (ownPic && (m_polledCard == kAddrOwnPosition || m_polledCard == m_context.OwnAddress()));
    // In the position state it is OnPositionPollReply that moves the round on.
    if (polled && m_context.IsSupervisionActive() && m_pollState != kPollIdle &&
        m_pollState != kPollPosition) {
        PollNext();
    }
}

// Tells all positions of a card's return (status 1) or failure (status 0). The payload is the
// status, a word with the card and up to three characters of its revision, as OnCardAnnouncement
// reads them.
void CBkGndCardPoll::AnnounceCard(int status, uint16_t address, CCardDef& card) {
    CCardPacket packet(kAddrAllPositions, m_context.OwnAddress(), CardOp::PositionData,
                       CardSub::PositionData::CardRevision, 7);
    packet.PutByte(0, static_cast<uint8_t>(status));
    // A failure also carries the hardware id in the top four bits: id 3 at 0x025 is sent as
    // 0x3025.
    const uint16_t announced =
        status != 0
            ? address
            : static_cast<uint16_t>(CardTypeToHardwareId(card.GetCardType()) << 12 | (address & 0x0FFF));
    packet.PutWordLE(1, announced);
    const std::string revision = card.GetSoftwareRevision();
    for (size_t i = 0; i < 3 && i < revision.size(); ++i) {
        packet.PutByte(3 + i, static_cast<uint8_t>(revision[i]));
    }
    m_context.Send(packet);
}

// Reports a failure once: the new state no longer passes the test below, so the polls of later
// rounds add nothing until the card answers again.
void CBkGndCardPoll::OnCardNotResponding(uint16_t address) {
    CCardDef* card = m_context.FindCard(address);
    if (card == nullptr) {
        return;
    }
    const int state = card->GetCardState();
    // A card still in its start-up may well be silent and is not reported.
    if ((state != CRtCardDef::kCardReady && state != 2) || card->GetStartupState() != kStartUpDone) {
        return;
    }
    const uint16_t location = static_cast<uint16_t>(address & 0x0FFF);
    // The state is set before the backup switch, so that the card already counts as down when its
    // partner is chosen.
    card->SetCardState(CRtCardDef::kCardNotResponding);
    m_context.RaiseError(kErrCardNotResponding, location);
    AnnounceCard(0, location, *card);
    switch (card->GetCardType()) {
        case kCardTypeTrc:
            CallLightsOff(*card);
            m_context.Post(NotifyId::TrcFailure, location);
            m_redundancy.SwitchTrcToBackup(*card, location);
            break;
        case kCardTypeTri:
            CallLightsOff(*card);
            m_context.Post(NotifyId::TriFailure, location);
            m_redundancy.SwitchTriToBackup(*card, location);
            break;
        case kCardTypeTrTel:
            m_context.Post(NotifyId::TrcTelFailure, location);
            break;
        case kCardTypeQpl:
            m_redundancy.SwitchQplToBackup(*card, location);
            break;
        case kCardTypeQti:
            m_redundancy.SwitchQtiToBackup(*card, location);
            break;
        case kCardTypePic:
            m_printers.ClearBusyAt(location);
            break;
        default:
            break;
    }
}

void CBkGndCardPoll::OnCicNotResponding() {
    CCardDef* cic = m_context.FindCard(kAddrLocalCic);
    // The CIC is polled again and again while silent; this test keeps the error to the first time.
    if (cic != nullptr && cic->GetCardState() == CRtCardDef::kCardReady) {
        m_context.RaiseError(ErrorNumber::CicNotResponding, kAddrLocalCic);
        cic->SetCardState(CRtCardDef::kCardNotResponding);
    }
}

void CBkGndCardPoll::OnOwnPicNotResponding() {
    CRtPicInfo* own = m_context.FindPic(m_context.OwnAddress());
    if (own != nullptr && own->GetCardState() == CRtCardDef::kCardReady) {
        // Filed under the own address, one of the two at which OnPollReply clears it.
        m_context.RaiseError(ErrorNumber::PicNotResponding, m_context.OwnAddress());
        own->SetCardState(CRtCardDef::kCardNotResponding);
    }
}

void CBkGndCardPoll::OnPositionNotResponding(uint16_t address) {
    // The own PIC has its own step earlier in the round.
    if (m_context.IsOwnCardAddress(address)) {
        return;
    }
    CRtPicInfo* pic = m_context.FindPic(address);
    if (pic != nullptr && pic->IsReady() != 0 && pic->IsInitialized() != 0) {
        m_context.RaiseError(kErrPositionNotResponding, static_cast<uint16_t>(address & 0x0FFF));
        // Keeps the error to one per outage and takes the PIC out of EndCardRound's search for a
        // system master. OnPositionPollReply sets it back.
        pic->SetReady(0);
    }
}

void CBkGndCardPoll::OnPositionPollReply(uint16_t source) {
    if (CRtPicInfo* pic = m_context.FindPic(source); pic != nullptr) {
        pic->SetReady(1);
        m_context.ClearError(kErrPositionNotResponding, static_cast<uint16_t>(source & 0x0FFF));
    }
    // The table is updated for a reply from any known PIC, but only the one being polled moves the
    // round on.
    if (m_pollState == kPollPosition && (source & 0x0FFF) == (m_polledPosition & 0x0FFF) &&
        m_context.IsSupervisionActive()) {
        PollNext();
    }
}

// Deals with a card that answers but has lost its logon, as after a reset. It is put back to the
// start of its start-up, and until that is done OnCardNotResponding ignores its silence.
void CBkGndCardPoll::OnCardNeedsLogon(uint16_t address) {
    CCardDef* card = m_context.FindCard(address);
    if (card == nullptr) {
        return;
    }
    card->SetStartupState(0);
    card->SetInService(0);
    card->SetCardState(CRtCardDef::kCardReady);
    if (m_context.IsOwnCardAddress(address)) {
        m_context.RestartStartUp();
        return;
    }
    // Only the supervising position moves channels and logs cards on.
    if (!m_context.IsSupervising()) {
        return;
    }
    // A reset standby card whose active partner is down carries the channel.
    auto takeOver = [&](auto* self, auto* partner) {
        // Both parts are needed: a standby whose partner is ready stays standby, and a card that
        // was already active keeps its role. RadioPartnerOf may give null, which ends here.
        if (self != nullptr && partner != nullptr && self->IsStandby() != 0 &&
            partner->GetCardState() != CRtCardDef::kCardReady) {
            self->SetStandby(0);
            partner->SetStandby(1);
            m_redundancy.SendActiveStandby(CardIndexOf(*partner), address);
        }
    };
    if (auto* trc = dynamic_cast<CRtTrcInfo*>(card)) {
        takeOver(trc, RadioPartnerOf(m_context.Cards(), *trc));
    } else if (auto* tri = dynamic_cast<CRtTriInfo*>(card)) {
        takeOver(tri, RadioPartnerOf(m_context.Cards(), *tri));
    }
    // Initialisation mode 2: the running start-up logs the card on and
    // configures it again.
    m_context.Position().SetInitMode(2);
}

// Starts the backup switch on the supervising position only, while the notification is posted on
// every position that gets here.
void CBkGndCardPoll::ReportCardFailure(CCardDef* card, uint16_t address) {
    if (card == nullptr) {
        return;
    }
    if (m_context.IsSupervising()) {
        switch (card->GetCardType()) {
            case kCardTypeTrc:
                m_redundancy.SwitchTrcToBackup(*card, address);
                break;
            case kCardTypeTri:
                m_redundancy.SwitchTriToBackup(*card, address);
                break;
            case kCardTypeQpl:
                m_redundancy.SwitchQplToBackup(*card, address);
                break;
            case kCardTypeQti:
                m_redundancy.SwitchQtiToBackup(*card, address);
                break;
            default:
                break;
        }
    }
    // For a card taken off line, OnCardOnOffLine has already posted its own notification, so only
    // the switch is wanted.
    if (card->GetCardState() != CRtCardDef::kCardOffLine) {
        if (const uint32_t id = FailureNotification(card->GetCardType()); id != 0) {
            m_context.Post(id, address);
        }
    }
}

void CBkGndCardPoll::ReportCardFailureAt(uint16_t address) {
    // The local CIC address must not be masked, or the card would no longer be recognised by it.
    ReportCardFailure(m_context.FindCard(address),
                      static_cast<uint16_t>(address == kAddrLocalCic ? address : address & 0x0FFF));
}

// The receiving side of AnnounceCard: it brings the local table into line with what the sender
// found. An incomplete packet or an unknown card is ignored.
void CBkGndCardPoll::OnCardAnnouncement(std::span<const uint8_t> packet) {
    const CardNews news = ReadCardNews(packet);
    CCardDef* card = news.whole ? m_context.Cards().GetCard(news.address) : nullptr;
    if (card == nullptr) {
        return;
    }
    const uint16_t address = news.address;
    if (news.status != 0) {
        card->SetCardState(CRtCardDef::kCardReady);
        // The card has been started by the supervising position, so this one treats its start-up
        // as done; otherwise OnCardNotResponding would pass over a later silence.
        card->SetStartupState(kStartUpDone);
        card->ResetFaults();
        std::string revision;
        for (size_t i = 3; i < 6; ++i) {
            const size_t at = CardPacket::kHeaderSize + i;
            // The revision is always three characters: bytes missing from a short packet become
            // blanks.
            revision.push_back(at < packet.size() ? static_cast<char>(packet[at]) : ' ');
        }
        card->SetSoftwareRevision(revision);
        m_context.Log().ClearLocationErrors(address, false);
        if (FailureNotification(card->GetCardType()) != 0) {
            m_context.Post(NotifyId::CardReady, address);
        }
        return;
    }
    // Neither announces the failure again nor switches to a backup, as the sender does both.
    card->SetCardState(CRtCardDef::kCardNotResponding);
    m_context.RaiseError(kErrCardNotResponding, address);
    CallLightsOff(*card);
    if (const uint32_t id = FailureNotification(card->GetCardType()); id != 0) {
        m_context.Post(id, address);
    }
}

// Takes the news that a card was put on or off line. Going off line raises no error, unlike a
// failure.
void CBkGndCardPoll::OnCardOnOffLine(std::span<const uint8_t> packet) {
    const CardNews news = ReadCardNews(packet);
    CCardDef* card = news.whole ? m_context.Cards().GetCard(news.address) : nullptr;
    if (card == nullptr) {
        return;
    }
    const uint16_t address = news.address;
    if (news.status != 0) {
        card->SetCardState(CRtCardDef::kCardReady);
        card->ResetFaults();
        m_context.Log().ClearLocationErrors(address, false);
        m_context.Post(NotifyId::CardReady, address);
        return;
    }
    // Must come before ReportCardFailure, which would otherwise post a failure as well.
    card->SetCardState(CRtCardDef::kCardOffLine);
    m_context.Post(NotifyId::CardOffLine, address);
    CallLightsOff(*card);
    if (m_context.IsSupervising()) {
        ReportCardFailure(card, address);
    }
}

// Marks the new master, tells its PIC and logs event 505. Taking the flag from the former master
// is left to the caller.
void CBkGndCardPoll::GiveSystemMasterTo(CRtPicInfo& pic, uint16_t index) {
    pic.SetSystemMaster(1);
    m_context.SendOwn(index, CardOp::Bid, CardSub::Bid::ControlsSystem);
    m_context.RaiseError(kEventSwitchingSystemMaster, index);
}

// Hands the role to the next suitable PIC in index order, starting after the present master and
// wrapping round at the end.
void CBkGndCardPoll::SwitchSystemMaster() {
    const auto& positions = m_context.Cards().PositionsByIndex();
    // With a single position there is nobody to hand over to.
    if (positions.size() < 2) {
        return;
    }
    auto eligible = [](const CRtPicInfo* pic) {
        return pic != nullptr && pic->GetCardState() == CRtCardDef::kCardReady && pic->GetInService() != 0;
    };
    auto master = positions.end();
    for (auto it = positions.begin(); it != positions.end(); ++it) {
        auto* pic = dynamic_cast<CRtPicInfo*>(it->second);
        // Both must agree: the system master bit and the flag in the table. A PIC with only one of
        // them does not count as the master.
        if (pic != nullptr && pic->GetSystemMasterBit() != 0 && pic->IsSystemMaster() != 0) {
            master = it;
            break;
        }
    }
    // Without a master the loss is logged at the own address, and the first suitable PIC in index
    // order gets the role.
    if (master == positions.end()) {
        m_context.RaiseError(kErrNoSystemMaster, m_context.OwnAddress());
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
    // Makes one step fewer than there are positions, so the master itself is not tried again: with
    // three positions and the second as master, the third is tried and then the first.
    for (size_t step = 1; step < positions.size(); ++step) {
        if (++it == positions.end()) {
            it = positions.begin();
        }
        auto* pic = dynamic_cast<CRtPicInfo*>(it->second);
        if (eligible(pic)) {
            // The cast is sound because the search above accepted this entry as a PIC. The flag is
            // cleared only once a successor is found, so without one the master keeps its role.
            static_cast<CRtPicInfo*>(master->second)->SetSystemMaster(0);
            GiveSystemMasterTo(*pic, it->first);
            return;
        }
    }
}
