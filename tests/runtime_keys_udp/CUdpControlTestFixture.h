#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/cards/CPicInfo.h"
#include "model/cards/CQplInfo.h"
#include "model/cards/CQtiInfo.h"
#include "model/cards/CTrcInfo.h"
#include "model/cards/CTriInfo.h"
#include "runtime/keys/udp/CUdpControlSocket.h"
#include "tests/runtime_keys/CKeyHandlerTestFixture.h"
#include "tests/support/CDatagramBuilder.h"
#include "tests/support/CardPacketBuilder.h"

inline std::string Hex(const std::vector<uint8_t>& bytes) {
    return HexBytes(bytes);
}

// The position's control socket on a free command port, with a companion
// socket on the event port: the position "POS1" (own address 0x34, ALI
// position id "01"), a second position "POS2" (0x35), a TRC "TAC1" (0x01)
// a TRI "RX1" (0x02) with receivers "RX2" and "RX3", a QPL "LINES" (0x03)
// and a QTI "E911" (0x04).
class CUdpControlTest : public CKeyHandlerTest {
protected:
    static constexpr uint16_t kTac1 = 0x01;
    static constexpr uint16_t kRx1 = 0x02;
    static constexpr uint16_t kPos2 = 0x35;
    static constexpr uint16_t kLines = 0x03;
    static constexpr uint16_t kE911 = 0x04;

    static void SetUpTestSuite() {
        if (QCoreApplication::instance() == nullptr) {
            static int argc = 1;
            static char name[] = "test_runtime_keys_udp";
            static char* argv[] = {name, nullptr};
            static QCoreApplication app(argc, argv);
        }
    }

    CUdpControlTest() {
        auto* own = AddCard<CPicInfo>("POS1", 3, 4);
        own->m_podInfo.m_strE911AliPosId = "01";
        AddCard<CPicInfo>("POS2", 3, 5);
        AddCard<CTrcInfo>("TAC1", 0, 1);
        auto* tri = AddCard<CTriInfo>("RX1", 0, 2);
        tri->GetRcvrData(2)->m_strName = "RX2";
        tri->GetRcvrData(3)->m_strName = "RX3";
        AddCard<CQplInfo>("LINES", 0, 3);
        AddCard<CQtiInfo>("E911", 0, 4);
        Build();
        EXPECT_TRUE(m_peer.bind(QHostAddress(QHostAddress::LocalHost), 0));
        m_socket = std::make_unique<CUdpControlSocket>(CUdpControlSocket::Ports{0, m_peer.localPort()});
        EXPECT_TRUE(m_socket->Start());
    }

    // Sends a datagram from the companion and lets the socket read it.
    void Send(const std::vector<uint8_t>& bytes) {
        const int read = m_socket->GetReadCount();
        m_peer.writeDatagram(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()),
                             QHostAddress(QHostAddress::LocalHost), m_socket->LocalPort());
        QElapsedTimer timer;
        timer.start();
        while (m_socket->GetReadCount() == read && timer.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        ASSERT_GT(m_socket->GetReadCount(), read) << "the socket never read the datagram";
    }

    // The next event the companion receives; empty after a few seconds without one.
    std::vector<uint8_t> NextEvent() {
        if (!m_peer.hasPendingDatagrams() && !m_peer.waitForReadyRead(5000)) {
            return {};
        }
        const QByteArray data = m_peer.receiveDatagram().data();
        return {data.begin(), data.end()};
    }

    // Sends command 1 and returns the events that came before its answer,
    // the answer last: the companion sees events in the order they were sent.
    std::vector<std::vector<uint8_t>> EventsUpToIdentity() {
        Send(CDatagramBuilder(1).Done());
        std::vector<std::vector<uint8_t>> events;
        for (;;) {
            std::vector<uint8_t> event = NextEvent();
            if (event.empty()) {
                ADD_FAILURE() << "no identity event";
                return events;
            }
            const bool identity = event[0] == 0xE8 && event[1] == 0x03;
            events.push_back(std::move(event));
            if (identity) {
                return events;
            }
        }
    }

    QUdpSocket m_peer;
    std::unique_ptr<CUdpControlSocket> m_socket;
};
