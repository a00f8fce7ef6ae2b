/*
 * Plays the server end of a UDP exchange on the loopback network, driven by Qt signals. Readable
 * data on the main socket leads to ReadPending, which records a datagram before it decides on a
 * reply. Replies are built by Make as a little-endian header of type and body length plus a zeroed
 * body, then patched in place and sent through SendRaw. They go to m_positionPort, so nothing
 * leaves by that path until SetPosition or a first registration has filled it. The silent flag
 * holds back the automatic traffic only; a direct call to Send still goes out.
 */
#include "tests/netserver/CNetServerSim.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include <QNetworkDatagram>

namespace {

constexpr int32_t kTypeRegistration = 0;
constexpr int32_t kTypeLoginAnswer = 1;
constexpr int32_t kTypeKeepAlive = 2;
constexpr int32_t kTypeSiteInfoRequest = 28;
constexpr int32_t kTypeSiteInformation = 29;
constexpr size_t kLoginAnswerSize = 267;
constexpr size_t kSiteInfoRequestSize = 44;
constexpr size_t kSitePageSize = 272;
constexpr size_t kSitePageWidth = 260;
constexpr size_t kMaxRead = 65535;

// Writes the low byte first and stops at the end of the buffer instead of growing it, so a field
// that does not fit is cut short.
void PutInt32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (size_t i = 0; i < 4 && at + i < bytes.size(); ++i) {
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

// -1 means the field is not fully there: a datagram of under four bytes gets type -1 and so
// matches none of the types above.
int32_t Int32At(const std::vector<uint8_t>& bytes, size_t at) {
    if (bytes.size() < at + 4) {
        return -1;
    }
    // The top byte is made unsigned before the shift, since as an int it could run into the sign
    // bit.
    return static_cast<int32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                static_cast<uint32_t>(bytes[at + 3]) << 24);
}

int32_t TypeOf(const std::vector<uint8_t>& bytes) {
    return Int32At(bytes, 0);
}

}  // namespace

CNetServerSim::CNetServerSim(uint16_t port, QObject* parent) : QObject(parent) {
    // IsBound reports this bind alone.
    m_bound = m_socket.bind(QHostAddress(QHostAddress::LocalHost), port);
    m_foreign.bind(QHostAddress(QStringLiteral("127.0.0.2")), 0);
    m_otherPort.bind(QHostAddress(QHostAddress::LocalHost), 0);
    connect(&m_socket, &QUdpSocket::readyRead, this, &CNetServerSim::ReadPending);
    // The timer keeps running while silent, so keep-alives resume at its next tick once the flag
    // is cleared.
    connect(&m_keepAlive, &QTimer::timeout, this, [this] {
        if (!m_silent) {
            SendKeepAlive();
        }
    });
}

CNetServerSim::~CNetServerSim() = default;

void CNetServerSim::SetLoginAnswer(bool answer, int32_t loggingDisk, std::string recordingFolder) {
    m_answerLogin = answer;
    m_loggingDisk = loggingDisk;
    m_recordingFolder = std::move(recordingFolder);
}

void CNetServerSim::SetKeepAliveEvery(int ms) {
    m_keepAlive.stop();
    if (ms > 0) {
        m_keepAlive.start(ms);
    }
}

std::vector<uint8_t> CNetServerSim::Make(int32_t type, size_t totalSize, std::span<const uint8_t> body) {
    // A body is never cut. Make(1, 267) gives 267 bytes with 259 in the length field; a 20-byte
    // body with totalSize 8 gives 28 bytes with 20.
    std::vector<uint8_t> bytes(std::max(totalSize, body.size() + 8), 0);
    PutInt32(bytes, 0, static_cast<uint32_t>(type));
    PutInt32(bytes, 4, static_cast<uint32_t>(bytes.size() - 8));
    std::copy(body.begin(), body.end(), bytes.begin() + 8);
    return bytes;
}

void CNetServerSim::SendRaw(std::span<const uint8_t> bytes) {
    if (m_positionPort == 0) {
        return;
    }
    m_socket.writeDatagram(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()),
                           QHostAddress(QHostAddress::LocalHost), m_positionPort);
}

void CNetServerSim::SendForeign(std::span<const uint8_t> bytes, bool from127002) {
    QUdpSocket& socket = from127002 ? m_foreign : m_otherPort;
    socket.writeDatagram(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()),
                         QHostAddress(QHostAddress::LocalHost), m_positionPort);
}

void CNetServerSim::Send(int32_t type, size_t totalSize, std::span<const uint8_t> body) {
    SendRaw(Make(type, totalSize, body));
}

void CNetServerSim::SendKeepAlive() {
    Send(kTypeKeepAlive, 8);
}

void CNetServerSim::SendLoginAnswer() {
    std::vector<uint8_t> bytes = Make(kTypeLoginAnswer, kLoginAnswerSize);
    PutInt32(bytes, 8, static_cast<uint32_t>(m_loggingDisk));
    // At most 254 bytes go in, at 12 to 265, so byte 266 stays zero and ends even an overlong
    // folder name.
    std::copy_n(m_recordingFolder.begin(), std::min<size_t>(m_recordingFolder.size(), kLoginAnswerSize - 13),
                bytes.begin() + 12);
    SendRaw(bytes);
}

void CNetServerSim::SendSitePage(int32_t group) {
    std::vector<uint8_t> bytes = Make(kTypeSiteInformation, kSitePageSize);
    PutInt32(bytes, 8, static_cast<uint32_t>(group));
    // The page's text keeps its terminating zero inside the field.
    std::copy_n(m_sitePage.begin(), std::min(m_sitePage.size(), kSitePageWidth - 1), bytes.begin() + 12);
    SendRaw(bytes);
}

std::vector<CNetServerSim::SDatagram> CNetServerSim::Received(int32_t type) const {
    std::vector<SDatagram> out;
    std::copy_if(m_transcript.begin(), m_transcript.end(), std::back_inserter(out),
                 [type](const SDatagram& d) { return d.type == type; });
    return out;
}

void CNetServerSim::ReadPending() {
    // One readyRead can stand for several datagrams, so the socket is drained here.
    while (m_socket.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket.receiveDatagram(kMaxRead);
        const QByteArray& data = datagram.data();
        SDatagram entry;
        entry.bytes.assign(data.begin(), data.end());
        entry.type = TypeOf(entry.bytes);
        if (!m_transcriptFile.empty()) {
            std::ofstream out(m_transcriptFile, std::ios::app);
            out << entry.type << ' ' << entry.bytes.size() << ' ';
            for (const uint8_t b : entry.bytes) {
                char hex[3];
                std::snprintf(hex, sizeof hex, "%02x", b);
                out << hex;
            }
            out << '\n';
        }
        // Recorded before the silent checks, so the transcript also holds what arrives during
        // silence.
        m_transcript.push_back(entry);
        // The port must be learned before the answer below, or SendRaw would drop the reply to
        // this very registration. Later registrations do not change it.
        if (m_positionPort == 0 && entry.type == kTypeRegistration) {
            m_positionPort = static_cast<uint16_t>(datagram.senderPort());
        }
        if (!m_silent && m_answerLogin && entry.type == kTypeRegistration) {
            SendLoginAnswer();
        }
        if (!m_silent && !m_sitePage.empty() && entry.type == kTypeSiteInfoRequest &&
            entry.bytes.size() >= kSiteInfoRequestSize) {
            SendSitePage(Int32At(entry.bytes, 8));
        }
    }
}
