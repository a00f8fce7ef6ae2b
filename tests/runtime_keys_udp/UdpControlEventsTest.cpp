/*
 * Checks the datagrams that the UDP control socket and its service exchange with a companion,
 * which the fixture's peer socket plays. A test sets up card or selection state, lets the socket
 * hear an identify datagram, reads off the answer, then triggers an event and compares it byte for
 * byte with one built by CDatagramBuilder. The hearing has to come first, because nothing is sent
 * to a peer not yet heard. Early tests call the socket's senders directly; later ones go through a
 * CUdpControlService fed by the notification dispatcher or by key handlers.
 */
#include <gtest/gtest.h>
#include "model/functions/CChannelCell.h"
#include "runtime/keys/core/ChannelState.h"
#include "runtime/keys/radio/CChannelCellHndlr.h"
#include "runtime/keys/radio/CSelectHndlr.h"
#include "runtime/keys/radio/ChannelSelection.h"
#include "tests/support/CCapturingTxThread.h"

#include "model/NotificationIds.h"
#include "runtime/core/app/CNotificationDispatcher.h"
#include "runtime/core/cards/CAuxIoState.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/core/cards/CRtTriInfo.h"
#include "runtime/keys/udp/CUdpControlService.h"
#include "tests/runtime_keys_udp/CUdpControlTestFixture.h"
#include "tests/support/CRecordingDispatchFrameHost.h"
#include "tests/support/CardPacketBuilder.h"

namespace {

using Events = std::vector<std::vector<uint8_t>>;

TEST_F(CUdpControlTest, AnswersIdentifyWithThePositionTakenAtStart) {
    EXPECT_TRUE(m_socket->Start());  // a second start changes nothing
    const Events events = EventsUpToIdentity();
    ASSERT_EQ(events.size(), 1U);
    // Numbers are little-endian: E8 03 is type 1000 and 1E is the total length, 30 = 8 bytes of
    // header + 4 of zero + 14 of name + 4 of text.
    EXPECT_EQ(Hex(events[0]),
              "E8 03 00 00 1E 00 00 00 00 00 00 00 "
              "50 4F 53 31 00 00 00 00 00 00 00 00 00 00 "
              "30 31 00 00");
}

TEST_F(CUdpControlTest, SendsNoEventBeforeADatagramOfEightBytes) {
    // Seven bytes is one short of the header of type and length, so the datagram must not count as
    // hearing the peer.
    Send(CDatagramBuilder(1).Cut(7));
    EXPECT_FALSE(m_socket->IsPeerSeen());
    Send(CDatagramBuilder(1).Bytes(CUdpControlSocket::kMaxDatagram - 7).Done());  // 1025 bytes: too long
    EXPECT_FALSE(m_socket->IsPeerSeen());
    m_socket->SendLineRinging("LINE1");
    const Events events = EventsUpToIdentity();
    // The only event is the identity answer: the ringing sent earlier was dropped, not kept for
    // later delivery.
    ASSERT_EQ(events.size(), 1U) << "the ringing event was sent before the companion was heard";

    // Once heard, every sender reaches the companion.
    m_socket->SendLineRinging("LINE1");
    EXPECT_EQ(NextEvent(), CDatagramBuilder(1009).Text("LINE1").Done());
}

TEST_F(CUdpControlTest, ReportsABusyChannelWithItsHoldingPosition) {
    auto* trc = dynamic_cast<CRtTrcInfo*>(Card(kTac1));
    ASSERT_NE(trc, nullptr);
    trc->SetFrequency(2);
    // Busy (sub-type 1), type 0, from POS2's address.
    trc->TakeBusyStatus(CardPacketOf(0x21, 1, {0, 0x00, kPos2, 2}));
    // Lets the socket hear the peer and takes the identity answer off the queue, so that the next
    // NextEvent() returns the event under test.
    EventsUpToIdentity();

    m_socket->SendChannelTxStatus(kTac1);
    const std::vector<uint8_t> event = NextEvent();
    // 8 bytes of header + 14 of channel name + three 4-byte numbers + 14 of position name = 48.
    ASSERT_EQ(event.size(), 48U);
    EXPECT_EQ(event, CDatagramBuilder(1002).Text("TAC1").Int(1).Int(0).Int(2).Text("POS2").Done());

    // Not busy, its public-address path held by POS2: code 4 and that position.
    trc->TakeBusyStatus(CardPacketOf(0x21, 0, {0, 0x00, 0x00, 2}));
    trc->TakeBusyStatus(CardPacketOf(0x21, 1, {4, 0x00, kPos2, 0}));
    m_socket->SendChannelTxStatus(kTac1);
    // The third number stays 2 although the last packet ends in 0, so it does not follow that
    // packet's final byte.
    EXPECT_EQ(NextEvent(), CDatagramBuilder(1002).Text("TAC1").Int(1).Int(4).Int(2).Text("POS2").Done());

    // A card that is not a TRC sends nothing.
    m_socket->SendChannelTxStatus(kRx1);
    // Silence cannot be read from the socket, so a different event is sent as a marker. Had the
    // receiver card produced anything, NextEvent() would return that before the 1003.
    m_socket->SendAllMuteEnded();
    EXPECT_EQ(NextEvent(), CDatagramBuilder(1003).Done());
}

TEST_F(CUdpControlTest, ReportsInputsAndRelayOutputsOfACard) {
    auto* trc = dynamic_cast<CRtTrcInfo*>(Card(kTac1));
    ASSERT_NE(trc, nullptr);
    trc->GetAuxIo().SetInputs(0x3E);  // input 0 active (bit clear), the others not
    trc->GetAuxIo().SetRelays(0x05);  // outputs 1 and 3 on
    EventsUpToIdentity();

    // The senders take an index from 0 while the event carries a number from 1. Kind is 0 for an
    // input and 1 for an output; state 1 means active or on.
    const auto io = [](std::string_view card, int number, int kind, int state) {
        return CDatagramBuilder(1004).Text(card).Int(number).Int(kind).Int(state).Done();
    };
    m_socket->SendCardInputState(kTac1, 0);
    EXPECT_EQ(NextEvent(), io("TAC1", 1, 0, 1));
    m_socket->SendCardInputState(kTac1, 1);
    EXPECT_EQ(NextEvent(), io("TAC1", 2, 0, 0));
    m_socket->SendCardInputState(kTac1, 6);  // no bit: always active
    EXPECT_EQ(NextEvent(), io("TAC1", 7, 0, 1));
    // Index 7 is past the last reported input. The next event read belongs to the position input,
    // which shows that nothing went out here.
    m_socket->SendCardInputState(kTac1, 7);  // nothing
    // Inputs of the position itself go out with an empty card name; index 11 becomes number 12,
    // the highest one reported.
    m_socket->SendPositionInput(11);
    EXPECT_EQ(NextEvent(), io("", 12, 0, 1));
    m_socket->SendPositionInput(12);  // nothing

    // One call sends six events, one for each output in ascending order, whether the output is on
    // or off.
    m_socket->SendCardOutputStates(kTac1);
    for (int output = 1; output <= 6; ++output) {
        EXPECT_EQ(NextEvent(), io("TAC1", output, 1, output == 1 || output == 3 ? 1 : 0)) << output;
    }
    m_socket->SendPositionOutput(13, 1);
    EXPECT_EQ(NextEvent(), io("", 14, 1, 1));
}

TEST_F(CUdpControlTest, FillsNameFieldsToTheirRoom) {
    EventsUpToIdentity();
    // Up to 14 characters: a 14-character name has no terminator.
    m_socket->SendSelectState("ABCDEFGHIJKLMNOP", 1, 0);
    EXPECT_EQ(NextEvent(), CDatagramBuilder(1012).Text("ABCDEFGHIJKLMN").Int(1).Int(0).Done());
    // At most 13 characters: always terminated.
    m_socket->SendLineState("ABCDEFGHIJKLMNOP", 1);
    EXPECT_EQ(NextEvent(), CDatagramBuilder(1006).Text("ABCDEFGHIJKLM").Int(1).Done());
    // The call text cut at the length given.
    m_socket->SendCallDetails("0123456789", 4, "5551234", "", "LINE1");
    // Each text fills its whole field however short it is, so the datagram has a fixed size: 8 +
    // 768 + 32 + 32 + 14 = 854 bytes.
    EXPECT_EQ(NextEvent(),
              CDatagramBuilder(1013).Text("0123", 768).Text("5551234", 32).Text("", 32).Text("LINE1").Done());
    // A line answered at a position in the position map, none at another address.
    m_socket->SendLineAnswered(0x8F, "LINE1");
    m_socket->SendLineAnswered(kPos2, "LINE1");
    EXPECT_EQ(NextEvent(), CDatagramBuilder(1005).Text("LINE1").Text("POS2").Done());
    m_socket->SendMicMuteState(1);
    m_socket->SendMicMuteState(0);
    // Mute on and mute off are two event types without a body, not one event with a state.
    EXPECT_EQ(NextEvent(), CDatagramBuilder(1007).Done());
    EXPECT_EQ(NextEvent(), CDatagramBuilder(1008).Done());
}

TEST_F(CUdpControlTest, ReportsAReceiversStateByItsOwnName) {
    EventsUpToIdentity();
    // The low half of the argument selects the card and the high half the receiver on it, here 3,
    // which gives the name RX3.
    m_socket->SendChannelRxState(kRx1 | 3U << 16);
    const std::vector<uint8_t> event = NextEvent();
    ASSERT_EQ(event.size(), 26U);
    // The name starts at byte 12, after the 8-byte header and a 4-byte field that this test leaves
    // unchecked: 12 + 14 = 26.
    const std::vector<uint8_t> name(event.begin() + 12, event.end());
    EXPECT_EQ(name, std::vector<uint8_t>({'R', 'X', '3', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(CUdpControlTest, TheServiceDropsEventsWithoutASocketAndForwardsThemWithOne) {
    // Port 0 lets the system pick a free local port, so this socket cannot clash with the
    // fixture's own. Constructing the service opens no socket yet.
    CUdpControlService service(CUdpControlSocket::Ports{0, m_peer.localPort()});
    EXPECT_FALSE(service.Exists());
    service.SendCardInputState(kTac1 | 6 << 16, 6);  // no socket: nothing, no crash
    service.CreateAndStart();
    ASSERT_TRUE(service.Exists());
    ASSERT_TRUE(service.Socket()->IsCreated());
    // The service's new socket has heard nobody, so the identify is handed straight to it; its
    // 30-byte answer must be read before any other event.
    service.Socket()->OnDatagram(CDatagramBuilder(1).Done());
    EXPECT_EQ(NextEvent().size(), 30U);
    service.SendCardInputState(kTac1 | 6 << 16, 6);
    EXPECT_EQ(NextEvent(), CDatagramBuilder(1004).Text("TAC1").Int(7).Int(0).Int(1).Done());
    service.Delete();
    EXPECT_FALSE(service.Exists());
}

TEST_F(CUdpControlTest, TheDispatchersNotificationsReachTheCompanion) {
    CUdpControlService service(CUdpControlSocket::Ports{0, m_peer.localPort()});
    CRecordingDispatchFrameHost frame;
    CNotificationDispatcher dispatcher(frame);
    frame.AttachTo(dispatcher);
    dispatcher.SetTargets(&service);
    auto* trc = dynamic_cast<CRtTrcInfo*>(Card(kTac1));
    ASSERT_NE(trc, nullptr);
    // 0x3B is 111011 in binary: only bit 2 is clear, and a clear bit means active.
    trc->GetAuxIo().SetInputs(0x3B);  // input 2 active
    trc->GetAuxIo().SetRelays(0x00);

    dispatcher.OnCommand(NotifyId::ExternalInput, kTac1 | 2 << 16);  // no socket yet: nothing
    service.CreateAndStart();
    service.Socket()->OnDatagram(CDatagramBuilder(1).Done());
    ASSERT_EQ(NextEvent().size(), 30U);
    // The parameter packs the card index in the low half and the input index in the high half;
    // input 2 is reported as number 3.
    dispatcher.OnCommand(NotifyId::ExternalInput, kTac1 | 2 << 16);
    EXPECT_EQ(NextEvent(), CDatagramBuilder(1004).Text("TAC1").Int(3).Int(0).Int(1).Done());
    // This notification carries no card, only input 4 in the high half, so it is reported as the
    // position's own input 5.
    dispatcher.OnCommand(NotifyId::LocalRelayInput, 4 << 16);
    EXPECT_EQ(NextEvent(), CDatagramBuilder(1004).Text("").Int(5).Int(0).Int(1).Done());

    // The telephone cards' inputs and relays are reported as the radio cards' are.
    for (const auto& [index, name] : {std::pair{kLines, "LINES"}, std::pair{kE911, "E911"}}) {
        CAuxIoState* io = CardAuxIo(Card(index));
        ASSERT_NE(io, nullptr) << name;
        io->SetInputs(0x3D);  // input 1 active
        io->SetRelays(0x20);  // output 6 on
        dispatcher.OnCommand(NotifyId::ExternalInput, index | 1 << 16);
        EXPECT_EQ(NextEvent(), CDatagramBuilder(1004).Text(name).Int(2).Int(0).Int(1).Done()) << name;
        // Only the card index is passed: the notification does not say which relay changed, so all
        // six outputs are reported.
        dispatcher.OnCommand(NotifyId::RelayOnOff, index);
        for (int output = 1; output <= 6; ++output) {
            EXPECT_EQ(NextEvent(),
                      CDatagramBuilder(1004).Text(name).Int(output).Int(1).Int(output == 6 ? 1 : 0).Done())
                << name << " output " << output;
        }
    }
    // Detaches the service, which the dispatcher holds by pointer, before the locals are
    // destroyed.
    dispatcher.SetTargets(nullptr);
}

}  // namespace

TEST_F(CUdpControlTest, TheServiceCarriesTheSelectionsEventsAndDeselectCommand) {
    CCapturingTxThread tx;
    // The selection is shared by the whole process, so it is reset before and after the test to
    // keep other tests independent.
    ResetSelectionState();
    CUdpControlService service(CUdpControlSocket::Ports{0, m_peer.localPort()});
    service.CreateAndStart();
    ASSERT_TRUE(service.Exists());
    service.Socket()->OnDatagram(CDatagramBuilder(1).Done());
    EXPECT_EQ(NextEvent().size(), 30U);

    auto data = Function(47, BIND_TRC, 0, 1);
    CSelectHndlr select;
    // The handler gets a bare pointer; data is declared before it and therefore outlives it.
    select.m_pFunctionData = data.get();
    select.RegisterHandler();
    int event = 1;
    ASSERT_EQ(select.CanPress(event), 1);
    select.OnKey(nullptr, event, nullptr, 1);
    EXPECT_EQ(NextEvent(), CDatagramBuilder(1012).Text("TAC1").Int(1).Int(0).Done());

    // Command 3 unselects every channel through the selection.
    service.Socket()->OnDatagram(CDatagramBuilder(3).Done());
    EXPECT_EQ(NextEvent(), CDatagramBuilder(1012).Text("TAC1").Int(0).Int(0).Done());
    // Both records of the selection must agree: the overall count and the channel's own state.
    EXPECT_EQ(SelectionCount(), 0);
    EXPECT_EQ(GetChannelSelectState(Card(kTac1), 0), 0);
    service.Delete();
    ResetSelectionState();
}

TEST_F(CUdpControlTest, AChannelCellsSelectReachesTheCompanionAsEvent1012) {
    CCapturingTxThread tx;
    ResetSelectionState();
    CUdpControlService service(CUdpControlSocket::Ports{0, m_peer.localPort()});
    service.CreateAndStart();
    service.Socket()->OnDatagram(CDatagramBuilder(1).Done());
    EXPECT_EQ(NextEvent().size(), 30U);

    auto data = std::make_unique<CChannelCell>();
    data->m_wBindingKind = BIND_TRC;
    data->m_card.m_wSlot = 1;
    data->m_wTxBindingKind = BIND_ABOVE;
    CChannelCellHndlr cell;
    cell.m_pFunctionData = data.get();
    cell.RegisterHandler();
    cell.InitHandler();
    cell.OnRightButton(1);
    EXPECT_EQ(NextEvent(), CDatagramBuilder(1012).Text("TAC1").Int(1).Int(0).Done());
    SetSimulSelectMode(true);
    cell.OnRightButton(1);
    // In simulselect mode the same press reports 0 and 1 where the plain select reported 1 and 0.
    EXPECT_EQ(NextEvent(), CDatagramBuilder(1012).Text("TAC1").Int(0).Int(1).Done());
    service.Delete();
    ResetSelectionState();
}
