/*
 * Keeps a UDP link to one server alive and decides, for each call datagram, whether it goes out or
 * waits in a local file. Create binds the socket, registers and starts the timer; OnTimer then
 * repeats the registration until OnLoginAnswer sets m_loggedIn, and clears that flag when
 * keep-alives stop. ReadPending empties the socket and hands datagrams to OnDatagram, which
 * filters by size and sender before acting on the type. SendCallRecording reads both m_loggedIn
 * and m_loggingDisk, so the two are cleared together when the link drops. The Build methods lay
 * out the members at the fixed offsets below.
 */
#include "runtime/keys/server/CNetworkManagerDlg.h"

#include <algorithm>
#include <cstring>

#include <QHostInfo>
#include <QNetworkDatagram>

#include "model/NotificationIds.h"
#include "model/RuntimeServices.h"
#include "platform/CRootFolder.h"
#include "platform/CTime.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/TickCount.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/status/CNotification.h"
#include "runtime/keys/server/CNetManagerSocket.h"
#include "runtime/keys/server/CallDatagrams.h"
#include "runtime/keys/server/RecordingUploadPaths.h"
#include "runtime/keys/server/ServerDatagram.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kCallInfoFile = "CallInfo.dat";
constexpr const char* kUnknownOperator = "Unknown";

// The common block of the registration and the log-on.
constexpr size_t kPositionNameAt = 8;
// Each offset is the previous one plus that field's width: 8 + 24 = 32 for the address, 32 + 2 =
// 34, 34 + 16 = 50, 50 + 32 = 82. From there the registration goes on to 94 + 32 = 126, its
// kRegistrationSize, while the log-on has one 32-bit flag at 82 and ends at 86. Widening a field
// moves all that follow it.
constexpr size_t kPositionNameWidth = 24;
constexpr size_t kOwnAddressAt = 32;
constexpr size_t kLoginNameAt = 34;
constexpr size_t kLoginNameWidth = 16;
constexpr size_t kOperatorNameAt = 50;
constexpr size_t kOperatorNameWidth = 32;
// Registration.
constexpr size_t kLoginTimeAt = 82;
constexpr size_t kScpAt = 86;
constexpr size_t kTemporaryScpAt = 90;
constexpr size_t kComputerNameAt = 94;
constexpr size_t kComputerNameWidth = 32;
// Log-on.
constexpr size_t kLogOnFlagAt = 82;
// Keep-alive reply.
constexpr size_t kReplyNameWidth = 32;

// Received datagrams: the least each type needs.
constexpr size_t kLoginAnswerMin = 267;
constexpr size_t kLoggingDiskMin = 12;
constexpr size_t kAbandonedCallMin = 4016;
constexpr size_t kDownloadCompleteMin = 268;
constexpr size_t kSitePageMin = 272;
constexpr size_t kCallNotesSize = 272;
constexpr size_t kFlagAt = 8;
constexpr size_t kRecordingFolderAt = 12;
constexpr size_t kDownloadFolderAt = 8;
constexpr size_t kPageValueAt = 8;
constexpr size_t kPageTextAt = 12;

// Call records: the recording name's field.
constexpr size_t kRecordingNameAt = 348;
// The field ends at 348 + 128 = 476, where the three text lengths read by
// CallDatagrams::CallRecordLength begin.
constexpr size_t kRecordingNameWidth = 128;

QHostAddress AddressOf(uint32_t address) {
    return QHostAddress(static_cast<quint32>(address));
}

}  // namespace

// m_settings is declared before m_server, so it is already filled when the address is taken from
// it; swapping the two declarations would read a member not yet constructed. The timer is only set
// up here and does not run until Create.
CNetworkManagerDlg::CNetworkManagerDlg(CNotificationHost* notifications, SSettings settings, QObject* parent)
    : QObject(parent),
      m_notifications(notifications),
      m_settings(std::move(settings)),
      m_server(AddressOf(m_settings.serverAddress)),
      m_lastKeepAlive(GetTickCount32()) {
    m_timer.setInterval(kTimerMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { OnTimer(GetTickCount32()); });
}

// Defined here, where CNetManagerSocket is complete: the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
CNetworkManagerDlg::~CNetworkManagerDlg() {
    m_timer.stop();
    if (m_socket) {
        m_socket->close();
    }
}

void CNetworkManagerDlg::SetPositionInfo(std::string_view positionName, uint16_t ownAddress, int scp,
                                         int temporaryScp) {
    m_positionName = positionName;
    m_ownAddress = ownAddress;
    m_scp = scp;
    m_temporaryScp = temporaryScp;
}

bool CNetworkManagerDlg::Create() {
    std::error_code ec;
    fs::create_directories(RecordingUploadPaths::LocalFolder(), ec);
    m_socket = std::make_unique<CNetManagerSocket>();
    if (!m_socket->bind(QHostAddress(QHostAddress::AnyIPv4), m_settings.localPort)) {
        LogLine("network server link: local port " + std::to_string(m_settings.localPort) +
                " cannot be bound: " + m_socket->errorString().toStdString());
        // Dropping the socket makes a failed link look like one not yet created: SendToServer
        // returns -1, LocalPort returns 0 and no timer runs.
        m_socket.reset();
        return false;
    }
    connect(m_socket.get(), &QUdpSocket::readyRead, this, &CNetworkManagerDlg::ReadPending);
    SendRegistration();
    m_timer.start();
    return true;
}

uint16_t CNetworkManagerDlg::LocalPort() const {
    return m_socket ? m_socket->localPort() : 0;
}

// Nothing is sent from here: the names go out with the next registration or BuildLogOn, the time
// with the registration alone.
void CNetworkManagerDlg::SetOperator(std::string_view loginName, std::string_view operatorName) {
    m_loginName = loginName;
    m_operatorName = operatorName;
    m_loginTime = static_cast<uint32_t>(CTime::GetCurrentTime().GetTime());
}

void CNetworkManagerDlg::ClearOperator() {
    m_loginName.clear();
    m_operatorName.clear();
    m_loginTime = 0;
}

std::string CNetworkManagerDlg::GetOperatorName() const {
    return m_operatorName.empty() ? kUnknownOperator : m_operatorName;
}

int CNetworkManagerDlg::SendToServer(std::span<const uint8_t> datagram) {
    if (!m_socket) {
        return -1;
    }
    return static_cast<int>(m_socket->writeDatagram(reinterpret_cast<const char*>(datagram.data()),
                                                    static_cast<qint64>(datagram.size()), m_server,
                                                    m_settings.serverPort));
}

void CNetworkManagerDlg::SendCallInfo(std::span<const uint8_t> datagram) {
    if (m_loggedIn) {
        SendToServer(datagram);
        return;
    }
    const fs::path file = CRootFolder::ProgramPath(kCallInfoFile);
    if (!CallDatagrams::AppendRecord(file, datagram)) {
        LogLine("network server link: the call summary cannot be kept in " + file.string());
    }
}

// A record whose texts are 10, 0 and 20 bytes long counts 488 + 30 = 518, so of 600 bytes given
// the first 518 are used. If its length fields claim more than 600, all 600 are used and nothing
// past them is read. The minimum is taken in 64 bits, before the cast to size_t, so a huge claim
// cannot shrink first.
int CNetworkManagerDlg::SendCallRecording(std::span<const uint8_t> datagram) {
    // The record is as long as its header and its three texts say, and no
    // longer than what was given.
    const size_t length =
        static_cast<size_t>(std::min<uint64_t>(CallDatagrams::CallRecordLength(datagram), datagram.size()));
    const std::string name = ServerDatagram::GetText(datagram, kRecordingNameAt, kRecordingNameWidth);
    if (m_loggedIn && m_loggingDisk) {
        if (!RecordingUploadPaths::IsInLocalFolder(name)) {
            return SendToServer(datagram.first(length));
        }
        // A call recorded here while the server was away ends after its
        // return: the server does not have the recording yet, so the record
        // waits with it and the upload is asked to take both up.
        if (SaveRecordLocally(name, datagram.first(length))) {
            // Posted only once the file is there, so the upload can find it; a failed save has
            // been logged and asks for nothing.
            Post(NotifyId::LoggingDiskUpdate);
        }
        return 0;
    }
    SaveRecordLocally(name, datagram.first(length));
    return 0;
}

bool CNetworkManagerDlg::SaveRecordLocally(const std::string& name, std::span<const uint8_t> record) {
    // A call without a recording has no name to go by: its record gets one
    // of its own, so it waits with the others.
    const fs::path clg = name.empty() ? RecordingUploadPaths::MakeUnrecordedClgPath(CTime::GetCurrentTime())
                                      : RecordingUploadPaths::MakeClgPath(name);
    if (clg.empty() || !SaveFileAtomically(clg, record)) {
        LogLine("network server link: the call record of \"" + name + "\" cannot be kept locally");
        return false;
    }
    return true;
}

std::vector<uint8_t> CNetworkManagerDlg::BuildRegistration() const {
    std::vector<uint8_t> bytes = ServerDatagram::Make(kTypeRegistration, kRegistrationSize);
    ServerDatagram::PutText(bytes, kPositionNameAt, kPositionNameWidth, m_positionName);
    ServerDatagram::PutInt16(bytes, kOwnAddressAt, m_ownAddress);
    ServerDatagram::PutText(bytes, kLoginNameAt, kLoginNameWidth, m_loginName);
    ServerDatagram::PutText(bytes, kOperatorNameAt, kOperatorNameWidth, m_operatorName);
    ServerDatagram::PutInt32(bytes, kLoginTimeAt, m_loginTime);
    ServerDatagram::PutInt32(bytes, kScpAt, static_cast<uint32_t>(m_scp));
    ServerDatagram::PutInt32(bytes, kTemporaryScpAt, static_cast<uint32_t>(m_temporaryScp));
    const std::string computer =
        m_settings.computerName.empty() ? QHostInfo::localHostName().toStdString() : m_settings.computerName;
    ServerDatagram::PutText(bytes, kComputerNameAt, kComputerNameWidth, computer);
    return bytes;
}

// The values are stored in the members and not just written to the datagram, so a BuildLogOn that
// follows carries the same own address.
void CNetworkManagerDlg::SendRegistration() {
    if (const CPositionState* position = m_settings.positionState) {
        m_ownAddress = position->GetOwnAddress();
        m_scp = position->IsScp();
        m_temporaryScp = position->IsTemporaryScp();
    }
    SendToServer(BuildRegistration());
}

std::vector<uint8_t> CNetworkManagerDlg::BuildKeepAliveReply() const {
    std::vector<uint8_t> bytes = ServerDatagram::Make(kTypeKeepAliveReply, kKeepAliveReplySize);
    ServerDatagram::PutText(bytes, kPositionNameAt, kReplyNameWidth, m_positionName);
    return bytes;
}

std::vector<uint8_t> CNetworkManagerDlg::BuildLogOn(bool on) const {
    std::vector<uint8_t> bytes = ServerDatagram::Make(kTypeLogOn, kLogOnSize);
    ServerDatagram::PutText(bytes, kPositionNameAt, kPositionNameWidth, m_positionName);
    ServerDatagram::PutInt16(bytes, kOwnAddressAt, m_ownAddress);
    // The login name goes as its first 16 characters, even where the
    // field then has no room for the end of the text.
    std::fill_n(bytes.begin() + kLoginNameAt, kLoginNameWidth, uint8_t{0});
    // A 20-character name is cut to its first 16, and a short one keeps the zeros just written
    // behind it. The limit also keeps the copy from running into the operator name at 34 + 16 =
    // 50.
    std::copy_n(m_loginName.begin(), std::min(m_loginName.size(), kLoginNameWidth),
                bytes.begin() + kLoginNameAt);
    ServerDatagram::PutText(bytes, kOperatorNameAt, kOperatorNameWidth, m_operatorName);
    ServerDatagram::PutInt32(bytes, kLogOnFlagAt, on ? 1U : 0U);
    return bytes;
}

void CNetworkManagerDlg::Post(uint32_t id) {
    if (m_notifications != nullptr) {
        m_notifications->PostNotification(id, 0);
    }
}

// With the last keep-alive at tick 1000, a call at 13000 sees 12000 ms, which is not yet over the
// limit; the next at 18000 sees 17000 ms and ends the link. The call that finds the loss sends no
// registration; the following one does, as m_loggedIn is then false.
void CNetworkManagerDlg::OnTimer(uint32_t now) {
    if (m_loggedIn) {
        if (TickDiff(m_lastKeepAlive, now) > kLinkLostMs && !m_notRespondingReported) {
            Post(NotifyId::ServerNotResponding);
            m_notRespondingReported = true;
            // Marks the missing login as already reported, so the next tick does not post
            // NoServerLogin on top of ServerNotResponding.
            m_noLoginReported = true;
            m_loggedIn = false;
            m_loggingDisk = false;
        }
        return;
    }
    // Nothing sets this flag back to false, so NoServerLogin is posted at most once in the life of
    // the object, and not at all if the first login arrives before the first tick.
    if (!m_noLoginReported) {
        Post(NotifyId::NoServerLogin);
        m_noLoginReported = true;
    }
    SendRegistration();
}

void CNetworkManagerDlg::ReadPending() {
    while (m_socket && m_socket->hasPendingDatagrams()) {
        const qint64 pending = m_socket->pendingDatagramSize();
        // An oversized datagram must still be received to take it off the queue, or the loop would
        // keep finding it. Reading one byte past the limit is enough, as its size was taken
        // beforehand.
        const QNetworkDatagram datagram = m_socket->receiveDatagram(static_cast<qint64>(kMaxDatagram) + 1);
        if (pending < 0 || static_cast<size_t>(pending) > kMaxDatagram || !datagram.isValid()) {
            continue;
        }
        // The reference keeps the returned byte array alive, so the span built on it stays valid
        // through OnDatagram.
        const QByteArray& data = datagram.data();
        m_socket->SetLastSender(datagram.senderAddress(), static_cast<uint16_t>(datagram.senderPort()));
        OnDatagram(
            std::span(reinterpret_cast<const uint8_t*>(data.constData()), static_cast<size_t>(data.size())),
            datagram.senderAddress(), static_cast<uint16_t>(datagram.senderPort()), GetTickCount32());
    }
}

void CNetworkManagerDlg::OnDatagram(std::span<const uint8_t> bytes, const QHostAddress& sender,
                                    uint16_t senderPort, uint32_t now) {
    // The header must be complete before TypeOf reads the type. The upper limit is tested again
    // because this method is public and can be given bytes that did not pass through ReadPending.
    // The sender is then compared with TolerantConversion, so an IPv4 address in IPv6-mapped form
    // still equals m_server.
    if (bytes.size() < ServerDatagram::kHeaderSize || bytes.size() > kMaxDatagram) {
        return;
    }
    // Only the server, at its own port, is heard: a datagram from anywhere
    // else (another program, a forger on the network) is dropped.
    if (senderPort != m_settings.serverPort || !sender.isEqual(m_server, QHostAddress::TolerantConversion)) {
        return;
    }
    const size_t size = bytes.size();
    switch (ServerDatagram::TypeOf(bytes)) {
        case kTypeLoginAnswer:
            if (size >= kLoginAnswerMin) {
                OnLoginAnswer(bytes, now);
            }
            break;
        case kTypeKeepAlive:
            // Answered whether logged in or not, but this does not restore a lost link: only
            // OnLoginAnswer sets m_loggedIn again.
            SendToServer(BuildKeepAliveReply());
            m_lastKeepAlive = now;
            m_notRespondingReported = false;
            break;
        case kTypeLoggingDisk:
            if (size >= kLoggingDiskMin) {
                m_loggingDisk = ServerDatagram::GetInt32(bytes, kFlagAt) != 0;
                Post(NotifyId::LoggingDiskUpdate);
            }
            break;
        case kTypePositionDataRequest:
            Post(NotifyId::SendPositionData);
            break;
        case kTypeAbandonedCallData:
            if (size >= kAbandonedCallMin && m_notifications != nullptr) {
                m_notifications->PostNotificationWithPayload(
                    NotifyId::AbandonedCallData, 0,
                    SAbandonedCallData{std::string(reinterpret_cast<const char*>(bytes.data()), size)});
            }
            break;
        case kTypeProgDataRequest:
            Post(NotifyId::RequestProgData);
            break;
        case kTypeDownloadComplete:
            if (size >= kDownloadCompleteMin) {
                // Stored before the post, so a handler that calls GetDownloadFolder gets the new
                // one.
                m_downloadFolder = ServerDatagram::GetText(bytes, kDownloadFolderAt, kFolderMax);
                Post(NotifyId::NetworkDownloadComplete);
            }
            break;
        case kTypeRestart:
            Post(NotifyId::NetworkRestartPosition);
            break;
        case kTypeSiteInformation:
        case kTypeCallNotes: {
            const bool site = ServerDatagram::TypeOf(bytes) == kTypeSiteInformation;
            // A site page may be longer than 272 bytes, but call notes must be exactly that long:
            // 300 bytes pass as the first and are dropped as the second.
            if ((site && size < kSitePageMin) || (!site && size != kCallNotesSize) ||
                m_notifications == nullptr) {
                break;
            }
            SServerPage page;
            page.value = static_cast<int32_t>(ServerDatagram::GetInt32(bytes, kPageValueAt));
            page.location = ServerDatagram::GetText(bytes, kPageTextAt, kFolderMax);
            m_notifications->PostNotificationWithPayload(
                site ? NotifyId::SiteInformationReady : NotifyId::CallNotesReady, 0, std::move(page));
            break;
        }
        default:
            break;
    }
}

// Each accepted answer, even one that comes while already logged in, replaces the disk flag and
// the folder. ServerLogin is posted last, so its handler reads the state this answer has set.
void CNetworkManagerDlg::OnLoginAnswer(std::span<const uint8_t> bytes, uint32_t now) {
    m_loggedIn = true;
    // The answer is the server speaking: the silence that ends the link is
    // counted from here, not from before the registration was answered.
    m_lastKeepAlive = now;
    m_notRespondingReported = false;
    m_loggingDisk = ServerDatagram::GetInt32(bytes, kFlagAt) != 0;
    const std::string folder = ServerDatagram::GetText(bytes, kRecordingFolderAt, kFolderMax);
    // The server names where the recordings go; only a folder inside the
    // share's mount root is ever written to.
    if (folder.empty() || RecordingUploadPaths::IsInsideMountRoot(folder, m_settings.mountRoot)) {
        m_recordingFolder = folder;
    } else {
        // Clearing matters after an earlier login: the folder accepted then would otherwise stay
        // in use.
        m_recordingFolder.clear();
        LogLine("network server link: recordings folder \"" + folder +
                "\" is not inside the mount root; recordings stay on this position");
    }
    Post(NotifyId::ServerLogin);
}
