#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/app/CServerLinkNotifyHost.h"
#include "runtime/core/app/StartUpServices.h"
#include "runtime/keys/server/CNetworkManagerDlg.h"

class CFileCopyProcessHndlr;
class CNotificationHost;
class CPhoneLine;

// What the server link's handlers ask of the program outside the key
// layers; every answer is "not in use" until the program fills it.
class CServerLinkHost {
public:
    virtual ~CServerLinkHost() = default;
    // The error log's text of an error code and detail.
    virtual std::string ErrorText(int /*code*/, int /*detail*/) { return {}; }
    // Starts the file copy thread when none runs; its copier, or null.
    virtual CFileCopyProcessHndlr* StartFileCopier() { return nullptr; }
    // The running copier, or null.
    virtual CFileCopyProcessHndlr* FileCopier() { return nullptr; }
    // Stops and forgets the file copy thread.
    virtual void StopFileCopier() {}
    // The internal recorder exists and its telephone recall recorder is
    // not recording.
    virtual bool IsTelephoneRecorderIdle() { return false; }
    // The telephone recall recorder's WAV writer takes call audio again.
    virtual void ClearRecorderWriteError() {}
};

// The main frame's side of the network server link: it makes the link when
// the position's settings ask for one, sends what the position reports
// (operators, card errors, line states, test calls, programming data
// requests, date and time), handles what the link posts (login, loss,
// logging disk, downloads), and uploads the call records and recordings
// that waited on this position while the server could not take them.
// Registered with the notification dispatcher by whoever makes it. Main
// thread only.
class CServerLinkHandlers : public CStartUpNetworkLink, public CServerLinkNotifyHost {
public:
    // Most records read in one search of the recordings folder.
    static constexpr size_t kUploadBatch = 100;
    static constexpr size_t kClgReadMax = 2500;

    struct SFiles {
        // The program folder's "CallInfo.dat" and "AbandonedCallInfo.dat".
        std::filesystem::path callInfo;
        std::filesystem::path abandonedCallInfo;
        // Ports from the program's profile; the mount root of the share.
        uint16_t serverPort = CNetworkManagerDlg::kDefaultPort;
        uint16_t localPort = CNetworkManagerDlg::kDefaultPort;
        std::filesystem::path mountRoot;
    };
    // The program's files and the profile's settings ("network":
    // "serverport", "localport"; "intrecorder": "servermountroot").
    static SFiles ProgramFiles();

    CServerLinkHandlers(CServerLinkHost& host, CNotificationHost* notifications,
                        SFiles files = ProgramFiles());
    ~CServerLinkHandlers() override;

    // CStartUpNetworkLink: the link is made and registers at once.
    bool Exists() const override { return m_link != nullptr; }
    void Create(const Settings& settings) override;
    // The link; null when there is none.
    CNetworkManagerDlg* Link() const { return m_link.get(); }
    // Takes a link made elsewhere (tests); it is not registered again.
    void SetLink(std::unique_ptr<CNetworkManagerDlg> link);

    // The operator logged on (true) or off: the link is told and type 4 sent.
    void ReportLogin(std::string_view loginName, std::string_view operatorName);
    void ReportLogout();

    // 32896, 32898 / 32897: the link went down / came up (logged, so a
    // run's log shows the link's history).
    void OnServerLinkDown() override;
    void OnServerLinkUp() override;
    // 32901 / 32902: the copy of the current recording ended.
    void OnFileCopyComplete() override;
    // A failed copy ends the batch: its records wait, with their
    // recordings, for the next upload.
    void OnFileCopyError() override {
        m_upload.clear();
        m_uploadIndex = 0;
    }
    // 32904, 32905.
    void OnLoggingDiskUpdate() override;
    void OnSendPositionData() override;
    // 32930-32932.
    void OnAddServerError(intptr_t param) override;
    void OnRemoveServerError(intptr_t param) override;
    void OnRemoveAllCardErrors(intptr_t param) override;
    // 32933, 32934, 32936, 32938.
    void OnRequestProgData() override;
    void OnNetworkDownloadComplete() override;
    void OnBecameTscp() override;
    void OnE911TestCall(intptr_t lineKey) override;
    // The server part of 32852: type 25 as the controlling position.
    void SendDateAndTime();
    // Type 19 for the line, when logged in as SCP or temporary SCP.
    void SendLineStatusToServer(CPhoneLine& line);
    void SendLineStatusToServer(uint16_t lineKey) override;
    // Every 5 s: type 33 when logged in, the server has no logging disk and
    // the telephone recorder is idle.
    void KeepAliveStep();
    // The logging-disk flag of the link; false without one.
    bool HasServerLoggingDisk() const;

    // Searches the recordings folder and uploads what it finds, batch by
    // batch; a record that is damaged and cannot be renamed, or sent and
    // cannot be deleted (with a recording or without), is passed by for the
    // rest of the run.
    void StartRecordingUpload();
    // The next record of the batch; a new search after the batch's last.
    void CopyNextRecording();
    void SendCallInfoFile();
    void SendAbandonedCallFile();

    // The upload list as it stands (tests).
    const std::vector<std::filesystem::path>& UploadList() const { return m_upload; }
    size_t UploadIndex() const { return m_uploadIndex; }

    // The datagrams the handlers build.
    static std::vector<uint8_t> BuildErrorMessage(std::string_view position, uint16_t ownAddress,
                                                  uint32_t now, int cardType, std::string_view cardName,
                                                  uint16_t location, int32_t code, std::string_view text);
    static const char* CardTypeText(int cardType);
    static std::vector<uint8_t> BuildLineStatus(CPhoneLine& line);
    static std::vector<uint8_t> BuildDateAndTime(int64_t localSeconds, int milliseconds = 0);
    static std::vector<uint8_t> BuildTestCall(std::string_view line, uint32_t now);
    static std::vector<uint8_t> BuildPositionName(int32_t type, std::string_view position);

private:
    bool LoggedIn() const { return m_link != nullptr && m_link->IsLoggedIn(); }
    bool ControllingForServer() const;
    void Send(std::span<const uint8_t> datagram);
    // Sends every whole record of a file of `recordSize` records, then
    // deletes the file.
    void SendRecordFile(const std::filesystem::path& file, size_t recordSize);
    // Up to a batch of the stored records not passed by, by name.
    std::vector<std::filesystem::path> FindStoredRecords() const;
    // Goes on through the batch from the current index, sending records
    // without a recording and setting damaged ones aside, until a copy is
    // handed to the copy thread or the batch is given up (true), or the
    // batch ran out (false).
    bool AdvanceBatch();
    // A damaged record: renamed to ".bad", or passed by for the rest of the
    // run when it cannot be renamed.
    void SetAside(const std::filesystem::path& clg);
    // The current record file fails its own lengths.
    bool IsWholeRecord(std::span<const uint8_t> record, size_t fileSize) const;
    // Sends the record of a call without a recording and deletes its file;
    // false (the file kept) when the server does not take records now.
    bool SendUnrecordedRecord(const std::filesystem::path& clg, std::span<const uint8_t> record);
    // Deletes the file of a record the server took; one that cannot be
    // deleted is passed by for the rest of the run.
    void DeleteSentRecord(const std::filesystem::path& clg);

    CServerLinkHost& m_host;
    CNotificationHost* m_notifications;
    SFiles m_files;
    std::unique_ptr<CNetworkManagerDlg> m_link;
    bool m_linkLost = false;
    std::vector<std::filesystem::path> m_upload;
    size_t m_uploadIndex = 0;
    std::set<std::filesystem::path> m_setAside;
};
