/*
 * Names recordings, chooses their folder and turns a line's call data into records for the server
 * link. MakeCallRecordingPath first builds the name, then the path, and stores the path both here
 * and on the line; MakeLocalRecordingPath later moves that same name to the local folder.
 * BuildCallRecord reads the path back from the line, so the path must be made before the record.
 * The name and path buffers are shared by these steps and hold one recording at a time. Sending
 * depends on a link that is looked up anew for each use.
 */
#include "runtime/keys/lines/CPhoneCallRecords.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "model/NotificationIds.h"
#include "model/RuntimeServices.h"
#include "platform/CTime.h"
#include "platform/Log.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CPhoneLine.h"
#include "runtime/keys/lines/CLineCallFields.h"
#include "runtime/keys/lines/CPhoneLineHost.h"
#include "runtime/keys/lines/CPhoneLineManager.h"
#include "runtime/keys/lines/CallRecord.h"
#include "runtime/keys/server/CNetworkManagerDlg.h"
#include "runtime/keys/server/KeyServerMessages.h"
#include "runtime/keys/server/RecordingUploadPaths.h"

namespace fs = std::filesystem;

namespace {

// The call record's texts: the ALI text buffer, the E911 ANI numbers (at
// most 10 characters) and the caller ID texts (at most 31).
constexpr size_t kAliTextSize = 1024;
// Both sizes include one place for the terminating zero.
constexpr size_t kAniSize = 11;
constexpr size_t kCallerIdSize = 32;

// A name as one plain path component: separators, drive colons and
// control characters become '_'.
std::string PlainName(std::string_view name) {
    std::string plain(name);
    for (char& c : plain) {
        // Without the unsigned cast, bytes from 0x80 up could be negative where char is signed,
        // and would be replaced as control characters.
        const auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || c == ':' || u < 0x20 || u == 0x7F) {
            c = '_';
        }
    }
    return plain;
}

// The text of a zero-filled buffer, up to its first zero.
template <size_t N>
std::string TextOf(const std::array<char, N>& buffer) {
    // The length is bounded by N, so a buffer filled to its last character without a zero is still
    // read only to its end.
    return {buffer.data(), strnlen(buffer.data(), N)};
}

// Copies the text into the zero-terminated field, cut to its size - 1.
template <size_t N>
void CopyText(std::array<char, N>& field, std::string_view text) {
    // Clearing first removes the rest of a longer old text and supplies the terminating zero,
    // since at most N - 1 characters are copied.
    field.fill('\0');
    const size_t n = std::min(text.size(), N - 1);
    std::copy_n(text.begin(), n, field.begin());
}

// Keeps the low 32 bits of the time, the width the record's time fields are given.
uint32_t Seconds(CTime time) {
    return static_cast<uint32_t>(time.GetTime());
}

bool IsBreak(char c) {
    return c == '\r' || c == '\n';
}

}  // namespace

void CPhoneCallRecords::Reset() {
    m_recordingName.fill('\0');
    m_recordingPath.fill('\0');
    m_nLocalNoticePosted = 0;
    m_nRecordingOnServer = 0;
}

// The result can be null, either because there are no services or because they have no link, so
// callers test it before use.
CNetworkManagerDlg* CPhoneCallRecords::Link() const {
    CPhoneLineHost* services = m_parts.GetServices();
    return services != nullptr ? services->GetNetworkLink() : nullptr;
}

// The view points into the member buffer: it changes with the next name and must be copied to
// outlive it.
std::string_view CPhoneCallRecords::GetRecordingName() const {
    return {m_recordingName.data(), strnlen(m_recordingName.data(), m_recordingName.size())};
}

std::string_view CPhoneCallRecords::GetRecordingPath() const {
    return {m_recordingPath.data(), strnlen(m_recordingPath.data(), m_recordingPath.size())};
}

void CPhoneCallRecords::SetRecordingName(std::string_view name) {
    CopyText(m_recordingName, name);
}

void CPhoneCallRecords::SetRecordingPath(std::string_view path) {
    CopyText(m_recordingPath, path);
}

void CPhoneCallRecords::MakeRecordingName(const CPhoneLine* line) {
    std::string name = PlainName(ThePositionState().GetPositionName()) + "_";
    const CPhoneLines& lines = m_parts.Lines();
    // With no line on line the name has no line part, even if a line was given. For position
    // "Pos1" and E911 line "Line/2" on line, the name starts "Pos1_Line_2_E_"; in a conference
    // without an own line it starts "Pos1_M_".
    if (lines.HasLinesOnline()) {
        const CPhoneLine* own = lines.FindOwnLineOnline();
        if (m_parts.Conference().IsConferenceActive()) {
            if (own != nullptr) {
                name += PlainName(own->GetName());
            }
            name += "M_";
        } else if (const CPhoneLine* named = line != nullptr ? line : own) {
            name += PlainName(named->GetName()) + (named->IsQtiLine() ? "_E_" : "_S_");
        }
    }
    // All parts of the stamp come from one reading of the clock, so they can't straddle a change
    // of second or day. The stamp takes 19 characters for a four-digit year.
    const CTime now = CTime::GetCurrentTime();
    std::array<char, 32> stamp{};
    std::snprintf(stamp.data(), stamp.size(), "%02d%02d%02d_%02d%02d%04d.wav", now.GetHour(), now.GetMinute(),
                  now.GetSecond(), now.GetMonth(), now.GetDay(), now.GetYear());
    SetRecordingName(name + stamp.data());
}

int CPhoneCallRecords::MakeCallRecordingPath(std::span<char> buffer, CPhoneLine* line) {
    // Both texts are cleared before anything can fail, so a return of 0 leaves the path empty here
    // and in the buffer rather than showing the previous call's. The name is made even without a
    // link.
    m_recordingName.fill('\0');
    m_recordingPath.fill('\0');
    std::fill(buffer.begin(), buffer.end(), '\0');
    MakeRecordingName(line);
    CNetworkManagerDlg* link = Link();
    if (link == nullptr) {
        return 0;
    }
    fs::path folder;
    if (link->HasLoggingDisk()) {
        const fs::path server(link->GetRecordingFolder());
        // The services need no null test here, because Link() only returns a link that it got from
        // them.
        if (RecordingUploadPaths::IsInsideMountRoot(server, m_parts.GetServices()->GetRecordingMountRoot())) {
            folder = server;
        }
    }
    if (!folder.empty()) {
        // Clearing the flag lets the local-disk notice be posted again the next time the server
        // folder can't be used.
        m_nLocalNoticePosted = 0;
        m_nRecordingOnServer = 1;
    } else {
        // A server folder that is missing or lies outside the mount root is
        // never written: the recording stays on this position.
        if (m_nLocalNoticePosted == 0) {
            if (CNotificationHost* sink = TheNotificationHost()) {
                sink->PostNotification(NotifyId::RecordingOnLocalDisk, 0);
            }
            m_nLocalNoticePosted = 1;
        }
        m_nRecordingOnServer = 0;
        folder = RecordingUploadPaths::LocalFolder();
    }
    const std::string path = (folder / std::string(GetRecordingName())).string();
    // The extra 1 is for the terminating zero, so a 260-character buffer takes a path of up to
    // 259. Both sizes are checked before either copy, so a path is stored whole or not at all.
    if (path.size() + 1 > buffer.size() || path.size() + 1 > m_recordingPath.size()) {
        return 0;
    }
    SetRecordingPath(path);
    std::copy(path.begin(), path.end(), buffer.begin());
    // The line gets its own copy, since the shared path is overwritten when the next recording is
    // named.
    if (line != nullptr) {
        CLineCallFields::SetRecordingFile(*line, path);
    }
    return 1;
}

void CPhoneCallRecords::MakeLocalRecordingPath() {
    const std::string_view name = GetRecordingName();
    if (name.empty()) {
        return;
    }
    // The old path must be copied before the buffer is cleared, because GetRecordingPath returns a
    // view into it. It is needed below to find the lines that used it.
    const std::string old(GetRecordingPath());
    const std::string path = (RecordingUploadPaths::LocalFolder() / std::string(name)).string();
    m_recordingPath.fill('\0');
    // A local path that doesn't fit leaves the path empty, and the lines found below are then
    // given the empty path too.
    if (path.size() + 1 <= m_recordingPath.size()) {
        SetRecordingPath(path);
    }
    m_nRecordingOnServer = 0;
    // The line that was to record on the server records here now.
    for (const auto& [key, each] : TheCardTable().LinesByKey()) {
        // Without the test for an empty old path, each line that has no recording would match and
        // be given this one.
        if (!old.empty() && CLineCallFields::GetRecordingFile(*each) == old) {
            CLineCallFields::SetRecordingFile(*each, GetRecordingPath());
        }
    }
}

// The returned length counts the terminating zero: "a.wav" gives 6 and an empty path gives 1, so 0
// means only that the buffer was too small.
int CPhoneCallRecords::GetRecordingPath(std::span<char> buffer) const {
    std::fill(buffer.begin(), buffer.end(), '\0');
    const std::string_view path = GetRecordingPath();
    if (path.size() + 1 > buffer.size()) {
        return 0;
    }
    std::copy(path.begin(), path.end(), buffer.begin());
    return static_cast<int>(path.size() + 1);
}

bool CPhoneCallRecords::ServerHasLoggingDisk() const {
    const CNetworkManagerDlg* link = Link();
    return link != nullptr && link->HasLoggingDisk();
}

void CPhoneCallRecords::SendCallDataToServer(CPhoneLine& line) {
    CNetworkManagerDlg* link = Link();
    if (link == nullptr || line.IsRecordingEnabled() == 0) {
        return;
    }
    // The buffer has the full record size and starts as zeros, but only the length that
    // BuildCallRecord returns is sent.
    std::vector<uint8_t> record(CallRecord::kBufferSize, 0);
    const size_t length = BuildCallRecord(record, line);
    link->SendCallRecording(std::span<const uint8_t>(record).first(length));
}

size_t CPhoneCallRecords::BuildCallRecord(std::span<uint8_t> record, CPhoneLine& line) {
    CNetworkManagerDlg* link = Link();
    // One clock reading serves both the duration and the build time, so the two agree.
    const CTime now = CTime::GetCurrentTime();
    const bool e911 = line.IsQtiLine();
    const std::string position = ThePositionState().GetPositionName();

    CallRecord::Fields fields;
    fields.lineName = line.GetName();
    fields.notE911 = e911 ? 0 : 1;
    // E911 lines give two ANI numbers and the call time, other lines a caller number and name. The
    // fields of the other kind keep their defaults.
    if (e911) {
        std::array<char, kAniSize> ani{};
        std::array<char, kAniSize> second{};
        line.GetAniNumber(ani, second);
        fields.callingNumber = TextOf(ani);
        fields.secondAni = TextOf(second);
        fields.callTime = Seconds(line.GetCallTime());
    } else {
        std::array<char, kCallerIdSize> number{};
        std::array<char, kCallerIdSize> name{};
        line.GetCallerNumber(number);
        line.GetCallerName(name);
        fields.callingNumber = TextOf(number);
        fields.callerName = TextOf(name);
    }
    fields.ringStart = Seconds(line.GetRingStartTime());
    fields.onLineTime = Seconds(line.GetStateTime());
    fields.positionName = position;
    if (link != nullptr) {
        fields.operatorName = link->GetOperatorName();
    }
    fields.callKind = line.GetAnswerKind();
    // The duration runs from the line's state time: a state time of 100 and a present time of 160
    // give 60. A record built after the state time has moved on would therefore measure something
    // else.
    fields.duration = static_cast<uint32_t>(now.GetTime() - line.GetStateTime().GetTime());
    // A hold length is recorded only for a resumed call, and the dial buffer is read only for a
    // seized line, so other calls don't pick up digits left in it.
    if (fields.callKind == CPhoneLine::kAnswerResumed) {
        fields.holdLength = static_cast<uint32_t>(line.GetHoldDuration());
    }
    if (fields.callKind == CPhoneLine::kAnswerSeized) {
        fields.dialed = std::string(m_parts.Dialer().GetDialBuffer());
    }
    fields.transferNumber = CLineCallFields::GetTransferNumber(line);
    // The transfer time is read only when there is a number, as the number is what marks a
    // transfer.
    if (!fields.transferNumber.empty()) {
        fields.transferTime = static_cast<uint32_t>(CLineCallFields::GetTransferTime(line));
    }
    fields.builtTime = Seconds(now);
    // The order matters: a line on hold reports "Hold" even if its caller flag is set, and this
    // position's name is the fallback when neither applies.
    if (line.GetLineState() == CPhoneLineManager::kLineOnHold) {
        fields.releasedBy = "Hold";
    } else if (CLineCallFields::IsReleasedByCaller(line)) {
        fields.releasedBy = "Caller";
    } else {
        fields.releasedBy = position;
    }
    // The shared path only decides whether a recording is named at all. The name itself comes from
    // the line, which may hold a different path.
    if (!GetRecordingPath().empty()) {
        fields.recordingName = CLineCallFields::GetRecordingFile(line);
        // The record's field holds what fits; say so when the server is
        // told less than the whole path of the recording.
        if (fields.recordingName.size() >= CallRecord::kRecordingWidth) {
            LogLine("call record of " + line.GetName() + ": recording path cut to " +
                    std::to_string(CallRecord::kRecordingWidth - 1) + " characters: " + fields.recordingName);
        }
    }
    if (e911) {
        std::array<char, kAliTextSize> ali{};
        line.GetAliText(ali);
        // The output is no larger than the input buffer, so added newlines can push the end of a
        // long text out; the returned count tells how much was kept.
        std::array<char, kAliTextSize> formatted{};
        const size_t n = FormatAliText(formatted, TextOf(ali), formatted.size());
        fields.aliText.assign(formatted.data(), n);
        line.GetTddText(fields.tddChars, fields.tddMessage);
    }
    return CallRecord::Build(fields, record);
}

size_t CPhoneCallRecords::FormatAliText(std::span<char> out, std::string_view text, size_t size) {
    if (out.empty() || size == 0) {
        return 0;
    }
    // The text ends at its first zero and at size - 1 characters; the
    // output keeps room for the caller's terminating zero.
    text = text.substr(0, std::min(text.find('\0'), size - 1));
    const size_t limit = std::min(out.size() - 1, size - 1);
    // Together with the start at 4 this drops both ends: 12 characters give end 7, so indexes 4 to
    // 6 are kept. Texts of 9 characters or fewer give nothing.
    const size_t end = text.size() > 5 ? text.size() - 5 : 0;
    size_t n = 0;
    size_t column = 0;
    for (size_t i = 4; i < end && n < limit; ++i) {
        const char c = text[i];
        if (IsBreak(c)) {
            out[n++] = '\n';
            column = 0;
            // Skipping the second break makes CR LF one newline. Two LFs in a row also become one,
            // while CR LF CR LF gives two.
            if (i + 1 < text.size() && IsBreak(text[i + 1])) {
                ++i;
            }
            continue;
        }
        out[n++] = c;
        // The 32nd character gets no added newline when a break follows, as that break ends the
        // row itself and two would leave an empty row. A text of 49 characters without breaks
        // keeps 40, written as 32, a newline and 8, so 41 in all.
        if (++column == 32 && i + 1 < text.size() && !IsBreak(text[i + 1]) && n < limit) {
            out[n++] = '\n';
            column = 0;
        }
    }
    return n;
}

int CPhoneCallRecords::IsServerLoggedIn() const {
    CNetworkManagerDlg* link = Link();
    return link != nullptr && link->IsLoggedIn() ? 1 : 0;
}

void CPhoneCallRecords::SendQueueEventToServer(int32_t a, int32_t b) {
    // This test also covers a missing link, which is why Link() is used below without a null
    // check.
    if (IsServerLoggedIn() == 0) {
        return;
    }
    Link()->SendToServer(KeyServerMessages::BuildQueueEvent(a, b));
}

void CPhoneCallRecords::SendQueuedCall(std::string_view number) {
    if (IsServerLoggedIn() == 0 || number.empty()) {
        return;
    }
    // Being logged in implies a link, and a link implies services, so neither is tested again. An
    // empty number has already been turned away, and the time sent is the moment of this call.
    Link()->SendToServer(KeyServerMessages::BuildQueuedCall(number, ThePositionState().GetPositionName(),
                                                            m_parts.GetServices()->GetOperatorName(),
                                                            Seconds(CTime::GetCurrentTime())));
}
