/*
 * Carries a telephone call's events through to everything that follows the call. OnLineStatus does
 * the main work: it stores the new state in the line, settles recording, times and records, then
 * refreshes the keys and finally reports to the server. ALI data and line status may come in
 * either order, so both OnLineStatus and OnAliDataReceived can send the ALI data. Abandoned calls
 * take their own path to the server or, without a login, to a file. Between events the class
 * itself remembers only which line is being recorded.
 */
#include "runtime/keys/frame/CPhoneCallHandlers.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "model/CardOpcodes.h"
#include "model/FunctionTypeIds.h"
#include "model/HandlerEvents.h"
#include "model/cards/CPodInfo.h"
#include "platform/CRootFolder.h"
#include "platform/CTime.h"
#include "platform/CardPacket.h"
#include "platform/Log.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/app/RuntimeGlobals.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/core/cards/CPhoneLine.h"
#include "runtime/core/cards/CTelLineState.h"
#include "runtime/core/device/CFunctionHndlr.h"
#include "runtime/core/device/CPacketSender.h"
#include "runtime/core/recorder/CInternalRecorder.h"
#include "runtime/core/threads/CDiagTextRing.h"
#include "runtime/keys/frame/StatusParam.h"
#include "runtime/keys/lines/AliNumbers.h"
#include "runtime/keys/lines/CLineCallFields.h"
#include "runtime/keys/lines/CPhoneLineHost.h"
#include "runtime/keys/lines/CPhoneLineManager.h"
#include "runtime/keys/phone/PhoneKeyRules.h"
#include "runtime/keys/server/CNetworkManagerDlg.h"
#include "runtime/keys/server/CallDatagrams.h"

namespace {
constexpr int kEventHoldPickupRefresh = 1;

// The ALI text of a call: at most 999 characters, 767 for the local
// control peer's call details.
constexpr size_t kAliTextBuffer = 1000;
constexpr size_t kCallDetailsMax = 767;
constexpr size_t kAniBuffer = 32;
constexpr size_t kPrintLineMax = CDiagTextRing::kLineMax;

using StatusParam::Byte;
using StatusParam::LowWord;
using StatusParam::Notify;

uint8_t OwnPositionByte() {
    return static_cast<uint8_t>(ThePositionState().GetOwnCardIndex());
}

// Ownership compares the full position address, whereas the status parameter has room only for the
// card index that OwnPositionByte gives.
bool IsOwnedHere(const CPhoneLine& line) {
    return line.GetOwnerPosition() == ThePositionState().GetOwnAddress();
}

// Empty when this position has no record of its own; SendAliData then leaves the text's characters
// as they are.
std::string OwnAliPositionId() {
    const CPodInfo* own = ThePositionState().GetOwnPicInfo();
    return own != nullptr ? own->m_strE911AliPosId : std::string();
}

std::string AliTextOf(const CPhoneLine& line) {
    // The buffer starts zeroed, so a line without ALI text gives an empty string. The string ends
    // at the first zero byte.
    std::array<char, kAliTextBuffer> buffer{};
    line.GetAliText(buffer);
    return std::string(buffer.data());
}

// The check byte that ends the ALI data: the XOR of every character after
// the first.
char AliCheckByte(std::string_view text) {
    uint8_t check = 0;
    // Starts at 1 to leave the first character out. For "ABC" the result is 0x42 ^ 0x43 = 0x01; an
    // empty or one-character text gives 0.
    for (size_t i = 1; i < text.size(); ++i) {
        check ^= static_cast<uint8_t>(text[i]);
    }
    return static_cast<char>(check);
}

// Holds both ANI numbers by value, so pointers taken from the arrays are good only as long as the
// struct lives.
struct SAniNumbers {
    std::array<char, kAniBuffer> first{};
    std::array<char, kAniBuffer> second{};
};

SAniNumbers AniNumbersOf(const CPhoneLine& line) {
    SAniNumbers numbers;
    line.GetAniNumber(numbers.first, numbers.second);
    return numbers;
}

// Only a view: the text must outlive the span.
std::span<const uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

void PutPrintLine(CDiagTextRing& ring, std::string line) {
    if (line.size() > kPrintLineMax) {
        line.resize(kPrintLineMax);
    }
    ring.Put(line);
}

// The ALI text as the server shows it, within the abandoned-call record's
// field.
std::string FormatAliForServer(const std::string& text) {
    std::array<char, CallDatagrams::kAbandonedAliMax> formatted{};
    // The returned count sets the length of the string, so the result does not depend on a closing
    // zero in the buffer.
    const size_t n = CPhoneCallRecords::FormatAliText(formatted, text, formatted.size());
    return std::string(formatted.data(), n);
}

}  // namespace

CPhoneCallHandlers::CPhoneCallHandlers(CPhoneCallHost& parts, CPhoneLineManager& manager)
    : m_parts(parts), m_manager(manager) {}

// Asked anew for each use and never stored, since the services may be absent. Null covers both no
// services and no link; whether the link is logged in is a separate test for the caller.
CNetworkManagerDlg* CPhoneCallHandlers::NetworkLink() const {
    CPhoneLineHost* services = m_manager.GetServices();
    return services != nullptr ? services->GetNetworkLink() : nullptr;
}

// Works in a fixed order: line object first, then recording and records, then the keys, then the
// server. As an example of the parameter, 0x07010203 means key 0x0203 (line index 2 on card 3),
// state 1 and position 7.
void CPhoneCallHandlers::OnLineStatus(intptr_t param) {
    const uint16_t key = LowWord(param);
    CPhoneLine* found = TheCardTable().FindLineByKey(key);
    const uint8_t state = Byte(param, 2);
    // Tested before anything is stored, so a report for an unknown line or with a state above
    // kOnHold changes nothing and tells no key.
    if (found == nullptr || state > CTelLineState::kOnHold) {
        return;
    }
    CPhoneLine& line = *found;
    const uint8_t position = Byte(param, 3);
    const bool here = position == OwnPositionByte();
    CPhoneLineHost* services = m_manager.GetServices();

    // The old state must be read before the new one replaces it. It tells a new call from one
    // picked up from hold, and a real end of call from a repeated idle report.
    const uint8_t old = line.GetLineState();
    line.SetLineState(state);
    // The idle case relies on this starting value; the other cases replace it.
    int value = kValueIdle;
    switch (state) {
        case CTelLineState::kOnLine:
            OnLineTakenStatus(line, key, position, old == CTelLineState::kIdle, value);
            Notify(FunctionTypeId::PhoneAnswer, kValueOnLineHere, param);
            if (services != nullptr) {
                services->SendLineAnswered(position, line.GetName());
            }
            break;
        case CTelLineState::kIdle:
            Notify(FunctionTypeId::PhoneAnswer, kValueIdle, param);
            if (here) {
                DecideRecording(line, ERecording::Released);
                RecordAnswerOrRelease(line, key, false);
                // A call goes on once, when it ends here (a repeated idle
                // report has no call). One the position released has its
                // record from the controller already; one the caller ended
                // gets it here, named as released by the caller. The line's
                // call-information-sent flag is left to the next call's ALI
                // data, which it would otherwise hold back.
                if (old != CTelLineState::kIdle && !CLineCallFields::IsReleasedByPosition(line)) {
                    CLineCallFields::SetReleasedByCaller(line, true);
                    if (services != nullptr) {
                        services->SendCallDataToServer(line);
                    }
                }
            } else if (m_manager.BargeIn().IsActiveLine(&line)) {
                // The call ended at another position while this one had barged in on it, so the
                // barge-in ends too.
                m_manager.BargeIn().ReleaseActiveLine();
            }
            // Stands after RecordAnswerOrRelease, because the printed text carries the release
            // time set there.
            PrintE911Call(line, false);
            if (services != nullptr) {
                services->SendLineState(line.GetName(), 0);
            }
            break;
        default:
            value = kValueOnHold;
            line.StampHold(position);
            Notify(FunctionTypeId::PhoneAnswer, kValueOnHold, param);
            if (here) {
                DecideRecording(line, ERecording::Held);
            }
            if (m_manager.BargeIn().IsActiveLine(&line)) {
                m_manager.BargeIn().ReleaseActiveLine();
            }
            if (services != nullptr) {
                services->SendLineState(line.GetName(), 1);
            }
            break;
    }

    // From here on the line object is up to date, so a key that reads the line when notified finds
    // the new state.
    Notify(FunctionTypeId::ChangeScreen, 0, ChangeScreenRefresh::Ringing);
    Notify(FunctionTypeId::PhoneCell, value, key);
    // Six of these key types get the common line status event; the hold pickup key has an event
    // number of its own.
    static constexpr std::array<std::pair<int, int>, 7> kRefresh{
        {{FunctionTypeId::PhoneHoldPickup, kEventHoldPickupRefresh},
         {FunctionTypeId::PhoneOutgoing, PhoneEvent::LineStatus},
         {FunctionTypeId::PhoneAnswer, PhoneEvent::LineStatus},
         {FunctionTypeId::PhoneSpeedDial, PhoneEvent::LineStatus},
         {FunctionTypeId::E911AniDisplay, PhoneEvent::LineStatus},
         {FunctionTypeId::E911CallQueueDisplay, PhoneEvent::LineStatus},
         {FunctionTypeId::PhoneBookDial, PhoneEvent::LineStatus}}};
    for (const auto& [type, event] : kRefresh) {
        Notify(type, event, key);
    }
    Notify(FunctionTypeId::E911AniDisplay, value, key);

    // Read only now, after the switch, so that a line taken by this very report is judged by its
    // updated data.
    const bool ownedHere = IsOwnedHere(line);
    if (state == CTelLineState::kOnLine && ownedHere) {
        Notify(FunctionTypeId::CallNotesEntry, PhoneEvent::LineOnline, key);
    } else if (state != CTelLineState::kOnLine && ownedHere) {
        // Reached for hold as well as idle: the microphone mute key hears that the line is no
        // longer talking here.
        Notify(FunctionTypeId::PhoneMicMute, PhoneEvent::LineIdle, 0);
    }

    static constexpr std::array<int, 4> kTddKeys{FunctionTypeId::E911TddMode,
                                                 FunctionTypeId::E911TddBaudotAscii,
                                                 FunctionTypeId::E911TddHco, FunctionTypeId::E911TddVco};
    if (line.IsQtiLine() && ownedHere) {
        Notify(FunctionTypeId::E911AliDisplay, value, key);
        if (state == CTelLineState::kOnLine) {
            Notify(FunctionTypeId::E911TddDisplay, value, key);
            for (const int type : kTddKeys) {
                Notify(type, PhoneEvent::TddState, key);
            }
            // Catches ALI data that was complete before the call was answered. The sent flag keeps
            // a pickup from hold from sending the data again.
            if (line.IsCallInfoSent() == 0 && line.IsAliComplete() != 0) {
                SendAliData(line);
            }
        } else {
            for (const int type : kTddKeys) {
                Notify(type, PhoneEvent::TddLineIdle, key);
            }
            Notify(FunctionTypeId::PhoneMicMute, PhoneEvent::LineIdle, 0);
            SendEndRecord();
        }
    }
    if (line.IsQtiLine()) {
        Notify(FunctionTypeId::E911CallQueueDisplay, value, key);
    }
    m_parts.SendLineStatusToServer(key);
}

// Marks the line as taken by the position and sets value to 2 when that is this position, or to 5
// when it is another. Only a call taken here touches the answer time and the recording; the
// ringing state is refreshed in both cases.
void CPhoneCallHandlers::OnLineTakenStatus(CPhoneLine& line, uint16_t key, uint8_t position, bool wasIdle,
                                           int& value) {
    line.SetOnLine(position);
    if (position == OwnPositionByte()) {
        value = kValueOnLineHere;
        // A pickup from hold skips this block and so keeps the answer time of the original call.
        if (wasIdle) {
            // A new call: who released the last one says nothing about it,
            // whichever key or queue took it.
            CLineCallFields::SetReleasedByPosition(line, false);
            CLineCallFields::SetReleasedByCaller(line, false);
            RecordAnswerOrRelease(line, key, true);
        }
        DecideRecording(line, ERecording::Taken);
    } else {
        value = kValueOnLineElsewhere;
    }
    m_parts.RefreshRinging();
}

// Keeps at most one telephone recording and remembers its line. Say line A is recorded and line B
// is taken without a conference: A's recording stops and B's starts. When A then goes idle it is
// no longer the recorded line, so B's recording goes on. Nothing happens without a recorder,
// without an own position record, or with both logging settings at 0.
void CPhoneCallHandlers::DecideRecording(CPhoneLine& line, ERecording kind) {
    CInternalRecorder* recorder = m_parts.GetInternalRecorder();
    const CPodInfo* own = ThePositionState().GetOwnPicInfo();
    if (recorder == nullptr || own == nullptr ||
        (own->m_nE911LineLogging == 0 && own->m_nAdminLineLogging == 0)) {
        return;
    }
    const bool recording = recorder->IsTelephoneRecording();
    const bool conference = m_manager.Conference().IsConferenceActive();
    const bool recorded = &line == m_pRecordedLine;
    if (kind == ERecording::Taken) {
        // A conference keeps its one recording; the recorded line goes on.
        if (recording && (conference || recorded)) {
            return;
        }
        if (recording) {
            // The previous line's recording has to end before the one for the new line starts.
            recorder->StopRecording(CInternalRecorder::kTelephone);
        }
        recorder->StartTelephoneRecording(line);
        m_pRecordedLine = &line;
        return;
    }
    // A line that leaves while the conference still has lines here, or a
    // line that is not the recorded one, leaves the recording running.
    if (recording &&
        ((conference && m_manager.Lines().CountLinesOnline() > 0) || (!conference && !recorded))) {
        return;
    }
    if (recording) {
        recorder->StopRecording(CInternalRecorder::kTelephone);
    }
    // Cleared even if the recorder had already stopped by itself, so that the next line taken is
    // not mistaken for the recorded one.
    m_pRecordedLine = nullptr;
}

// Stamps the time on the local line in every case, then splits by role. A position that is not the
// SCP sends the time to all positions, for answers and releases alike; the SCP sends the call
// record itself, and only at the release, when both times are known.
void CPhoneCallHandlers::RecordAnswerOrRelease(CPhoneLine& line, uint16_t key, bool answer) {
    const CTime now = CTime::GetCurrentTime();
    if (answer) {
        line.SetAnswerTime(now);
    } else {
        line.SetReleaseTime(now);
    }
    if (!ThePositionState().IsScpOrTemporaryScp()) {
        // The SCP keeps the call records: it hears the time from here.
        if (ThePositionState().GetState() == PS_DEMO_MODE) {
            // In demo mode the time stays on the local line and no packet goes out.
            return;
        }
        const auto seconds = static_cast<uint32_t>(now.GetTime());
        // The 7 data bytes are the line key in bytes 0 and 1, the answer flag in byte 2 (1 for
        // answer, 0 for release) and the time in seconds in bytes 3 to 6.
        CCardPacket packet =
            OwnCardPacket(kAddrAllPositions, CardOp::Telephone, CardSub::Telephone::LineEventTime, 7);
        packet.PutWordLE(0, static_cast<uint16_t>(key)).PutByte(2, answer ? 1 : 0).PutDwordLE(3, seconds);
        SendCardPacket(packet);
    } else if (!answer) {
        SendCallRecord(line);
    }
}

void CPhoneCallHandlers::OnPhoneEventTimeSet(intptr_t param) {
    const CPhoneLine* line = TheCardTable().FindLineByKey(LowWord(param));
    // Zero in byte 2 stands for a release, as in the packet of RecordAnswerOrRelease. An answer
    // time alone does not make a finished record, so it sends nothing.
    if (line != nullptr && Byte(param, 2) == 0 && ThePositionState().IsControlling()) {
        SendCallRecord(*line);
    }
}

// Builds the summary from the times already on the line, so both must be set before the call. It
// is silently left out when recording is off for the line, networking is off for this position or
// there is no link.
void CPhoneCallHandlers::SendCallRecord(const CPhoneLine& line) {
    const CPodInfo* own = ThePositionState().GetOwnPicInfo();
    CNetworkManagerDlg* link = NetworkLink();
    if (line.IsRecordingEnabled() == 0 || own == nullptr || own->m_nEnableNetwork == 0 || link == nullptr) {
        return;
    }
    const std::vector<uint8_t> summary = CallDatagrams::MakeCallSummary(
        line.GetName(), line.IsQtiLine(), line.GetAnswerTime(), line.GetReleaseTime());
    link->SendCallInfo(summary);
}

void CPhoneCallHandlers::OnAliDataReceived(intptr_t param) {
    // Must be settled before the low word is used as a key, since -1 would give 0xFFFF. With -1 no
    // line is looked up and nothing is sent; only the ALI display is told.
    const bool anyLine = param == -1;
    CPhoneLine* line = anyLine ? nullptr : TheCardTable().FindLineByKey(LowWord(param));
    if (line != nullptr && line->IsQtiLine()) {
        // The sent flag is not asked here, so ALI data that arrives again during the call is sent
        // again. A line not online here still has its details passed on below.
        if (PhoneKeys::IsOwnLineOnline(*line)) {
            SendAliData(*line);
        }
        SendCallDetails(*line);
    }
    Notify(FunctionTypeId::E911AliDisplay, PhoneEvent::AliData, param);
    if (!anyLine) {
        Notify(FunctionTypeId::E911CallQueueDisplay, PhoneEvent::AliData, param);
    }
}

// Sends the text to the control peer whenever there are services, but to the server only when
// logged in. The line is marked as sent only in the second case, so a later online status can try
// again after a missed login.
void CPhoneCallHandlers::SendAliData(CPhoneLine& line) {
    std::string data = AliTextOf(line);
    const std::string id = OwnAliPositionId();
    // The position's id takes the place of the third and fourth characters
    // of a text long enough to have them.
    if (id.size() == 2 && data.size() >= 4) {
        data[2] = id[0];
        data[3] = id[1];
    }
    // Added last, because it must cover the position id as well. With id "07", "ABxxCD" first
    // becomes "AB07CD", and the check byte is the XOR of "B07CD".
    data.push_back(AliCheckByte(data));
    if (CPhoneLineHost* services = m_manager.GetServices()) {
        services->SendCallInfo(data);
    }
    CNetworkManagerDlg* link = NetworkLink();
    if (link != nullptr && link->IsLoggedIn()) {
        link->SendToServer(CallDatagrams::MakeAliData(CallDatagrams::kAliRecord, Bytes(data)));
        line.SetCallInfoSent(1);
    }
}

void CPhoneCallHandlers::SendCallDetails(const CPhoneLine& line) {
    CPhoneLineHost* services = m_manager.GetServices();
    if (services == nullptr) {
        return;
    }
    std::string text = AliTextOf(line);
    if (text.size() > kCallDetailsMax) {
        // Cut before the check byte is worked out, so the byte matches the text really sent, which
        // is at most 768 characters with it.
        text.resize(kCallDetailsMax);
    }
    text.push_back(AliCheckByte(text));
    const SAniNumbers ani = AniNumbersOf(line);
    services->SendCallDetails(text, ani.first.data(), ani.second.data(), line.GetName());
}

// Without a logged-in link the end record is dropped; unlike an abandoned call, it is not kept in
// a file.
void CPhoneCallHandlers::SendEndRecord() {
    CNetworkManagerDlg* link = NetworkLink();
    if (link != nullptr && link->IsLoggedIn()) {
        const std::vector<uint8_t> data = CallDatagrams::MakeEndRecordData(OwnAliPositionId());
        link->SendToServer(CallDatagrams::MakeAliData(CallDatagrams::kEndRecord, data));
    }
}

// The line is made idle and not ringing before the keys are told. If the key finds no line, the
// keys are still notified, but no record or print follows.
void CPhoneCallHandlers::OnAbandonedCall(intptr_t param) {
    const uint16_t key = LowWord(param);
    CPhoneLine* line = TheCardTable().FindLineByKey(key);
    if (line != nullptr) {
        line->SetLineState(CTelLineState::kIdle);
        line->SetRinging(0);
    }
    Notify(FunctionTypeId::E911CallQueueDisplay, PhoneEvent::Abandoned, param);
    Notify(FunctionTypeId::PhoneCell, kValueIdle, param);
    Notify(FunctionTypeId::PhoneAnswer, PhoneEvent::Abandoned, param);
    SendAbandonedCallRecord(line, key);
    if (line != nullptr) {
        PrintE911Call(*line, true);
    }
}

// Only the SCP makes the record, so that one call does not yield one from each position. Without a
// network link nothing is done, not even the file entry; the file is for a link that exists but is
// not logged in.
void CPhoneCallHandlers::SendAbandonedCallRecord(CPhoneLine* line, uint16_t key) {
    CNetworkManagerDlg* link = NetworkLink();
    if (!ThePositionState().IsScpOrTemporaryScp() || line == nullptr || link == nullptr) {
        return;
    }
    // Both ani and ali stay in scope until the record is built, as call is filled from their
    // contents.
    const SAniNumbers ani = AniNumbersOf(*line);
    const std::string ali = FormatAliForServer(AliTextOf(*line));
    CallDatagrams::SAbandonedCall call;
    call.line = line->GetName();
    call.firstAni = ani.first.data();
    call.secondAni = ani.second.data();
    call.callTime = line->GetCallTime();
    call.ringStartTime = line->GetRingStartTime();
    call.stateTime = line->GetStateTime();
    call.aliText = ali;
    const std::vector<uint8_t> record = CallDatagrams::MakeAbandonedCall(call);
    if (link->IsLoggedIn()) {
        link->SendToServer(record);
        m_parts.SendLineStatusToServer(key);
    } else {
        // An existing record file is found whatever the case of its name.
        const std::filesystem::path file = CRootFolder::ProgramPath(kAbandonedCallFile);
        if (!CallDatagrams::AppendRecord(file, record)) {
            LogLine("abandoned call on " + line->GetName() + " not kept: " + file.string() +
                    " cannot be written");
        }
    }
    // Told whether the record went to the server or to the file.
    if (CPhoneLineHost* services = m_manager.GetServices()) {
        services->SendRingingStopped(line->GetName());
    }
}

std::string CPhoneCallHandlers::PositionNameOf(uint16_t address) const {
    const CCardTable& table = TheCardTable();
    const auto& positions = table.PositionsByIndex();
    // The index is the low 12 bits of the address: 0x1005 looks up 0x005. An unknown index or an
    // empty entry gives an empty name.
    const auto found = positions.find(static_cast<uint16_t>(address & 0x0FFF));
    return found != positions.end() && found->second != nullptr ? table.GetCardNameOf(*found->second)
                                                                : std::string();
}

// Prints two lines for an E911 call, and only at the SCP, with printing switched on and a printer
// ring present. A dropped call has no position, answer time or transfer in its text, as nobody
// took it.
void CPhoneCallHandlers::PrintE911Call(const CPhoneLine& line, bool dropped) {
    const CQelInfo& system = TheCardTable().m_qelInfo;
    CDiagTextRing* ring = m_parts.GetLogPrinterRing();
    if (!line.IsQtiLine() || !ThePositionState().IsScpOrTemporaryScp() || system.m_nPrintE911CallInfo != 1 ||
        ring == nullptr) {
        return;
    }
    const CNetworkManagerDlg* link = NetworkLink();
    constexpr int kPrintAlways = 1;
    // In any mode other than 1 the printer stands in for the server: a logged-in link means no
    // print.
    if (system.m_nE911PrintMode != kPrintAlways && link != nullptr && link->IsLoggedIn()) {
        return;
    }
    const SAniNumbers ani = AniNumbersOf(line);
    const std::string date = CTime::GetCurrentTime().Format("%m/%d/%y");
    const std::string sz = "SZ=" + line.GetCallTime().Format("%H:%M:%S");
    const std::string aniText = "ANI=" + FormatPhoneNumber(ani.first.data());
    const std::string rt = "RT=" + line.GetReleaseTime().Format("%H:%M:%S");
    const std::string ln = "LN=" + line.GetName();
    if (dropped) {
        PutPrintLine(*ring, "Dropped E911: " + date + " " + sz + " " + aniText + " " + rt);
        // The 14 spaces match the length of "Dropped E911: ", so the second line sits under the
        // first. The carriage return closes the pair.
        PutPrintLine(*ring, "              " + ln + "\r");
        return;
    }
    const std::string pn = "PN=" + PositionNameOf(line.GetOwnerPosition());
    const std::string at = "AT=" + line.GetStateTime().Format("%H:%M:%S");
    // Both stay empty for a call that was not transferred, and the last printed line then ends in
    // bare spaces before its carriage return.
    std::string tt;
    std::string tn;
    const std::string transfer = CLineCallFields::GetTransferNumber(line);
    if (!transfer.empty()) {
        tt = "TT=" + CTime(CLineCallFields::GetTransferTime(line)).Format("%H:%M:%S");
        tn = "TN=" + transfer;
    }
    PutPrintLine(*ring, "E911 Call: " + date + " " + sz + " " + aniText + " " + at + " " + pn);
    PutPrintLine(*ring, "           " + ln + " " + rt + " " + tt + " " + tn + "\r");
}
