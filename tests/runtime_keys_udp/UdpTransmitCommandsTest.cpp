/*
 * Drives a radio channel's transmit through datagram commands: type 6 keys it and type 29 releases
 * it. The fixture replaces the tick source with a settable counter and captures outgoing packets,
 * so a test can compare the exact bytes and then look at the card's transmit state.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/TickCount.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/keys/radio/CTransmitBaseHndlr.h"
#include "runtime/keys/radio/TransmitOwnership.h"
#include "tests/runtime_keys_udp/CUdpControlTestFixture.h"
#include "tests/support/CCapturingTxThread.h"

namespace {

using Bytes = std::vector<uint8_t>;

const Bytes kKeyTac1 = {0x00, 0x01, 0x00, 0x34, 0x01, 0x08, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05};
const Bytes kUnkeyTac1 = {0x00, 0x01, 0x00, 0x34, 0x00, 0x00, 0x03, 0x00, 0x00, 0x05};

// The control commands on the transmit keys themselves (the handler
// classes the program makes), with the own position on audio slot 5.
class CUdpTransmitTest : public CUdpControlTest {
protected:
    CUdpTransmitTest() {
        // The lambda captures this, so the destructor has to remove it before m_now goes away.
        SetTickSource([this] { return m_now; });
        ResetTransmitOwnership();
        Card(kOwnAddress)->SetAudioSlots(0x21, 5, 0, 0);
    }
    ~CUdpTransmitTest() override {
        ResetTransmitOwnership();
        SetTickSource(nullptr);
    }
    // Returned by value: each call gives the state at that moment, so call it again after every
    // command.
    CTrcTransmitState State() { return dynamic_cast<CRtTrcInfo*>(Card(kTac1))->GetTransmitState(); }

    static Bytes TransmitOn(std::string_view name) {
        CDatagramBuilder d(6);
        d.Text(name).Int(0).Int(0).Real(0.0).Text("", 7);
        return d.Done();
    }
    static Bytes Named(int32_t type, std::string_view name) {
        CDatagramBuilder d(type);
        d.Text(name, 14);
        return d.Done();
    }

    uint32_t m_now = 50000;
    CCapturingTxThread m_tx;
};

TEST_F(CUdpTransmitTest, ACommandKeyStaysKeyedUntilItsReleaseCommand) {
    Send(TransmitOn("TAC1"));
    // The command's handler is gone, and with it the channel's owner; the
    // channel stays keyed.
    EXPECT_EQ(m_tx.m_packets, std::vector<Bytes>{kKeyTac1});
    EXPECT_EQ(State().m_nState, CTransmitBaseHndlr::kKeySent);
    // With no owner left, the release has to work from the channel's own state.
    EXPECT_EQ(State().m_pHandler, nullptr);
    m_tx.m_packets.clear();

    // Time moves from 50000 to 50400 without a real wait.
    m_now += 400;
    Send(Named(29, "TAC1"));
    EXPECT_EQ(m_tx.m_packets, std::vector<Bytes>{kUnkeyTac1});
    EXPECT_EQ(State().m_nState, CTransmitBaseHndlr::kUnkeySent);
}

}  // namespace
