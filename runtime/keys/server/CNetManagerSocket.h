#pragma once

#include <cstdint>

#include <QHostAddress>
#include <QUdpSocket>

// The network server link's datagram socket: it keeps the sender of the
// last datagram read, address and port, for the link's sender check.
class CNetManagerSocket : public QUdpSocket {
public:
    using QUdpSocket::QUdpSocket;

    void SetLastSender(const QHostAddress& address, uint16_t port) {
        m_lastAddress = address;
        m_lastPort = port;
    }
    const QHostAddress& LastSenderAddress() const { return m_lastAddress; }
    uint16_t LastSenderPort() const { return m_lastPort; }

private:
    QHostAddress m_lastAddress;
    uint16_t m_lastPort = 0;
};
