/*
 * Takes, holds and releases this position's telephone lines and moves their audio between the
 * headset and the speakers. With real cards AnswerLine just sends the take command, and
 * OnLineTaken does the rest for the line taken; in Demo Mode AnswerLine calls OnLineTaken itself.
 * A newly taken line puts the position's other lines on hold unless they share its conference.
 * m_nLinesOnline is a kept count that decides whether the headset is connected or given up, so a
 * change of line state has to be followed by an update of it.
 */
#include "runtime/keys/lines/CPhoneLines.h"

#include <vector>

#include "model/FunctionTypeIds.h"
#include "model/HandlerEvents.h"
#include "model/OperatorMessageIds.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/app/RuntimeGlobals.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/core/cards/CPhoneLine.h"
#include "runtime/keys/core/CKeyFamilyHost.h"
#include "runtime/keys/core/OperatorMessages.h"
#include "runtime/keys/lines/CLineCallFields.h"
#include "runtime/keys/lines/CPhoneLineHost.h"
#include "runtime/keys/lines/CPhoneLineManager.h"
#include "runtime/keys/lines/PhoneCommands.h"

using namespace PhoneCommands;

namespace {

// Headset and speaker codes of the headset switch and the speaker route.
constexpr uint8_t kHeadsetCode = 15;
constexpr uint8_t kHeadsetSpeakerCode = 20;
constexpr int kSpeakerCodeBase = 22;

// The code falls as the speaker number rises: default speaker 1 gives 21, speaker 3 gives 19.
uint8_t SpeakerCode(const CPhoneLine& line) {
    return static_cast<uint8_t>(kSpeakerCodeBase - line.GetDefaultSpeaker());
}

// Exact comparison of equal-length texts; an empty group matches any line.
bool GroupMatches(const CPhoneLine& line, std::string_view group) {
    return group.empty() || line.GetLineGroup() == group;
}

}  // namespace

// Clears the fields without a card command, so the audio routes stay as they are until Init or
// Reinit sets them.
void CPhoneLines::Reset() {
    m_chPositionLetter = 0;
    m_nLinesOnline = 0;
    m_lastCallingNumber.fill('\0');
    m_nMicMuted = 0;
}

void CPhoneLines::TakePositionLetter() {
    m_chPositionLetter = 0;
    const uint16_t own = ThePositionState().GetOwnCardIndex();
    int before = 0;
    // The letter is the own card's place among the positions present: with cards 3, 5 and 9 and
    // own index 5, one card comes before, which gives 'B'. Empty entries do not count. When the
    // own card is not in the table, the letter stays 0.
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

void CPhoneLines::Init() {
    TakePositionLetter();
    for (const auto& [key, line] : TheCardTable().LinesByKey()) {
        RouteLineToSpeaker(line);
    }
    m_lastCallingNumber.fill('\0');
    m_nMicMuted = 0;
}

void CPhoneLines::Reinit() {
    TakePositionLetter();
    // A line this position talks on keeps the headset.
    for (const auto& [key, line] : TheCardTable().LinesByKey()) {
        if (!IsOwnLineOnline(*line)) {
            RouteLineToSpeaker(line);
        }
    }
}

// --- audio routing ---

void CPhoneLines::RouteLineToSpeaker(CPhoneLine* line) {
    if (line == nullptr) {
        return;
    }
    SendCommand(kAddrOwnPosition, CardOp::Speaker, 1, {line->GetAudioSlot(), SpeakerCode(*line)});
    SetLineLevel(line, 0);
}

void CPhoneLines::SetLineLevel(CPhoneLine* line, uint8_t level) {
    if (line == nullptr) {
        return;
    }
    SendCommand(kAddrOwnPosition, CardOp::Level, 1, {line->GetAudioSlot(), level});
}

// Connects the line to the headset or takes it off. Switching off also names the line's default
// speaker, so no separate speaker route is needed: for default speaker 3 the command carries slot,
// 0, slot, 19, 0. Without a line just the on or off flag is sent, with zeros in the other places.
void CPhoneLines::ConnectHeadset(int on, CPhoneLine* line) {
    const uint8_t flag = on != 0 ? 1 : 0;
    if (line == nullptr) {
        SendCommand(kAddrOwnPosition, CPhoneLineManager::kOpPhone, CPhoneLineManager::kPhoneHeadset,
                    {0, 0, 0, 0, flag});
        return;
    }
    const uint8_t slot = line->GetAudioSlot();
    if (on != 0) {
        SendCommand(kAddrOwnPosition, CPhoneLineManager::kOpPhone, CPhoneLineManager::kPhoneHeadset,
                    {slot, kHeadsetCode, slot, kHeadsetSpeakerCode, 1});
    } else {
        SendCommand(kAddrOwnPosition, CPhoneLineManager::kOpPhone, CPhoneLineManager::kPhoneHeadset,
                    {slot, 0, slot, SpeakerCode(*line), 0});
    }
}

// --- lines ---

void CPhoneLines::AnswerLine(CPhoneLine* line) {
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
        // An active barge-in line is released before the take command goes out.
        if (m_parts.BargeIn().HasActiveLine()) {
            m_parts.BargeIn().ReleaseActiveLine();
        }
        SendLineCommand(*line, CPhoneLineManager::kPhoneTake,
                        {static_cast<uint8_t>(line->GetLineIndex()), TelephoneAudioSlot()});
        return;
    }
    // Demo Mode plays what a card would report: the online event, the take itself, the owner, then
    // the refresh and the answered message. OnLineTaken runs before SetOnLine, so it cannot rely
    // on this position being the line's owner yet.
    const intptr_t key = line->GetLineAddress();
    NotifyHandlers(FunctionTypeId::PhoneCell, PhoneEvent::LineOnline, key, &m_parts);
    OnLineTaken(line->GetName());
    line->SetOnLine(OwnAddress());
    SendDemoRefresh(*line, &m_parts);
    NotifyHandlers(155, 2, key, &m_parts);
    if (CPhoneLineHost* services = m_parts.GetServices()) {
        services->SendLineAnswered(OwnAddress(), line->GetName());
    }
}

// Makes a taken line the current one: the headset goes to it, the dial buffer is emptied and the
// caller's number is remembered. An unknown name changes nothing.
void CPhoneLines::OnLineTaken(std::string_view lineName) {
    CPhoneLine* line = TheCardTable().FindLineByName(lineName);
    if (line == nullptr) {
        return;
    }
    CLineCallFields::SetReleasedByPosition(*line, false);
    if (IsDemoMode()) {
        line->SetLineState(CPhoneLineManager::kLineOnLine);
    }
    const CPhoneConference& conference = m_parts.Conference();
    // With no line online before, there is nothing to hold; the headset is connected straight
    // away.
    if (m_nLinesOnline <= 0) {
        NotifyHandlers(FunctionTypeId::AudioDistribution, 2, 0, &m_parts);
        NotifyHandlers(FunctionTypeId::PhonePatch, 41, 0, &m_parts);
        ConnectHeadset(1, line);
    } else {
        uint8_t letter = 0;
        line->GetConferenced(letter);
        // The new line is in this position's conference when the conference is active and the line
        // carries the position's letter. Other lines with the same letter then stay online in the
        // loop below.
        const bool member =
            conference.IsConferenceActive() && letter == static_cast<uint8_t>(m_chPositionLetter);
        const bool demo = IsDemoMode();
        for (const auto& [key, other] : TheCardTable().LinesByKey()) {
            if (other == line || other->GetLineState() != CPhoneLineManager::kLineOnLine) {
                continue;
            }
            // In Demo Mode the owner is not checked: an online line counts as this position's.
            if (!demo && other->GetOwnerPosition() != OwnAddress()) {
                continue;
            }
            // A line that is the backup partner of the new one is not put on hold.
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
        // Comes after the loop on purpose: HoldLine switches the headset off when it counts no own
        // line left, which would undo an earlier connection.
        ConnectHeadset(1, line);
    }
    // Outside a conference the others have just been put on hold, so the count starts again at 1.
    // In a conference the line adds to those that stay: with two kept online it becomes 3.
    m_nLinesOnline = conference.IsConferenceActive() ? m_nLinesOnline + 1 : 1;
    NotifyHandlers(FunctionTypeId::PhoneDisplay, 2, 0, &m_parts);
    // Digits left from an earlier call would otherwise be kept for redial when this one is
    // released.
    m_parts.Dialer().ClearDialBuffer();
    NotifyHandlers(FunctionTypeId::AudioDistribution, 3, 0, &m_parts);

    std::array<char, kCallingNumberSize> number{};
    if (line->IsQtiLine()) {
        std::array<char, kCallingNumberSize> second{};
        line->GetAniNumber(number, second);
    }
    // The ANI number of a QTI line goes first; when it is empty, or the line is of another kind,
    // the caller number is used. The result is stored even when empty, so no number of an earlier
    // call remains.
    if (number[0] == '\0') {
        line->GetCallerNumber(number);
    }
    m_lastCallingNumber = number;
}

void CPhoneLines::OnLineIdle(std::string_view lineName) {
    CPhoneLine* line = TheCardTable().FindLineByName(lineName);
    if (line == nullptr) {
        return;
    }
    // Read before the line turns idle, because the choice of route below compares the state before
    // with the state after.
    const bool had = HasLinesOnline();
    const uint16_t owner = line->GetOwnerPosition();
    line->SetLineState(CPhoneLineManager::kLineIdle);
    m_nLinesOnline = 0;
    // Counted afresh from the line states, not reduced by one, so a repeated report for the same
    // line does no harm to the count.
    for (const auto& [key, other] : TheCardTable().LinesByKey()) {
        if (IsOwnLineOnline(*other)) {
            ++m_nLinesOnline;
        }
    }
    // The headset is given up only when the last own line has gone. If two were online and one
    // goes idle, the other keeps the headset and the idle one returns to its speaker, provided
    // this position owned it.
    if (!had || HasLinesOnline()) {
        if (owner == OwnAddress()) {
            RouteLineToSpeaker(line);
        }
    } else {
        ConnectHeadset(0, line);
    }
}

void CPhoneLines::HoldLine(CPhoneLine* line) {
    if (line == nullptr) {
        return;
    }
    const intptr_t key = line->GetLineAddress();
    CPhoneLineHost* services = m_parts.GetServices();
    if (IsDemoMode()) {
        NotifyHandlers(FunctionTypeId::PhoneCell, PhoneEvent::LineHold, key, &m_parts);
        line->SetLineState(CPhoneLineManager::kLineOnHold);
        SendDemoRefresh(*line, &m_parts);
        if (services != nullptr) {
            services->SendLineState(line->GetName(), 1);
        }
        return;
    }
    // The last byte chooses the action of this shared command: 1 holds the line, 0 releases it, as
    // ReleaseLines sends it.
    SendLineCommand(*line, CPhoneLineManager::kPhoneReleaseOrHold,
                    {static_cast<uint8_t>(line->GetLineIndex()), 1});
    // The state is set at once, without waiting for the card's report, so that CountLinesOnline
    // below leaves this line out.
    line->SetLineState(CPhoneLineManager::kLineOnHold);
    if (services != nullptr) {
        services->SendCallDataToServer(*line);
    }
    if (CountLinesOnline() > 0) {
        RouteLineToSpeaker(line);
    } else {
        ConnectHeadset(0, line);
        NotifyHandlers(FunctionTypeId::AudioDistribution, 4, 0, &m_parts);
    }
}

void CPhoneLines::HoldAllLines() {
    // Leaves at once when no line is online, so no card gets a command.
    if (!HasLinesOnline()) {
        return;
    }
    const bool demo = IsDemoMode();
    // Holding changes the states the loop reads: collect first.
    std::vector<CPhoneLine*> lines;
    for (const auto& [key, line] : TheCardTable().LinesByKey()) {
        if (line->GetLineState() == CPhoneLineManager::kLineOnLine &&
            (demo || line->GetOwnerPosition() == OwnAddress())) {
            lines.push_back(line);
        }
    }
    for (CPhoneLine* line : lines) {
        HoldLine(line);
    }
}

// Releases the lines this position has online and leaves held lines alone. The closing steps run
// even when no line was online: the channels may leave the conference, the dialled number moves to
// the redial buffer, and the display and audio handlers are notified.
void CPhoneLines::ReleaseLines() {
    const bool demo = IsDemoMode();
    CPhoneConference& conference = m_parts.Conference();
    CPhoneLineHost* services = m_parts.GetServices();
    bool heldInConference = false;
    for (const auto& [key, line] : TheCardTable().LinesByKey()) {
        const uint8_t state = line->GetLineState();
        if (state == CPhoneLineManager::kLineOnLine && line->GetOwnerPosition() == OwnAddress()) {
            if (demo) {
                NotifyHandlers(FunctionTypeId::PhoneCell, PhoneEvent::LineIdle, line->GetLineAddress(),
                               &m_parts);
                SendDemoRefresh(*line, &m_parts);
                if (services != nullptr) {
                    services->SendLineState(line->GetName(), 0);
                }
            } else {
                // Marks the end of the call as this position's doing before the command goes out;
                // OnLineTaken clears the mark when the line is taken again.
                CLineCallFields::SetReleasedByPosition(*line, true);
                CLineCallFields::SetReleasedByCaller(*line, false);
                SendLineCommand(*line, CPhoneLineManager::kPhoneReleaseOrHold,
                                {static_cast<uint8_t>(line->GetLineIndex()), 0});
                if (services != nullptr) {
                    services->SendCallDataToServer(*line);
                }
            }
            // Just the list entry goes; no disconnect or leave command is sent for a released
            // line.
            conference.RemoveFromConferenceLines(line);
        } else if (state == CPhoneLineManager::kLineOnHold) {
            uint8_t letter = 0;
            line->GetConferenced(letter);
            // A letter of 0 is ruled out first, so that a line without a conference does not match
            // a position that has no letter.
            if (letter != 0 && letter == static_cast<uint8_t>(m_chPositionLetter)) {
                heldInConference = true;
            }
        }
    }
    ThePositionState().m_nDialInProgress.store(0);
    // A held line of this conference still needs the radio channels, so they leave only when there
    // is none.
    if (!heldInConference) {
        conference.RemoveAllChannels();
    }
    // Needed here because neither the removal of the lines nor RemoveAllChannels updates the flag.
    conference.UpdateConferenceFlag();
    m_parts.Dialer().KeepForRedial();
    NotifyHandlers(FunctionTypeId::PhoneDisplay, 2, 0, &m_parts);
    NotifyHandlers(FunctionTypeId::AudioDistribution, 4, 0, &m_parts);
    NotifyHandlers(FunctionTypeId::TelephoneOnline, 0, 0, &m_parts);
}

// --- finding lines ---

CPhoneLine* CPhoneLines::FindOwnLineOnline() const {
    for (const auto& [key, line] : TheCardTable().LinesByKey()) {
        if (IsOwnLineOnline(*line)) {
            return line;
        }
    }
    return nullptr;
}

CPhoneLine* CPhoneLines::FindIdleLine(std::string_view group) const {
    const int64_t now = CTime::GetCurrentTime().GetTime();
    for (const auto& [key, line] : TheCardTable().LinesByKey()) {
        if (!CLineCallFields::HasPhoneCellHere(*line) || line->IsCardOffline() != 0 ||
            line->GetLineState() != CPhoneLineManager::kLineIdle) {
            continue;
        }
        // A line that went idle at second 100 is passed over until 100 + kIdleGuardSeconds and may
        // be chosen from that second on.
        if (now - line->GetIdleTime().GetTime() < kIdleGuardSeconds) {
            continue;
        }
        if (GroupMatches(*line, group)) {
            return line;
        }
    }
    return nullptr;
}

// Picks the line that has been ringing longest. With ring starts at 100, 90 and 90 the second one
// wins, since an equal time does not replace the line already found. The result is that line's
// active line, which need not be the same object, or null when none rings.
CPhoneLine* CPhoneLines::FindRingingLine(std::string_view group) const {
    CPhoneLine* found = nullptr;
    for (const auto& [key, line] : TheCardTable().LinesByKey()) {
        if (line->IsCardOffline() != 0 || line->IsRinging() == 0 ||
            !CLineCallFields::HasPhoneCellHere(*line) || !GroupMatches(*line, group)) {
            continue;
        }
        if (found == nullptr || line->GetRingStartTime().GetTime() < found->GetRingStartTime().GetTime()) {
            found = line;
        }
    }
    return found != nullptr ? found->GetActiveLine() : nullptr;
}

int CPhoneLines::CountLinesOnline() {
    int count = 0;
    for (const auto& [key, line] : TheCardTable().LinesByKey()) {
        if (IsOwnLineOnline(*line)) {
            ++count;
        }
    }
    // Besides returning the count this stores it, so a call also corrects m_nLinesOnline; HoldLine
    // relies on that after changing a state.
    m_nLinesOnline = count;
    return count;
}

// --- microphones ---

void CPhoneLines::MuteLineMicrophones(int mute, int forced) {
    // In telephone online mode an unforced mute is dropped, so the lines stay open during a
    // transmit. Unmuting and forced muting still go through.
    if (forced == 0 && mute == 1 && KeyFamilyHost().IsTelephoneOnlineMode()) {
        return;
    }
    for (const auto& [key, line] : TheCardTable().LinesByKey()) {
        if (IsOwnLineOnline(*line)) {
            SendLineCommand(
                *line, CPhoneLineManager::kPhoneMicMute,
                {static_cast<uint8_t>(line->GetLineIndex()), static_cast<uint8_t>(mute != 0 ? 1 : 0)});
        }
    }
}
