/*
 * Drains the status thread's inbound queue and turns packets into changes of card or position
 * state and notifications. HandlePacket checks the source and passes the packet to FirstGroup or
 * SecondGroup, whose switch on the opcode either posts at once or calls a decoder. Decoders that
 * keep something store it before they post, since a notification often carries just an index or
 * zero and its receiver has to fetch the rest. The service pointers are settled in the
 * constructor, but a null notification sink is looked up again at each post.
 */
#include "runtime/core/status/CStatusProcessHndlr.h"

#include <stdexcept>
#include <thread>

#include "model/MacroMaps.h"
#include "model/NotificationIds.h"
#include "model/RuntimeServices.h"
#include "platform/CClockSetter.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/core/cards/CRtLocalCicInfo.h"
#include "runtime/core/cards/CRtQplInfo.h"
#include "runtime/core/cards/CRtQtiInfo.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/core/cards/CRtTriInfo.h"
#include "runtime/core/device/CKelvoThread.h"
#include "runtime/core/state/CPositionStores.h"
#include "runtime/core/statistics/CStatisticsStore.h"
#include "runtime/core/status/CNotification.h"

namespace {

// The voter of a TRC or TRI; null for other cards.
CVoterState* VoterOf(CCardDef* card) {
    // The card is used without a null test here, unlike in TrcOf and TriOf, so callers check it
    // first.
    if (card->GetCardType() == kCardTypeTrc) {
        auto* trc = DynamicDowncast<CRtTrcInfo>(card);
        return trc != nullptr ? &trc->GetVoterState() : nullptr;
    }
    if (card->GetCardType() == kCardTypeTri) {
        auto* tri = DynamicDowncast<CRtTriInfo>(card);
        return tri != nullptr ? &tri->GetVoterState() : nullptr;
    }
    return nullptr;
}

CRtTrcInfo* TrcOf(CCardDef* card) {
    return card != nullptr && card->GetCardType() == kCardTypeTrc ? DynamicDowncast<CRtTrcInfo>(card)
                                                                  : nullptr;
}

CRtTriInfo* TriOf(CCardDef* card) {
    return card != nullptr && card->GetCardType() == kCardTypeTri ? DynamicDowncast<CRtTriInfo>(card)
                                                                  : nullptr;
}

// Low byte first: Word(0x34, 0x12) is 0x1234.
uint32_t Word(uint8_t low, uint8_t high) {
    return static_cast<uint32_t>(low | high << 8);
}

}  // namespace

// m_pLocalCic is taken from m_pCards when no local card is given, so m_pCards has to stay declared
// before it in the class: members are initialised in declaration order.
CStatusProcessHndlr::CStatusProcessHndlr(CKelvoThread* owner, CStatusServices services)
    : CProcessHndlr(owner),
      m_services(services),
      m_pNotifications(services.notifications),
      m_pCards(services.cardTable != nullptr ? services.cardTable : &TheCardTable()),
      m_pPosition(services.positionState),
      m_pLocalCic(services.localCic != nullptr ? services.localCic : &m_pCards->LocalCic()) {
    if (m_pPosition == nullptr) {
        throw std::invalid_argument("the status thread was given no position state");
    }
    if (services.keyHandlers == nullptr) {
        m_installedKeyHandlers = std::make_unique<CInstalledKeyHandlerHost>();
    }
    if (services.clock == nullptr) {
        m_ownClock = std::make_unique<CSystemClockSetter>();
    }
    m_pClock = services.clock != nullptr ? services.clock : m_ownClock.get();
}

// Defined here because the header only forward-declares CKeyHandlerHost and CClockSetter, which
// must be complete where the unique_ptr members are destroyed.
CStatusProcessHndlr::~CStatusProcessHndlr() = default;

void CStatusProcessHndlr::ProcessStep() {
    ProcessStatusPackets();
    // Waits for the next post (at once back when one came meanwhile).
    CProcessHndlr::ProcessStep();
}

void CStatusProcessHndlr::ProcessStatusPackets() {
    while (const uint8_t* packet = DequeuePacket()) {
        if (IsNotPaused() == 0) {
            break;
        }
        // The queue gives no length, so the maximum size is handed on and CStatusPacket cuts it;
        // the dequeued buffer must be readable that far.
        HandlePacket(std::span<const uint8_t>(packet, CardPacket::kMaxSize));
    }
    std::this_thread::yield();
}

uint16_t CStatusProcessHndlr::SourceOf(const CStatusPacket& packet) {
    const uint16_t word = packet.SourceWord();
    // Other words lose their top four bits: 0x3012 becomes card 0x012.
    return word == kAddrOwnPosition || word == kAddrLocalCic ? word : static_cast<uint16_t>(word & 0x0FFF);
}

void CStatusProcessHndlr::HandlePacket(std::span<const uint8_t> buffer) {
    const CStatusPacket p(buffer);
    if (p.IsEmpty()) {
        return;
    }
    const uint16_t s = SourceOf(p);
    const uint16_t low = s & 0x0FFF;
    // 0x0FFE and 0x0FFD are the low twelve bits of the two special addresses, which are let
    // through without a card table lookup.
    if (low != 0x0FFE && low != 0x0FFD && !m_pCards->HasCardIndex(low)) {
        return;
    }
    // Reached by each packet with an accepted source, even when neither group takes its opcode.
    TakeRxPacketType(p.Bytes());
    const uint8_t opcode = p.Opcode();
    if ((opcode >= 0x20 && opcode <= 0x3F) || opcode == 0x07 || opcode == 0xE1) {
        FirstGroup(p, s);
    } else if ((opcode >= 0x40 && opcode <= 0x5F) || opcode == 0x0B) {
        SecondGroup(p, s);
    }
}

void CStatusProcessHndlr::Post(uint32_t id, uint32_t lParam) const {
    CNotificationHost* sink = m_pNotifications != nullptr ? m_pNotifications : TheNotificationHost();
    if (sink != nullptr) {
        // The 32-bit value as the window message carries it.
        sink->PostNotification(id, static_cast<intptr_t>(static_cast<int32_t>(lParam)));
    }
}

CCardDef* CStatusProcessHndlr::CardOf(uint16_t s) const {
    // The two special addresses give no card, so decoders that need one drop their packets, while
    // rows that post without a card still do.
    return s == kAddrOwnPosition || s == kAddrLocalCic ? nullptr : m_pCards->GetCard(s);
}

CKeyHandlerHost& CStatusProcessHndlr::KeyHandlers() const {
    return m_services.keyHandlers != nullptr ? *m_services.keyHandlers : *m_installedKeyHandlers;
}

void CStatusProcessHndlr::QueueWhole(CSmallTSafeMsgQueue& queue, const CStatusPacket& p) {
    queue.Enqueue(p.Bytes());
}

void CStatusProcessHndlr::FirstGroup(const CStatusPacket& p, uint16_t s) {
    const uint8_t sub = p.SubType();
    switch (p.Opcode()) {
        case 0x07:
            Post(NotifyId::TransmitIntercomAnother, (sub == 1 ? 1U : 0U) << 16 | s);
            break;
        case 0x20:
            if (sub <= 1) {
                CallLight(p, s);
            } else if (sub == 2) {
                Ani(p, s);
            }
            break;
        case 0x21:
            ChannelBusy(p, s);
            break;
        case 0x22:
            if (sub == 0) {
                ExternalInputs(p, s);
            } else if (sub == 1 && p.Has(9)) {
                // Bytes 7 to 9 form one number, high byte first: 01 02 03 gives 0x010203. The
                // source is not passed on.
                Post(NotifyId::ExternalInAcknowledge,
                     static_cast<uint32_t>(p.B(7) << 16 | p.B(8) << 8 | p.B(9)));
            }
            break;
        case 0x23:
            VoterInputs(p, s);
            break;
        case 0x24:
            if (!p.Has(8)) {
                break;
            }
            // Only a TRC stores the tone, yet the notification goes out for any accepted source.
            if (CRtTrcInfo* trc = TrcOf(CardOf(s))) {
                trc->SetEipTone(sub == 1 ? 1 : 0, static_cast<uint16_t>(p.B(7) << 8 | p.B(8)));
            }
            Post(NotifyId::EipToneInProgress, static_cast<uint32_t>(sub) << 16 | s);
            break;
        case 0x26:
            LocalRelayInputs(p);
            break;
        case 0x27:
        case 0x28:
        case 0x2B:
        case 0x2D: {
            if (!p.Has(7)) {
                break;
            }
            // Only the exact value 1 counts as on; 2 or 255 posts 0.
            const uint32_t on = p.B(7) == 1 ? 1 : 0;
            const uint8_t opcode = p.Opcode();
            Post(opcode == 0x27   ? NotifyId::TelephoneOffHook
                 : opcode == 0x28 ? NotifyId::PushToTalkDetected
                 : opcode == 0x2B ? NotifyId::HeadsetPluggedIn
                                  : NotifyId::PhonePatchVox,
                 on);
            break;
        }
        case 0x29:
        case 0x2E:
        case 0x30:
            if (p.Has(7)) {
                const uint8_t opcode = p.Opcode();
                Post(opcode == 0x29   ? NotifyId::ExternalEncoderPushToTalk
                     : opcode == 0x2E ? NotifyId::VuMeterChange
                                      : NotifyId::LeftFootSwitch,
                     p.B(7));
            }
            break;
        case 0x2C:
            if (p.Has(8)) {
                Post(NotifyId::ManualVolumePotChange, static_cast<uint32_t>(p.B(7) << 16 | p.B(8)));
            }
            break;
        case 0x2F:
            ChannelMessage(p);
            break;
        case 0x31:
            Recorder(p);
            break;
        case 0x32:
            Telephone(p, s);
            break;
        case 0xE1:
            if (sub == 0) {
                // Queued before the post: the notification carries 0, so its receiver has to find
                // the message in the queue.
                QueueWhole(m_pPosition->m_cadMessageQueue, p);
                Post(NotifyId::QelCadMessageReceived, 0);
            }
            break;
        default:
            break;
    }
}

void CStatusProcessHndlr::SecondGroup(const CStatusPacket& p, uint16_t s) {
    const uint8_t sub = p.SubType();
    switch (p.Opcode()) {
        case 0x0B:
            if (sub == 2) {
                Post(NotifyId::AlertLiveComplete, 0);
            }
            break;
        case 0x40:
            DateAndTime(p);
            break;
        case 0x43:
        case 0x44:
        case 0x45: {
            if (!p.Has(7)) {
                break;
            }
            const uint8_t opcode = p.Opcode();
            // A card that is no TRC keeps no state here, but the change is still posted with its
            // index.
            if (CRtTrcInfo* trc = TrcOf(CardOf(s))) {
                const int32_t on = p.B(7) == 1 ? 1 : 0;
                if (opcode == 0x43) {
                    trc->SetR2MuteState(on);
                } else if (opcode == 0x44) {
                    trc->SetRepeaterState(on);
                } else {
                    trc->SetSelfRepeatState(on);
                }
            }
            Post(opcode == 0x43   ? NotifyId::ChangeR2Mute
                 : opcode == 0x44 ? NotifyId::ChangeChannelRepeater
                                  : NotifyId::ChangeChannelSelfRepeat,
                 s);
            break;
        }
        case 0x49:
            if (sub == 2 && p.Has(7)) {
                Post(NotifyId::DenyAudioDistribution, p.B(7));
            }
            break;
        case 0x4B:
            RelayOutputs(p, s);
            break;
        case 0x4C:
            PatchGroup(p, s);
            break;
        case 0x4E:
            if (sub == 1) {
                Post(NotifyId::PhoneDialComplete, 0);
            }
            break;
        case 0x57:
            VoterControl(p, s);
            break;
        case 0x59:
            RemoteAssignment(p);
            break;
        case 0x5A:
            Takeover(p);
            break;
        case 0x5C:
            QueueWhole(m_pPosition->m_aniEmergencyClearQueue, p);
            Post(NotifyId::AniEmerMessageClear, 0);
            break;
        case 0x5D:
            if (sub == 0 && p.Has(12)) {
                // The three words are sent low byte first. Unit 0x0102 with value 3 and a last
                // word of exactly 1 gives 0x80030102.
                const uint32_t unit = Word(p.B(7), p.B(8));
                const uint32_t value = Word(p.B(9), p.B(10));
                const uint32_t flag = Word(p.B(11), p.B(12)) == 1 ? 0x80000000U : 0U;
                Post(NotifyId::AniVotedRemoveMessage, (value << 16 | unit) | flag);
            }
            break;
        case 0x5E:
            LineEvent(p, s);
            break;
        default:
            break;
    }
}

void CStatusProcessHndlr::CallLight(const CStatusPacket& p, uint16_t s) {
    CCardDef* card = CardOf(s);
    if (card == nullptr) {
        return;
    }
    // Statistics get the report before the receiver is checked, so they also see a TRI report that
    // is dropped below.
    if (m_services.statistics != nullptr) {
        m_services.statistics->OnReceiveStatus(s, p.Bytes());
    }
    const int32_t on = p.SubType() == 1 ? 1 : 0;
    if (CRtTrcInfo* trc = TrcOf(card)) {
        trc->SetCallLight(on);
        Post(NotifyId::CallLightIn, s);
    } else if (CRtTriInfo* tri = TriOf(card)) {
        // A TRI names its receiver in byte 7, and it goes in the high word: receiver 2 of card
        // 0x012 posts 0x00020012. A TRC posts its bare index.
        const uint8_t receiver = p.B(7);
        if (!p.Has(7) || receiver < 1 || receiver > 3) {
            return;
        }
        tri->SetCallLight(on, receiver);
        Post(NotifyId::CallLightIn, static_cast<uint32_t>(receiver) << 16 | s);
    }
}

void CStatusProcessHndlr::ExternalInputs(const CStatusPacket& p, uint16_t s) {
    CCardDef* card = CardOf(s);
    CAuxIoState* io = card != nullptr ? CardAuxIo(card) : nullptr;
    if (io == nullptr || !p.Has(7)) {
        return;
    }
    // The old inputs have to be read before SetInputs replaces them, or no change would show.
    const uint8_t old = io->GetInputs();
    const uint8_t now = p.B(7);
    io->SetInputs(now);
    // One post for each changed input: going from 0x05 to 0x06 differs in 0x03, so inputs 0 and 1
    // are posted. Bits 6 and 7 are stored but not announced.
    for (uint32_t i = 0; i < 6; ++i) {
        if (((old ^ now) >> i & 1) != 0) {
            Post(NotifyId::ExternalInput, i << 16 | s);
        }
    }
}

void CStatusProcessHndlr::VoterInputs(const CStatusPacket& p, uint16_t s) {
    CCardDef* card = CardOf(s);
    CVoterState* voter = card != nullptr ? VoterOf(card) : nullptr;
    if (voter == nullptr || !p.Has(9)) {
        return;
    }
    uint8_t a = 0;
    uint8_t b = 0;
    uint8_t c = 0;
    voter->GetInputStatus(a, b, c);
    voter->SetInputStatus(p.B(7), p.B(8), p.B(9));
    // Changes in the three bytes are merged by bit number: if two of the bytes change in bit 2, a
    // single notification with index 2 goes out.
    const uint8_t changed = static_cast<uint8_t>((a ^ p.B(7)) | (b ^ p.B(8)) | (c ^ p.B(9)));
    for (uint32_t i = 0; i < 8; ++i) {
        if ((changed >> i & 1) != 0) {
            Post(NotifyId::VoterInputStatus, i << 16 | s);
        }
    }
}

void CStatusProcessHndlr::LocalRelayInputs(const CStatusPacket& p) {
    if (!p.Has(8)) {
        return;
    }
    CLocalIoState& io = m_pLocalCic->LocalIo();
    const uint16_t old = io.GetInputs();
    // Byte 7 holds inputs 0 to 7 and byte 8 the rest; the top four bits of the word are stored but
    // never posted.
    const auto now = static_cast<uint16_t>(p.B(7) | p.B(8) << 8);
    io.SetInputs(now);
    for (uint32_t i = 0; i < 12; ++i) {
        if (((old ^ now) >> i & 1) != 0) {
            Post(NotifyId::LocalRelayInput, i << 16);
        }
    }
}

void CStatusProcessHndlr::ChannelMessage(const CStatusPacket& p) {
    // The own address is compared with the whole source word, not the masked index, to drop the
    // position's own messages; a zero byte 10 drops the message too.
    if (!p.Has(10) || p.SourceWord() == m_pPosition->GetOwnAddress() || p.B(10) == 0) {
        return;
    }
    const auto id = static_cast<uint16_t>(p.B(7) << 8 | p.B(8));
    // The text ends at a NUL, after 192 characters or with the packet, whichever comes first; byte
    // 10 isn't used as its length. It is stored before the post, which carries its id alone.
    theMessageBoxTexts.SetText(id, p.Text(11, kChannelMessageMax));
    Post(NotifyId::ChannelMessage, id);
}

void CStatusProcessHndlr::Recorder(const CStatusPacket& p) {
    if (!p.Has(7)) {
        return;
    }
    const uint8_t sub = p.SubType();
    // Both values must be 0 or 1: the sub-type picks stop or start, byte 7 the select (0) or
    // telephone (1) recording.
    if (sub > 1 || p.B(7) > 1) {
        return;
    }
    const bool start = sub == 1;
    if (p.B(7) == 0) {
        Post(start ? NotifyId::StartSelectRecording : NotifyId::StopSelectRecording, 0);
    } else {
        Post(start ? NotifyId::StartTelRecording : NotifyId::StopTelRecording, 0);
    }
}

void CStatusProcessHndlr::DateAndTime(const CStatusPacket& p) {
    if (!p.Has(12)) {
        return;
    }
    // Starting from the clock's present time keeps the date when the packet sends none: day, month
    // and year all 0 set the time of day alone.
    std::tm local = m_pClock->LocalNow();
    const uint8_t day = p.B(7);
    const uint8_t month = p.B(8);
    const uint8_t year = p.B(9);
    if (day != 0 || month != 0 || year != 0) {
        // Two-digit years: 95 to 99 mean 1995 to 1999 and 0 to 36 mean 2000 to 2036. tm_year
        // counts from 1900, so 24 is stored as 124. Years 37 to 94 drop the packet before the
        // clock is touched.
        if (year >= 95 && year <= 99) {
            local.tm_year = year;
        } else if (year <= 36) {
            local.tm_year = 100 + year;
        } else {
            return;
        }
        local.tm_mon = month - 1;
        local.tm_mday = day;
    }
    local.tm_hour = p.B(10);
    local.tm_min = p.B(11);
    local.tm_sec = p.B(12);
    m_pClock->SetLocalTime(local);
    Post(NotifyId::SetDateAndTime, 0);
}

void CStatusProcessHndlr::RelayOutputs(const CStatusPacket& p, uint16_t s) {
    CCardDef* card = CardOf(s);
    CAuxIoState* io = card != nullptr ? CardAuxIo(card) : nullptr;
    if (io == nullptr || !p.Has(7)) {
        return;
    }
    // No comparison with the old relays is made, so a repeated report posts again.
    io->SetRelays(p.B(7));
    Post(NotifyId::RelayOnOff, s);
}

void CStatusProcessHndlr::PatchGroup(const CStatusPacket& p, uint16_t s) {
    CCardDef* card = CardOf(s);
    if (card == nullptr || !p.Has(10)) {
        return;
    }
    switch (card->GetCardType()) {
        case kCardTypeTrc:
            if (CRtTrcInfo* trc = TrcOf(card)) {
                trc->TakePatchGroup(p.Bytes());
                Post(NotifyId::SetPatchGroup, s);
            }
            break;
        case kCardTypeTri:
            if (CRtTriInfo* tri = TriOf(card)) {
                tri->TakePatchGroup(p.Bytes());
                // Byte 10 goes into the high word plus 1: a 0 from card 0x012 posts 0x00010012.
                Post(NotifyId::SetPatchGroup, static_cast<uint32_t>(p.B(10) + 1) << 16 | s);
            }
            break;
        case kCardTypeTrTel:
        case kCardTypeQpl:
        case kCardTypeQti:
            // Nothing is stored for these cards here, so both bytes travel in the high word: byte
            // 7 = 2 and byte 10 = 5 give 0x0205.
            Post(NotifyId::SetPatchGroup, static_cast<uint32_t>(p.B(7) << 8 | p.B(10)) << 16 | s);
            break;
        default:
            break;
    }
}

void CStatusProcessHndlr::VoterControl(const CStatusPacket& p, uint16_t s) {
    CCardDef* card = CardOf(s);
    CVoterState* voter = card != nullptr ? VoterOf(card) : nullptr;
    if (voter == nullptr || !p.Has(8)) {
        return;
    }
    voter->SetVoterControl(p.B(7), p.B(8));
    // All eight indexes are posted whether or not their control changed, as the old values are not
    // compared.
    for (uint32_t i = 0; i < 8; ++i) {
        Post(NotifyId::ChangeVoterStatus, i << 16 | s);
    }
}

void CStatusProcessHndlr::RemoteAssignment(const CStatusPacket& p) {
    if (!p.Has(16)) {
        return;
    }
    // A = b11-12, B = b7-8, C = b9-10, D = b13-16, then a zero word; every
    // value low byte first. The record travels with the notification.
    SRemoteAssignment assignment;
    auto& r = assignment.record;
    r[0] = p.B(11);
    r[1] = p.B(12);
    r[2] = p.B(7);
    r[3] = p.B(8);
    r[4] = p.B(9);
    r[5] = p.B(10);
    r[6] = p.B(13);
    r[7] = p.B(14);
    r[8] = p.B(15);
    r[9] = p.B(16);
    // Sent to the sink directly because Post carries no more than 32 bits.
    CNotificationHost* sink = m_pNotifications != nullptr ? m_pNotifications : TheNotificationHost();
    if (sink != nullptr) {
        sink->PostNotificationWithPayload(NotifyId::RemotePositionAssignment, 0, assignment);
    }
}

void CStatusProcessHndlr::Takeover(const CStatusPacket& p) {
    CKeyHandlerHost& handlers = KeyHandlers();
    // ApplyTakeover takes no argument, so the packet has to be stored first. A result other than 1
    // is posted as 0.
    handlers.StoreTakeoverPacket(p.Bytes());
    const int applied = handlers.ApplyTakeover();
    Post(NotifyId::ChannelPositionTakeover, applied == 1 ? 1 : 0);
}
