#include "runtime/keys/lines/CPhoneLineManager.h"

#include <algorithm>
#include <cstring>

#include "model/CardOpcodes.h"
#include "model/FunctionTypeIds.h"
#include "model/HandlerEvents.h"
#include "model/OperatorMessageIds.h"
#include "model/cards/CCardDef.h"
#include "model/cards/CRtCardDef.h"
#include "platform/TickCount.h"
#include "runtime/core/app/CKeyHandlerHost.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/app/RuntimeGlobals.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/core/device/CFunctionHndlr.h"
#include "runtime/core/device/CPacketSender.h"
#include "runtime/core/device/CToneGenerator.h"
#include "runtime/core/lines/CPhoneLine.h"
#include "runtime/keys/core/CKeyFamilyHost.h"
#include "runtime/keys/core/HandlerRegistries.h"
#include "runtime/keys/core/OperatorMessages.h"
#include "runtime/keys/core/OwnPositionCard.h"
#include "runtime/keys/lines/CPhoneLineHost.h"
#include "runtime/keys/radio/CTransmitHndlr.h"
#include "runtime/keys/radio/TransmitOwnership.h"

namespace {

// The position card's audio slot that carries telephone audio.
constexpr int kTelephoneAudioSlot = 1;
// Headset and speaker codes of the headset switch and the speaker route.
constexpr uint8_t kHeadsetCode = 15;
constexpr uint8_t kHeadsetSpeakerCode = 20;
constexpr int kSpeakerCodeBase = 22;
// A conference channel's level while it is in the conference.
constexpr uint8_t kConferenceChannelLevel = 15;
// Channel audio routes of command 72/0.
constexpr uint8_t kRouteConference = 3;
constexpr uint8_t kRouteNormal = 1;

// Phone cell events a card report causes.

// The keys' call fields the controller keeps on each line.
enum CallWord : size_t {
    kWordReleasedByPosition = 0,
    kWordReleasedByCaller = 1,
    kWordPhoneCellHere = 2,
};

uint8_t SpeakerCode(const CPhoneLine& line) {
    return static_cast<uint8_t>(kSpeakerCodeBase - line.GetDefaultSpeaker());
}

uint16_t LineCardIndex(const CPhoneLine& line) {
    return line.GetCardIndex();
}

uint16_t ChannelIndex(const CCardDef* channel) {
    return channel != nullptr ? static_cast<uint16_t>(CardDataAddress(channel->m_card) & 0xFF) : 0;
}

// Exact comparison of equal-length texts; an empty group matches any line.
bool GroupMatches(const CPhoneLine& line, std::string_view group) {
    return group.empty() || line.GetLineGroup() == group;
}

void SetCallWord(CPhoneLine& line, size_t word, int32_t value) {
    CPhoneLine::CallFields fields = line.GetCallFields();
    fields.m_words.at(word) = value;
    line.SetCallFields(fields);
}

int32_t GetCallWord(const CPhoneLine& line, size_t word) {
    return line.GetCallFields().m_words.at(word);
}

// Copies the text into the zero-terminated field, cut to its size - 1.
template <size_t N>
void CopyText(std::array<char, N>& field, std::string_view text) {
    field.fill('\0');
    const size_t n = std::min(text.size(), N - 1);
    std::copy_n(text.begin(), n, field.begin());
}

}  // namespace

CPhoneLineManager::CPhoneLineManager() {
    m_demoDialTimer.SetCallback([this](intptr_t) { OnDemoDialEnd(); }, 0);
}

CPhoneLineManager::~CPhoneLineManager() {
    m_demoDialTimer.Stop();
}

void CPhoneLineManager::Reset() {
    m_demoDialTimer.Stop();
    m_chPositionLetter = 0;
    m_nConference = 0;
    m_nLinesOnline = 0;
    m_conferenceLines.clear();
    m_conferenceChannels.clear();
    m_dialBuffer.fill('\0');
    m_redialBuffer.fill('\0');
    m_recordingName.fill('\0');
    m_recordingPath.fill('\0');
    m_nLocalNoticePosted = 0;
    m_nRecordingOnServer = 0;
    m_nBargeInActive = 0;
    m_nBargeInConnected = 1;
    m_wBargeInOwner = 0;
    m_pActiveLine = nullptr;
    m_nAliAvailable = 0;
    m_wActiveAli = 0;
    m_wSecondaryAli = 0;
    m_aliLinkErrors.fill(0);
    m_ringMutedGroups.clear();
    m_lastCallingNumber.fill('\0');
    m_nMicMuted = 0;
    m_nConferenceKeyed = 0;
    m_bKeyingConference = false;
}

// --- helpers ---

int CPhoneLineManager::PlayMode() {
    const int state = ThePositionState().GetState();
    if (state == PS_RUNNING) {
        return 1;
    }
    return state == PS_DEMO_MODE ? 0 : -1;
}

bool CPhoneLineManager::IsDemoMode() {
    return ThePositionState().GetState() == PS_DEMO_MODE;
}

uint16_t CPhoneLineManager::OwnAddress() {
    return ThePositionState().GetOwnAddress();
}

uint8_t CPhoneLineManager::TelephoneAudioSlot() {
    const CRtCardDef* own = GetOwnPositionCard();
    return own != nullptr ? own->GetAudioSlot(kTelephoneAudioSlot) : 0;
}

bool CPhoneLineManager::IsOwnLineOnline(const CPhoneLine& line) {
    return line.GetLineState() == kLineOnLine && line.GetOwnerPosition() == OwnAddress();
}

void CPhoneLineManager::Send(const CCardPacket& command) {
    if (!IsDemoMode()) {
        SendCardPacket(command);
    }
}

void CPhoneLineManager::SendCommand(uint16_t destination, uint8_t opcode, uint8_t subtype,
                                    std::initializer_list<uint8_t> payload) {
    Send(OwnCardPacket(destination, opcode, subtype, payload));
}

void CPhoneLineManager::SendLineCommand(const CPhoneLine& line, uint8_t subtype,
                                        std::initializer_list<uint8_t> payload) {
    SendCommand(LineCardIndex(line), kOpPhone, subtype, payload);
}

void CPhoneLineManager::SendDemoRefresh(const CPhoneLine& line) {
    // The keys that follow a line's report: (function type, event).
    static constexpr std::array<std::pair<int, int>, 7> kRefresh{
        {{124, 1}, {126, 0}, {125, 0}, {107, 0}, {133, 0}, {129, 0}, {78, 0}}};
    const intptr_t key = line.GetLineAddress();
    for (const auto& [type, event] : kRefresh) {
        NotifyHandlers(type, event, key, this);
    }
}

bool CPhoneLineManager::HasPhoneCellHere(const CPhoneLine& line) {
    return GetCallWord(line, kWordPhoneCellHere) != 0;
}

void CPhoneLineManager::SetPhoneCellHere(CPhoneLine& line, bool here) {
    SetCallWord(line, kWordPhoneCellHere, here ? 1 : 0);
}

bool CPhoneLineManager::IsReleasedByPosition(const CPhoneLine& line) {
    return GetCallWord(line, kWordReleasedByPosition) != 0;
}

bool CPhoneLineManager::IsReleasedByCaller(const CPhoneLine& line) {
    return GetCallWord(line, kWordReleasedByCaller) != 0;
}

void CPhoneLineManager::SetReleasedByPosition(CPhoneLine& line, bool released) {
    SetCallWord(line, kWordReleasedByPosition, released ? 1 : 0);
}

void CPhoneLineManager::SetReleasedByCaller(CPhoneLine& line, bool released) {
    SetCallWord(line, kWordReleasedByCaller, released ? 1 : 0);
}

// --- set-up ---

void CPhoneLineManager::TakePositionLetter() {
    m_chPositionLetter = 0;
    const uint16_t own = ThePositionState().GetOwnCardIndex();
    int before = 0;
    for (const auto& [index, card] : TheCardTable().PositionsByIndex()) {
        if (card == nullptr) {
            continue;
        }
        if (index == own) {
            m_chPositionLetter = static_cast<char>('A' + before);
            break;
        }
        ++before;
    }
}

void CPhoneLineManager::InitHandler() {
    m_nConference = 0;
    TakePositionLetter();
    for (const auto& [key, line] : TheCardTable().LinesByKey()) {
        RouteLineToSpeaker(line);
    }
    m_dialBuffer.fill('\0');
    m_redialBuffer.fill('\0');
    m_lastCallingNumber.fill('\0');
    m_nRecordingOnServer = 0;
    m_nBargeInActive = 0;
    m_nBargeInConnected = 1;
    m_wBargeInOwner = 0;
    m_pActiveLine = nullptr;
    m_aliLinkErrors.fill(0);
    m_nMicMuted = 0;
}

void CPhoneLineManager::ReinitHandler() {
    TakePositionLetter();
    // A line this position talks on keeps the headset.
    for (const auto& [key, line] : TheCardTable().LinesByKey()) {
        if (!IsOwnLineOnline(*line)) {
            RouteLineToSpeaker(line);
        }
    }
}

// --- audio routing ---

void CPhoneLineManager::RouteLineToSpeaker(CPhoneLine* line) {
    if (line == nullptr) {
        return;
    }
    SendCommand(kAddrOwnPosition, CardOp::Speaker, 1, {line->GetAudioSlot(), SpeakerCode(*line)});
    SetLineLevel(line, 0);
}

void CPhoneLineManager::SetLineLevel(CPhoneLine* line, uint8_t level) {
    if (line == nullptr) {
        return;
    }
    SendCommand(kAddrOwnPosition, CardOp::Level, 1, {line->GetAudioSlot(), level});
}

void CPhoneLineManager::ConnectHeadset(int on, CPhoneLine* line) {
    const uint8_t flag = on != 0 ? 1 : 0;
    if (line == nullptr) {
        SendCommand(kAddrOwnPosition, kOpPhone, kPhoneHeadset, {0, 0, 0, 0, flag});
        return;
    }
    const uint8_t slot = line->GetAudioSlot();
    if (on != 0) {
        SendCommand(kAddrOwnPosition, kOpPhone, kPhoneHeadset,
                    {slot, kHeadsetCode, slot, kHeadsetSpeakerCode, 1});
    } else {
        SendCommand(kAddrOwnPosition, kOpPhone, kPhoneHeadset, {slot, 0, slot, SpeakerCode(*line), 0});
    }
}

// --- lines ---

void CPhoneLineManager::AnswerLine(CPhoneLine* line) {
    if (line == nullptr) {
        return;
    }
    const int mode = PlayMode();
    if (mode < 0) {
        // Neither on line with the cards nor playing them: nothing to take.
        ShowOperatorMessage(OperatorMessageId::PositionNotActive);
        return;
    }
    if (mode == 1) {
        if (HasActiveLine()) {
            ReleaseActiveLine();
        }
        SendLineCommand(*line, kPhoneTake,
                        {static_cast<uint8_t>(line->GetLineIndex()), TelephoneAudioSlot()});
        return;
    }
    const intptr_t key = line->GetLineAddress();
    NotifyHandlers(FunctionTypeId::PhoneCell, PhoneEvent::LineOnline, key, this);
    OnLineTaken(line->GetName());
    line->SetOnLine(OwnAddress());
    SendDemoRefresh(*line);
    NotifyHandlers(155, 2, key, this);
    if (m_pServices != nullptr) {
        m_pServices->SendLineAnswered(OwnAddress(), line->GetName());
    }
}

void CPhoneLineManager::OnLineTaken(std::string_view lineName) {
    CPhoneLine* line = TheCardTable().FindLineByName(lineName);
    if (line == nullptr) {
        return;
    }
    SetReleasedByPosition(*line, false);
    if (IsDemoMode()) {
        line->SetLineState(kLineOnLine);
    }
    if (m_nLinesOnline <= 0) {
        NotifyHandlers(FunctionTypeId::AudioDistribution, 2, 0, this);
        NotifyHandlers(FunctionTypeId::PhonePatch, 41, 0, this);
        ConnectHeadset(1, line);
    } else {
        uint8_t letter = 0;
        line->GetConferenced(letter);
        const bool member = IsConferenceActive() && letter == static_cast<uint8_t>(m_chPositionLetter);
        const bool demo = IsDemoMode();
        for (const auto& [key, other] : TheCardTable().LinesByKey()) {
            if (other == line || other->GetLineState() != kLineOnLine) {
                continue;
            }
            if (!demo && other->GetOwnerPosition() != OwnAddress()) {
                continue;
            }
            if (other->IsBackupPartnerLine(*line) != 0) {
                continue;
            }
            if (member) {
                uint8_t otherLetter = 0;
                other->GetConferenced(otherLetter);
                if (otherLetter == static_cast<uint8_t>(m_chPositionLetter)) {
                    continue;
                }
            }
            HoldLine(other);
        }
        ConnectHeadset(1, line);
    }
    m_nLinesOnline = m_nConference == 1 ? m_nLinesOnline + 1 : 1;
    NotifyHandlers(FunctionTypeId::PhoneDisplay, 2, 0, this);
    m_dialBuffer.fill('\0');
    NotifyHandlers(FunctionTypeId::AudioDistribution, 3, 0, this);

    std::array<char, kCallingNumberSize> number{};
    if (line->IsQtiLine()) {
        std::array<char, kCallingNumberSize> second{};
        line->GetAniNumber(number, second);
    }
    if (number[0] == '\0') {
        line->GetCallerNumber(number);
    }
    m_lastCallingNumber = number;
}

void CPhoneLineManager::OnLineIdle(std::string_view lineName) {
    CPhoneLine* line = TheCardTable().FindLineByName(lineName);
    if (line == nullptr) {
        return;
    }
    const bool had = HasLinesOnline();
    const uint16_t owner = line->GetOwnerPosition();
    line->SetLineState(kLineIdle);
    m_nLinesOnline = 0;
    for (const auto& [key, other] : TheCardTable().LinesByKey()) {
        if (IsOwnLineOnline(*other)) {
            ++m_nLinesOnline;
        }
    }
    if (!had || HasLinesOnline()) {
        if (owner == OwnAddress()) {
            RouteLineToSpeaker(line);
        }
    } else {
        ConnectHeadset(0, line);
    }
}

void CPhoneLineManager::HoldLine(CPhoneLine* line) {
    if (line == nullptr) {
        return;
    }
    const intptr_t key = line->GetLineAddress();
    if (IsDemoMode()) {
        NotifyHandlers(FunctionTypeId::PhoneCell, PhoneEvent::LineHold, key, this);
        line->SetLineState(kLineOnHold);
        SendDemoRefresh(*line);
        if (m_pServices != nullptr) {
            m_pServices->SendLineState(line->GetName(), 1);
        }
        return;
    }
    SendLineCommand(*line, kPhoneReleaseOrHold, {static_cast<uint8_t>(line->GetLineIndex()), 1});
    line->SetLineState(kLineOnHold);
    if (m_pServices != nullptr) {
        m_pServices->SendCallDataToServer(*line);
    }
    if (CountLinesOnline() > 0) {
        RouteLineToSpeaker(line);
    } else {
        ConnectHeadset(0, line);
        NotifyHandlers(FunctionTypeId::AudioDistribution, 4, 0, this);
    }
}

void CPhoneLineManager::HoldAllLines() {
    if (!HasLinesOnline()) {
        return;
    }
    const bool demo = IsDemoMode();
    // Holding changes the states the loop reads: collect first.
    std::vector<CPhoneLine*> lines;
    for (const auto& [key, line] : TheCardTable().LinesByKey()) {
        if (line->GetLineState() == kLineOnLine && (demo || line->GetOwnerPosition() == OwnAddress())) {
            lines.push_back(line);
        }
    }
    for (CPhoneLine* line : lines) {
        HoldLine(line);
    }
}

void CPhoneLineManager::ReleaseLines() {
    const bool demo = IsDemoMode();
    bool heldInConference = false;
    for (const auto& [key, line] : TheCardTable().LinesByKey()) {
        const uint8_t state = line->GetLineState();
        if (state == kLineOnLine && line->GetOwnerPosition() == OwnAddress()) {
            if (demo) {
                NotifyHandlers(FunctionTypeId::PhoneCell, PhoneEvent::LineIdle, line->GetLineAddress(), this);
                SendDemoRefresh(*line);
                if (m_pServices != nullptr) {
                    m_pServices->SendLineState(line->GetName(), 0);
                }
            } else {
                SetReleasedByPosition(*line, true);
                SetReleasedByCaller(*line, false);
                SendLineCommand(*line, kPhoneReleaseOrHold, {static_cast<uint8_t>(line->GetLineIndex()), 0});
                if (m_pServices != nullptr) {
                    m_pServices->SendCallDataToServer(*line);
                }
            }
            RemoveFromConferenceLines(line);
        } else if (state == kLineOnHold) {
            uint8_t letter = 0;
            line->GetConferenced(letter);
            if (letter != 0 && letter == static_cast<uint8_t>(m_chPositionLetter)) {
                heldInConference = true;
            }
        }
    }
    ThePositionState().m_nDialInProgress.store(0);
    if (!heldInConference) {
        for (CCardDef* channel : m_conferenceChannels) {
            RemoveConferenceChannel(channel, 0);
        }
        m_conferenceChannels.clear();
    }
    UpdateConferenceFlag();
    m_redialBuffer = m_dialBuffer;
    m_dialBuffer.fill('\0');
    NotifyHandlers(FunctionTypeId::PhoneDisplay, 2, 0, this);
    NotifyHandlers(FunctionTypeId::AudioDistribution, 4, 0, this);
    NotifyHandlers(FunctionTypeId::TelephoneOnline, 0, 0, this);
}

// --- dialing ---

void CPhoneLineManager::DialNumber(std::string_view number) {
    if (m_nLinesOnline <= 0) {
        return;
    }
    CopyText(m_dialBuffer, number);
    NotifyHandlers(FunctionTypeId::PhoneDisplay, 0, 0, this);
    CPhoneLine* line = FindOwnLineOnline();
    if (line == nullptr) {
        return;
    }
    if (IsDemoMode()) {
        NotifyHandlers(FunctionTypeId::PhoneCell, PhoneEvent::DialStart, line->GetLineAddress(), this);
        m_demoDialLine = line->GetLineAddress();
        // The user interface stays alive while the card would dial: the end
        // comes from the timer, never from a wait inside this call.
        m_demoDialTimer.Start(kDemoDialSeconds, true);
        return;
    }
    // The line index, then the number cut to 31 characters and ended by a
    // zero.
    CCardPacket dial =
        OwnCardPacket(LineCardIndex(*line), kOpPhone, kPhoneDialNumber, 1 + kDialCommandChars + 1);
    dial.PutByte(0, static_cast<uint8_t>(line->GetLineIndex()));
    const std::string_view digits = number.substr(0, kDialCommandChars);
    dial.PutBytes(1, std::span(reinterpret_cast<const uint8_t*>(digits.data()), digits.size()));
    Send(dial);
}

void CPhoneLineManager::OnDemoDialEnd() {
    ThePositionState().m_nDialInProgress.store(0);
    NotifyHandlers(FunctionTypeId::PhoneCell, PhoneEvent::DialEnd, m_demoDialLine, this);
}

void CPhoneLineManager::DialDigit(char digit) {
    if (m_nLinesOnline <= 0) {
        return;
    }
    const size_t length = GetDialBuffer().size();
    if (length >= kDialBufferSize - 1) {
        ShowOperatorMessage(OperatorMessageId::TooManyDigits);
        return;
    }
    m_dialBuffer[length] = digit;
    m_dialBuffer[length + 1] = '\0';
    NotifyHandlers(FunctionTypeId::PhoneDisplay, 1, static_cast<uint8_t>(digit), this);
    if (CPhoneLine* line = FindOwnLineOnline()) {
        SendLineCommand(*line, kPhoneDialDigit,
                        {static_cast<uint8_t>(line->GetLineIndex()), static_cast<uint8_t>(digit), 1});
    }
}

void CPhoneLineManager::Redial() {
    const std::string_view redial = GetRedialBuffer();
    if (redial.empty()) {
        ShowOperatorMessage(OperatorMessageId::NoNumberDialed);
        return;
    }
    const std::string number(redial);
    DialNumber(number);
}

std::string_view CPhoneLineManager::GetDialBuffer() const {
    return {m_dialBuffer.data(), strnlen(m_dialBuffer.data(), m_dialBuffer.size())};
}

std::string_view CPhoneLineManager::GetRedialBuffer() const {
    return {m_redialBuffer.data(), strnlen(m_redialBuffer.data(), m_redialBuffer.size())};
}

// --- finding lines ---

CPhoneLine* CPhoneLineManager::FindOwnLineOnline() const {
    for (const auto& [key, line] : TheCardTable().LinesByKey()) {
        if (IsOwnLineOnline(*line)) {
            return line;
        }
    }
    return nullptr;
}

CPhoneLine* CPhoneLineManager::FindIdleLine(std::string_view group) const {
    const int64_t now = CTime::GetCurrentTime().GetTime();
    for (const auto& [key, line] : TheCardTable().LinesByKey()) {
        if (!HasPhoneCellHere(*line) || line->IsCardOffline() != 0 || line->GetLineState() != kLineIdle) {
            continue;
        }
        if (now - line->GetIdleTime().GetTime() < kIdleGuardSeconds) {
            continue;
        }
        if (GroupMatches(*line, group)) {
            return line;
        }
    }
    return nullptr;
}

CPhoneLine* CPhoneLineManager::FindRingingLine(std::string_view group) const {
    CPhoneLine* found = nullptr;
    for (const auto& [key, line] : TheCardTable().LinesByKey()) {
        if (line->IsCardOffline() != 0 || line->IsRinging() == 0 || !HasPhoneCellHere(*line) ||
            !GroupMatches(*line, group)) {
            continue;
        }
        if (found == nullptr || line->GetRingStartTime().GetTime() < found->GetRingStartTime().GetTime()) {
            found = line;
        }
    }
    return found != nullptr ? found->GetActiveLine() : nullptr;
}

int CPhoneLineManager::CountLinesOnline() {
    int count = 0;
    for (const auto& [key, line] : TheCardTable().LinesByKey()) {
        if (IsOwnLineOnline(*line)) {
            ++count;
        }
    }
    m_nLinesOnline = count;
    return count;
}

// --- the phone conference ---

void CPhoneLineManager::UpdateConferenceFlag() {
    if (m_conferenceLines.empty() && m_conferenceChannels.empty()) {
        m_nConference = 0;
    }
}

void CPhoneLineManager::RemoveFromConferenceLines(const CPhoneLine* line) {
    std::erase(m_conferenceLines, line);
}

void CPhoneLineManager::RequestLineConference(CPhoneLine* line) {
    if (line == nullptr) {
        return;
    }
    if (m_conferenceLines.size() + m_conferenceChannels.size() >= kMaxConferenceMembers) {
        ShowOperatorMessage(OperatorMessageId::TooManyMembers);
        return;
    }
    const uint16_t own = OwnAddress();
    SendLineCommand(*line, kPhoneConference,
                    {static_cast<uint8_t>(line->GetLineIndex()), 1, static_cast<uint8_t>(m_chPositionLetter),
                     static_cast<uint8_t>(own >> 8), static_cast<uint8_t>(own & 0xFF)});
}

void CPhoneLineManager::RequestChannelConference(CCardDef* channel) {
    if (channel == nullptr) {
        return;
    }
    if (m_conferenceLines.size() + m_conferenceChannels.size() >= kMaxConferenceMembers) {
        ShowOperatorMessage(OperatorMessageId::TooManyMembers);
        return;
    }
    const uint16_t own = OwnAddress();
    SendCommand(ChannelIndex(channel), kOpPhone, kPhoneConference,
                {0, 1, static_cast<uint8_t>(m_chPositionLetter), static_cast<uint8_t>(own >> 8),
                 static_cast<uint8_t>(own & 0xFF)});
}

void CPhoneLineManager::AddConferenceLine(CPhoneLine* line) {
    if (line == nullptr || m_conferenceLines.size() >= kMaxConferenceMembers) {
        return;
    }
    if (std::find(m_conferenceLines.begin(), m_conferenceLines.end(), line) != m_conferenceLines.end()) {
        return;
    }
    m_conferenceLines.push_back(line);
    m_nConference = 1;
    ConnectConferenceMember(LineCardIndex(*line), static_cast<uint8_t>(line->GetLineIndex()), 1, 0,
                            line->GetAudioSlot());
}

void CPhoneLineManager::RemoveConferenceLine(CPhoneLine* line) {
    if (line == nullptr) {
        return;
    }
    RemoveFromConferenceLines(line);
    UpdateConferenceFlag();
    ConnectConferenceMember(LineCardIndex(*line), static_cast<uint8_t>(line->GetLineIndex()), 0, 0,
                            line->GetAudioSlot());
    const uint16_t own = OwnAddress();
    SendLineCommand(*line, kPhoneConference,
                    {static_cast<uint8_t>(line->GetLineIndex()), 0, static_cast<uint8_t>(m_chPositionLetter),
                     static_cast<uint8_t>(own >> 8), static_cast<uint8_t>(own & 0xFF)});
}

void CPhoneLineManager::AddConferenceChannel(CCardDef* channel) {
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

void CPhoneLineManager::RemoveConferenceChannel(CCardDef* channel, int removeFromList) {
    if (channel == nullptr) {
        return;
    }
    const uint16_t address = ChannelIndex(channel);
    ConnectConferenceMember(address, 0, 0, 1, 0);
    SelectConferenceChannelAudio(channel, address, 0);
    const uint16_t own = OwnAddress();
    SendCommand(address, kOpPhone, kPhoneConference,
                {0, 0, static_cast<uint8_t>(m_chPositionLetter), static_cast<uint8_t>(own >> 8),
                 static_cast<uint8_t>(own & 0xFF)});
    if (removeFromList != 0) {
        std::erase(m_conferenceChannels, channel);
        UpdateConferenceFlag();
    }
}

void CPhoneLineManager::ConnectConferenceMember(uint16_t card, uint8_t lineIndex, int on, uint8_t kind,
                                                uint8_t slot) {
    const uint8_t flag = on != 0 ? 1 : 0;
    auto isNew = [&](const CPhoneLine* member) {
        return LineCardIndex(*member) == card && member->GetLineIndex() == lineIndex && kind == 0;
    };
    for (const CPhoneLine* member : m_conferenceLines) {
        if (!isNew(member)) {
            SendCommand(card, kOpPhone, kPhoneConnect, {lineIndex, flag, 0, member->GetAudioSlot()});
        }
    }
    for (const CPhoneLine* member : m_conferenceLines) {
        if (!isNew(member)) {
            SendCommand(LineCardIndex(*member), kOpPhone, kPhoneConnect,
                        {static_cast<uint8_t>(member->GetLineIndex()), flag, kind, slot});
        }
    }
    for (const CCardDef* channel : m_conferenceChannels) {
        if (ChannelIndex(channel) != card) {
            SendCommand(card, kOpPhone, kPhoneConnect, {lineIndex, flag, kind, channel->GetAudioSlot(0)});
        }
    }
    for (const CCardDef* channel : m_conferenceChannels) {
        if (ChannelIndex(channel) != card) {
            SendCommand(ChannelIndex(channel), kOpPhone, kPhoneConnect, {0, flag, kind, slot});
        }
    }
}

void CPhoneLineManager::SelectConferenceChannelAudio(CCardDef* channel, uint16_t address, int join) {
    const auto high = static_cast<uint8_t>(address >> 8);
    const auto low = static_cast<uint8_t>(address & 0xFF);
    SendCommand(kAddrOwnPosition, CardOp::Select, 0,
                {high, low, join != 0 ? kRouteConference : kRouteNormal});
    uint8_t level = kConferenceChannelLevel;
    if (join == 0) {
        const auto* trc = dynamic_cast<const CRtTrcInfo*>(channel);
        level = trc != nullptr ? trc->GetVolumeLevel() : 0;
    }
    SendCommand(OwnAddress(), CardOp::Level, 0, {high, low, level, static_cast<uint8_t>(join != 0 ? 1 : 0)});
}

// --- transmit ---

int CPhoneLineManager::OnTransmitKey(int on) {
    if (m_bKeyingConference) {
        // The conference channels' own transmit asks again: it is not a
        // transmit key of the operator's and keys its channel.
        return 0;
    }
    if (HasActiveLine() && m_nBargeInConnected != 0) {
        if (!(KeyFamilyHost().IsTelephoneOnlineMode() && m_nMicMuted == 0) && m_pActiveLine != nullptr) {
            SendLineCommand(*m_pActiveLine, kPhoneConnect,
                            {static_cast<uint8_t>(m_pActiveLine->GetLineIndex()),
                             static_cast<uint8_t>(on != 0 ? 0 : 1), 0, TelephoneAudioSlot()});
        }
        return 0;
    }
    if (!HasLinesOnline()) {
        return 0;
    }
    if (m_nConference == 1 && !m_conferenceChannels.empty()) {
        const int keyFlag = on != 0 ? 1 : 0;
        CTransmitHndlr& helper = TransmitHelper();
        m_bKeyingConference = true;
        if (m_conferenceChannels.size() == 1) {
            helper.TransmitOnChannel(m_conferenceChannels.front(), keyFlag, 1, 0);
        } else {
            for (CCardDef* channel : m_conferenceChannels) {
                helper.TransmitOnChannel(channel, keyFlag, 0, 0);
            }
            CTransmitBaseHndlr::UpdateTransmitCount(keyFlag, static_cast<int>(m_conferenceChannels.size()),
                                                    m_conferenceChannels.front());
        }
        m_bKeyingConference = false;
        SetTransmitOwner(keyFlag != 0 ? &helper : nullptr);
        m_nConferenceKeyed = keyFlag;
        return 1;
    }
    if (m_nMicMuted != 0) {
        MuteLineMicrophones(1, 1);
    } else {
        MuteLineMicrophones(on, 0);
    }
    return 0;
}

int CPhoneLineManager::CanTransmit(int on) {
    if (on != 0 && m_nConference == 1 && !m_conferenceChannels.empty() && m_nConferenceKeyed != 0 &&
        TransmitOwner() == &TransmitHelper()) {
        ShowOperatorMessage(OperatorMessageId::Transmitting);
        return 0;
    }
    return 1;
}

void CPhoneLineManager::MuteLineMicrophones(int mute, int forced) {
    if (forced == 0 && mute == 1 && KeyFamilyHost().IsTelephoneOnlineMode()) {
        return;
    }
    for (const auto& [key, line] : TheCardTable().LinesByKey()) {
        if (IsOwnLineOnline(*line)) {
            SendLineCommand(
                *line, kPhoneMicMute,
                {static_cast<uint8_t>(line->GetLineIndex()), static_cast<uint8_t>(mute != 0 ? 1 : 0)});
        }
    }
}

// --- barge-in ---

void CPhoneLineManager::SetActiveLine(CPhoneLine* line, int alreadyConnected) {
    if (line == nullptr) {
        return;
    }
    m_nBargeInActive = 1;
    m_wBargeInOwner = line->GetOwnerPosition();
    m_nBargeInConnected = alreadyConnected != 0 ? 0 : 1;
    m_pActiveLine = line;
    ConnectHeadset(1, line);
    if (alreadyConnected == 0) {
        SendLineCommand(*line, kPhoneConnect,
                        {static_cast<uint8_t>(line->GetLineIndex()), 1, 0, TelephoneAudioSlot()});
    }
    const intptr_t key = line->GetLineAddress();
    NotifyHandlers(FunctionTypeId::PhoneCell, PhoneEvent::BargeInBegan, key, this);
    NotifyHandlers(FunctionTypeId::E911AniDisplay, 2, key, this);
    NotifyHandlers(FunctionTypeId::E911AliDisplay, 2, key, this);
}

void CPhoneLineManager::ReleaseActiveLine() {
    if (!HasActiveLine()) {
        return;
    }
    CPhoneLine* line = m_pActiveLine;
    ConnectHeadset(0, line);
    if (m_nBargeInConnected != 0 && line != nullptr) {
        SendLineCommand(*line, kPhoneConnect,
                        {static_cast<uint8_t>(line->GetLineIndex()), 0, 0, TelephoneAudioSlot()});
    }
    const intptr_t key = line != nullptr ? line->GetLineAddress() : 0;
    NotifyHandlers(FunctionTypeId::PhoneCell, PhoneEvent::BargeInEnded, key, this);
    NotifyHandlers(FunctionTypeId::E911AniDisplay, 3, key, this);
    NotifyHandlers(FunctionTypeId::E911AliDisplay, 3, key, this);
    m_nBargeInActive = 0;
    m_nBargeInConnected = 0;
    m_wBargeInOwner = 0;
    m_pActiveLine = nullptr;
}

bool CPhoneLineManager::IsActiveLine(const CPhoneLine* line) const {
    return HasActiveLine() && line != nullptr && line == m_pActiveLine;
}

// --- ringing ---

int CPhoneLineManager::UpdateRinging() {
    std::array<int, kRingSoundCount> counts{};
    int e911Tone = -1;
    int any = 0;
    const uint32_t now = GetTickCount32();
    for (const auto& [key, line] : TheCardTable().LinesByKey()) {
        if (line->IsRinging() == 0) {
            continue;
        }
        if (TickDiff(line->GetRingTick(), now) > kRingTimeoutMs) {
            line->SetRinging(0);
            NotifyHandlers(FunctionTypeId::PhoneAnswer, 3, -1, this);
            if (m_pServices != nullptr) {
                m_pServices->SendLineStatusToServer(*line);
                m_pServices->SendRingingStopped(line->GetName());
            }
            continue;
        }
        if (!HasPhoneCellHere(*line) || IsGroupRingMuted(line->GetLineGroup())) {
            continue;
        }
        const int sound = line->GetRingSound();
        if (sound >= 0 && sound < kRingSoundCount) {
            counts.at(static_cast<size_t>(sound)) += 1;
            any = 1;
            if (line->IsQtiLine()) {
                e911Tone = sound;
            }
        }
    }
    CToneGenerator* tones = m_pServices != nullptr ? m_pServices->GetToneGenerator() : nullptr;
    if (tones == nullptr) {
        return any;
    }
    auto lowest = [&counts] {
        const auto it = std::find_if(counts.begin(), counts.end(), [](int n) { return n > 0; });
        return it != counts.end() ? static_cast<int>(it - counts.begin()) : 0;
    };
    if (any == 0) {
        if (tones->IsToneOn() != 0) {
            tones->StopTone();
        }
        return any;
    }
    const int level = m_pServices->GetRingLevel();
    if (tones->IsToneOn() != 0) {
        int tone = 0;
        int priority = 0;
        tones->GetTone(tone, priority);
        const bool stillRings =
            tone >= 0 && tone < kRingSoundCount && counts.at(static_cast<size_t>(tone)) > 0;
        if (e911Tone >= 0) {
            if (!(priority == 1 && stillRings)) {
                tones->StopTone();
                tones->StartTone(e911Tone, 1, level);
            }
        } else if (!stillRings) {
            tones->StopTone();
            tones->StartTone(lowest(), 0, level);
        }
    } else {
        tones->StartTone(lowest(), 0, level);
    }
    return any;
}

void CPhoneLineManager::StartRingTone(CPhoneLine* line) {
    if (line == nullptr || !HasPhoneCellHere(*line) || IsGroupRingMuted(line->GetLineGroup())) {
        return;
    }
    CToneGenerator* tones = m_pServices != nullptr ? m_pServices->GetToneGenerator() : nullptr;
    if (tones != nullptr) {
        tones->StartTone(line->GetRingSound(), line->IsQtiLine() ? 1 : 0, m_pServices->GetRingLevel());
    }
}

void CPhoneLineManager::AddRingMuteGroup(std::string_view group) {
    m_ringMutedGroups[std::string(group)] = nullptr;
}

void CPhoneLineManager::RemoveRingMuteGroup(std::string_view group) {
    const auto it = m_ringMutedGroups.find(group);
    if (it != m_ringMutedGroups.end()) {
        m_ringMutedGroups.erase(it);
    }
}

bool CPhoneLineManager::IsGroupRingMuted(std::string_view group) const {
    return !group.empty() && m_ringMutedGroups.find(group) != m_ringMutedGroups.end();
}

// --- call data ---

std::string_view CPhoneLineManager::GetRecordingName() const {
    return {m_recordingName.data(), strnlen(m_recordingName.data(), m_recordingName.size())};
}

std::string_view CPhoneLineManager::GetRecordingPath() const {
    return {m_recordingPath.data(), strnlen(m_recordingPath.data(), m_recordingPath.size())};
}

void CPhoneLineManager::SetRecordingName(std::string_view name) {
    CopyText(m_recordingName, name);
}

void CPhoneLineManager::SetRecordingPath(std::string_view path) {
    CopyText(m_recordingPath, path);
}

void CPhoneLineManager::SetAliControllers(int available, uint16_t active, uint16_t secondary) {
    m_nAliAvailable = available;
    m_wActiveAli = active;
    m_wSecondaryAli = secondary;
}
