/*
 * Keeps the members of this position's phone conference and sends the card commands that connect
 * and disconnect their audio. A request only asks a card to join; the member enters a list later,
 * when an Add call records it and connects it with those already there. A removal sends the
 * disconnects and a leave command. The lists and the conference flag also steer the radio
 * transmit: while an active conference has channels, OnTransmitKey can key those channels, and
 * CanTransmit refuses a further key as long as they are keyed.
 */
#include "runtime/keys/lines/CPhoneConference.h"

#include <algorithm>

#include "model/CardOpcodes.h"
#include "model/OperatorMessageIds.h"
#include "model/cards/CCardDef.h"
#include "runtime/core/cards/CPhoneLine.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/keys/core/CKeyFamilyHost.h"
#include "runtime/keys/core/OperatorMessages.h"
#include "runtime/keys/lines/CPhoneLineManager.h"
#include "runtime/keys/lines/PhoneCommands.h"
#include "runtime/keys/radio/CTransmitHndlr.h"
#include "runtime/keys/radio/TransmitOwnership.h"

using namespace PhoneCommands;

namespace {

// A conference channel's level while it is in the conference.
constexpr uint8_t kConferenceChannelLevel = 15;
// Channel audio routes of command 72/0.
constexpr uint8_t kRouteConference = 3;
constexpr uint8_t kRouteNormal = 1;

}  // namespace

void CPhoneConference::Reset() {
    m_nConference = 0;
    m_conferenceLines.clear();
    m_conferenceChannels.clear();
    m_nConferenceKeyed = 0;
    m_bKeyingConference = false;
}

// Lines and channels share the four places: with two lines and two channels the sum is 4, so a
// fifth member is refused.
bool CPhoneConference::RefuseWhenFull() const {
    if (m_conferenceLines.size() + m_conferenceChannels.size() < kMaxConferenceMembers) {
        return false;
    }
    ShowOperatorMessage(OperatorMessageId::TooManyMembers);
    return true;
}

// Clears the flag but never sets it. A removal calls this after it has changed the lists;
// otherwise an empty conference would still count as active.
void CPhoneConference::UpdateConferenceFlag() {
    if (m_conferenceLines.empty() && m_conferenceChannels.empty()) {
        m_nConference = 0;
    }
}

void CPhoneConference::RemoveFromConferenceLines(const CPhoneLine* line) {
    std::erase(m_conferenceLines, line);
}

void CPhoneConference::SendJoin(uint16_t destination, uint8_t lineIndex, uint8_t join) const {
    const uint16_t own = OwnAddress();
    const auto letter = static_cast<uint8_t>(m_parts.Lines().GetPositionLetter());
    // The own address goes out high byte first: 0x0123 is sent as 0x01, 0x23.
    SendCommand(destination, CPhoneLineManager::kOpPhone, CPhoneLineManager::kPhoneConference,
                {lineIndex, join, letter, static_cast<uint8_t>(own >> 8), static_cast<uint8_t>(own & 0xFF)});
}

void CPhoneConference::RequestLineConference(CPhoneLine* line) {
    if (line == nullptr || RefuseWhenFull()) {
        return;
    }
    SendJoin(LineCardIndex(*line), static_cast<uint8_t>(line->GetLineIndex()), 1);
}

void CPhoneConference::RequestChannelConference(CCardDef* channel) {
    if (channel == nullptr || RefuseWhenFull()) {
        return;
    }
    SendJoin(ChannelIndex(channel), 0, 1);
}

void CPhoneConference::AddConferenceLine(CPhoneLine* line) {
    if (line == nullptr || m_conferenceLines.size() >= kMaxConferenceMembers) {
        return;
    }
    // A line reported twice must not be listed twice, or later members would be connected with it
    // twice.
    if (std::find(m_conferenceLines.begin(), m_conferenceLines.end(), line) != m_conferenceLines.end()) {
        return;
    }
    m_conferenceLines.push_back(line);
    m_nConference = 1;
    // The line is already listed at this point; ConnectConferenceMember recognises it by card and
    // index and leaves it out, so it is not connected with itself.
    ConnectConferenceMember(LineCardIndex(*line), static_cast<uint8_t>(line->GetLineIndex()), 1, 0,
                            line->GetAudioSlot());
}

void CPhoneConference::RemoveConferenceLine(CPhoneLine* line) {
    if (line == nullptr) {
        return;
    }
    // The line leaves the list first. Its card, index and slot still come from the pointer, so the
    // disconnects go between it and the members that stay.
    RemoveFromConferenceLines(line);
    UpdateConferenceFlag();
    ConnectConferenceMember(LineCardIndex(*line), static_cast<uint8_t>(line->GetLineIndex()), 0, 0,
                            line->GetAudioSlot());
    SendJoin(LineCardIndex(*line), static_cast<uint8_t>(line->GetLineIndex()), 0);
}

void CPhoneConference::AddConferenceChannel(CCardDef* channel) {
    if (channel == nullptr) {
        return;
    }
    if (std::find(m_conferenceChannels.begin(), m_conferenceChannels.end(), channel) !=
        m_conferenceChannels.end()) {
        return;
    }
    m_conferenceChannels.push_back(channel);
    const uint16_t address = ChannelIndex(channel);
    ConnectConferenceMember(address, 0, 1, 1, channel->GetAudioSlot(0));
    m_nConference = 1;
    SelectConferenceChannelAudio(channel, address, 1);
}

// Disconnects the channel, gives it back its normal route and level, and sends the leave command.
// The list changes last and only on request, because RemoveAllChannels calls this while it loops
// over that list.
void CPhoneConference::RemoveConferenceChannel(CCardDef* channel, int removeFromList) {
    if (channel == nullptr) {
        return;
    }
    const uint16_t address = ChannelIndex(channel);
    ConnectConferenceMember(address, 0, 0, 1, 0);
    SelectConferenceChannelAudio(channel, address, 0);
    SendJoin(address, 0, 0);
    if (removeFromList != 0) {
        std::erase(m_conferenceChannels, channel);
        UpdateConferenceFlag();
    }
}

void CPhoneConference::RemoveAllChannels() {
    for (CCardDef* channel : m_conferenceChannels) {
        // The 0 keeps the list unchanged during the loop; erasing here would invalidate the
        // iterators the loop runs on. The conference flag is not updated either, so the caller
        // does that afterwards, as ReleaseLines does.
        RemoveConferenceChannel(channel, 0);
    }
    m_conferenceChannels.clear();
}

// Sends both directions of a connection: one command to the new member's card with the other's
// audio slot, one to the other's card with the new member's slot. A third line that joins two
// listed lines, with no channels, thus causes four commands.
void CPhoneConference::ConnectConferenceMember(uint16_t card, uint8_t lineIndex, int on, uint8_t kind,
                                               uint8_t slot) {
    const uint8_t flag = on != 0 ? 1 : 0;
    // A line is known by card and index together. With kind 1 nothing matches here, so a channel
    // is connected with every listed line.
    auto isNew = [&](const CPhoneLine* member) {
        return LineCardIndex(*member) == card && member->GetLineIndex() == lineIndex && kind == 0;
    };
    for (const CPhoneLine* member : m_conferenceLines) {
        if (!isNew(member)) {
            SendCommand(card, CPhoneLineManager::kOpPhone, CPhoneLineManager::kPhoneConnect,
                        {lineIndex, flag, 0, member->GetAudioSlot()});
        }
    }
    for (const CPhoneLine* member : m_conferenceLines) {
        if (!isNew(member)) {
            SendCommand(LineCardIndex(*member), CPhoneLineManager::kOpPhone, CPhoneLineManager::kPhoneConnect,
                        {static_cast<uint8_t>(member->GetLineIndex()), flag, kind, slot});
        }
    }
    for (const CCardDef* channel : m_conferenceChannels) {
        // Channels carry no line index, so the card address alone tells whether this is the member
        // being connected.
        if (ChannelIndex(channel) != card) {
            SendCommand(card, CPhoneLineManager::kOpPhone, CPhoneLineManager::kPhoneConnect,
                        {lineIndex, flag, kind, channel->GetAudioSlot(0)});
        }
    }
    for (const CCardDef* channel : m_conferenceChannels) {
        if (ChannelIndex(channel) != card) {
            SendCommand(ChannelIndex(channel), CPhoneLineManager::kOpPhone, CPhoneLineManager::kPhoneConnect,
                        {0, flag, kind, slot});
        }
    }
}

void CPhoneConference::SelectConferenceChannelAudio(CCardDef* channel, uint16_t address, int join) {
    const auto high = static_cast<uint8_t>(address >> 8);
    const auto low = static_cast<uint8_t>(address & 0xFF);
    SendCommand(kAddrOwnPosition, CardOp::Select, 0,
                {high, low, join != 0 ? kRouteConference : kRouteNormal});
    uint8_t level = kConferenceChannelLevel;
    // A leaving channel returns to its own volume level, or to 0 when the card is not a
    // CRtTrcInfo.
    if (join == 0) {
        const auto* trc = dynamic_cast<const CRtTrcInfo*>(channel);
        level = trc != nullptr ? trc->GetVolumeLevel() : 0;
    }
    SendCommand(OwnAddress(), CardOp::Level, 0, {high, low, level, static_cast<uint8_t>(join != 0 ? 1 : 0)});
}

// --- transmit ---

int CPhoneConference::OnTransmitKey(int on) {
    if (m_bKeyingConference) {
        // The conference channels' own transmit asks again: it is not a
        // transmit key of the operator's and keys its channel.
        return 0;
    }
    // The barge-in is asked first; when it takes the key, neither the conference channels nor the
    // line microphones are touched.
    if (m_parts.BargeIn().OnTransmitKey(on)) {
        return 0;
    }
    CPhoneLines& lines = m_parts.Lines();
    if (!lines.HasLinesOnline()) {
        return 0;
    }
    if (m_nConference == 1 && !m_conferenceChannels.empty()) {
        const int keyFlag = on != 0 ? 1 : 0;
        CTransmitHndlr& helper = TransmitHelper();
        // Set before the first channel is keyed and cleared after the last step; if it stayed set,
        // later transmit keys would be ignored.
        m_bKeyingConference = true;
        if (m_conferenceChannels.size() == 1) {
            helper.TransmitOnChannel(m_conferenceChannels.front(), keyFlag, 1, 0);
        } else {
            for (CCardDef* channel : m_conferenceChannels) {
                helper.TransmitOnChannel(channel, keyFlag, 0, 0);
            }
            // With three channels the count is updated once, by 3, after the loop; the
            // single-channel branch makes no such call of its own.
            CTransmitBaseHndlr::UpdateTransmitCount(keyFlag, static_cast<int>(m_conferenceChannels.size()),
                                                    m_conferenceChannels.front());
        }
        m_bKeyingConference = false;
        // Owner and keyed state change together, because CanTransmit refuses only while both say
        // that the conference is keyed.
        SetTransmitOwner(keyFlag != 0 ? &helper : nullptr);
        m_nConferenceKeyed = keyFlag;
        return 1;
    }
    // While the microphone is muted, the lines are muted by force on keying and unkeying alike, so
    // the end of a transmit does not open them. Otherwise they follow the key: muted on 1, open on
    // 0.
    if (lines.IsMicrophoneMuted() != 0) {
        lines.MuteLineMicrophones(1, 1);
    } else {
        lines.MuteLineMicrophones(on, 0);
    }
    return 0;
}

int CPhoneConference::CanTransmit(int on) {
    // Unkeying passes in any state, and so does keying once the transmit has another owner.
    if (on != 0 && m_nConference == 1 && !m_conferenceChannels.empty() && m_nConferenceKeyed != 0 &&
        TransmitOwner() == &TransmitHelper()) {
        ShowOperatorMessage(OperatorMessageId::Transmitting);
        return 0;
    }
    return 1;
}
