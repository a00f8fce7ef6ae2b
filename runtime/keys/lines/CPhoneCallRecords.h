#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

class CNetworkManagerDlg;
class CPhoneLine;
class CPhoneLineManager;

// The call recordings and call records of this position: the current
// call's recording name and path (on the server's logging disk or on the
// local disk), the call records that go to the network server, and the
// E911 call queue's requests to the server. Part of the telephone line
// controller; main thread only.
class CPhoneCallRecords {
public:
    explicit CPhoneCallRecords(CPhoneLineManager& parts) : m_parts(parts) {}
    CPhoneCallRecords(const CPhoneCallRecords&) = delete;
    CPhoneCallRecords& operator=(const CPhoneCallRecords&) = delete;

    // No recording named, none on the server, no notice posted.
    void Reset();

    std::string_view GetRecordingName() const;
    std::string_view GetRecordingPath() const;
    void SetRecordingName(std::string_view name);
    void SetRecordingPath(std::string_view path);
    int IsLocalRecordingNoticePosted() const { return m_nLocalNoticePosted; }
    void SetLocalRecordingNoticePosted(int posted) { m_nLocalNoticePosted = posted; }
    int IsRecordingOnServer() const { return m_nRecordingOnServer; }
    void SetRecordingOnServer(int onServer) { m_nRecordingOnServer = onServer; }
    // The server link is up and the server has a logging disk for the
    // recordings.
    bool ServerHasLoggingDisk() const;

    // Names the current call's recording: position name, "_", then (with
    // lines on line here) the line part, then the time stamp
    // "hhmmss_MMDDYYYY.wav" of the local time. The line part is the first
    // own line's name and "M_" during a conference, else the given line's
    // name (or the first own line's) with "_E_" for an E911 line and "_S_"
    // for another. Separators in the names become '_', so the name is one
    // plain path component.
    void MakeRecordingName(const CPhoneLine* line);
    // Names the recording and makes its full path into the buffer: in the
    // server's recording folder when the server has a logging disk and the
    // folder lies inside the recording mount root, else in the local
    // "recordings" folder ("Recording On Local Disk" posted once until the
    // server folder is used again). The line keeps the path for its call
    // record. 0 without a server link or when the path does not fit.
    int MakeCallRecordingPath(std::span<char> buffer, CPhoneLine* line);
    // The recording goes to the local folder after all.
    void MakeLocalRecordingPath();
    // Copies the path into the zeroed buffer: its length + 1, or 0 when it
    // does not fit.
    int GetRecordingPath(std::span<char> buffer) const;
    // The call record of a call this position put on hold or released goes
    // to the server link, when there is one and the line records calls.
    void SendCallDataToServer(CPhoneLine& line);
    // Builds the line's call record into the buffer; its total length.
    size_t BuildCallRecord(std::span<uint8_t> record, CPhoneLine& line);
    // The ALI text as the server shows it: the text (taken up to size − 1
    // characters) without its first 4 and last 5 characters, each CR or LF
    // (and one more right after it) a newline, a newline after 32
    // characters in a line. Writes at most out.size() − 1 and size − 1
    // characters and no terminating zero; returns how many it wrote.
    static size_t FormatAliText(std::span<char> out, std::string_view text, size_t size);
    // 1 when there is a server link and it is logged in.
    int IsServerLoggedIn() const;
    // The dropped-call query {14, 8, a, b}, when logged in.
    void SendQueueEventToServer(int32_t a, int32_t b);
    // A dropped call cleared here goes to the server (type 13).
    void SendQueuedCall(std::string_view number);

private:
    // The main frame's network server link; null when there is none.
    CNetworkManagerDlg* Link() const;

    CPhoneLineManager& m_parts;
    std::array<char, 260> m_recordingName{};
    std::array<char, 260> m_recordingPath{};
    int32_t m_nLocalNoticePosted = 0;
    int32_t m_nRecordingOnServer = 0;
};
