/*
 * Brings the cards of the rack and the position's own interface card into operation by exchanging
 * packets with them. InitializeCards walks the slotted cards and StartCard drives each one as a
 * state machine: a pass sends a message or checks its timeout, then takes a packet from the queue
 * and gives it to DispatchInitPacket, whose handlers move the card's state on. CardConfigured
 * sends what a configured card needs and may wait for replies, and such a wait dispatches other
 * packets from inside. CompleteLocalInit runs the local CIC through the same loop, then sends the
 * position's own settings. Card states, packet queue and initialization mode are shared by all
 * these steps.
 */
#include "runtime/core/startup/CInitStrtProcessHndlr.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/CardOpcodes.h"
#include "model/NotificationIds.h"
#include "model/cards/CCardDef.h"
#include "model/cards/CPicInfo.h"
#include "model/cards/CTrcTelInfo.h"
#include "platform/CTime.h"
#include "platform/CardPacket.h"
#include "platform/TickCount.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CRtAdcInfo.h"
#include "runtime/core/cards/CRtLocalCicInfo.h"
#include "runtime/core/cards/CRtPicInfo.h"
#include "runtime/core/cards/CRtQplInfo.h"
#include "runtime/core/cards/CRtQtiInfo.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/core/cards/CRtTriInfo.h"
#include "runtime/core/cards/PositionCards.h"
#include "runtime/core/device/CardConversions.h"
#include "runtime/core/startup/CInitStatusDisplay.h"
#include "runtime/core/startup/InitPacketHelpers.h"
#include "runtime/core/threads/CBackgroundDiagnostics.h"

// The card side of the start-up: logging each card of the rack on, checking
// and loading its configuration, giving it its audio slots and putting it on
// line, and the local set-up of the position's own interface cards.

namespace {

using init_helpers::IsFourLineCard;
using init_helpers::IsPositionCard;
using init_helpers::IsRadioCard;
using init_helpers::IsStandbyCard;
using init_helpers::PayloadOf;

// Start-up states of a card.
constexpr int32_t kStartNotStarted = 0;
// The usual path is 0, 1, 2, 3, 5. The own PIC skips 1, a card whose stored block already matches
// skips 3, and cards set up by a single packet go from 1 straight to 3.
constexpr int32_t kStartLogonSent = 1;
constexpr int32_t kStartConfigRequested = 2;
constexpr int32_t kStartConfigLoading = 3;
constexpr int32_t kStartConfigured = 5;

// Card states the start-up sets besides those of CRtCardDef.
constexpr int32_t kCardFault = 2;
// AllCardsStarted treats this state as unfinished, so a card in it keeps a re-initialization
// walking.
constexpr int32_t kCardHeld = 193;

// How long a card may leave a start-up message unanswered.
constexpr uint32_t kLogonTimeoutMs = 1500;
constexpr uint32_t kConfigRequestTimeoutMs = 1500;
constexpr uint32_t kLoadConfigTimeoutMs = 5000;
// Longest single wait of a card's start-up loop, so that a change of the
// position state (the status window's "Exit") is seen soon.
constexpr uint32_t kStartCardPollMs = 50;
// Pause between two walks over the cards while a re-initialization waits for
// cards to come back.
constexpr uint32_t kReinitWalkPauseMs = 20;

// Beyond this many card definitions the channel settings are paced.
constexpr size_t kPacedChannelCards = 50;
// Spent once for each slotted card in SendChannelSettings, so 60 such cards add 1.2 seconds to the
// local start-up.
constexpr uint32_t kChannelPaceMs = 20;
// Pause around the recorder and relay settings of the local CIC.
constexpr uint32_t kLocalCicSettingsPauseMs = 250;

// Packet payload offsets.
constexpr size_t kPayload = CardPacket::kHeaderSize;

// The card type a logon reply's source names: 0xFFFE the CIC, else the
// hardware id in its top four bits; 0 for an id no card answers with.
int ReportedCardType(uint16_t rawSource) {
    // This test comes first because the CIC's source has no hardware id in its top four bits:
    // 0xFFFE would give 15 and end as unknown.
    if (rawSource == kAddrLocalCic) {
        return kCardTypeCic;
    }
    switch (rawSource >> 12) {
        case 1:
            return kCardTypeTrc;
        case 2:
            return kCardTypeTri;
        case 3:
            return kCardTypePic;
        case 5:
            return kCardTypeTrTel;
        case 8:
            return kCardTypeQpl;
        case 9:
            return kCardTypeQti;
        default:
            return 0;
    }
}

// How long a card may take to answer the message of its start-up state.
uint32_t StartupTimeout(int32_t startupState) {
    // States other than the two named here get the configuration request's limit; the callers pass
    // only the three states that wait for an answer.
    return startupState == kStartConfigLoading ? kLoadConfigTimeoutMs
           : startupState == kStartLogonSent   ? kLogonTimeoutMs
                                               : kConfigRequestTimeoutMs;
}

// Milliseconds left until the card's start-up message times out (0 when past).
uint32_t StartupTimeLeft(int32_t startupState, const CCardDef& card, uint32_t now) {
    const uint32_t elapsed = TickDiff(card.GetLastMessageTime(), now);
    const uint32_t limit = StartupTimeout(startupState);
    // Compared before subtracting, because the values are unsigned: an elapsed time past the limit
    // would wrap to a huge wait.
    return elapsed < limit ? limit - elapsed : 0;
}

// The speaker code of a channel's default speaker setting: 22 - setting for
// the speakers 1 to 10, else 0.
uint8_t SpeakerCode(int32_t setting) {
    // Setting 1 gives 21 and setting 10 gives 12. Anything outside the range, negative values
    // included, gives 0.
    return setting >= 1 && setting <= 10 ? static_cast<uint8_t>(22 - setting) : 0;
}

// Whether a channel's default speaker is announced to the own PIC: not when
// the position overrides missing default speakers and the speaker (key 3 +
// setting) has no control.
bool AnnouncesSpeaker(const CPodInfo* pod, int32_t setting) {
    if (pod == nullptr || pod->m_nOverrideChannelDefaultSpeaker == 0) {
        return true;
    }
    const CSpkrOptionData* speaker = pod->GetSpkrOption(3 + setting);
    // A speaker without option data is still announced; only one that is known to have no control
    // is left out.
    return speaker == nullptr || speaker->m_nControl != CSpkrOptionData::kControlNone;
}

// A byte of a setting held as a 32-bit integer or a float of seconds.
uint8_t SettingByte(int32_t value) {
    // Keeps the low eight bits and does not clamp: 256 becomes 0 and -1 becomes 255.
    return static_cast<uint8_t>(value & 0xFF);
}
uint8_t SecondsByte(float seconds) {
    // Clamped before the cast, since converting a float outside the range of the byte is
    // undefined. The fraction is cut off: 2.9 gives 2, and 300 gives 255.
    return static_cast<uint8_t>(std::clamp(seconds, 0.0F, 255.0F));
}

}  // namespace

// Both the request to a card and the card's answer travel under this opcode, so a type added here
// also needs its case in DispatchInitPacket. An audio distribution card gets 0 because
// OnLogonReply configures it without this exchange.
uint8_t CInitStrtProcessHndlr::ConfigOpcode(int cardType) {
    switch (cardType) {
        case kCardTypeTrc:
        case kCardTypeTrTel:
            return CardOp::TrcConfig;
        case kCardTypePic:
            return CardOp::PicConfig;
        case kCardTypeTri:
            return CardOp::TriConfig;
        case kCardTypeCic:
            return CardOp::CicConfig;
        case kCardTypeQpl:
            return CardOp::QplConfig;
        case kCardTypeQti:
            return CardOp::QtiConfig;
        default:
            return 0;
    }
}

// Central switch for packets that arrive during the start-up, called from StartCard's loop and
// from inside AwaitReply. It can therefore be entered again while an outer call is still
// configuring a card.
void CInitStrtProcessHndlr::DispatchInitPacket(std::span<const uint8_t> packet) {
    if (packet.size() < CardPacket::kHeaderSize) {
        return;
    }
    // A copy, framed by its length byte: the queue's buffer is overwritten by
    // the next packet taken while this one is handled (a reply awaited while a
    // card is configured), and bytes past the frame read as zero.
    CardPacket::Buffer bytes{};
    // The smallest of three limits: what the caller passed, what the packet's length byte claims,
    // and the size of the local buffer. A length byte that is too large thus cannot read or write
    // past either buffer.
    const size_t size = std::min({packet.size(), CardPacket::TotalSize(packet), CardPacket::kMaxSize});
    std::copy_n(packet.begin(), size, bytes.begin());
    const std::span<const uint8_t> in(bytes.data(), size);
    const uint8_t opcode = CardPacket::Opcode(in);
    const uint8_t subtype = TakeRxPacketType(in);

    // The sender: the local CIC, the own PIC, or a card of the table.
    const uint16_t source = GetPacketSource(in);
    CCardDef* card = nullptr;
    uint16_t location = source;
    // Only the low twelve bits are compared, so the CIC is recognized whatever the top four bits
    // hold; 0xFFFE and 0x0FFE both match.
    if ((source & 0x0FFF) == 0x0FFE) {
        card = &LocalCic();
        location = kAddrLocalCic;
    } else if (source == 0x0FFD) {
        card = Cards().GetCard(Position().GetOwnAddress());
        location = kAddrOwnPosition;
    } else if (source <= 0xFF) {
        card = Cards().GetCard(source);
    }
    // Reached for an empty slot and for a source above 0xFF that is neither of the two special
    // addresses. The handlers below take the card by reference and rely on this check.
    if (card == nullptr) {
        RaiseError(kErrUnknownCard, location);
        return;
    }

    switch (opcode) {
        case CardOp::Password:
            OnDiagPasswordPacket(in, location);
            break;
        case CardOp::DiagSettings:
            if (subtype == 0) {
                OnDiagSettingsPacket(in, location);
            }
            break;
        case CardOp::InitComplete:
        case CardOp::Bid:
        case CardOp::PositionReady:
            OnArbitrationPacket(in);
            break;
        case CardOp::AudioSlots:
            if (subtype == CardSub::AudioSlots::SlotsTaken) {
                OnAudioSlotsPacket(in, location);
            }
            break;
        case CardOp::TrcConfig:
        case CardOp::TriConfig:
        case CardOp::CicConfig:
        case CardOp::PicConfig:
        case CardOp::QplConfig:
            if (subtype == CardSub::Config::Request || subtype == CardSub::Config::Accepted ||
                subtype == CardSub::Config::Taken) {
                // CardConfigured may wait for replies, so the card keeps its old start-up state
                // until the follow-up messages are sent. The configured state set afterwards is
                // what ends StartCard's loop.
                CardConfigured(*card, location);
                card->SetStartupState(kStartConfigured);
            } else if (subtype == CardSub::Config::Report) {
                OnConfigBlockReply(in, *card, location);
            } else if (subtype == CardSub::Config::Failed) {
                RaiseError(kErrConfigProgramming, location);
                // The fault state makes StartCard give the card up on its next pass, so the load
                // is not tried again there.
                card->SetCardState(kCardFault);
            }
            break;
        case CardOp::AdcSettings:
            if (subtype == CardSub::AdcSettings::LoopTest) {
                OnAdcLoopTest(in, *card, location);
            }
            break;
        case CardOp::Logon:
            OnLogonReply(in, *card, location);
            break;
        case CardOp::PositionData:
            DispatchPositionData(in, subtype, location);
            break;
        case CardOp::LineAssignments:
            if (subtype == 0) {
                OnLineAssignmentsPacket(in, location);
            }
            break;
        case CardOp::QtiConfig:
            if (subtype == CardSub::Config::Request) {
                CardConfigured(*card, location);
                card->SetStartupState(kStartConfigured);
            } else if (subtype == CardSub::Config::QtiAliControllers && PayloadOf(in).size() >= 4) {
                const auto payload = PayloadOf(in);
                // Four bytes, high byte first: 1, 2, 3, 4 give 0x01020304. The casts come before
                // the shifts because a byte of 128 or more shifted by 24 would not fit a signed
                // int.
                const uint32_t addresses = static_cast<uint32_t>(payload[0]) << 24 |
                                           static_cast<uint32_t>(payload[1]) << 16 |
                                           static_cast<uint32_t>(payload[2]) << 8 | payload[3];
                Post(NotifyId::SetAliControllerAddresses, static_cast<intptr_t>(addresses));
            }
            break;
        default:
            break;
    }
}

// Passes on the data that positions exchange among themselves, by sub-type. A sub-type not listed
// is ignored without an error.
void CInitStrtProcessHndlr::DispatchPositionData(std::span<const uint8_t> packet, uint8_t subtype,
                                                 uint16_t sender) {
    switch (subtype) {
        case 0:
            OnConfigRecordsPacket(packet, sender);
            break;
        case 4:
            OnStatisticsRecordsPacket(packet, sender);
            break;
        case 6:
            OnProgramFileQuery(packet, sender);
            break;
        case 7:
            OnProgramFileReply(packet, sender);
            break;
        case 8:
            OnShiftSettingsPacket(packet, sender);
            break;
        default:
            break;
    }
}

// Decides from a card's logon reply how its start-up goes on: fault, one setup packet, configured
// at once, or a request for the stored configuration. It sends at most one message and does not
// wait; StartCard's loop picks up the answer.
void CInitStrtProcessHndlr::OnLogonReply(std::span<const uint8_t> packet, CCardDef& card, uint16_t location) {
    const int reported = ReportedCardType(CardPacket::Source(packet));
    const int defined = card.GetCardType();
    // An audio distribution card answers with the PIC's id.
    const bool adcAsPic = reported == kCardTypePic && defined == kCardTypeAdc;
    // A reply under the CIC's address passes this test whatever type the card is defined as.
    if (reported != kCardTypeCic && reported != defined && !adcAsPic) {
        RaiseError(kErrIncorrectCardType, location);
        card.SetCardState(kCardFault);
        // The status is taken even from a card of the wrong type, so what it reported is kept with
        // the fault.
        card.TakeStatus(packet);
        return;
    }
    card.TakeStatus(packet);
    // The self-test is checked against the type that answered, not the defined one, so an audio
    // distribution card is checked as a PIC.
    card.CheckSelfTest(ErrorLog(), location, reported);
    if (card.HasFault() != 0) {
        card.SetCardState(kCardFault);
        return;
    }
    const uint8_t configOpcode = ConfigOpcode(defined);
    if (defined == kCardTypeTrTel || IsFourLineCard(defined)) {
        // These cards take one setup packet in place of the configuration
        // exchange.
        CardPacket::Buffer setup{};
        const size_t length = std::min(card.BuildSetupPacket(setup, location), setup.size());
        // With an empty setup packet nothing is sent and the state stays as it was, so a card
        // waiting on its logon runs into the logon timeout.
        if (length > 0) {
            QueuePacket(std::span<const uint8_t>(setup.data(), length));
            card.SetLastMessage(configOpcode);
            // Entering the loading state gives these cards the longer load timeout, and their
            // answer under the configuration opcode completes them as it does the others.
            card.SetStartupState(kStartConfigLoading);
        }
    } else if (defined == kCardTypeAdc) {
        CardConfigured(card, location);
        card.SetStartupState(kStartConfigured);
    } else {
        card.SetStartupState(kStartConfigRequested);
        card.SetLastMessage(configOpcode);
        NewPacketTo(location, configOpcode, CardSub::Config::Request, 0);
        Send();
    }
}

// Compares the configuration a card reports with its definition and loads the defined block only
// when needed. After a load the card stays in the loading state until its confirmation reaches
// DispatchInitPacket.
void CInitStrtProcessHndlr::OnConfigBlockReply(std::span<const uint8_t> packet, CCardDef& card,
                                               uint16_t location) {
    const int type = card.GetCardType();
    const std::span<const uint8_t> reported = PayloadOf(packet);
    // A matching block is not enough: the card's EEPROM must also be valid, otherwise the block is
    // loaded again.
    if (card.ConfigMatches(reported) != 0 && card.IsEepromValid() != 0 && type != kCardTypePic) {
        if (type == kCardTypeCic) {
            PutCardOnLine(card, kAddrLocalCic);
        } else {
            CardConfigured(card, location);
        }
        card.SetStartupState(kStartConfigured);
        return;
    }
    // The card's block differs (or a PIC, which always takes its block):
    // load the block built from the definition.
    std::array<uint8_t, CardPacket::kMaxPayload> block{};
    // Limited to the payload size, because the same length sizes the packet and drives the copy.
    const size_t length = std::min(card.BuildConfigBlock(block), block.size());
    const uint8_t configOpcode = ConfigOpcode(type);
    uint8_t* out = NewPacketTo(location, configOpcode, CardSub::Config::Load, static_cast<uint16_t>(length));
    std::copy_n(block.begin(), length, out + kPayload);
    Send();
    card.SetLastMessage(configOpcode);
    card.SetStartupState(kStartConfigLoading);
}

void CInitStrtProcessHndlr::OnAudioSlotsPacket(std::span<const uint8_t> packet, uint16_t sender) {
    if (PayloadOf(packet).size() < 3) {
        return;
    }
    CCardDef* card = sender == kAddrLocalCic      ? &LocalCic()
                     : sender == kAddrOwnPosition ? Cards().GetCard(Position().GetOwnAddress())
                                                  : Cards().GetCard(sender);
    if (card == nullptr) {
        return;
    }
    const auto payload = PayloadOf(packet);
    // The packet names three slots only, so the card's fourth slot is carried over; passing 0
    // would wipe it on a four-line card.
    card->SetAudioSlots(payload[0], payload[1], payload[2], card->GetAudioSlot(3));
}

void CInitStrtProcessHndlr::OnAdcLoopTest(std::span<const uint8_t> packet, CCardDef& card,
                                          uint16_t location) {
    auto* adc = dynamic_cast<CRtAdcInfo*>(&card);
    if (adc == nullptr || PayloadOf(packet).empty()) {
        return;
    }
    // Only the value 1 counts as passed. A failure makes the card unavailable and is reported, but
    // its card state does not change, so its start-up goes on.
    const bool passed = PayloadOf(packet)[0] == 1;
    adc->SetAvailable(passed ? 1 : 0);
    if (!passed) {
        RaiseError(kErrAdcLoopTest, location);
    }
}

// Runs one card through its start-up and returns when it is configured, in service, given up or
// interrupted. There is no result: the caller reads the outcome from the card's states. The loop
// waits only briefly at a time, so a change of the position state is noticed between packets.
void CInitStrtProcessHndlr::StartCard(CCardDef& card, uint16_t address) {
    const uint16_t own = Position().GetOwnAddress();
    while (true) {
        // Another position took the start-up over, or the operator asked to
        // exit: the card is left as it is.
        const int state = GetState();
        if (IsNotPaused() == 0 || state == PS_WAITING_FOR_INIT || state == PS_EXIT_REQUESTED) {
            return;
        }
        // This test at the top of each pass is how failures end the loop: a timeout or a faulty
        // reply only changes the card state, and the next pass returns here. A card that is ready
        // but not in service goes on, and a reset card is made ready first.
        const int32_t cardState = card.GetCardState();
        if (cardState == CRtCardDef::kCardReady) {
            if (card.GetInService() != 0) {
                return;
            }
        } else if (cardState == CRtCardDef::kCardReset) {
            card.SetCardState(CRtCardDef::kCardReady);
        } else {
            return;
        }

        bool done = false;
        uint32_t wait = kStartCardPollMs;
        const int32_t startupState = card.GetStartupState();
        switch (startupState) {
            case kStartNotStarted:
                if (address == own) {
                    // The own PIC logged on already: ask for its configuration.
                    const uint8_t configOpcode = ConfigOpcode(card.GetCardType());
                    card.SetStartupState(kStartConfigRequested);
                    card.SetLastMessage(configOpcode);
                    NewPacketTo(address, configOpcode, CardSub::Config::Request, 0);
                    Send();
                } else {
                    if (Position().GetInitMode() == 2) {
                        if (CErrorReportHost* log = ErrorLog()) {
                            // Old errors of the location are cleared before the initializing
                            // notice is raised; the other way round the notice could be cleared
                            // with them. CardConfigured removes the notice when the card is back.
                            log->ClearLocationErrors(address, false);
                        }
                        RaiseError(kErrInitializingCard, address);
                    }
                    // Taken out of service first, because the test at the top of the loop would
                    // otherwise end the start-up of a ready card before its logon is answered.
                    card.SetInService(0);
                    card.SetStartupState(kStartLogonSent);
                    card.SetLastMessage(CardOp::Logon);
                    NewPacketTo(address, CardOp::Logon, 0, 0);
                    Send();
                }
                break;
            case kStartLogonSent:
            case kStartConfigRequested:
            case kStartConfigLoading:
                CheckStartupTimeout(startupState, card, address);
                // One millisecond more than is left, since the timeout needs the limit to be
                // exceeded: 1490 ms into a logon 10 remain, the wait is 11, and 1501 is past 1500.
                // The lower bound of 1 keeps the loop from spinning once the time is over.
                wait =
                    std::clamp<uint32_t>(StartupTimeLeft(startupState, card, Now()) + 1, 1, kStartCardPollMs);
                break;
            default:
                done = true;
                break;
        }

        // One packet is taken in each pass, also in the last one, so a packet already queued when
        // the card is done is still handled.
        if (const uint8_t* next = DequeuePacket()) {
            DispatchInitPacket(std::span<const uint8_t>(next, CardPacket::kMaxSize));
        } else if (!done) {
            WaitForPacket(wait);
        }
        if (done) {
            return;
        }
    }
}

// Gives a card up when its last message has gone unanswered too long. It raises the error that
// belongs to the state and marks the card as not responding; the loop in StartCard then stops on
// its own.
void CInitStrtProcessHndlr::CheckStartupTimeout(int startupState, CCardDef& card, uint16_t address) {
    int code = 0;
    switch (startupState) {
        case kStartLogonSent:
            code = kErrLogonTimeout;
            break;
        case kStartConfigRequested:
            code = kErrConfigRequestTimeout;
            break;
        case kStartConfigLoading:
            code = kErrLoadConfigTimeout;
            break;
        default:
            return;
    }
    if (TickDiff(card.GetLastMessageTime(), Now()) > StartupTimeout(startupState)) {
        RaiseError(code, address);
        card.SetCardState(CRtCardDef::kCardNotResponding);
    }
}

// Walks over all slotted cards once, or in mode 2 again and again until none is left unfinished.
// Only mode 1 claims control of the system first and moves the progress bar.
void CInitStrtProcessHndlr::InitializeCards() {
    const int mode = Position().GetInitMode();
    const uint16_t own = Position().GetOwnAddress();
    if (mode == 1) {
        SetProgressRange(static_cast<int>(Cards().m_qelInfo.Cards().size()), 1);
        if (auto* pic = dynamic_cast<CRtPicInfo*>(Cards().GetCard(own))) {
            pic->SetSystemMaster(1);
        }
        NewPacketTo(own, CardOp::Bid, CardSub::Bid::ControlsSystem, 0);
        Send();
        Sleep(200);
    }
    // The walk goes on only while this position is initializing the rack or already running. It is
    // asked again for each card, because a packet handled in StartCard can change the state.
    const auto walking = [this] {
        const int state = GetState();
        return IsNotPaused() != 0 && (state == PS_INITIALIZING_QEL || state == PS_RUNNING);
    };
    while (true) {
        ForEachSlottedCard([&](CCardDef& card, uint16_t address) {
            // A walk that may not go on passes over the rest.
            if (walking()) {
                StartCard(card, address);
                if (mode == 1) {
                    StepProgress();
                }
            }
        });
        // A card that failed does not hold the loop: AllCardsStarted counts it as finished.
        if (mode != 2 || !walking() || AllCardsStarted()) {
            return;
        }
        WaitForPacket(kReinitWalkPauseMs);
    }
}

bool CInitStrtProcessHndlr::AllCardsStarted() const {
    bool all = true;
    ForEachSlottedCard([&all](CCardDef& card, uint16_t) {
        const int32_t state = card.GetCardState();
        // Two cases keep a card unfinished: ready but not yet in service, and held. A card that is
        // faulty or not responding passes, so one dead card cannot keep the re-initialization
        // going forever.
        all = all && (state == CRtCardDef::kCardReady ? card.GetInService() != 0 : state != kCardHeld);
    });
    return all;
}

// Sends a configured card everything it needs besides its configuration: diagnostic settings,
// audio slot tables, time, clock source and its own audio slots. In mode 2 it also puts the card
// in service and announces it. The waits inside can dispatch packets that lead back here for
// another card, and WaitForReply limits how deep that goes.
void CInitStrtProcessHndlr::CardConfigured(CCardDef& card, uint16_t address) {
    const int type = card.GetCardType();
    const bool reinit = Position().GetInitMode() == 2;
    const uint16_t own = Position().GetOwnAddress();

    if (IsRadioCard(type)) {
        NewPacketTo(address, CardOp::DiagSettings, CardSub::DiagSettings::GscCardTest, 1)[kPayload] =
            Position().IsGscBusTestEnabled() != 0 ? 1 : 0;
        Send();
    }

    if (IsPositionCard(type)) {
        SendAudioSlotTables(address);
        SendDateAndTime(address);
        if (type == kCardTypePic) {
            NewPacketTo(address, CardOp::DiagSettings, CardSub::DiagSettings::GscPositionTest, 1)[kPayload] =
                Position().IsGscBusTestEnabled() != 0 ? 3 : 2;
            Send();
        } else {
            SendAdcSettings(card, address);
        }
        const CQelInfo& map = Cards().m_qelInfo;
        const int netclock = Cards().IndexOfName(map.m_strNetclockPosition);
        // Both conditions are needed: a clock source that is enabled but whose card name is not in
        // the table has no index to send.
        if (map.m_nNetclockEnabled != 0 && netclock >= 0) {
            uint8_t* out = NewPacketTo(address, CardOp::Netclock, 0, 4);
            PutWordBE(std::span<uint8_t, 2>(out + kPayload, 2), static_cast<uint16_t>(netclock));
            out[kPayload + 2] = static_cast<uint8_t>(map.m_wNetclockBaudRate);
            out[kPayload + 3] = SettingByte(map.m_nNetclockFormat);
            Send();
        }
    }

    if (IsFourLineCard(type)) {
        SendLineCardAudioSlots(card, address);
    } else {
        SendCardAudioSlots(card, address, reinit ? 1 : 0);
        if (reinit) {
            // The result is not used, so a card that does not answer costs the waiting time but
            // its configuration continues.
            WaitForReply(CardOp::AudioSlots, CardSub::AudioSlots::SlotsTaken, address, kAudioSlotsReplyMs);
        }
    }

    // Outside a re-initialization the function ends here, without putting the card in service or
    // on line.
    if (!reinit) {
        return;
    }
    if (type == kCardTypePic) {
        // The own PIC is not put in service or announced from here; only the CAD setting below can
        // also apply to it.
        if (address != own) {
            card.SetInService(1);
            PutCardOnLine(card, address);
            Diagnostics().PostCardReady(address);
            BroadcastCardRevision(card, address);
            auto* position = dynamic_cast<CRtPicInfo*>(&card);
            // A position that has logged on as ready but holds no initialization data gets it now.
            // One already initialized is left alone, so its data is not sent twice.
            if (position != nullptr && position->IsReady() != 0 && position->IsInitialized() == 0) {
                RaiseError(kErrInitializingPosition, address);
                InitializePosition(address, card);
                Post(NotifyId::SendAliControllerAddr, address);
            }
        }
        const CQelInfo& map = Cards().m_qelInfo;
        if (map.m_nCadEnabled != 0 && Cards().GetCardNameOf(card) == map.m_strCadPosition) {
            NewPacketTo(address, CardOp::PicConfig, CardSub::Config::CadBaudRate, 1)[kPayload] =
                SettingByte(map.m_nCadBaudRate);
            Send();
        }
    } else if (IsRadioCard(type) || type == kCardTypeAdc || type == kCardTypeTrTel || IsFourLineCard(type)) {
        if (type == kCardTypeTrc) {
            // The card's re-initialization notice carries no payload.
            NewPacketTo(address, CardOp::Frequency, 0, 0);
            Send();
        }
        // Being in service is what StartCard and AllCardsStarted look for, so without this line a
        // re-initialization would keep walking over the card.
        card.SetInService(1);
        BroadcastCardRevision(card, address);
        PutCardOnLine(card, address);
        Post(NotifyId::CardReady, address);
        if (type == kCardTypeQti) {
            Post(NotifyId::SendAliControllerAddr, address);
        }
        // Takes back the notice StartCard raised when it sent the logon in mode 2.
        ClearError(kErrInitializingCard, address);
    }
}

// Sends the prepared tables one by one and waits for each to be acknowledged before the next. A
// missing acknowledgement only costs the waiting time, after which the next table still goes out.
void CInitStrtProcessHndlr::SendAudioSlotTables(uint16_t address) {
    for (int table = 0; table < std::min(m_nAudioSlotPackets, kAudioSlotPacketMax); ++table) {
        SendAudioSlotTable(table, address);
        WaitForReply(CardOp::AudioSlots, CardSub::AudioSlots::SlotTableTaken, address,
                     kAudioSlotTableReplyMs);
    }
}

void CInitStrtProcessHndlr::SendDateAndTime(uint16_t address) {
    const CTime now = CTime::GetCurrentTime();
    uint8_t* out = NewPacketTo(address, CardOp::DateTime, 0, 6);
    out[kPayload] = static_cast<uint8_t>(now.GetDay());
    out[kPayload + 1] = static_cast<uint8_t>(now.GetMonth());
    // Two digits of the year in plain binary, so 2031 is sent as 31.
    out[kPayload + 2] = static_cast<uint8_t>(now.GetYear() % 100);
    out[kPayload + 3] = static_cast<uint8_t>(now.GetHour());
    out[kPayload + 4] = static_cast<uint8_t>(now.GetMinute());
    out[kPayload + 5] = static_cast<uint8_t>(now.GetSecond());
    Send();
}

// Tells an audio distribution card which two channel cards it serves. If either channel is missing
// an error is raised and no settings go out, but CardConfigured carries on with the card.
void CInitStrtProcessHndlr::SendAdcSettings(CCardDef& card, uint16_t address) {
    auto* adc = dynamic_cast<CRtAdcInfo*>(&card);
    if (adc == nullptr || adc->HasBothChannels() == 0) {
        RaiseError(kErrAdcProgramming, address);
        return;
    }
    // The two channels' presence flags (the unselect channel first), then
    // the keys of the select and the unselect channel card.
    const auto channelKey = [this](uint16_t index) {
        const CCardDef* channel = Cards().GetCard(index);
        // An index with no card behind it is sent bare, without a card id in its top bits.
        return channel != nullptr ? PutCardIdInAddress(channel->GetCardType(), index) : index;
    };
    uint8_t* out = NewPacketTo(address, CardOp::AdcSettings, 0, 6);
    out[kPayload] = adc->IsUnselectChannelPresent() ? 1 : 0;
    out[kPayload + 1] = adc->IsSelectChannelPresent() ? 1 : 0;
    PutWordBE(std::span<uint8_t, 2>(out + kPayload + 2, 2), channelKey(adc->GetSelectChannelIndex()));
    PutWordBE(std::span<uint8_t, 2>(out + kPayload + 4, 2), channelKey(adc->GetUnselectChannelIndex()));
    Send();
}

// Tells a card whether it works as active or standby, then that it is on line. Other positions
// hear of a standby card only in mode 2, and a TRC is sent its frequency name only when it is
// active.
void CInitStrtProcessHndlr::PutCardOnLine(CCardDef& card, uint16_t address) {
    const auto announce = [this, address](uint16_t destination, uint8_t subtype) {
        uint8_t* out = NewPacketTo(destination, CardOp::OnLine, subtype, 2);
        // The address goes low byte first, unlike the keys written with PutWordBE: 0x0FFE is sent
        // as FE, 0F.
        out[kPayload] = static_cast<uint8_t>(address & 0xFF);
        out[kPayload + 1] = static_cast<uint8_t>(address >> 8);
        Send();
    };
    const bool standby = IsStandbyCard(card);
    if (standby) {
        announce(address, CardSub::OnLine::Standby);
        if (Position().GetInitMode() == 2) {
            announce(kAddrAllPositions, CardSub::OnLine::Standby);
        }
    } else {
        announce(address, CardSub::OnLine::Active);
    }
    NewPacketTo(address, CardOp::InitComplete, CardSub::InitComplete::CardOnLine, 0);
    Send();
    if (auto* trc = dynamic_cast<CRtTrcInfo*>(&card); trc != nullptr && !standby) {
        trc->SendFrequencyName(1);
    }
}

void CInitStrtProcessHndlr::BroadcastCardRevision(CCardDef& card, uint16_t address) {
    const std::string revision = card.GetSoftwareRevision();
    uint8_t* out =
        NewPacketTo(kAddrAllPositions, CardOp::PositionData, CardSub::PositionData::CardRevision, 7);
    out[kPayload] = 1;
    out[kPayload + 1] = static_cast<uint8_t>(address & 0xFF);
    out[kPayload + 2] = static_cast<uint8_t>(address >> 8);
    // At most three characters are copied, which leaves byte 6 free for the terminating zero; a
    // longer revision is cut.
    std::copy_n(revision.begin(), std::min<size_t>(revision.size(), 3), out + kPayload + 3);
    out[kPayload + 6] = 0;
    Send();
}

// Guards AwaitReply against unlimited recursion: a wait dispatches packets, a packet can configure
// a card, and that can start another wait. At the limit it returns 0 at once, so the caller goes
// on as after a timeout. The counter must go down again after each wait, or later waits would be
// refused.
int CInitStrtProcessHndlr::WaitForReply(uint8_t opcode, uint8_t subtype, uint16_t address, uint32_t ms) {
    if (m_nReplyWaits >= kMaxNestedReplyWaits) {
        return 0;
    }
    ++m_nReplyWaits;
    const int result = AwaitReply(opcode, subtype, address, ms);
    --m_nReplyWaits;
    return result;
}

// Waits for one particular packet and returns 1 when it comes, or 0 on timeout, pause, Exit or a
// change of the position state. Other packets are dispatched meanwhile so that they are not lost.
// The awaited packet itself is consumed here and does not reach DispatchInitPacket.
int CInitStrtProcessHndlr::AwaitReply(uint8_t opcode, uint8_t subtype, uint16_t address, uint32_t ms) {
    const uint32_t start = Now();
    while (TickDiff(start, Now()) <= ms) {
        // The operator's Exit ends every wait: nothing is started after it.
        if (GetState() == PS_EXIT_REQUESTED) {
            return 0;
        }
        if (const uint8_t* next = DequeuePacket()) {
            const std::span<const uint8_t> packet(next, CardPacket::kMaxSize);
            // The top four bits are left out on both sides, since a card puts its hardware id
            // there: a source of 0x1025 answers for address 0x25.
            if (CardPacket::Opcode(packet) == opcode && CardPacket::SubType(packet) == subtype &&
                (CardPacket::Source(packet) & 0x0FFF) == (address & 0x0FFF)) {
                return 1;
            }
            const int before = GetState();
            DispatchInitPacket(packet);
            // A handled packet can change the position's role, and then the exchange the caller is
            // waiting in no longer applies.
            if (GetState() != before) {
                return 0;
            }
            continue;
        }
        const uint32_t elapsed = TickDiff(start, Now());
        if (elapsed >= ms || IsNotPaused() == 0) {
            return 0;
        }
        // In slices, so that an Exit is seen while nothing arrives.
        WaitForPacket(std::min(kPollSliceMs, ms - elapsed));
    }
    return 0;
}

// Sets up the local CIC and then the position itself, and returns the state the position goes to.
// The CIC must be started first, since the settings that follow are sent through or to it.
int CInitStrtProcessHndlr::CompleteLocalInit() {
    CRtLocalCicInfo& cic = LocalCic();
    cic.SetCardType(kCardTypeCic);
    const uint8_t configOpcode = ConfigOpcode(kCardTypeCic);
    if (cic.IsCam() == 0) {
        cic.SetLastMessage(configOpcode);
        NewPacketFrom(kAddrLocalCic, kAddrLocalCic, configOpcode, CardSub::Config::Request, 0);
        Send();
        cic.SetStartupState(kStartConfigRequested);
    } else {
        // A CAM is not asked for its configuration: its block is loaded at once, so it enters
        // StartCard in the loading state with the longer timeout.
        std::array<uint8_t, CardPacket::kMaxPayload> block{};
        const size_t length = std::min(cic.BuildConfigBlock(block), block.size());
        uint8_t* out =
            NewPacketTo(kAddrLocalCic, configOpcode, CardSub::Config::Load, static_cast<uint16_t>(length));
        std::copy_n(block.begin(), length, out + kPayload);
        Send();
        cic.SetLastMessage(configOpcode);
        cic.SetStartupState(kStartConfigLoading);
    }
    StartCard(cic, kAddrLocalCic);
    // StartCard returns nothing, so success is judged by the card state. Without a working CIC the
    // position falls back to demo mode and none of the later settings are sent.
    const int32_t cicState = cic.GetCardState();
    if (cicState == CRtCardDef::kCardNotResponding || cicState == kCardFault) {
        ShowCicNotResponding();
        return PS_DEMO_MODE;
    }

    if (!m_services.lineAssignmentsFile.empty()) {
        if (Position().IsControlling()) {
            LoadPicLineAssignments(m_services.lineAssignmentsFile, Position().GetOwnAddress());
        }
    }

    const uint16_t own = Position().GetOwnAddress();
    const auto* ownPic = dynamic_cast<const CPicInfo*>(Cards().GetCard(own));
    // Points into the card object and is not a copy. When the own card is no PIC it stays null,
    // and the recorder, relay and DAM settings are skipped.
    const CPodInfo* pod = ownPic != nullptr ? &ownPic->m_podInfo : nullptr;
    SendChannelSettings(pod);
    BroadcastOwnLineAssignments();
    SendDamMask(pod);

    cic.SetStartupState(kStartConfigured);
    PutCardOnLine(cic, kAddrLocalCic);
    Sleep(kLocalCicSettingsPauseMs);
    if (pod != nullptr && (pod->m_nSelectRecorderEnabled != 0 || pod->m_nTelRecorderEnabled != 0)) {
        uint8_t* out = NewPacketTo(kAddrLocalCic, CardOp::CicConfig, CardSub::Config::Recorders, 5);
        out[kPayload] = SettingByte(pod->m_nSelectRecorderEnabled);
        out[kPayload + 1] = LevelToVoxCode(pod->m_fSelectRecorderVoxLevel);
        out[kPayload + 2] = SecondsByte(pod->m_fSelectRecorderStopDelay);
        out[kPayload + 3] = SettingByte(pod->m_nTelRecorderEnabled);
        out[kPayload + 4] = SecondsByte(pod->m_fTelRecorderStopDelay);
        Send();
    }
    // Both pauses run even when there is nothing to send between them, so this part takes at least
    // half a second.
    Sleep(kLocalCicSettingsPauseMs);
    if (pod != nullptr) {
        uint8_t* out = NewPacketTo(kAddrLocalCic, CardOp::CicConfig, CardSub::Config::Relays, 4);
        out[kPayload] = SettingByte(pod->m_nPttRelayEnable);
        out[kPayload + 1] = SettingByte(pod->m_nPttRelay);
        out[kPayload + 2] = SettingByte(pod->m_nPhoneRelayEnable);
        out[kPayload + 3] = SettingByte(pod->m_nPhoneRelay);
        Send();
    }

    NewPacketTo(kAddrAllPositions, CardOp::InitComplete, CardSub::InitComplete::PositionInitialized, 0);
    Send();
    // The flag is set before the takeover is broadcast, and while it is set a further run sends no
    // second takeover.
    if (Position().IsScp() != 0 && Position().m_nScpActive.load() == 0) {
        Position().m_nScpActive.store(1);
        NewPacketTo(kAddrAllPositions, CardOp::ScpTakeover, CardSub::ScpTakeover::Takeover, 0);
        Send();
    }
    return PS_RUNNING;
}

// Sends the own PIC the starting speaker, volume and selection of each channel in the rack.
// Without a pod no speaker can be held back, so all of them are announced.
void CInitStrtProcessHndlr::SendChannelSettings(const CPodInfo* pod) {
    const bool paced = Cards().m_qelInfo.Cards().size() > kPacedChannelCards;
    // Counts over the whole rack, with TRC channels and TRI receivers together, so only one
    // channel in all is sent as the first selected.
    int selectedCount = 0;
    const auto sendSpeaker = [&](uint16_t key, int32_t speaker) {
        if (AnnouncesSpeaker(pod, speaker)) {
            uint8_t* out = NewPacketTo(kAddrOwnPosition, CardOp::Speaker, 0, 3);
            PutWordBE(std::span<uint8_t, 2>(out + kPayload, 2), key);
            out[kPayload + 2] = SpeakerCode(speaker);
            Send();
        }
    };
    const auto sendVolume = [&](uint16_t key, uint8_t level, uint8_t selected) {
        uint8_t* out = NewPacketTo(kAddrOwnPosition, CardOp::Level, 0, 4);
        PutWordBE(std::span<uint8_t, 2>(out + kPayload, 2), key);
        out[kPayload + 2] = level;
        out[kPayload + 3] = selected;
        Send();
    };
    // A radio channel: its default speaker, its volume when it has one (a
    // channel selected here plays at 15), and its selection (2 for the first
    // selected channel, 3 for each further one).
    const auto sendChannel = [&](uint16_t key, int32_t speaker, uint8_t level, bool selected) {
        sendSpeaker(key, speaker);
        // A level of 0 sends no volume at all, even for a selected channel, but the selection
        // below still goes out.
        if (level != 0) {
            sendVolume(key, selected ? 15 : level, selected ? 1 : 0);
        }
        if (selected) {
            uint8_t* out = NewPacketTo(kAddrOwnPosition, CardOp::Select, 0, 3);
            PutWordBE(std::span<uint8_t, 2>(out + kPayload, 2), key);
            out[kPayload + 2] = selectedCount == 0 ? 2 : 3;
            Send();
            ++selectedCount;
        }
    };
    ForEachSlottedCard([&](CCardDef& card, uint16_t address) {
        if (paced) {
            Sleep(kChannelPaceMs);
        }
        if (auto* trc = dynamic_cast<CRtTrcInfo*>(&card)) {
            sendChannel(address, trc->m_nDefaultSpeaker, trc->GetVolumeLevel(), trc->IsSelected() != 0);
        } else if (auto* tri = dynamic_cast<CRtTriInfo*>(&card)) {
            // Each receiver's key carries its number in the top four bits.
            for (int receiver = 1; receiver <= CTriInfo::kReceiverCount; ++receiver) {
                const CTriRcvrData* data = tri->GetRcvrData(receiver);
                // Receiver 2 of the card at 0x25 gets the key 0x2025. Receivers count from 1 here,
                // while the volume and selection lists count from 0, hence the subtraction.
                sendChannel(static_cast<uint16_t>(receiver << 12 | address), data->m_nDefaultSpeaker,
                            tri->GetVolumeLevel(receiver - 1), tri->IsSelected(receiver - 1) != 0);
            }
        } else if (auto* tel = dynamic_cast<CTrcTelInfo*>(&card)) {
            sendSpeaker(address, tel->m_nDefaultSpeaker);
            sendVolume(address, 0, 0);
        }
    });
}

void CInitStrtProcessHndlr::SendDamMask(const CPodInfo* pod) {
    if (pod == nullptr) {
        return;
    }
    // Speakers 0 to 13 whose control is an input of a DAM the local CIC
    // reports present: controls 2 to 5 are DAM 1's, 6 to 9 DAM 2's, 10 to 13
    // DAM 3's, and control c sets bit 15 - (c - 2).
    uint16_t mask = 0;
    for (int speaker = 0; speaker <= 13; ++speaker) {
        const CSpkrOptionData* option = pod->GetSpkrOption(speaker);
        if (option == nullptr || option->m_nControl < 2 || option->m_nControl > 13) {
            continue;
        }
        // Control 7 gives input 5, which belongs to DAM 5 / 4 + 1 = 2 and sets bit 15 - 5 = 10, or
        // 0x0400. Two speakers on the same control set the same bit.
        const int input = option->m_nControl - 2;
        if (LocalCic().IsDamBitSet(input / 4 + 1) != 0) {
            mask = static_cast<uint16_t>(mask | 1U << (15 - input));
        }
    }
    // An empty mask is not sent, so the CIC gets no message when none of the speakers uses a DAM
    // that is present.
    if (mask != 0) {
        uint8_t* out = NewPacketTo(kAddrLocalCic, CardOp::DamMask, 0, 2);
        PutWordBE(std::span<uint8_t, 2>(out + kPayload, 2), mask);
        Send();
    }
}

// Tells all positions which lines are assigned to this one, as read from its own PIC's record.
// CompleteLocalInit calls it after any assignment file has been loaded, so the broadcast includes
// what the file brought.
void CInitStrtProcessHndlr::BroadcastOwnLineAssignments() {
    const auto* pic = dynamic_cast<const CRtPicInfo*>(Cards().GetCard(Position().GetOwnAddress()));
    if (pic == nullptr) {
        return;
    }
    std::vector<AssignmentRecord> records;
    AppendAssignedRecords(*pic, records);
    SendLineAssignments(kAddrAllPositions, records, 0);
}
