#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <QHostAddress>
#include <QObject>
#include <QTimer>
#include <QUdpSocket>

// The dispatch centre's network server as the tests and the road runs need
// it, on the loopback network only: it hears the position's registration
// and answers with a login answer naming its share's recordings folder,
// answers each site information request with a page when it has one,
// sends keep-alives on a timer or falls silent, sends any datagram on
// command (also malformed ones), and keeps a transcript of what came in.
// A second socket on 127.0.0.2 (another port) plays a foreign sender.
// Everything runs on the thread's event loop.
class CNetServerSim : public QObject {
public:
    struct SDatagram {
        int32_t type = 0;
        std::vector<uint8_t> bytes;
    };

    // Binds 127.0.0.1:`port` (0: any free port) and the foreign sender.
    explicit CNetServerSim(uint16_t port = 0, QObject* parent = nullptr);
    ~CNetServerSim() override;

    bool IsBound() const { return m_bound; }
    uint16_t Port() const { return m_socket.localPort(); }
    // Where the position listens; taken from the first registration when
    // not set.
    void SetPosition(uint16_t port) { m_positionPort = port; }
    uint16_t PositionPort() const { return m_positionPort; }

    // The login answer: 267 bytes, the logging-disk flag at 8 and the
    // recordings folder at 12.
    void SetLoginAnswer(bool answer, int32_t loggingDisk, std::string recordingFolder);
    // The page each site information request (type 28) is answered with
    // (type 29, 272 bytes: the request's group at 8, the page at 12), as a
    // path of the page folder or a web address; empty: no answer.
    void SetSitePage(std::string page) { m_sitePage = std::move(page); }
    // Keep-alives every `ms` (0: none); Silence stops them and every answer.
    void SetKeepAliveEvery(int ms);
    void SetSilent(bool silent) { m_silent = silent; }
    bool IsSilent() const { return m_silent; }

    // Sends bytes as they are, from the server or from the foreign sender
    // (from127002: 127.0.0.2; else 127.0.0.1 on another port).
    void SendRaw(std::span<const uint8_t> bytes);
    void SendForeign(std::span<const uint8_t> bytes, bool from127002);
    // A datagram of the type: the header, then the body, zero-padded to
    // `totalSize` when that is longer.
    static std::vector<uint8_t> Make(int32_t type, size_t totalSize, std::span<const uint8_t> body = {});
    void Send(int32_t type, size_t totalSize, std::span<const uint8_t> body = {});
    void SendKeepAlive();
    void SendLoginAnswer();
    void SendSitePage(int32_t group);

    const std::vector<SDatagram>& Transcript() const { return m_transcript; }
    // The datagrams of one type received so far.
    std::vector<SDatagram> Received(int32_t type) const;
    size_t CountOf(int32_t type) const { return Received(type).size(); }
    // Appends each datagram's line ("<type> <length> <hex>") to this file too.
    void SetTranscriptFile(std::filesystem::path file) { m_transcriptFile = std::move(file); }

private:
    void ReadPending();

    QUdpSocket m_socket;
    QUdpSocket m_foreign;    // 127.0.0.2
    QUdpSocket m_otherPort;  // 127.0.0.1, another port
    bool m_bound = false;
    uint16_t m_positionPort = 0;
    bool m_answerLogin = true;
    int32_t m_loggingDisk = 1;
    std::string m_recordingFolder;
    std::string m_sitePage;
    bool m_silent = false;
    QTimer m_keepAlive;
    std::vector<SDatagram> m_transcript;
    std::filesystem::path m_transcriptFile;
};
