// The positions' side of the start-up: who controls the system (bids,
// position ready, initialization complete), the controlling position's
// initialization of the other positions and its takeover, and what a
// starting position takes from the controller (configuration and statistics
// records, line assignments, diagnostic settings and password, the shift
// settings, the check of the programming files).

#include "runtime/core/startup/CInitStrtProcessHndlr.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "model/CardOpcodes.h"
#include "model/cards/CCardDef.h"
#include "model/cards/CPicInfo.h"
#include "platform/CardPacket.h"
#include "platform/Log.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CRtAdcInfo.h"
#include "runtime/core/cards/CRtPicInfo.h"
#include "runtime/core/cards/CRtQplInfo.h"
#include "runtime/core/cards/CRtQtiInfo.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/core/cards/CRtTrcTelInfo.h"
#include "runtime/core/cards/CRtTriInfo.h"
#include "runtime/core/device/CardConversions.h"
#include "runtime/core/startup/CStartUpTiming.h"
#include "runtime/core/startup/InitPacketHelpers.h"
#include "runtime/core/statistics/CStatisticsStore.h"
#include "runtime/core/threads/CBackgroundDiagnostics.h"

namespace {

using init_helpers::PayloadOf;

// Payload byte n of a raw packet lies at packet[kHeader + n]; the offsets below all build on this.
constexpr size_t kHeader = CardPacket::kHeaderSize;

// Bid values: 0 a first bid, 1 an answer, 2 "the system runs, join it".
constexpr uint8_t kBidJoin = 2;

// Card configuration records: as many entries (a 16-bit key, then the
// card's packed state) as fit in the payload after the count byte.
constexpr size_t kConfigRecordsPayload = 247;
// Statistics records: two of 90 bytes after the count byte, in every packet.
constexpr int kStatisticsPerPacket = 2;
// 1 + 2 * 90 = 181 bytes, even when the last packet holds a single record; the receiver goes by
// the count byte, not by the length alone.
constexpr uint16_t kStatisticsPayload = 1 + kStatisticsPerPacket * CStatisticsStore::kRecordSize;
// Line assignment records: the count byte and a spare byte, then up to 20
// records of 12 bytes.
constexpr size_t kAssignmentsPerPacket = 20;
constexpr size_t kAssignmentsOffset = kHeader + 2;
constexpr size_t kAssignmentSize = CRtPicInfo::kAssignmentRecordSize;

// The longest wait for a position to acknowledge one packet of its initialization. Only a missing
// answer to configuration records gives the position up; the other waits merely pace the sending.
constexpr uint32_t kPositionReplyMs = 1000;
constexpr uint32_t kTransmitDrainMs = 10;
// The programming files of two positions match when their map file times
// lie at most this far apart and their sizes are equal.
constexpr int64_t kProgramFileTimeSlackS = 5;

// Null stands for "not a position" to the callers. Both tests are needed: a card may have the PIC
// type and still be a plain copy of its definition, which the cast turns away.
CRtPicInfo* AsPic(CCardDef* card) {
    if (card == nullptr || card->GetCardType() != kCardTypePic) {
        return nullptr;
    }
    return dynamic_cast<CRtPicInfo*>(card);
}

// The size of a card type's entry in the configuration records; 0 for a
// type that has none.
size_t ConfigRecordSize(int cardType) {
    // An entry carries no length of its own. Sender and receiver each work it out here from the
    // card's type, so both must agree on these sizes or the reading of a packet loses its place.
    switch (cardType) {
        case kCardTypeTrc:
            return CRtTrcInfo::kPackedStateSize;
        case kCardTypePic:
            return CRtPicInfo::kPackedStateSize;
        case kCardTypeTri:
            return CRtTriInfo::kPackedStateSize;
        case kCardTypeAdc:
            return CRtAdcInfo::kPackedStateSize;
        case kCardTypeTrTel:
            return CRtTrcTelInfo::kPackedStateSize;
        case kCardTypeQpl:
            return CRtQplInfo::kPackedStateSize;
        case kCardTypeQti:
            return CRtQtiInfo::kPackedStateSize;
        default:
            return 0;
    }
}

// Whether a hardware id of a configuration record's key names a card of
// this type (an audio distribution card also answers to the PIC's id).
bool HardwareIdMatches(int cardType, int hardwareId) {
    // Types without an entry are turned away first, so that no hardware id can match them.
    if (ConfigRecordSize(cardType) == 0) {
        return false;
    }
    return CardTypeToHardwareId(cardType) == hardwareId || (cardType == kCardTypeAdc && hardwareId == 3);
}

// A card whose runtime object is a plain copy of its definition (no runtime
// class made for its type) travels as zeros with the packed card status at
// the end of its record, where every runtime class keeps it too.
void SaveStatusRecord(const CCardDef& card, std::span<uint8_t> record) {
    std::fill(record.begin(), record.end(), uint8_t{0});
    card.Lock();
    // last<> requires the record to hold at least that many bytes; the record size of the card's
    // type has to cover the packed status.
    card.SaveStatus(record.last<CRtCardDef::kPackedStatusSize>());
    card.Unlock();
}

// Reads the tail of the record alone. A plain copy can therefore also take an entry that a runtime
// class packed, and loses just the part it has no place for.
void RestoreStatusRecord(CCardDef& card, std::span<const uint8_t> record) {
    card.Lock();
    card.RestoreStatus(record.last<CRtCardDef::kPackedStatusSize>());
    card.Unlock();
}

// The runtime class R of a card, const when the card is. The runtime card
// classes have no runtime class record of their own, so only the language's
// cast tells them from a plain copy of the definition.
template <class Card, class R>
using Typed = std::conditional_t<std::is_const_v<Card>, const R, R>;

// Calls `use` with the card as runtime class R when it is one; false when
// it is not.
template <class R, class Card, class Use>
bool UseAs(Card& card, Use& use) {
    // The cast goes through a pointer, so a card of another class gives null instead of an
    // exception.
    auto* typed = dynamic_cast<Typed<Card, R>*>(&card);
    if (typed == nullptr) {
        return false;
    }
    use(*typed);
    return true;
}

// Calls `use` with the card as its runtime class when that class keeps a
// packed state of its own; false when the card keeps none.
template <class Card, class Use>
bool WithPackedStateCard(Card& card, Use use) {
    // The chain stops at the first class that matches, so `use` runs at most once; the final false
    // sends the callers to the status-only record.
    return UseAs<CRtTrcInfo>(card, use) || UseAs<CRtPicInfo>(card, use) || UseAs<CRtTriInfo>(card, use) ||
           UseAs<CRtAdcInfo>(card, use) || UseAs<CRtTrcTelInfo>(card, use) || UseAs<CRtQplInfo>(card, use) ||
           UseAs<CRtQtiInfo>(card, use);
}

// Packs a card's entry into `record` (exactly its type's record size).
void SaveConfigRecord(const CCardDef& card, std::span<uint8_t> record) {
    if (!WithPackedStateCard(card, [&](const auto& typed) { typed.SaveState(record); })) {
        SaveStatusRecord(card, record);
    }
}

void RestoreConfigRecord(CCardDef& card, std::span<const uint8_t> record) {
    if (!WithPackedStateCard(card, [&](auto& typed) { typed.RestoreState(record); })) {
        RestoreStatusRecord(card, record);
    }
}

// The diagnostics password and settings are taken only from a position and
// only whole. A refusal is logged with the sender, never with the bytes
// (the password is a secret).
bool AcceptDiagnosticsPacket(bool fromPosition, size_t payload, size_t needed, std::string_view what,
                             uint16_t sender) {
    // A payload longer than needed passes, since the callers read just the leading bytes. They
    // rely on this length test before they cut a fixed-size piece out of the packet.
    if (!fromPosition) {
        LogLine(std::string(what) + " refused: the sender " + std::to_string(sender) + " is not a position");
        return false;
    }
    if (payload < needed) {
        LogLine(std::string(what) + " refused: the packet from " + std::to_string(sender) + " is too short");
        return false;
    }
    return true;
}

}  // namespace

// Empty slots are passed over. The visitor cannot end the walk, so a caller that wants to stop has
// to keep a flag and return early for the cards that remain, as SendConfigRecords does.
void CInitStrtProcessHndlr::ForEachSlottedCard(const std::function<void(CCardDef&, uint16_t)>& visit) const {
    for (const auto& [index, card] : Cards().CardsByIndex()) {
        if (card != nullptr) {
            visit(*card, index);
        }
    }
}

// ---- Arbitration ----

int CInitStrtProcessHndlr::OnArbitrationPacket(std::span<const uint8_t> packet) {
    // The opcode, subtype and source are read from the header, so a shorter packet is dropped
    // before any of them is touched.
    if (packet.size() < kHeader) {
        return 0;
    }
    const uint8_t opcode = CardPacket::Opcode(packet);
    const uint8_t subtype = CardPacket::SubType(packet);
    const uint16_t sender = GetPacketSource(packet);
    if (opcode == CardOp::InitComplete && subtype == CardSub::InitComplete::Complete) {
        OnInitComplete();
    } else if (opcode == CardOp::InitComplete && subtype == CardSub::InitComplete::PositionInitialized) {
        if (CRtPicInfo* pic = AsPic(Cards().GetCard(sender))) {
            pic->SetPositionInitialized(1);
        }
    } else if (opcode == CardOp::Bid &&
               (subtype == CardSub::Bid::Candidate || subtype == CardSub::Bid::Scp)) {
        return OnBid(packet, sender);
    } else if (opcode == CardOp::PositionReady && subtype == 0) {
        OnPositionReady(sender);
    }
    return 0;
}

// Recognizes the takeover: an SCP that waited for its initialization while not active was
// initialized by another controller. Example: a restarted SCP bids, is told to join with value 2,
// and OnBid sets m_nScpActive to 0; this message then sets m_nTakeover, and StartSystem takes its
// short path. The test has to come before SetState, which overwrites the waiting state it looks
// at.
void CInitStrtProcessHndlr::OnInitComplete() {
    CPositionStores& position = Position();
    if (position.GetState() == PS_WAITING_FOR_INIT && position.IsScp() != 0 &&
        position.m_nScpActive.load() == 0) {
        m_nTakeover = 1;
    }
    position.SetState(PS_COMPLETING_LOCAL_INIT);
}

void CInitStrtProcessHndlr::OnPositionReady(uint16_t address) {
    CRtPicInfo* pic = AsPic(Cards().GetCard(address));
    if (pic == nullptr) {
        RaiseError(kErrUnknownCard, address);
        return;
    }
    // Each position that gets the message records the new state; only the controlling one goes on
    // to plan the initialization.
    MarkPositionReady(*pic);
    if (!Position().IsControlling()) {
        return;
    }
    if (Position().GetState() == PS_RUNNING) {
        // Mode 2 makes the next running step call InitializeCards.
        Position().SetInitMode(2);
    } else if (Position().GetState() == PS_SYSTEM_START_UP) {
        // The start-up may already have passed this position, or be waiting
        // for it to answer what it sent before the position was ready: it is
        // initialized once the system runs, not after its own minute of
        // waiting.
        m_readyDuringStartUp.push_back(address);
    }
}

// Leaves the position ready, but neither initialized nor in service. The cleared initialized flag
// is what TakePositionsReadyDuringStartUp looks for later; InitializePosition sets it again once
// its records are out.
void CInitStrtProcessHndlr::MarkPositionReady(CRtPicInfo& pic) {
    pic.SetReady(1);
    pic.SetInitialized(0);
    pic.SetStartupState(0);
    pic.SetInService(0);
    pic.SetCardState(CRtCardDef::kCardReady);
}

bool CInitStrtProcessHndlr::TakePositionsReadyDuringStartUp() {
    bool any = false;
    // The exchange empties the list before the walk, so an address is handled once and the next
    // start-up begins with an empty list.
    for (const uint16_t address : std::exchange(m_readyDuringStartUp, {})) {
        CRtPicInfo* pic = AsPic(Cards().GetCard(address));
        // A position that InitializePosition completed after its ready message is left alone. The
        // others are marked afresh, because a failed attempt may have set their ready flag to 0
        // meanwhile.
        if (pic != nullptr && pic->IsInitialized() == 0) {
            MarkPositionReady(*pic);
            any = true;
        }
    }
    return any;
}

// Decides who controls the system from one bid, according to this position's state and role.
// During arbitration 1 means that this position has given way and can stop listening, while 0
// means that it goes on. The bidder must be a known PIC, otherwise the bid raises an error and
// changes nothing.
int CInitStrtProcessHndlr::OnBid(std::span<const uint8_t> packet, uint16_t address) {
    CRtPicInfo* pic = AsPic(Cards().GetCard(address));
    if (pic == nullptr) {
        RaiseError(kErrUnknownCard, address);
        return 0;
    }
    CPositionStores& position = Position();
    const bool bidFromScp = CardPacket::SubType(packet) == CardSub::Bid::Scp;
    // Two SCPs are merely reported here; the bid is still handled below like any other.
    if (bidFromScp && position.IsScp() != 0) {
        RaiseError(kErrMoreThanOneScp, address);
    }
    // A bid without payload counts as a first bid.
    const uint8_t value = PayloadOf(packet).size() >= 1 ? packet[kHeader] : 0;
    const auto answerBid = [&](uint8_t subtype, uint8_t answer) {
        uint8_t* out = NewPacketFrom(position.GetOwnAddress(), address, CardOp::Bid, subtype, 1);
        out[kHeader] = answer;
        Send();
    };
    const auto sendPositionReady = [&] {
        NewPacketFrom(position.GetOwnAddress(), address, CardOp::PositionReady, 0, 0);
        Send();
    };
    // Sends nothing to the winner. A later bid that arrives in the waiting state is the one
    // answered with position ready.
    const auto yieldTo = [&] {
        position.m_wControllerAddress.store(address);
        position.SetState(PS_WAITING_FOR_INIT);
    };

    const int state = position.GetState();
    // PS_INITIALIZING_QEL belongs here because Arbitrate enters that state before it reads its
    // first packet.
    if (state == PS_SCP_ARBITRATION || state == PS_INITIALIZING_QEL) {
        // An invitation to join a running system outranks every role, even that of an SCP. The own
        // claim is dropped, and the ready message asks the sender for initialization.
        if (value == kBidJoin) {
            position.m_nScpActive.store(0);
            position.m_wControllerAddress.store(address);
            sendPositionReady();
            position.ClearTemporaryScp();
            position.SetState(PS_WAITING_FOR_INIT);
            return 1;
        }
        if (value > kBidJoin) {
            return 0;
        }
        // An active SCP does not give way. It answers with 1, notes the bidder as ready but not
        // initialized, and keeps listening for further positions.
        if (position.IsScp() != 0 && position.m_nScpActive.load() != 0) {
            answerBid(CardSub::Bid::Scp, 1);
            pic->SetReady(1);
            pic->SetInitialized(0);
            return 0;
        }
        if (position.IsTemporaryScp() != 0) {
            // Between two candidates the lower address wins, and an SCP's bid beats any candidate.
            // With own address 0x10, a candidate at 0x08 makes this position yield, while one at
            // 0x20 gets past this test.
            if (bidFromScp || address < position.GetOwnAddress()) {
                position.ClearTemporaryScp();
                position.m_nScpActive.store(0);
                yieldTo();
                return 1;
            }
            // With a leased T1 this position neither answers the higher address nor claims the
            // active role; ProcessStep also withdraws its temporary role after the arbitration. A
            // missing own card counts as having no leased T1.
            const CPicInfo* own = DynamicDowncast<CPicInfo>(Cards().GetCard(position.GetOwnAddress()));
            if (own == nullptr || own->m_podInfo.m_nLeasedT1 == 0) {
                position.m_nScpActive.store(1);
                answerBid(CardSub::Bid::Candidate, 1);
            }
            return 0;
        }
        // Without an active SCP role or a temporary one there is nothing to defend, so any bidder
        // is accepted as controller.
        yieldTo();
        return 1;
    }
    // The ready message goes to whoever bid, while the stored controller address stays as it is.
    if (state == PS_WAITING_FOR_INIT) {
        sendPositionReady();
        return 1;
    }
    // A latecomer is told to join instead of starting an arbitration anew. It takes the value 2 in
    // the join branch above and sends position ready, which OnPositionReady then schedules here.
    if ((state == PS_SYSTEM_START_UP || state == PS_RUNNING) && position.IsControlling()) {
        answerBid(position.IsScp() != 0 ? CardSub::Bid::Scp : CardSub::Bid::Candidate, kBidJoin);
        pic->SetReady(1);
        pic->SetInitialized(0);
        return 1;
    }
    return 0;
}

// ---- The controlling position starts the system ----

void CInitStrtProcessHndlr::StartSystem() {
    // The initialization runs in two parts: first this position's ready cards are put on line,
    // then the other positions are initialized one by one. A takeover does neither and returns
    // early, after handing out the audio slots.
    const uint16_t own = Position().GetOwnAddress();
    if (m_nTakeover != 0) {
        // The SCP takes over from the temporary SCP that initialized the
        // system: the own PIC gets the audio slot tables, every working card
        // its audio slots again.
        AllocateAudioSlots();
        m_nTakeover = 0;
        for (int i = 0; i < m_nAudioSlotPackets && i < kAudioSlotPacketMax; ++i) {
            // One table at a time: the next is sent after the PIC's answer or after the timeout,
            // whose result is not looked at.
            SendAudioSlotTable(i, kAddrOwnPosition);
            WaitForReply(CardOp::AudioSlots, CardSub::AudioSlots::SlotTableTaken, own,
                         kAudioSlotTableReplyMs);
        }
        ForEachSlottedCard([&](CCardDef& card, uint16_t index) {
            if (card.GetCardState() != CRtCardDef::kCardReady) {
                return;
            }
            const int type = card.GetCardType();
            // These types get three slots with the reinitialize flag set to 1, and each is given
            // time to answer. The line cards below are sent their slots without a wait.
            if (type == kCardTypePic || type == kCardTypeAdc || type == kCardTypeTri) {
                SendCardAudioSlots(card, index, 1);
                WaitForReply(CardOp::AudioSlots, CardSub::AudioSlots::SlotsTaken, index, kAudioSlotsReplyMs);
            } else if (type == kCardTypeQpl || type == kCardTypeQti) {
                SendLineCardAudioSlots(card, index);
            }
            StepProgress();
        });
        return;
    }

    ForEachSlottedCard([&](CCardDef& card, uint16_t index) {
        // The in-service flag keeps a card that already works from being put on line a second
        // time.
        if (card.GetCardState() == CRtCardDef::kCardReady && card.GetInService() == 0) {
            card.SetInService(1);
            PutCardOnLine(card, index);
        }
        StepProgress();
    });
    // The other positions are initialized once the cards' packets are out.
    while (IsOutputQueueEmpty() == 0 && IsNotPaused() != 0) {
        Sleep(kTransmitDrainMs);
    }
    for (const auto& [index, card] : Cards().PositionsByIndex()) {
        // Looked at before each position, since initializing one can take many reply timeouts and
        // an exit request should not wait for all of them.
        if (GetState() == PS_EXIT_REQUESTED) {
            break;
        }
        if (card != nullptr && index != own) {
            InitializePosition(index, *card);
            StepProgress();
        }
    }
}

// Sends one position all it needs, in a fixed order that ends with the completion message. That
// message takes the receiver out of PS_WAITING_FOR_INIT, so whatever the receiver should hold
// before it completes its own start must go out earlier.
void CInitStrtProcessHndlr::InitializePosition(uint16_t address, CCardDef& card) {
    CPositionStores& position = Position();
    const uint16_t own = position.GetOwnAddress();

    // The position answers with the time and size of its system map.
    NewPacketFrom(own, address, CardOp::PositionData, CardSub::PositionData::ProgramFileQuery, 0);
    // No wait follows: OnProgramFileReply compares the answer whenever it arrives, and a mismatch
    // raises an error without stopping the initialization.
    Send();

    // Gathers the assignments of all positions, not just of the addressed one, so that each
    // position knows the whole system's lines.
    std::vector<AssignmentRecord> records;
    for (const auto& [index, positionCard] : Cards().PositionsByIndex()) {
        if (const CRtPicInfo* pic = AsPic(positionCard)) {
            AppendAssignedRecords(*pic, records);
        }
    }
    SendLineAssignments(address, records, kPositionReplyMs);

    // A position that fails to acknowledge is marked not ready and gets no completion message from
    // here. Its own wait then runs out and it bids again.
    if (!SendConfigRecords(address)) {
        if (CRtPicInfo* pic = AsPic(&card)) {
            pic->SetReady(0);
        }
        return;
    }

    const auto password = position.GetDiagPassword();
    // The source has to be a position's address, because the receiver refuses a password or
    // settings from any other sender.
    uint8_t* out = NewPacketFrom(own, address, CardOp::Password, 0, CDiagSettings::kDiagPasswordSize);
    std::copy(password.begin(), password.end(), out + kHeader);
    Send();
    SendDiagSettings(address, position.GetDiagSettings());

    SendStatisticsRecords(address);
    const auto intervals = Statistics().GetPrintIntervals();
    // Goes to all positions each time one is initialized; the others just set the same three
    // values again. Each interval is cut to 16 bits, low byte first, as OnShiftSettingsPacket
    // reads it.
    out =
        NewPacketFrom(own, kAddrAllPositions, CardOp::PositionData, CardSub::PositionData::PrintIntervals, 6);
    for (size_t i = 0; i < intervals.size(); ++i) {
        PutWordLowFirst(out + kHeader + 2 * i, static_cast<uint16_t>(intervals[i]));
    }
    Send();

    if (CRtPicInfo* pic = AsPic(&card)) {
        // Reached even if assignments or statistics went unacknowledged; the configuration records
        // alone decide whether a position counts as initialized.
        pic->SetInitialized(1);
    }
    NewPacketFrom(own, address, CardOp::InitComplete, CardSub::InitComplete::Complete, 0);
    Send();
    ClearError(kErrInitializingPosition, address);
    ClearError(kErrInitializingCard, address);
}

// Packs the entries of all cards into as few packets as their order allows and waits for an answer
// after each. `out`, `used` and `count` describe the packet being filled and live across the
// visitor's calls, so no other packet may be started before flush has sent it. False means that an
// answer failed to come; with no cards to send the result is true.
bool CInitStrtProcessHndlr::SendConfigRecords(uint16_t address) {
    const uint16_t own = Position().GetOwnAddress();
    uint8_t* out = nullptr;
    size_t used = 0;
    int count = 0;
    bool answered = true;
    const auto flush = [&] {
        if (count == 0) {
            return;
        }
        out[kHeader] = static_cast<uint8_t>(count);
        // The packet was opened with a length of 1; its true length is known only now.
        SetPacketLength(static_cast<uint16_t>(1 + used));
        Send();
        answered = answered && WaitForReply(CardOp::PositionData, CardSub::PositionData::ConfigRecordsTaken,
                                            address, kPositionReplyMs) != 0;
        count = 0;
        used = 0;
    };
    ForEachSlottedCard([&](CCardDef& card, uint16_t index) {
        const size_t size = ConfigRecordSize(card.GetCardType());
        // The walk cannot be broken off, so after a missing answer each remaining card is passed
        // over here.
        if (size == 0 || !answered) {
            return;
        }
        // The 1 is the count byte and the 2 the key. With states of 30 bytes, seven entries use
        // 224 bytes; an eighth would need 1 + 224 + 32 = 257, more than 247, so the packet is sent
        // first.
        if (count > 0 && 1 + used + 2 + size > kConfigRecordsPayload) {
            flush();
            if (!answered) {
                return;
            }
        }
        if (count == 0) {
            out = NewPacketFrom(own, address, CardOp::PositionData, CardSub::PositionData::ConfigRecords, 1);
        }
        uint8_t* entry = out + kHeader + 1 + used;
        // The key goes high byte first, with the hardware id in the top four bits and the address
        // in the lower twelve: id 3 at address 0x012 reads as 0x3012. OnConfigRecordsPacket splits
        // it the same way.
        PutWordBE(std::span<uint8_t, 2>(entry, 2), PutCardIdInAddress(card.GetCardType(), index));
        SaveConfigRecord(card, std::span<uint8_t>(entry + 2, size));
        used += 2 + size;
        ++count;
    });
    if (answered) {
        // Sends the last packet, which is usually only partly filled; without this its entries
        // would be lost.
        flush();
    }
    return answered;
}

void CInitStrtProcessHndlr::SendStatisticsRecords(uint16_t address) {
    CStatisticsStore& statistics = Statistics();
    const int total = statistics.RecordCount();
    // Five records go out as 2, 2 and 1. A missing acknowledgement does not stop the rest.
    for (int first = 0; first < total; first += kStatisticsPerPacket) {
        const int count = std::min(kStatisticsPerPacket, total - first);
        uint8_t* out = NewPacketFrom(Position().GetOwnAddress(), address, CardOp::PositionData,
                                     CardSub::PositionData::Statistics, kStatisticsPayload);
        out[kHeader] = static_cast<uint8_t>(count);
        for (int i = 0; i < count; ++i) {
            uint8_t* record = out + kHeader + 1 + i * CStatisticsStore::kRecordSize;
            statistics.GetRecord(first + i, std::span<uint8_t, CStatisticsStore::kRecordSize>(
                                                record, CStatisticsStore::kRecordSize));
        }
        Send();
        WaitForReply(CardOp::PositionData, CardSub::PositionData::StatisticsTaken, address, kPositionReplyMs);
    }
}

// The settings are a parameter and not read from the position, because SuspendSystemDiagnostics
// sends cleared ones through here as well.
void CInitStrtProcessHndlr::SendDiagSettings(
    uint16_t address, std::span<const uint8_t, CDiagSettings::kDiagSettingsSize> settings) {
    uint8_t* out = NewPacketFrom(Position().GetOwnAddress(), address, CardOp::DiagSettings,
                                 CardSub::DiagSettings::Settings, CDiagSettings::kDiagSettingsSize);
    std::copy(settings.begin(), settings.end(), out + kHeader);
    Send();
}

// Unused entries are left out, so a record's place in the list says nothing about its line. The
// receiver finds the position by the address in the record's first two bytes.
void CInitStrtProcessHndlr::AppendAssignedRecords(const CRtPicInfo& pic,
                                                  std::vector<AssignmentRecord>& records) {
    for (int n = 0; n < CRtPicInfo::kAssignmentCount; ++n) {
        AssignmentRecord record{};
        if (pic.GetAssignment(n, record) != 0) {
            records.push_back(record);
        }
    }
}

// Splits the records into packets of up to 20: 45 records give 20, 20 and 5, with payloads of 242,
// 242 and 62 bytes. An empty list sends nothing. A replyMs of 0 skips the wait, which suits the
// all-positions address, as its receivers do not acknowledge.
void CInitStrtProcessHndlr::SendLineAssignments(uint16_t destination,
                                                std::span<const AssignmentRecord> records, uint32_t replyMs) {
    for (size_t first = 0; first < records.size(); first += kAssignmentsPerPacket) {
        const size_t count = std::min(kAssignmentsPerPacket, records.size() - first);
        uint8_t* out = NewPacketFrom(Position().GetOwnAddress(), destination, CardOp::LineAssignments, 0,
                                     static_cast<uint16_t>(2 + kAssignmentSize * count));
        out[kHeader] = static_cast<uint8_t>(count);
        for (size_t i = 0; i < count; ++i) {
            std::copy(records[first + i].begin(), records[first + i].end(),
                      out + kAssignmentsOffset + i * kAssignmentSize);
        }
        Send();
        if (replyMs > 0) {
            WaitForReply(CardOp::LineAssignments, CardSub::LineAssignments::Taken, destination, replyMs);
        }
    }
}

void CInitStrtProcessHndlr::SendAudioSlotTable(int table, uint16_t destination) {
    if (table < 0 || table >= m_nAudioSlotPackets || table >= kAudioSlotPacketMax) {
        return;
    }
    // Works on a copy, so the stored table can be sent again to another destination. The length
    // comes from the stored packet and is handed back to the new header.
    CardPacket::Buffer packet = m_audioSlotPackets[static_cast<size_t>(table)];
    const uint8_t length = packet[CardPacket::kLengthByte];
    CardPacket::WriteHeader(packet, destination, Position().GetOwnAddress(), CardOp::AudioSlots,
                            CardSub::AudioSlots::SlotTable, length);
    QueuePacket(std::span<const uint8_t>(packet.data(), kHeader + length));
}

// Sends the first three slots; the fourth payload byte carries the reinitialize flag in place of a
// slot.
void CInitStrtProcessHndlr::SendCardAudioSlots(const CCardDef& card, uint16_t address, uint8_t reinit) {
    const auto slots = card.GetAudioSlots();
    uint8_t* out =
        NewPacketFrom(Position().GetOwnAddress(), address, CardOp::AudioSlots, CardSub::AudioSlots::Slots, 4);
    std::copy_n(slots.begin(), 3, out + kHeader);
    out[kHeader + 3] = reinit;
    Send();
}

void CInitStrtProcessHndlr::SendLineCardAudioSlots(const CCardDef& card, uint16_t address) {
    const auto slots = card.GetAudioSlots();
    uint8_t* out = NewPacketFrom(Position().GetOwnAddress(), address, CardOp::AudioSlots,
                                 CardSub::AudioSlots::LineSlots, 4);
    // All of the card's slots are copied, so there must be no more of them than the four payload
    // bytes reserved above.
    std::copy(slots.begin(), slots.end(), out + kHeader);
    Send();
}

// ---- Diagnostics held while the system starts ----

void CInitStrtProcessHndlr::SuspendSystemDiagnostics() {
    CPositionStores& position = Position();
    m_savedDiagSettings = position.GetDiagSettings();
    m_clearedDiagSettings.fill(0);
    position.SetDiagSettings(m_clearedDiagSettings);
    Diagnostics().SuspendSupervision();
    const uint16_t own = position.GetOwnAddress();
    for (const auto& [index, card] : Cards().PositionsByIndex()) {
        if (card != nullptr && index != own) {
            SendDiagSettings(index, m_clearedDiagSettings);
        }
    }
    // One flag goes out in two forms: the cards get 0 or 1, the positions 2 or 3. With the test
    // enabled the two packets carry 1 and 3.
    const int gscTest = position.IsGscBusTestEnabled() != 0 ? 1 : 0;
    uint8_t* out =
        NewPacketFrom(own, kAddrAllCards, CardOp::DiagSettings, CardSub::DiagSettings::GscCardTest, 1);
    out[kHeader] = static_cast<uint8_t>(gscTest);
    Send();
    out = NewPacketFrom(own, kAddrAllPositions, CardOp::DiagSettings, CardSub::DiagSettings::GscPositionTest,
                        1);
    out[kHeader] = static_cast<uint8_t>(2 + gscTest);
    Send();
}

// Undoes SuspendSystemDiagnostics and must follow it. The saved settings are put back before the
// broadcast is requested, so that the broadcast finds them and not the cleared ones.
void CInitStrtProcessHndlr::RestoreSystemDiagnostics() {
    Position().SetDiagSettings(m_savedDiagSettings);
    Diagnostics().RequestSettingsBroadcast();
    Diagnostics().ResumeSupervision();
}

// ---- What a position takes from the controller ----

bool CInitStrtProcessHndlr::IsPositionSource(uint16_t sender) const {
    // The own-position alias is turned into the real address before the lookup, as the card table
    // is asked by real addresses. The local interface card is refused whatever the table says.
    const uint16_t address = sender == kAddrOwnPosition ? Position().GetOwnAddress() : sender;
    return sender != kAddrLocalCic && AsPic(Cards().GetCard(address)) != nullptr;
}

void CInitStrtProcessHndlr::OnDiagPasswordPacket(std::span<const uint8_t> packet, uint16_t sender) {
    if (AcceptDiagnosticsPacket(IsPositionSource(sender), PayloadOf(packet).size(),
                                CDiagSettings::kDiagPasswordSize, "Diagnostics password", sender)) {
        // The fixed-size cut needs the whole password in the packet, which the check above has
        // made sure of.
        Position().SetDiagPassword(packet.subspan<kHeader, CDiagSettings::kDiagPasswordSize>());
        Position().SaveDiagSettings();
    }
}

// Cleared settings, which the controller sends while it starts the system, are taken like any
// others. Bytes beyond the settings are ignored.
void CInitStrtProcessHndlr::OnDiagSettingsPacket(std::span<const uint8_t> packet, uint16_t sender) {
    if (AcceptDiagnosticsPacket(IsPositionSource(sender), PayloadOf(packet).size(),
                                CDiagSettings::kDiagSettingsSize, "Diagnostic settings", sender)) {
        Position().SetDiagSettings(packet.subspan<kHeader, CDiagSettings::kDiagSettingsSize>());
        Position().SaveDiagSettings();
    }
}

void CInitStrtProcessHndlr::OnConfigRecordsPacket(std::span<const uint8_t> packet, uint16_t sender) {
    // The progress bar moves only while this position waits for its initialization; in other
    // states the records are still applied.
    if (GetState() == PS_WAITING_FOR_INIT) {
        StepProgress();
    }
    const size_t payload = PayloadOf(packet).size();
    if (payload >= 1) {
        // The entries in order, up to the first whose card is missing or of
        // another type, and never beyond the payload.
        const int count = packet[kHeader];
        size_t at = kHeader + 1;
        const size_t end = kHeader + payload;
        for (int i = 0; i < count && at + 2 <= end; ++i) {
            const uint16_t key = static_cast<uint16_t>(packet[at] << 8 | packet[at + 1]);
            CCardDef* card = Cards().GetCard(key & 0x0FFF);
            // The size of an entry follows from the card found here. Without a matching card the
            // start of the next entry is unknown, so the rest of the packet has to be given up.
            if (card == nullptr || !HardwareIdMatches(card->GetCardType(), key >> 12)) {
                break;
            }
            const size_t size = ConfigRecordSize(card->GetCardType());
            // An entry cut short by the end of the payload is not restored in part.
            if (at + 2 + size > end) {
                break;
            }
            RestoreConfigRecord(*card, packet.subspan(at + 2, size));
            at += 2 + size;
        }
    }
    // Sent even if the entries were broken off or the payload was empty. It says only that the
    // packet arrived; without it SendConfigRecords would abandon this position.
    NewPacketFrom(Position().GetOwnAddress(), sender, CardOp::PositionData,
                  CardSub::PositionData::ConfigRecordsTaken, 0);
    Send();
}

void CInitStrtProcessHndlr::OnStatisticsRecordsPacket(std::span<const uint8_t> packet, uint16_t sender) {
    if (GetState() == PS_WAITING_FOR_INIT) {
        StepProgress();
    }
    const size_t payload = PayloadOf(packet).size();
    if (payload >= 1) {
        // The count byte is not relied on alone: a payload of 181 bytes has room for 180 / 90 = 2
        // records, so a count of 5 still stores two.
        const size_t fit = (payload - 1) / CStatisticsStore::kRecordSize;
        const size_t count = std::min<size_t>(packet[kHeader], fit);
        for (size_t i = 0; i < count; ++i) {
            Statistics().StoreRecord(packet.subspan(kHeader + 1 + i * CStatisticsStore::kRecordSize)
                                         .first<CStatisticsStore::kRecordSize>());
        }
    }
    NewPacketFrom(Position().GetOwnAddress(), sender, CardOp::PositionData,
                  CardSub::PositionData::StatisticsTaken, 0);
    Send();
}

void CInitStrtProcessHndlr::OnProgramFileQuery(std::span<const uint8_t> /*packet*/, uint16_t sender) {
    const CPositionStores& position = Position();
    uint8_t* out = NewPacketFrom(position.GetOwnAddress(), sender, CardOp::PositionData,
                                 CardSub::PositionData::ProgramFileReply, 8);
    // Time and size go out as 32-bit values, low byte first; the receiver cuts its own values to
    // the same width before it compares.
    PutDwordLowFirst(out + kHeader, static_cast<uint32_t>(position.GetQelmapTime().GetTime()));
    PutDwordLowFirst(out + kHeader + 4, static_cast<uint32_t>(position.GetQelmapSize()));
    Send();
}

void CInitStrtProcessHndlr::OnProgramFileReply(std::span<const uint8_t> packet, uint16_t sender) {
    if (PayloadOf(packet).size() < 8) {
        return;
    }
    const CPositionStores& position = Position();
    const int64_t theirTime = GetDwordLowFirst(&packet[kHeader]);
    const int64_t theirSize = GetDwordLowFirst(&packet[kHeader + 4]);
    // Own values pass through 32 bits like the ones sent. The 64-bit type then lets the difference
    // become negative without wrapping around.
    const int64_t ownTime = static_cast<uint32_t>(position.GetQelmapTime().GetTime());
    const int64_t ownSize = static_cast<uint32_t>(position.GetQelmapSize());
    // With equal sizes, times of 1000 and 1005 still match and 1006 raises the error; a different
    // size raises it whatever the times are.
    if (std::llabs(theirTime - ownTime) > kProgramFileTimeSlackS || theirSize != ownSize) {
        RaiseError(kErrProgramFileMismatch, sender);
    }
}

void CInitStrtProcessHndlr::OnShiftSettingsPacket(std::span<const uint8_t> packet, uint16_t /*sender*/) {
    if (PayloadOf(packet).size() < 6) {
        return;
    }
    // Three words in the order in which InitializePosition writes them. Nothing is sent back, and
    // the sender does not wait.
    const uint8_t* values = &packet[kHeader];
    Statistics().SetPrintIntervals(GetWordLowFirst(values), GetWordLowFirst(values + 2),
                                   GetWordLowFirst(values + 4));
}

void CInitStrtProcessHndlr::OnLineAssignmentsPacket(std::span<const uint8_t> packet, uint16_t sender) {
    const size_t payload = PayloadOf(packet).size();
    if (payload >= 2) {
        // Whole records only: a payload of 62 bytes gives (62 - 2) / 12 = 5, and a larger count
        // byte is cut to that.
        const size_t fit = (payload - 2) / kAssignmentSize;
        const size_t count = std::min<size_t>(packet[kHeader], fit);
        for (size_t i = 0; i < count; ++i) {
            const auto record =
                packet.subspan(kAssignmentsOffset + i * kAssignmentSize).first<kAssignmentSize>();
            // Each record names its position in its first two bytes. Records have a fixed size, so
            // one for an unknown position is skipped and the following ones are still read.
            if (CRtPicInfo* pic = AsPic(Cards().GetCard(GetWordLowFirst(record.data())))) {
                pic->PutAssignmentRecord(record);
            }
        }
    }
    // Only a packet sent to this position alone is acknowledged; for a broadcast every position
    // would otherwise answer at once.
    if (CardPacket::Destination(packet) != kAddrAllPositions) {
        NewPacketFrom(Position().GetOwnAddress(), sender, CardOp::LineAssignments,
                      CardSub::LineAssignments::Taken, 0);
        Send();
    }
}
