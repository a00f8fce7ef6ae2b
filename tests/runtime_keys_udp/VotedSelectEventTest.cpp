#include <gtest/gtest.h>

#include <vector>

#include "runtime/keys/ani/CAniVotedDisplayHndlr.h"
#include "runtime/keys/core/ChannelState.h"
#include "runtime/keys/radio/ChannelSelection.h"
#include "runtime/keys/udp/CUdpControlService.h"
#include "tests/runtime_keys_udp/CUdpControlTestFixture.h"
#include "tests/support/CCapturingTxThread.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The voted select selects the channel alone at full level and tells the
// companion (event 1012) like any other select.
TEST_F(CUdpControlTest, AVotedSelectReachesTheCompanionAsEvent1012) {
    CCapturingTxThread tx;
    ResetSelectionState();
    CUdpControlService service(CUdpControlSocket::Ports{0, m_peer.localPort()});
    service.CreateAndStart();
    service.Socket()->OnDatagram(CDatagramBuilder(1).Done());
    EXPECT_EQ(NextEvent().size(), 30U);
    SetSimulSelectMode(true);

    SelectVotedChannel("TAC1");
    EXPECT_EQ(NextEvent(), CDatagramBuilder(1012).Text("TAC1").Int(1).Int(0).Done());
    EXPECT_EQ(SimulSelectMode(), 0);
    EXPECT_EQ(GetChannelSelectState(Card(kTac1), 0), 1);
    EXPECT_EQ(tx.m_packets,
              (std::vector<Bytes>{{0x00, 0x34, 0x00, 0x34, 72, 0x00, 0x03, 0x00, 0x01, 0x02},
                                  {0x00, 0x34, 0x00, 0x34, 81, 0x00, 0x04, 0x00, 0x01, 15, 1}}));
    // A name of no usable TRC selects nothing.
    tx.m_packets.clear();
    SelectVotedChannel("RX1");
    SelectVotedChannel("NONE");
    EXPECT_TRUE(tx.m_packets.empty());
    service.Delete();
    ResetSelectionState();
}

}  // namespace
