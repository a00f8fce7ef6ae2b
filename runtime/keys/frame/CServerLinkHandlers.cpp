/*
 * Builds and sends the position's datagrams to the network server and uploads stored calls once
 * the server can take them. Records wait as files, so a lost link or a restart leaves unsent ones
 * for later. Recordings go in batches in m_upload, with m_uploadIndex at the record in work:
 * StartRecordingUpload searches, AdvanceBatch starts a copy, and OnFileCopyComplete sends the
 * record and moves on, until a search finds nothing and the call info files follow. Create or
 * SetLink has to come first, because without a link nothing is sent.
 */
#include "runtime/keys/frame/CServerLinkHandlers.h"

#include <algorithm>
#include <ctime>
#include <system_error>

#include "model/RuntimeServices.h"
#include "model/cards/CPicInfo.h"
#include "platform/CProfile.h"
#include "platform/CRootFolder.h"
#include "platform/CTime.h"
#include "platform/ConfigZip.h"
#include "platform/ContainedPath.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CPhoneLine.h"
#include "runtime/core/recorder/CFileCopyProcessHndlr.h"
#include "runtime/keys/frame/StatusParam.h"
#include "runtime/keys/lines/CPhoneLineManager.h"
#include "runtime/keys/server/CallDatagrams.h"
#include "runtime/keys/server/RecordingUploadPaths.h"
#include "runtime/keys/server/ServerDatagram.h"

namespace fs = std::filesystem;
using ServerDatagram::PutInt16;
using ServerDatagram::PutInt32;
using ServerDatagram::PutText;

namespace {

constexpr int kErrServerNotResponding = 229;

constexpr int32_t kTypePositionList = 7;
constexpr int32_t kTypeErrorMessage = 16;
constexpr int32_t kTypeRemoveError = 17;
constexpr int32_t kTypeRemoveCardErrors = 18;
constexpr int32_t kTypeLineStatus = 19;
constexpr int32_t kTypeProgDataRequest = 21;
constexpr int32_t kTypeDownloadDone = 23;
constexpr int32_t kTypeDateAndTime = 25;
constexpr int32_t kTypeBecameTscp = 26;
constexpr int32_t kTypeTestCall = 27;
constexpr int32_t kTypeRecorderIdle = 33;

// Ten bytes stand before the entries, so 10 + 64 × 30 = 1930. The size, the maximum and the entry
// size must change together, or the last entry would no longer fit.
constexpr size_t kPositionListSize = 1930;
constexpr size_t kPositionListMax = 64;
constexpr size_t kPositionEntrySize = 30;
constexpr size_t kErrorMessageSize = 156;
constexpr size_t kErrorTextWidth = 80;
constexpr size_t kLineStatusSize = 102;
constexpr size_t kProgDataRequestSize = 40;
constexpr size_t kPositionNameSize = 32;
constexpr size_t kDateAndTimeSize = 24;
constexpr size_t kTestCallSize = 116;
constexpr size_t kNameWidth = 24;

// Line states of type 19.
constexpr uint32_t kServerLineIdle = 0;
constexpr uint32_t kServerLineOnLine = 1;
constexpr uint32_t kServerLineRinging = 3;
constexpr uint32_t kServerLineOffLine = 4;

// Call records: the recording name's field.
constexpr size_t kRecordingNameAt = 348;
constexpr size_t kRecordingNameWidth = 128;
constexpr int32_t kTypeCallRecord = 8;

uint32_t Now() {
    return static_cast<uint32_t>(CTime::GetCurrentTime().GetTime());
}

using StatusParam::Byte;
using StatusParam::HighWord;

void RaiseServerError(bool raise) {
    CErrorReportHost* log = TheErrorReportHost();
    if (log == nullptr) {
        return;
    }
    // Raising and clearing pass the same code, 0 and own address, so that the clear meets the
    // error that was raised.
    const uint16_t own = ThePositionState().GetOwnAddress();
    if (raise) {
        log->RaiseError(kErrServerNotResponding, 0, own, CTime::GetCurrentTime());
    } else {
        log->ClearError(kErrServerNotResponding, 0, own);
    }
}

}  // namespace

CServerLinkHandlers::SFiles CServerLinkHandlers::ProgramFiles() {
    SFiles files;
    files.callInfo = CRootFolder::ProgramPath("CallInfo.dat");
    files.abandonedCallInfo = CRootFolder::ProgramPath("AbandonedCallInfo.dat");
    const CProfile profile = CProfile::ProgramProfile();
    auto port = [&profile](const char* key) {
        const int value = profile.GetInt("network", key, CNetworkManagerDlg::kDefaultPort);
        // The range is tested before the cast, which would otherwise wrap: 70000 would turn into
        // port 4464. Zero, negative and too large values fall back to the default.
        return value > 0 && value <= 65535 ? static_cast<uint16_t>(value) : CNetworkManagerDlg::kDefaultPort;
    };
    files.serverPort = port("serverport");
    files.localPort = port("localport");
    files.mountRoot = profile.GetString("intrecorder", "servermountroot", "");
    return files;
}

CServerLinkHandlers::CServerLinkHandlers(CServerLinkHost& host, CNotificationHost* notifications,
                                         SFiles files)
    : m_host(host), m_notifications(notifications), m_files(std::move(files)) {}

CServerLinkHandlers::~CServerLinkHandlers() = default;

void CServerLinkHandlers::Create(const Settings& settings) {
    CNetworkManagerDlg::SSettings link;
    link.serverAddress = settings.serverAddress;
    link.serverPort = m_files.serverPort;
    link.localPort = m_files.localPort;
    link.mountRoot = m_files.mountRoot;
    link.positionState = settings.positionState;
    m_link = std::make_unique<CNetworkManagerDlg>(m_notifications, link);
    // The position's identity is set before Create, so whatever Create starts already finds it.
    m_link->SetPositionInfo(settings.positionName, settings.ownAddress, settings.scp, settings.temporaryScp);
    m_link->Create();
}

void CServerLinkHandlers::SetLink(std::unique_ptr<CNetworkManagerDlg> link) {
    m_link = std::move(link);
}

// Drops the datagram silently when there is no link and reports no result. Code that must know
// whether a record went out calls SendCallRecording on the link instead.
void CServerLinkHandlers::Send(std::span<const uint8_t> datagram) {
    if (m_link != nullptr) {
        m_link->SendToServer(datagram);
    }
}

// Either role is enough. Abandoned calls, line states, test calls and the date and time are sent
// only when this holds.
bool CServerLinkHandlers::ControllingForServer() const {
    const CPositionState& position = ThePositionState();
    return position.IsScp() == 1 || position.IsTemporaryScp() == 1;
}

void CServerLinkHandlers::ReportLogin(std::string_view loginName, std::string_view operatorName) {
    if (m_link == nullptr) {
        return;
    }
    // The names are set before the log-on is built, so that the datagram is made with the new
    // operator.
    m_link->SetOperator(loginName, operatorName);
    Send(m_link->BuildLogOn(true));
}

void CServerLinkHandlers::ReportLogout() {
    if (m_link == nullptr) {
        return;
    }
    // The log-off still names the operator who leaves.
    const std::vector<uint8_t> off = m_link->BuildLogOn(false);
    m_link->ClearOperator();
    Send(off);
}

void CServerLinkHandlers::OnServerLinkDown() {
    LogLine("network server link: down, no answer from the server");
    m_linkLost = true;
    RaiseServerError(true);
}

void CServerLinkHandlers::OnServerLinkUp() {
    LogLine("network server link: up, registered with the server");
    // Only an error raised by an earlier loss is cleared; the first registration after the start
    // has none to clear.
    if (m_linkLost) {
        RaiseServerError(false);
    }
    m_linkLost = false;
    // With a logging disk the call info files are sent too, but only after the upload has found no
    // stored record left.
    if (HasServerLoggingDisk()) {
        StartRecordingUpload();
    } else {
        // Without a logging disk no recording goes up, but the call
        // summaries and abandoned calls that waited still do.
        SendCallInfoFile();
        SendAbandonedCallFile();
    }
}

bool CServerLinkHandlers::HasServerLoggingDisk() const {
    return m_link != nullptr && m_link->HasLoggingDisk();
}

void CServerLinkHandlers::OnLoggingDiskUpdate() {
    if (HasServerLoggingDisk()) {
        m_host.ClearRecorderWriteError();
        StartRecordingUpload();
        return;
    }
    if (CFileCopyProcessHndlr* copier = m_host.FileCopier()) {
        copier->CancelCopy();
    }
    m_host.StopFileCopier();
    // The batch ends here; its records not yet sent wait for the next one.
    m_upload.clear();
    // With an empty batch and index 0, a copy result that still arrives meets 0 >= 0 in
    // OnFileCopyComplete and is ignored.
    m_uploadIndex = 0;
}

void CServerLinkHandlers::StartRecordingUpload() {
    if (m_uploadIndex < m_upload.size()) {
        // A batch is on its way: restarting it would copy and send its
        // records again. Its end searches the folder again, and finds any
        // record kept since.
        return;
    }
    // Each search either hands a recording to the copy thread (whose
    // outcome comes back as a notification), ends the upload, or finds
    // only records it sends alone or sets aside; those are never found
    // again, so the searches end.
    for (;;) {
        m_upload = FindStoredRecords();
        m_uploadIndex = 0;
        if (m_upload.empty()) {
            m_host.StopFileCopier();
            SendCallInfoFile();
            SendAbandonedCallFile();
            return;
        }
        if (m_host.StartFileCopier() == nullptr) {
            LogLine(
                "network server link: the file copy thread did not start; recordings stay on this position");
            // Must be emptied: the index is 0, so a batch left here would look like one on its
            // way, and the test at the top would turn away every later start.
            m_upload.clear();
            return;
        }
        // True means that a copy is running or the upload has ended, so the loop must stop. False
        // means the batch is used up and the folder is searched again.
        if (AdvanceBatch()) {
            return;
        }
    }
}

std::vector<fs::path> CServerLinkHandlers::FindStoredRecords() const {
    // A folder that cannot be opened gives the same empty list as one without records, and the
    // caller then goes on to the call info files.
    std::error_code ec;
    std::vector<fs::path> found;
    for (fs::directory_iterator it(RecordingUploadPaths::LocalFolder(), ec), end; !ec && it != end;
         it.increment(ec)) {
        if (it->path().extension() == ".clg" && it->is_regular_file(ec) && !m_setAside.contains(it->path())) {
            found.push_back(it->path());
        }
    }
    // Oldest names first within each search, so a batch goes in order.
    std::sort(found.begin(), found.end());
    // Cut only after sorting, because a directory is listed in no set order and an earlier cut
    // would keep arbitrary records. The rest are found by the next search.
    if (found.size() > kUploadBatch) {
        found.resize(kUploadBatch);
    }
    return found;
}

bool CServerLinkHandlers::IsWholeRecord(std::span<const uint8_t> record, size_t fileSize) const {
    // The length is tested first, so the type and the lengths are read only from a file big enough
    // to hold the header.
    if (fileSize < CallDatagrams::kCallRecordHeader || ServerDatagram::TypeOf(record) != kTypeCallRecord) {
        return false;
    }
    const uint64_t total = CallDatagrams::CallRecordLength(record);
    // A file may be longer than its record but not shorter: with a total of 600 bytes, a file of
    // 640 passes and one of 590 fails. The upper limit is the size of the block that
    // OnFileCopyComplete sends, so a record that passes is not cut there.
    return total <= fileSize && total <= kClgReadMax;
}

// AdvanceBatch returns false only with the index at the end of the batch, so StartRecordingUpload
// does not take the old batch for a running one.
void CServerLinkHandlers::CopyNextRecording() {
    if (AdvanceBatch()) {
        return;
    }
    // Every record left in the batch was sent alone or set aside: search again.
    StartRecordingUpload();
}

// Works through the batch from the current index until a recording needs the copy thread. Damaged
// records and records without a recording are dealt with on the spot. Returns true when the caller
// must stop, either to wait for a copy or because the upload ended, and false when the batch is
// used up.
bool CServerLinkHandlers::AdvanceBatch() {
    CFileCopyProcessHndlr* copier = m_host.FileCopier();
    while (m_uploadIndex < m_upload.size()) {
        // This refers to an element of m_upload, so it must not be used after the batch is
        // cleared.
        const fs::path& clg = m_upload[m_uploadIndex];
        std::vector<uint8_t> record;
        std::error_code ec;
        const uintmax_t size = fs::file_size(clg, ec);
        if (ec || !ReadWholeFile(clg, record) || !IsWholeRecord(record, static_cast<size_t>(size))) {
            // A record that does not hold what its lengths say is never
            // sent: it is kept aside for a look, and the upload goes on.
            SetAside(clg);
            ++m_uploadIndex;
            continue;
        }
        if (ServerDatagram::GetText(record, kRecordingNameAt, kRecordingNameWidth).empty()) {
            // A call without a recording: its record alone goes up, its
            // header and texts as they say and nothing of the file beyond.
            const size_t length = static_cast<size_t>(
                std::min<uint64_t>(CallDatagrams::CallRecordLength(record), record.size()));
            if (!SendUnrecordedRecord(clg, std::span<const uint8_t>(record).first(length))) {
                // The record stays in its file. Returning false here would make
                // StartRecordingUpload search again at once, find the same record and never
                // finish.
                m_upload.clear();
                m_uploadIndex = 0;
                return true;
            }
            ++m_uploadIndex;
            continue;
        }
        const std::string folder = m_link != nullptr ? m_link->GetRecordingFolder() : std::string();
        const RecordingUploadPaths::SWavPaths wav = RecordingUploadPaths::MakeWavPaths(clg, folder);
        // The folder name comes from the link, so it is held against the configured mount root
        // before anything is copied there. A failure ends the whole batch, since the other
        // recordings would go to the same folder.
        if (wav.server.empty() || !RecordingUploadPaths::IsInsideMountRoot(folder, m_files.mountRoot) ||
            copier == nullptr) {
            LogLine(
                "network server link: no server recordings folder inside the mount root; recordings stay on "
                "this position");
            m_upload.clear();
            m_uploadIndex = 0;
            return true;
        }
        // The index stays on this record while the copy runs; OnFileCopyComplete uses it to find
        // the record and then moves it on.
        copier->StartCopy(wav.server, wav.local);
        return true;
    }
    return false;
}

void CServerLinkHandlers::SetAside(const fs::path& clg) {
    fs::path bad = clg;
    // The suffix is added to the full name, so call.clg becomes call.clg.bad. Its extension is
    // then .bad, and the search for .clg files no longer finds it.
    bad += ".bad";
    std::error_code ec;
    fs::rename(clg, bad, ec);
    if (!ec) {
        LogLine("network server link: call record " + clg.string() + " is damaged; kept as " + bad.string());
        return;
    }
    // Left under its own name it would be found by every search: this run
    // passes it by.
    m_setAside.insert(clg);
    LogLine("network server link: call record " + clg.string() + " is damaged and cannot be renamed (" +
            ec.message() + "); passed by until the program starts again");
}

bool CServerLinkHandlers::SendUnrecordedRecord(const fs::path& clg, std::span<const uint8_t> record) {
    // Only a server that takes records now gets it; otherwise it waits in
    // its file for the next upload.
    if (m_link == nullptr || !LoggedIn() || !HasServerLoggingDisk() ||
        m_link->SendCallRecording(record) <= 0) {
        LogLine("network server link: call record " + clg.string() +
                " not sent; it waits for the next upload");
        return false;
    }
    DeleteSentRecord(clg);
    return true;
}

void CServerLinkHandlers::DeleteSentRecord(const fs::path& clg) {
    std::error_code ec;
    // The removal also returns false when the file was already gone, which is no failure. Only a
    // file that still exists has to be remembered.
    if (!fs::remove(clg, ec) && fs::exists(clg, ec)) {
        // Found again, it would be sent again by every search.
        m_setAside.insert(clg);
        LogLine("network server link: call record " + clg.string() +
                " was sent but cannot be deleted; passed by until the program starts again");
    }
}

void CServerLinkHandlers::OnFileCopyComplete() {
    // A result without a current record belongs to a batch that was dropped in the meantime, so
    // there is nothing to send for it.
    if (m_uploadIndex >= m_upload.size() || m_link == nullptr) {
        return;
    }
    // A copy and not a reference, because the path must not depend on the batch staying unchanged
    // while the record is sent and deleted.
    const fs::path clg = m_upload[m_uploadIndex];
    // The block always goes out at its full size, with zeros after the record. A file longer than
    // the block gives only its first kClgReadMax bytes.
    std::vector<uint8_t> block(kClgReadMax, 0);
    std::vector<uint8_t> record;
    if (ReadWholeFile(clg, record)) {
        std::copy_n(record.begin(), std::min(record.size(), block.size()), block.begin());
        const RecordingUploadPaths::SWavPaths wav =
            RecordingUploadPaths::MakeWavPaths(clg, m_link->GetRecordingFolder());
        // Replaces the recording name in the block with the path of the copy on the server. The
        // local record file keeps its own name, so a later upload can build both paths again.
        PutText(block, kRecordingNameAt, kRecordingNameWidth, wav.server);
        // The record file goes only once the server has the record; kept
        // locally again, it waits for the next upload.
        std::error_code ec;
        if (m_link->SendCallRecording(block) > 0) {
            DeleteSentRecord(clg);
        } else if (!fs::exists(clg, ec)) {
            LogLine("network server link: call record " + clg.string() + " lost on its way");
        }
    }
    // Moves on whether or not the record was sent, so that one failing record does not hold up the
    // rest of the batch.
    ++m_uploadIndex;
    if (m_uploadIndex < m_upload.size()) {
        CopyNextRecording();
        return;
    }
    // A new search would only copy recordings that no server can take now. The files stay, and the
    // next link up or logging disk update starts over.
    if (!LoggedIn() || !HasServerLoggingDisk()) {
        m_upload.clear();
        m_uploadIndex = 0;
        return;
    }
    StartRecordingUpload();
}

// Sends a file of equal-sized records one datagram at a time and then deletes it. Send gives no
// result, so callers must check the login first. The record size must not be 0, or the loop would
// not advance.
void CServerLinkHandlers::SendRecordFile(const fs::path& file, size_t recordSize) {
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        return;
    }
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(file, bytes)) {
        LogLine("network server link: " + file.string() + " cannot be read; kept");
        return;
    }
    // Only whole records go out: with records of 100 bytes and a file of 250, the datagrams start
    // at 0 and 100, and the last 50 bytes are not sent.
    for (size_t at = 0; at + recordSize <= bytes.size(); at += recordSize) {
        Send(std::span<const uint8_t>(bytes).subspan(at, recordSize));
    }
    fs::remove(file, ec);
}

void CServerLinkHandlers::SendCallInfoFile() {
    // Records sent while the link is down would be lost: they wait.
    if (LoggedIn()) {
        SendRecordFile(m_files.callInfo, CallDatagrams::kCallSummarySize);
    }
}

void CServerLinkHandlers::SendAbandonedCallFile() {
    // A position that is not controlling leaves the file in place, and it is tried again after a
    // later upload or link up.
    if (LoggedIn() && ControllingForServer()) {
        SendRecordFile(m_files.abandonedCallInfo, CallDatagrams::kAbandonedCallSize);
    }
}

void CServerLinkHandlers::OnSendPositionData() {
    if (m_link == nullptr) {
        return;
    }
    std::vector<uint8_t> list = ServerDatagram::Make(kTypePositionList, kPositionListSize);
    size_t count = 0;
    const CCardTable& table = TheCardTable();
    for (const auto& [name, card] : table.m_qelInfo.Cards()) {
        if (count == kPositionListMax || card == nullptr || card->GetCardType() != kCardTypePic) {
            continue;
        }
        const auto* pic = dynamic_cast<const CPicInfo*>(card.get());
        // Each entry holds the name in 24 bytes, the card index in 2 and the network flag in 4.
        // The third entry, with count 2, starts at byte 70, its index at 94 and its flag at 96.
        const size_t at = 10 + count * kPositionEntrySize;
        PutText(list, at, kNameWidth, name);
        PutInt16(list, at + 24, static_cast<uint16_t>(card->m_card.CardIndex()));
        PutInt32(list, at + 26, pic != nullptr ? static_cast<uint32_t>(pic->m_podInfo.m_nEnableNetwork) : 0U);
        ++count;
    }
    // Written last because the number of entries is known only after the loop. It covers the PIC
    // cards actually listed, at most 64.
    PutInt16(list, 8, static_cast<uint16_t>(count));
    Send(list);
    // The list above needs only a link, while each line state and the time below pass their own
    // checks for login and control. A position that is not controlling therefore sends the list
    // alone.
    for (const auto& [key, line] : table.LinesByKey()) {
        if (line != nullptr) {
            if (CPhoneLine* active = line->GetActiveLine()) {
                SendLineStatusToServer(*active);
            }
        }
    }
    SendDateAndTime();
}

const char* CServerLinkHandlers::CardTypeText(int cardType) {
    switch (cardType) {
        case 1:
            return "TRC";
        case 2:
            return "PIC";
        case 3:
            return "TRI";
        case 5:
            return "ADC";
        case 8:
            return "TR-TEL";
        case 9:
            return "QPL";
        case 10:
            return "QTI";
        default:
            return "???";
    }
}

// The fields lie end to end: name at 8, address at 32, time at 34, card type at 38, card name at
// 46, location at 70, code at 72 and text at 76, which with its 80 bytes ends at 156. Card type 0
// means no card, and both card fields are then left as Make filled them.
std::vector<uint8_t> CServerLinkHandlers::BuildErrorMessage(std::string_view position, uint16_t ownAddress,
                                                            uint32_t now, int cardType,
                                                            std::string_view cardName, uint16_t location,
                                                            int32_t code, std::string_view text) {
    std::vector<uint8_t> bytes = ServerDatagram::Make(kTypeErrorMessage, kErrorMessageSize);
    PutText(bytes, 8, kNameWidth, position);
    PutInt16(bytes, 32, ownAddress);
    PutInt32(bytes, 34, now);
    if (cardType != 0) {
        PutText(bytes, 38, 8, CardTypeText(cardType));
        PutText(bytes, 46, kNameWidth, cardName);
    }
    PutInt16(bytes, 70, location);
    PutInt32(bytes, 72, static_cast<uint32_t>(code));
    PutText(bytes, 76, kErrorTextWidth, text);
    return bytes;
}

void CServerLinkHandlers::OnAddServerError(intptr_t param) {
    const CPositionState& position = ThePositionState();
    if (!LoggedIn() || position.GetOwnPicInfo() == nullptr) {
        return;
    }
    // The parameter packs the card index in byte 0, a detail in byte 1 and the error code in the
    // high word: 0x00E50203 is code 229 with detail 2 on card 3.
    const uint16_t location = Byte(param, 0);
    const uint8_t detail = Byte(param, 1);
    const int32_t code = HighWord(param);
    int cardType = 0;
    std::string cardName;
    // An index without a card still sends the error, with its location but without card type or
    // name.
    if (const CCardDef* card = TheCardTable().GetCard(location)) {
        cardType = card->GetCardType();
        cardName = TheCardTable().GetCardNameOf(*card);
    }
    Send(BuildErrorMessage(position.GetPositionName(), position.GetOwnAddress(), Now(), cardType, cardName,
                           location, code, m_host.ErrorText(code, detail)));
}

void CServerLinkHandlers::OnRemoveServerError(intptr_t param) {
    if (!LoggedIn()) {
        return;
    }
    std::vector<uint8_t> bytes = ServerDatagram::Make(kTypeRemoveError, 14);
    PutInt16(bytes, 8, Byte(param, 0));
    PutInt32(bytes, 10, HighWord(param));
    Send(bytes);
}

void CServerLinkHandlers::OnRemoveAllCardErrors(intptr_t param) {
    if (!LoggedIn()) {
        return;
    }
    std::vector<uint8_t> bytes = ServerDatagram::Make(kTypeRemoveCardErrors, 10);
    PutInt16(bytes, 8, Byte(param, 0));
    Send(bytes);
}

std::vector<uint8_t> CServerLinkHandlers::BuildPositionName(int32_t type, std::string_view position) {
    std::vector<uint8_t> bytes = ServerDatagram::Make(type, kPositionNameSize);
    PutText(bytes, 8, kNameWidth, position);
    return bytes;
}

void CServerLinkHandlers::OnRequestProgData() {
    if (m_link == nullptr) {
        return;
    }
    const CPositionState& position = ThePositionState();
    std::vector<uint8_t> bytes = ServerDatagram::Make(kTypeProgDataRequest, kProgDataRequestSize);
    PutText(bytes, 8, kNameWidth, position.GetPositionName());
    // Both times are cut to 32 bits and fill bytes 32 to 39, the end of the 40-byte datagram.
    PutInt32(bytes, 32, static_cast<uint32_t>(position.GetQelmapTime().GetTime()));
    PutInt32(bytes, 36, static_cast<uint32_t>(position.GetNewestScreenTime().GetTime()));
    Send(bytes);
}

void CServerLinkHandlers::OnNetworkDownloadComplete() {
    if (m_link == nullptr) {
        return;
    }
    const std::string named = m_link->GetDownloadFolder();
    // Only an archive on the server's share is taken, and only through the
    // configuration archive's own rules (configuration files inside the
    // groups folder, checked whole before anything changes).
    const std::optional<fs::path> archive = m_files.mountRoot.empty() || named.empty()
                                                ? std::nullopt
                                                : CanonicalPathInside(m_files.mountRoot, named);
    if (!archive) {
        LogLine("network server link: downloaded archive \"" + named +
                "\" is not on the server's share; refused");
        return;
    }
    // The pass with true comes first and must succeed before the pass with false restores the
    // files, so a refused archive changes nothing.
    if (const int result = UnzipConfig(*archive, true); result != kZipOk) {
        LogLine("network server link: downloaded archive " + archive->string() + " refused (" +
                std::to_string(result) + ")");
        return;
    }
    if (const int result = UnzipConfig(*archive, false); result != kZipOk) {
        LogLine("network server link: downloaded archive " + archive->string() + " not restored (" +
                std::to_string(result) + ")");
        return;
    }
    // Sent only after the restore succeeded; when the archive is refused, no such message goes
    // out.
    Send(BuildPositionName(kTypeDownloadDone, ThePositionState().GetPositionName()));
}

void CServerLinkHandlers::OnBecameTscp() {
    if (LoggedIn()) {
        Send(BuildPositionName(kTypeBecameTscp, ThePositionState().GetPositionName()));
    }
}

std::vector<uint8_t> CServerLinkHandlers::BuildTestCall(std::string_view line, uint32_t now) {
    std::vector<uint8_t> bytes = ServerDatagram::Make(kTypeTestCall, kTestCallSize);
    PutText(bytes, 8, kNameWidth, line);
    PutInt32(bytes, 32, now);
    // The text field takes what is left of the datagram: 116 - 36 = 80 bytes.
    PutText(bytes, 36, kTestCallSize - 36, "E911 Test Call");
    return bytes;
}

void CServerLinkHandlers::OnE911TestCall(intptr_t lineKey) {
    if (!LoggedIn() || !ControllingForServer()) {
        return;
    }
    const auto& lines = TheCardTable().LinesByKey();
    // The low 16 bits are the line key. It is looked up with find, so an unknown key sends nothing
    // and adds no entry to the map.
    const auto found = lines.find(static_cast<uint16_t>(lineKey & 0xFFFF));
    if (found != lines.end() && found->second != nullptr) {
        Send(BuildTestCall(found->second->GetName(), Now()));
    }
}

// Despite the parameter's name, localtime_r makes the change to local time here, so the caller
// passes plain epoch seconds; seconds already shifted would be shifted twice. The year counts from
// 1900 and the month from 0, so 124 and 2 go out as 2024 and 3. The weekday stands between month
// and day, with Sunday as 0. Eight fields of 2 bytes from byte 8 end at 24.
std::vector<uint8_t> CServerLinkHandlers::BuildDateAndTime(int64_t localSeconds, int milliseconds) {
    std::vector<uint8_t> bytes = ServerDatagram::Make(kTypeDateAndTime, kDateAndTimeSize);
    const std::time_t seconds = static_cast<std::time_t>(localSeconds);
    std::tm local{};
    localtime_r(&seconds, &local);
    const uint16_t fields[8] = {
        static_cast<uint16_t>(local.tm_year + 1900), static_cast<uint16_t>(local.tm_mon + 1),
        static_cast<uint16_t>(local.tm_wday),        static_cast<uint16_t>(local.tm_mday),
        static_cast<uint16_t>(local.tm_hour),        static_cast<uint16_t>(local.tm_min),
        static_cast<uint16_t>(local.tm_sec),         static_cast<uint16_t>(milliseconds)};
    for (size_t i = 0; i < 8; ++i) {
        PutInt16(bytes, 8 + 2 * i, fields[i]);
    }
    return bytes;
}

void CServerLinkHandlers::SendDateAndTime() {
    if (LoggedIn() && ControllingForServer()) {
        Send(BuildDateAndTime(CTime::GetCurrentTime().GetTime()));
    }
}

std::vector<uint8_t> CServerLinkHandlers::BuildLineStatus(CPhoneLine& line) {
    std::vector<uint8_t> bytes = ServerDatagram::Make(kTypeLineStatus, kLineStatusSize);
    PutInt32(bytes, 8, line.IsQtiLine() ? 1U : 0U);
    PutText(bytes, 12, kNameWidth, line.GetName());
    uint32_t state = line.GetLineState();
    // An offline card overrides whatever state the line has. Ringing replaces only the idle state,
    // so a line that is online stays 1 even with its ringing flag set.
    if (line.IsCardOffline() != 0) {
        state = kServerLineOffLine;
    } else if (state == kServerLineIdle && line.IsRinging() != 0) {
        state = kServerLineRinging;
    }
    PutInt32(bytes, 36, state);
    if (state == kServerLineOnLine) {
        // The low byte of the owner's address holds two 4-bit parts that find the card name: 0x25
        // is looked up as 2 and 5. Other states have no owner to name, and the field stays as Make
        // filled it.
        const uint16_t owner = line.GetOwnerPosition();
        PutText(bytes, 40, kNameWidth,
                TheCardTable().CardNameAt(static_cast<uint16_t>((owner >> 4) & 0x0F), owner & 0x0F));
    }
    PutInt16(bytes, 64, line.GetCardIndex());
    PutInt16(bytes, 66, static_cast<uint16_t>(line.GetLineIndex()));
    return bytes;
}

void CServerLinkHandlers::SendLineStatusToServer(CPhoneLine& line) {
    if (LoggedIn() && ControllingForServer()) {
        Send(BuildLineStatus(line));
    }
}

void CServerLinkHandlers::SendLineStatusToServer(uint16_t lineKey) {
    const auto& lines = TheCardTable().LinesByKey();
    if (const auto found = lines.find(lineKey); found != lines.end() && found->second != nullptr) {
        SendLineStatusToServer(*found->second);
    }
}

void CServerLinkHandlers::KeepAliveStep() {
    // This message is only for a server without a logging disk, and it is held back while the
    // telephone recorder is busy. It carries no fields, so the datagram is the header alone.
    if (LoggedIn() && !HasServerLoggingDisk() && m_host.IsTelephoneRecorderIdle()) {
        Send(ServerDatagram::Make(kTypeRecorderIdle, ServerDatagram::kHeaderSize));
    }
}
