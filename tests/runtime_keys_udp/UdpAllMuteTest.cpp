/*
 * Drives the All Mute commands through the running control service, with no recording factory in
 * between. The fixture gives POS1 a screen-controlled speaker and starts the service; the test
 * then sends mute on and mute off from the companion, and checks the key state, the captured
 * packets and the event that comes back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "model/cards/CSpkrOptionData.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/keys/audio/CAllMuteHndlr.h"
#include "runtime/keys/udp/CUdpControlService.h"
#include "tests/runtime_keys_udp/CUdpControlTestFixture.h"
#include "tests/support/CCapturingTxThread.h"

namespace {

// The control socket as the program holds it, with the real All Mute key.
class CUdpAllMuteTest : public CUdpControlTest {
protected:
    CUdpAllMuteTest() {
        auto* own = dynamic_cast<CPicInfo*>(TheCardTable().FindCard("POS1"));
        auto options = std::make_unique<CSpkrOptionData>();
        options->m_nControl = CSpkrOptionData::kControlScreen;
        own->m_podInfo.m_speakers[1] = std::move(options);
        Build();
        ThePositionState().SetSpeakerLevel(1, 26);
        m_service.CreateAndStart();
    }
    // Does what Send does, but on the service's socket, because Send works through m_socket, which
    // the test has reset.
    void SendToService(const std::vector<uint8_t>& bytes) {
        CUdpControlSocket* socket = m_service.Socket();
        const int read = socket->GetReadCount();
        m_peer.writeDatagram(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()),
                             QHostAddress(QHostAddress::LocalHost), socket->LocalPort());
        QElapsedTimer timer;
        timer.start();
        while (socket->GetReadCount() == read && timer.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        ASSERT_GT(socket->GetReadCount(), read);
    }

    CCapturingTxThread m_tx;
    // The base constructor has bound m_peer by now, so localPort() is the real event port.
    CUdpControlService m_service{CUdpControlSocket::Ports{0, m_peer.localPort()}};
};

TEST_F(CUdpAllMuteTest, TheCompanionMutesAndHearsTheEndOfTheAllMute) {
    m_socket.reset();  // only the program's socket answers
    SendToService(CDatagramBuilder(10).Real(-10.0).Int(30).Int(0).Done());
    EXPECT_EQ(AllMuteOn(), 1);
    SendToService(CDatagramBuilder(11).Done());
    EXPECT_EQ(AllMuteOn(), 0);
    ASSERT_EQ(m_tx.m_packets.size(), 2U);
    // The speaker level 26 is 0x1A: the mute sends it with bit 0x80 added, 0x9A, and the end sends
    // plain 0x1A.
    EXPECT_EQ(Hex(m_tx.m_packets[0]), "FF FE 00 34 54 00 02 01 9A");
    EXPECT_EQ(Hex(m_tx.m_packets[1]), "FF FE 00 34 54 00 02 01 1A");
    EXPECT_EQ(NextEvent(), CDatagramBuilder(1003).Done());
}

}  // namespace
