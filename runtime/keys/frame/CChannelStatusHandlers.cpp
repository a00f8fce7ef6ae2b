/*
 * Turns channel, card and position status notifications into card packets, key notifications and
 * calls on CChannelStatusHost. Handlers given a card take its index from the packed parameter,
 * look it up in the card table and do nothing when it is absent. Push-to-talk and the foot switch
 * keep separate debounce stamps, so one does not hold off the other. The intercom handler
 * remembers whether a caller is shown, which decides when the caption may change.
 */
#include "runtime/keys/frame/CChannelStatusHandlers.h"

#include <algorithm>
#include <array>
#include <string>

#include "model/CCardArray.h"
#include "model/CardOpcodes.h"
#include "model/HandlerEvents.h"
#include "model/OperatorMessageIds.h"
#include "model/cards/CPodInfo.h"
#include "model/cards/CTrcInfo.h"
#include "platform/CardPacket.h"
#include "platform/TickCount.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/app/RuntimeGlobals.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/core/cards/CRtQplInfo.h"
#include "runtime/core/cards/CRtQtiInfo.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/core/device/CFunctionHndlr.h"
#include "runtime/core/device/CPacketSender.h"
#include "runtime/keys/core/CCaptionStatusStack.h"
#include "runtime/keys/core/CKeyPressHndlr.h"
#include "runtime/keys/core/ChannelChecks.h"
#include "runtime/keys/core/ChannelState.h"
#include "runtime/keys/core/OperatorMessages.h"
#include "runtime/keys/radio/ChannelSelection.h"

namespace {

// Operator messages of push-to-talk.

// Commands to the own position: a speaker's level and its side tone.
constexpr uint8_t kSideToneLevel = 23;
constexpr uint8_t kBusyAudioLevel = 10;
// The monitor command of a channel (one byte: 1 on, 0 off).

// Resource events and notification types raised here.
constexpr int kFunctionTelephoneLine = 103;
constexpr int kLineReady = 1;
constexpr int kLinePatchGroup = 11;

// "Left Footswitch" settings.
constexpr int kFootSwitchMonitor = 1;
constexpr int kFootSwitchAniVotedSelect = 2;

// The ANI settings of a TRC that the "Ani Voted Select" foot switch looks for.
constexpr int kAniDecoderGeStar = 1;
constexpr int kAniModelVoted = 1;

// Room for the selected channels' cards, as the transmit lists have.
constexpr int kChannelListSize = 256;

// A pot position 0 to 255 in percent: × 100 / 255, cut toward zero.
constexpr double kPotToPercent = 0.3921568627450981;

uint32_t Bits(intptr_t param) {
    return static_cast<uint32_t>(param);
}
// Byte 0 is the lowest: for 0x05020015, n = 0 gives 0x15 and n = 3 gives 0x05.
uint8_t Byte(intptr_t param, int n) {
    return static_cast<uint8_t>((Bits(param) >> (8 * n)) & 0xFF);
}

// dynamic_cast passes a null card through and gives null for another card type, so callers need
// just one check.
CRtTrcInfo* TrcAt(intptr_t param) {
    return dynamic_cast<CRtTrcInfo*>(TheCardTable().GetCard(static_cast<int>(Bits(param) & 0xFFFF)));
}

// Sends one command of two bytes to the own position.
void SendToOwnPosition(uint8_t opcode, uint8_t first, uint8_t second) {
    SendCardPacket(OwnCardPacket(kAddrOwnPosition, opcode, 1, {first, second}));
}

// A QPL or QTI card in standby (its redundant partner carries the lines).
bool IsStandbyLineCard(const CCardDef& card) {
    if (const auto* qpl = dynamic_cast<const CRtQplInfo*>(&card)) {
        return qpl->IsStandby() != 0;
    }
    if (const auto* qti = dynamic_cast<const CRtQtiInfo*>(&card)) {
        return qti->IsStandby() != 0;
    }
    return false;
}

// The telephone line keys of a card's line are told it is ready, and the
// line reports its state to the network server.
void AnnounceLineReady(CChannelStatusHost& parts, uint16_t lineKey) {
    NotifyHandlers(kFunctionTelephoneLine, kLineReady, lineKey, nullptr);
    parts.SendLineStatusToServer(lineKey);
}

}  // namespace

CChannelStatusHandlers::CChannelStatusHandlers(CChannelStatusHost& parts) : m_parts(parts) {}

bool CChannelStatusHandlers::IsBounce(uint32_t& stamp, bool& stamped, uint32_t now) {
    // The flag marks that a press was accepted before; a stamp of 0 could not, as it is also a
    // valid tick count. An ignored press leaves the stamp alone, so presses at 0, 300 and 600 ms
    // are accepted, ignored and accepted.
    if (stamped && TickDiff(stamp, now) < kDebounceMs) {
        return true;
    }
    stamp = now;
    stamped = true;
    return false;
}

void CChannelStatusHandlers::OnChannelBusyAudio(intptr_t param) {
    const CPodInfo* own = ThePositionState().GetOwnPicInfo();
    if (own == nullptr || own->m_nSelectTxSideTone != 1) {
        return;
    }
    CRtTrcInfo* trc = TrcAt(param & 0x0FFF);
    if (trc == nullptr || trc->IsBusyFromThisPosition() != 0) {
        return;
    }
    const auto& positions = TheCardTable().PositionsByIndex();
    // The positions are looked up by the low 12 bits of the busy source: 0x3015 finds the entry
    // under 0x0015.
    const auto holder = positions.find(static_cast<uint16_t>(trc->GetBusySource() & 0x0FFF));
    if (holder == positions.end() || holder->second == nullptr) {
        return;
    }
    const uint8_t slot = holder->second->GetAudioSlot(1);
    uint8_t level = 0;
    // Level 0 is the default, so the report that finds the channel no longer busy or selected, or
    // the headset unplugged, takes the audio down again. The side tone command is sent only when
    // the level is raised, and before it.
    if (trc->GetBusyState() == 1 && trc->IsSelected() != 0 && ThePositionState().m_nHeadsetPlugged != 0) {
        SendToOwnPosition(CardOp::Speaker, slot, kSideToneLevel);
        level = kBusyAudioLevel;
    }
    SendToOwnPosition(CardOp::Level, slot, level);
}

void CChannelStatusHandlers::OnEipToneEnded(intptr_t param) {
    CRtTrcInfo* trc = TrcAt(param);
    if (trc == nullptr) {
        return;
    }
    if (CKeyPressHndlr* owner = m_parts.TakeEipToneOwner(*trc)) {
        owner->SetKeyState(0, nullptr, 1);
    }
    // The copy comes after the owner has been taken out and its key switched off, so the backup
    // gets the state that remains. It is made even when no owner was recorded.
    trc->CopyTransmitStateToBackup();
}

void CChannelStatusHandlers::OnPushToTalk(intptr_t param) {
    const int keyFlag = param != 0 ? 1 : 0;
    // These checks hold for a press alone. A release is neither debounced nor refused, since
    // losing it would leave the channels keyed.
    if (keyFlag != 0) {
        // The login test comes first and short-circuits, so a press made during login does not
        // move the debounce stamp.
        if (m_parts.IsLoginDialogShowing() ||
            IsBounce(m_pushToTalkStamp, m_pushToTalkStamped, GetTickCount32())) {
            return;
        }
        // The press has already set the stamp here, so one refused with a message also holds off
        // the next for the debounce time.
        if (m_parts.IsAnyChannelTransmitting() || m_parts.IsEncoderBusy()) {
            ShowOperatorMessage(OperatorMessageId::Transmitting);
            return;
        }
        if (m_parts.IsPositionIntercomActive()) {
            ShowOperatorMessage(OperatorMessageId::TransmitWhileIntercom);
            return;
        }
    } else if (!m_parts.HasCurrentTransmitHandler()) {
        // Without a current transmit handler the selected channels are not unkeyed; the release
        // goes to the telephone line controller instead.
        m_parts.OnTransmitKey(0);
        return;
    }
    m_parts.TransmitOnSelectedChannels(keyFlag);
}

void CChannelStatusHandlers::OnManualVolumePot(intptr_t param) {
    // The int16_t cast keeps the sign, so a high word of 0xFFFF is control -1 and not 65535.
    const int control = static_cast<int16_t>(Bits(param) >> 16);
    const int position = static_cast<int>(Bits(param) & 0xFFFF);
    int speaker = -1;
    if (!m_parts.FindSpeakerByControl(control, speaker)) {
        return;
    }
    // Moving the pot of a muted speaker ends All Mute before the new volume is set. Speaker 1
    // counts under any active All Mute, 4 to 13 only when it covers them; pots of speakers 0, 2
    // and 3 leave it on.
    if ((m_parts.IsAllMuteActive() && speaker == 1) ||
        (m_parts.IsAllMuteCoveringSpeakers() && speaker >= 4 && speaker <= 13)) {
        m_parts.CancelAllMute();
    }
    // Position 128 gives 50.19 and so 50. The factor lies slightly above 100 / 255, which keeps
    // 255 from being cut to 99. The clamp catches positions beyond the range: 300 would give 117.
    const int percent = static_cast<int>(position * kPotToPercent);
    m_parts.SetSpeakerVolume(speaker, std::clamp(percent, 0, 100));
}

void CChannelStatusHandlers::OnPhonePatchVox(intptr_t param) {
    CCardDef* trc = m_parts.PhonePatchTrc();
    // The flag goes up before the setup is sent and comes down after the transmit command, so it
    // reads 1 during both calls. It follows the VOX even when the phone patch has no TRC.
    if (param != 0) {
        ThePositionState().m_nPhonePatchVox = 1;
        if (trc != nullptr) {
            m_parts.SendPatchSetup(trc);
        }
    } else {
        if (trc != nullptr) {
            m_parts.SendPatchTransmit(trc);
        }
        ThePositionState().m_nPhonePatchVox = 0;
    }
}

void CChannelStatusHandlers::OnPhonePatchRekey() {
    if (CCardDef* trc = m_parts.PhonePatchTrc()) {
        m_parts.SendPatchSetup(trc);
    }
}

void CChannelStatusHandlers::OnLeftFootSwitch(intptr_t param) {
    const bool press = param != 0;
    // Only a press can be turned away here; a release passes, so that monitoring can be switched
    // off again.
    if (press && (m_parts.IsLoginDialogShowing() ||
                  IsBounce(m_footSwitchStamp, m_footSwitchStamped, GetTickCount32()))) {
        return;
    }
    const CPodInfo* own = ThePositionState().GetOwnPicInfo();
    if (own == nullptr) {
        return;
    }
    if (own->m_nLeftFootswitch == kFootSwitchMonitor) {
        CCardArray channels(kChannelListSize);
        // The list is built from the current selection on press and on release alike. A non-zero
        // code is the operator message to show, and then no channel is commanded.
        if (const int code = BuildSelectedChannelList(channels, false); code != 0) {
            ShowOperatorMessage(code);
            return;
        }
        const auto value = static_cast<uint8_t>(param);
        for (int i = 0; i <= channels.GetLastUsedIndex(); ++i) {
            auto* card = dynamic_cast<CCardDef*>(channels.GetAt(i));
            // The first entry that is not a card ends the walk.
            if (card == nullptr) {
                break;
            }
            SendCardPacket(OwnCardPacket(CardDataAddress(card->m_card), CardOp::Monitor, 0, {value}));
            NotifyByResource(CardSubAddress(card->m_card, 0), StatusEvent::Monitor, 0, param, nullptr);
        }
    } else if (own->m_nLeftFootswitch == kFootSwitchAniVotedSelect && press) {
        // This setting acts on the press alone. The lowest card index with a matching TRC gets the
        // event and the search stops there, so further matching cards are not told.
        for (int index = 0; index < CCardTable::kSlotCount; ++index) {
            const auto* trc = dynamic_cast<const CTrcInfo*>(TheCardTable().GetCard(index));
            if (trc != nullptr && trc->GetCardType() == kCardTypeTrc && trc->m_nAniEnabled == 1 &&
                trc->m_nAniDecoderType == kAniDecoderGeStar && trc->m_nAniModel == kAniModelVoted) {
                NotifyByResource(static_cast<uint32_t>(index), StatusEvent::AniVoted, 1, 0, nullptr);
                break;
            }
        }
    }
}

void CChannelStatusHandlers::OnSetPatchGroup(intptr_t param) {
    CCardDef* card = TheCardTable().GetCard(static_cast<int>(Bits(param) & 0xFFFF));
    if (card == nullptr) {
        return;
    }
    // Byte 2 is the line, byte 0 the card and byte 3 the patch group: 0x05020015 gives line key
    // 0x0215 and group 5.
    const auto lineKey = static_cast<uint16_t>(Byte(param, 2) << 8 | Byte(param, 0));
    if (CPhoneLine* line = TheCardTable().FindLineByKey(lineKey)) {
        line->SetPatch(Byte(param, 3), 0);
        NotifyHandlers(kFunctionTelephoneLine, kLinePatchGroup, lineKey, nullptr);
        return;
    }
    // No telephone line has this key, so the change is handled as a channel's. Bits 16 to 19 and
    // the card byte are kept: 0x05020015 becomes 0x00020015.
    SetPatchGroupStatus((Bits(param) & 0x000F0000) | Byte(param, 0));
}

void CChannelStatusHandlers::OnTalkDelay(intptr_t param) {
    CRtTrcInfo* trc = TrcAt(param);
    // The page counts as sent only while this position itself holds the channel busy; the end of
    // another position's talk delay is ignored.
    if (trc != nullptr && trc->GetBusyState() == 1 && trc->IsBusyFromThisPosition() != 0) {
        m_parts.OnPageSent(*trc);
    }
}

void CChannelStatusHandlers::OnCardReady(uint16_t cardIndex) {
    CCardDef* card = TheCardTable().GetCard(cardIndex);
    if (card == nullptr) {
        return;
    }
    const auto index = static_cast<uint8_t>(cardIndex & 0xFF);
    switch (card->GetCardType()) {
        case kCardTypeTrTel:
            // This card type has a single line, number 0, so its line key equals the card index.
            AnnounceLineReady(m_parts, index);
            return;
        case kCardTypeQpl:
        case kCardTypeQti: {
            // Returning here also keeps a standby QTI card from restoring its ALI controller
            // below.
            if (IsStandbyLineCard(*card)) {
                return;
            }
            for (int line = 0; line <= 3; ++line) {
                AnnounceLineReady(m_parts, static_cast<uint16_t>(line << 8 | index));
            }
            const CPositionState& state = ThePositionState();
            if (card->GetCardType() == kCardTypeQti && state.IsScpOrTemporaryScp()) {
                m_parts.RestoreAliController(index);
            }
            return;
        }
        default:
            // Cards of the remaining types get both events on sub-addresses 0 to 3, whether or not
            // a channel is in use there. The transmit state is cleared afterwards, and only for a
            // TRC.
            for (int sub = 0; sub <= 3; ++sub) {
                const auto resource = static_cast<uint32_t>(sub << 8 | index);
                NotifyByResource(resource, StatusEvent::CardFailure, 0, 0, nullptr);
                NotifyByResource(resource, StatusEvent::Voter, 1, 0, nullptr);
            }
            if (auto* trc = dynamic_cast<CRtTrcInfo*>(card)) {
                trc->ClearTransmitState();
            }
            return;
    }
}

void CChannelStatusHandlers::OnAniEmerMessageClear() {
    CSmallTSafeMsgQueue& queue = ThePositionState().m_aniEmergencyClearQueue;
    CardPacket::Buffer packet{};
    // The queue is emptied in one call, so reports that piled up need no notification of their
    // own.
    while (queue.Dequeue(packet)) {
        // The report names the channel in its first two payload bytes and
        // carries the caller's text after them; the text is read only within
        // the payload and at most 32 bytes of it.
        const size_t length = CardPacket::LengthByte(packet);
        // A shorter report has no room for the channel word, and the unsigned length - 2 below
        // would wrap to a huge value.
        if (length < 2) {
            continue;
        }
        const uint16_t resource = CardPacket::PayloadWord(packet, 0);
        const size_t textMax = std::min<size_t>(length - 2, kAniTextMax);
        const auto* text = reinterpret_cast<const char*>(&packet[CardPacket::kHeaderSize + 2]);
        // std::find returns the end of the range when there is no null, so unterminated text is
        // taken whole: a length of 10 gives at most 8 characters. The string supplies the
        // terminator that c_str() needs.
        const std::string caller(text, std::find(text, text + textMax, '\0'));
        NotifyByResource(resource, StatusEvent::Ani, 1, 1, caller.c_str());
        NotifyByResource(resource, StatusEvent::AniList, 1, 1, caller.c_str());
    }
}

void CChannelStatusHandlers::OnUpdateSelectedStatus() {
    // The channel keys of the selection, each channel once, in order of
    // selection; a channel whose card no longer shows it selected is left out.
    for (int i = 0; i < SelectionCount(); ++i) {
        CKeyPressHndlr* handler = SelectionEntry(i);
        int sub = 0;
        // FindBoundCard fills in sub, which both the selection test and the line name use, so it
        // has to run first.
        CCardDef* card = handler != nullptr ? handler->FindBoundCard(sub, false) : nullptr;
        if (card != nullptr && GetChannelSelectState(card, sub) == 1) {
            SendSelectEvent(card->GetLineName(sub), 1, SimulSelectMode());
        }
    }
}

void CChannelStatusHandlers::OnTransmitIntercomAnother(intptr_t param) {
    constexpr int kFunctionPositionLastCall = 112;
    constexpr int kFunctionPositionVolume = 114;
    const auto value = static_cast<uint32_t>(param);
    const int talking = static_cast<int>(value >> 16);
    // The caption changes on the first start and on a stop. While one caller is shown, a second
    // start does not replace the name, though the last-call keys below are still told of it.
    if (m_intercomCaller == 0 || talking == 0) {
        m_intercomCaller = talking;
        const auto address = static_cast<uint16_t>(value & 0xFFFF);
        // The address holds two 4-bit parts: 0x0035 asks for CardNameAt(3, 5). A stop passes an
        // empty name, which takes the caller's name off the caption.
        const std::string name =
            talking != 0
                ? TheCardTable().CardNameAt(static_cast<uint16_t>((address >> 4) & 0x0F), address & 0x0F)
                : std::string();
        CCaptionStatusStack& stack = CaptionStatusStack();
        stack.SetCustomText(name);
        stack.SetFunctionStatus(CCaptionStatusStack::kFunctionCustomText, 0, param);
    }
    if (talking != 0) {
        NotifyHandlers(kFunctionPositionLastCall, 0, param, nullptr);
    } else {
        NotifyHandlers(kFunctionPositionVolume, 0, 0, nullptr);
    }
}
