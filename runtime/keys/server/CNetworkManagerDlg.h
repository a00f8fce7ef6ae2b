#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <QHostAddress>
#include <QObject>
#include <QTimer>

class CNetManagerSocket;
class CNotificationHost;
class CPositionState;

// The position's link to the dispatch centre's network server: one UDP
// socket to the server's address and port. It registers the position every
// 5 s until the server answers with its login, answers the server's
// keep-alives, and counts the link as lost after more than 12 s without
// one. The main frame and the key handlers send their datagrams through it;
// call summaries and call records fall back to local files while the link
// cannot take them, for the upload after the next login.
//
// What arrives is taken from the server's address and port only; datagrams
// shorter than their type needs or longer than the receive buffer are
// dropped, and every text is read within its field and the datagram. The
// recordings folder the server names is used only inside the mount root.
// Main thread only; the notifications go to the main frame.
class CNetworkManagerDlg : public QObject {
public:
    static constexpr uint16_t kDefaultPort = 10001;
    static constexpr int kTimerMs = 5000;
    // Silence after which a logged-in link counts as lost.
    static constexpr uint32_t kLinkLostMs = 12000;
    // The receive buffer: a longer datagram is dropped whole.
    static constexpr size_t kMaxDatagram = 10000;
    // Texts that name a folder, as long as the datagrams' fields allow.
    static constexpr size_t kFolderMax = 260;

    // Datagram types the link itself reads or writes.
    enum EType : int32_t {
        kTypeRegistration = 0,
        kTypeLoginAnswer = 1,
        kTypeKeepAlive = 2,
        kTypeKeepAliveReply = 3,
        kTypeLogOn = 4,
        kTypeLoggingDisk = 5,
        kTypePositionDataRequest = 6,
        kTypeAbandonedCallData = 15,
        kTypeProgDataRequest = 20,
        kTypeDownloadComplete = 22,
        kTypeRestart = 24,
        kTypeSiteInformation = 29,
        kTypeCallNotes = 32,
    };
    static constexpr size_t kRegistrationSize = 126;
    static constexpr size_t kKeepAliveReplySize = 40;
    static constexpr size_t kLogOnSize = 86;

    struct SSettings {
        // The system map's server address, most significant byte first.
        uint32_t serverAddress = 0;
        uint16_t serverPort = kDefaultPort;
        // 0 binds any free port (LocalPort says which).
        uint16_t localPort = kDefaultPort;
        // Where the server's share is mounted: the recordings folder the
        // server names must lie inside it; empty: never used.
        std::filesystem::path mountRoot;
        // The computer's name sent in the registration; empty: the host's.
        std::string computerName;
        // The running position: each registration takes its own address
        // and its SCP and temporary SCP flags as they are at that moment,
        // since the position may take over or give up control while the
        // link lives. Null: those given by SetPositionInfo stay.
        const CPositionState* positionState = nullptr;
    };

    // Nothing is bound or sent until Create. A null sink posts nothing.
    CNetworkManagerDlg(CNotificationHost* notifications, SSettings settings, QObject* parent = nullptr);
    ~CNetworkManagerDlg() override;
    CNetworkManagerDlg(const CNetworkManagerDlg&) = delete;
    CNetworkManagerDlg& operator=(const CNetworkManagerDlg&) = delete;

    // The position as the registration names it; the address and flags are
    // refreshed from the position state (when given) before each one.
    void SetPositionInfo(std::string_view positionName, uint16_t ownAddress, int scp, int temporaryScp);
    // Makes the local recordings folder, binds the socket, sends the
    // registration and starts the timer. False (logged) when the local port
    // cannot be bound; the link then stays silent.
    bool Create();
    // The port the socket is bound to; 0 before Create.
    uint16_t LocalPort() const;

    // The operator logged on here: both names kept with the time of the
    // log-on; ClearOperator forgets them.
    void SetOperator(std::string_view loginName, std::string_view operatorName);
    void ClearOperator();
    std::string GetLoginName() const { return m_loginName; }
    // The operator logged on at this position, or "Unknown" when none.
    virtual std::string GetOperatorName() const;

    // 1 after the server's login answer, until the link is lost.
    virtual bool IsLoggedIn() const { return m_loggedIn; }
    // The server keeps the call recordings on a logging disk.
    virtual bool HasLoggingDisk() const { return m_loggingDisk; }
    // The folder the server keeps the call recordings in, as this position
    // reaches it; empty when the server named none inside the mount root.
    virtual std::string GetRecordingFolder() const { return m_recordingFolder; }
    // The archive the server's last "download complete" named.
    std::string GetDownloadFolder() const { return m_downloadFolder; }

    // Sends one whole datagram (header included) to the server; the bytes
    // sent, or −1, which callers do not report.
    virtual int SendToServer(std::span<const uint8_t> datagram);
    // A 44-byte call summary (type 9): sent when logged in, else appended
    // to the local call summary file for the next login's upload.
    virtual void SendCallInfo(std::span<const uint8_t> datagram);
    // A call record (type 8): sent when logged in and the server has a
    // logging disk, else kept in the local record file named after its
    // recording; 0 when kept. A record whose recording lies in the local
    // recordings folder is kept too, and the upload is asked for (a
    // logging-disk update is posted), since the server lacks its recording.
    virtual int SendCallRecording(std::span<const uint8_t> datagram);

    // One tick of the 5 s timer at the tick count `now`.
    void OnTimer(uint32_t now);
    // One received datagram from the sender at `now`.
    void OnDatagram(std::span<const uint8_t> bytes, const QHostAddress& sender, uint16_t senderPort,
                    uint32_t now);

    std::vector<uint8_t> BuildRegistration() const;
    std::vector<uint8_t> BuildKeepAliveReply() const;
    // Type 4: the position, the operator's names, 1 log-on or 0 log-off.
    std::vector<uint8_t> BuildLogOn(bool on) const;

    QHostAddress ServerAddress() const { return m_server; }

private:
    void Post(uint32_t id);
    // Keeps a call record in the local record file of its recording (or
    // under a name of its own without one); false, logged, when it cannot.
    bool SaveRecordLocally(const std::string& name, std::span<const uint8_t> record);
    void ReadPending();
    // The registration with the position's address and flags of now.
    void SendRegistration();
    void OnLoginAnswer(std::span<const uint8_t> bytes, uint32_t now);

    CNotificationHost* m_notifications;
    SSettings m_settings;
    QHostAddress m_server;

    bool m_loggedIn = false;
    std::string m_positionName;
    uint16_t m_ownAddress = 0;
    int m_scp = 0;
    int m_temporaryScp = 0;
    std::string m_loginName;
    std::string m_operatorName;
    uint32_t m_loginTime = 0;

    bool m_noLoginReported = false;
    uint32_t m_lastKeepAlive;
    bool m_notRespondingReported = false;
    bool m_loggingDisk = false;

    std::unique_ptr<CNetManagerSocket> m_socket;
    QTimer m_timer;
    std::string m_recordingFolder;
    std::string m_downloadFolder;
};
