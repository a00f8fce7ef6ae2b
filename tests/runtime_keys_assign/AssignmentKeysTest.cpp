/*
 * Drives the keys that put a channel on a numbered assignable channel of a position, and checks
 * what each step leaves behind. A position key selects whose numbers are meant, a channel key then
 * opens a pending mode, and a place holder pressed in that mode makes the assignment. The result
 * is looked for in the packet sent, the runtime map, the record kept on the position's card and
 * the look of the keys. Records count assignments from 0 while place holders and the map count
 * from 1, so number 5 is index 4.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "model/NotificationIds.h"
#include "model/functions/CAssignmentPlaceHolder.h"
#include "runtime/core/app/CNotificationDispatcher.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/cards/CAssignmentMap.h"
#include "runtime/core/status/CNotification.h"
#include "runtime/keys/assign/CAssignableChannelHndlr.h"
#include "runtime/keys/assign/CAssignmentPlaceHolderHndlr.h"
#include "runtime/keys/udp/CUdpControlService.h"
#include "tests/runtime_keys_assign/CAssignKeyTest.h"
#include "tests/support/CRecordingDispatchFrameHost.h"

namespace {

// An address holds the cage in its high four bits and the slot in its low four: cage 3 slot 5 is
// 0x35, and the TRC in cage 4 slot 5 is 0x45.
constexpr uint16_t kOtherPosition = 0x35;
constexpr uint16_t kTrc = 0x45;

class AssignmentKeysTest : public CAssignKeyTest {
protected:
    // The cards are added before Build and the keys made after it, so that the handlers are
    // created against a finished card table.
    AssignmentKeysTest() {
        AddCard<CPicInfo>("Console", 3, 4);
        AddCard<CPicInfo>("Dispatch 2", 3, 5);
        AddCard<CTrcInfo>("Fire", 4, 5);
        AddCard<CTriInfo>("Receivers", 4, 8);
        Build();
        m_otherPosition = Key(Function(5, BIND_PIC, 3, 5));
        m_ownPosition = Key(Function(5, BIND_LOCAL_POSITION));
        m_channel = Key(Function(4, BIND_TRC, 4, 5), "Fire Main");
    }

    // The number n counts from 1 and is not checked here, so a test can also ask for 0 or 65. A
    // nonzero lock makes a place holder that is already latched refuse another channel.
    std::unique_ptr<CRtFunction> PlaceHolder(uint16_t n, int locked = 0) {
        auto data = std::make_unique<CAssignmentPlaceHolder>();
        data->m_wBindingKind = BIND_ASSIGNABLE;
        data->m_wAssignableChannel = n;
        data->m_nAssignmentLock = locked;
        return Key(std::move(data));
    }
    // The own PIC's or another position's assignment record n - 1; none
    // when it is not assigned.
    std::optional<SAssignmentRecord> Stored(uint16_t position, int index) {
        // The cast gives null for a card that is not a PIC, which then reads the same as an index
        // without an assignment. The index counts from 0, so number 5 is asked for as 4.
        auto* pic = dynamic_cast<CRtPicInfo*>(Card(position));
        std::array<uint8_t, SAssignmentRecord::kSize> bytes{};
        if (pic == nullptr || pic->GetAssignment(index, bytes) == 0) {
            return std::nullopt;
        }
        return SAssignmentRecord::FromBytes(bytes);
    }
    // Gives the channel in the map's own form, with the card address in the low byte and the
    // receiver number above it: receiver 2 of card 0x48 is 0x0248. Where a test expects no entry,
    // it compares Lookup itself with nullptr.
    static uint16_t Mapped(uint16_t position, uint16_t n) {
        return ChannelKeyOf(ThePositionRuntime().AssignmentMap().Lookup(position, n));
    }

    std::unique_ptr<CRtFunction> m_otherPosition;
    std::unique_ptr<CRtFunction> m_ownPosition;
    std::unique_ptr<CRtFunction> m_channel;
};

TEST_F(AssignmentKeysTest, APlaceHolderStoredWithACardBindingLeavesNoEntryBehind) {
    // A damaged or hand-made screen can bind a place holder to a card: its
    // init registers it by type as well, and when it goes, the card's status
    // must not reach it any more.
    auto data = std::make_unique<CAssignmentPlaceHolder>();
    data->m_wBindingKind = BIND_TRC;
    data->m_card.m_wCage = 4;
    data->m_card.m_wSlot = 5;
    data->m_wAssignableChannel = 1;
    auto key = Key(std::move(data));
    // Counts the handlers registered for one address. GetNext moves pos on by reference, and the
    // loop ends when no position is left.
    const auto listed = [](uint16_t address) {
        int count = 0;
        for (auto pos = ResourceRegistry().GetHeadPosition(address); pos;) {
            ResourceRegistry().GetNext(pos);
            ++count;
        }
        return count;
    };
    // Taken while the key lives, as the reference for the count after it is gone. Other keys may
    // be listed for the same card, since m_channel is bound to it too, so the test looks for a
    // drop of one and not for zero.
    const int withKey = listed(kTrc);
    ASSERT_GE(withKey, 1);
    key.reset();
    EXPECT_EQ(listed(kTrc), withKey - 1);
    NotifyResourceHandlers(kTrc, 0, 0, 0, nullptr);  // reaches no freed handler
}

TEST_F(AssignmentKeysTest, AChannelKeyBeforeAnyPositionKeyShowsMessage852) {
    // Without a selected position the press is refused before a mode opens, so no later place
    // holder could complete it.
    EXPECT_EQ(Press(*m_channel), 0);
    EXPECT_EQ(m_messages.m_codes, (std::vector<int>{852}));
    EXPECT_EQ(GetPendingModeFunction(), nullptr);
}

TEST_F(AssignmentKeysTest, ChannelThenPlaceHolderAssignsAndTellsEveryPosition) {
    auto holder = PlaceHolder(5);
    // A second number on the same position shows that the look follows the number: 6 has to stay
    // dark when 5 is assigned.
    auto otherHolder = PlaceHolder(6);
    ASSERT_EQ(Press(*m_otherPosition), 1);
    EXPECT_EQ(SelectedAssignmentPosition(), kOtherPosition);
    ASSERT_EQ(Press(*m_channel), 1);
    EXPECT_EQ(GetPendingModeFunction(), m_channel.get());

    EXPECT_EQ(Press(*holder), 1);
    // Opcode 89 sub-type 1 to every position: n - 1, channel, position, flag.
    EXPECT_EQ(m_tx.m_packets, (std::vector<Bytes>{{0x80, 0x00, 0x00, 0x34, 89, 0x08, 0x0A, 0x04, 0x00, 0x45,
                                                   0x00, 0x35, 0x00, 0x01, 0x00, 0x00, 0x00}}));
    EXPECT_EQ(View(*holder).m_nState, 1);
    // The place holder takes over the caption of the channel key that opened the mode.
    EXPECT_EQ(View(*holder).m_latchedCaption, "Fire Main");
    EXPECT_EQ(View(*otherHolder).m_nState, 0);
    EXPECT_EQ(Mapped(kOtherPosition, 5), kTrc);
    ASSERT_TRUE(Stored(kOtherPosition, 4).has_value());
    EXPECT_EQ(Stored(kOtherPosition, 4)->channel, kTrc);
    EXPECT_EQ(Stored(kOtherPosition, 4)->position, kOtherPosition);
    // The place holder's release ends the mode and changes nothing more.
    EXPECT_EQ(Release(*holder), 1);
    EXPECT_EQ(GetPendingModeFunction(), nullptr);
    EXPECT_EQ(View(*m_channel).m_nState, 0);
    EXPECT_EQ(View(*holder).m_nState, 1);

    // Pressing and releasing the latched place holder clears the number.
    m_tx.m_packets.clear();
    // Outside the mode, a press on a latched place holder returns 0, which is no failure: the
    // release that follows returns 1, and the pair sends one packet. That packet repeats index 4
    // and position 0x35, with channel and flag both 0.
    EXPECT_EQ(Press(*holder), 0);
    EXPECT_EQ(Release(*holder), 1);
    EXPECT_EQ(m_tx.m_packets, (std::vector<Bytes>{{0x80, 0x00, 0x00, 0x34, 89, 0x08, 0x0A, 0x04, 0x00, 0x00,
                                                   0x00, 0x35, 0x00, 0x00, 0x00, 0x00, 0x00}}));
    EXPECT_EQ(View(*holder).m_nState, 0);
    EXPECT_EQ(View(*holder).m_latchedCaption, "");
    EXPECT_EQ(ThePositionRuntime().AssignmentMap().Lookup(kOtherPosition, 5), nullptr);
    EXPECT_FALSE(Stored(kOtherPosition, 4).has_value());
    EXPECT_TRUE(m_messages.m_codes.empty());
}

TEST_F(AssignmentKeysTest, AssigningTheOwnPositionMovesItsAssignableKeysToTheReceiver) {
    auto receiver = Key(Function(4, BIND_TRI, 4, 8, 2), "Rx 2");
    auto holder = PlaceHolder(5);
    // This key is bound to number 5 and not to a card, so which channel it works on depends on the
    // assignment made below.
    auto selectData = Function(47, BIND_ASSIGNABLE);
    selectData->m_wAssignableChannel = 5;
    auto select = Key(std::move(selectData));
    ASSERT_EQ(Press(*m_otherPosition), 1);
    // Selecting the own position takes the selection away from the other one, whose key goes dark.
    ASSERT_EQ(Press(*m_ownPosition), 1);
    EXPECT_EQ(View(*m_ownPosition).m_nState, 1);
    EXPECT_EQ(View(*m_otherPosition).m_nState, 0);

    ASSERT_EQ(Press(*receiver), 1);
    ASSERT_EQ(Press(*holder), 1);
    ASSERT_EQ(m_tx.m_packets.size(), 1U);
    // The receiver number goes in bits 12-15 of the channel.
    EXPECT_EQ((Bytes{m_tx.m_packets[0][9], m_tx.m_packets[0][10]}), (Bytes{0x48, 0x20}));
    // The same channel has two forms. The packet carries 0x2048, low byte first, and the map holds
    // 0x0248. The key bound to number 5 then resolves it to card 0x48 with sub-index 2.
    EXPECT_EQ(Mapped(kOwnAddress, 5), 0x0248);
    int subIndex = 0;
    EXPECT_EQ(select->GetHandler()->FindAssignedCard(subIndex), Card(0x48));
    EXPECT_EQ(subIndex, 2);
    EXPECT_EQ(select->GetKeyView()->GetChannelAssigned(), 1);
    EXPECT_EQ(View(*holder).m_latchedCaption, "Rx 2");
}

TEST_F(AssignmentKeysTest, ALockedLatchedPlaceHolderRefusesANewChannelButClears) {
    auto holder = PlaceHolder(7, 1);
    auto second = Key(Function(4, BIND_TRI, 4, 8, 1), "Rx 1");
    Press(*m_otherPosition);
    Press(*m_channel);
    // The lock does not hinder this first assignment, because the place holder is not latched yet.
    Press(*holder);
    Release(*holder);
    ASSERT_EQ(Mapped(kOtherPosition, 7), kTrc);
    m_tx.m_packets.clear();

    Press(*second);
    // The press is taken, hence the 1, but it is answered with message 850: no packet goes out and
    // number 7 keeps the TRC.
    EXPECT_EQ(Press(*holder), 1);
    EXPECT_EQ(m_messages.m_codes, (std::vector<int>{850}));
    EXPECT_TRUE(m_tx.m_packets.empty());
    EXPECT_EQ(Mapped(kOtherPosition, 7), kTrc);
    // This release and the next one together send a single packet and empty number 7, so the lock
    // stops a replacement but not a clearing.
    Release(*holder);

    Release(*holder);
    EXPECT_EQ(m_tx.m_packets.size(), 1U);
    EXPECT_EQ(ThePositionRuntime().AssignmentMap().Lookup(kOtherPosition, 7), nullptr);
}

TEST_F(AssignmentKeysTest, AnotherKeyEndsTheModeAndAnotherChannelStartsItsOwn) {
    auto other = Key(Function(4, BIND_TRI, 4, 8, 1), "Rx 1");
    // Bound to the same cage and slot as m_channel but a key of its own, so it shows that the look
    // follows the channel and not just the key pressed.
    auto twin = Key(Function(4, BIND_TRC, 4, 5), "Fire twin");
    Press(*m_otherPosition);
    Press(*m_channel);
    EXPECT_EQ(View(*twin).m_nState, 1);  // the channel's other keys follow
    // Another channel: its own mode begins.
    EXPECT_EQ(Press(*other), 1);
    EXPECT_EQ(GetPendingModeFunction(), other.get());
    EXPECT_EQ(View(*twin).m_nState, 0);
    // A key of no part in it ends the mode and goes on as usual.
    auto unrelated = Key(Function(42, BIND_NOT_BOUND));
    Press(*unrelated);
    EXPECT_EQ(GetPendingModeFunction(), nullptr);
    EXPECT_TRUE(m_tx.m_packets.empty());
}

// A remote record (32825) or a key naming an assignment outside 1 to 64
// changes nothing: not the map, not the card, not the keys.
TEST_F(AssignmentKeysTest, AnAssignmentIndexOutsideTheTableChangesNothing) {
    auto holder = PlaceHolder(1);
    auto status = Key(Function(6, BIND_NOT_BOUND));
    // Set directly, without a position key, and still in force for the place holder presses
    // further down.
    SetSelectedAssignmentPosition(kOtherPosition);
    CUdpControlService targets;
    // Indexes count from 0, so 64 is the first one past a table of 64 entries, and 0xFFFF is the
    // largest value the field can hold.
    for (const uint16_t index : {uint16_t{64}, uint16_t{65}, uint16_t{0xFFFF}}) {
        SCOPED_TRACE(index);
        SAssignmentRecord record{kOtherPosition, index, kTrc, 1, kOtherPosition};
        SRemoteAssignment remote{record.ToBytes()};
        targets.SetChannelAssignment(remote, "Fire Main");
        EXPECT_EQ(SetChannelAssignment(record, "Fire Main"), 0);
        // The inner table has to stay absent: a refused record may not even create an empty one
        // for the position.
        EXPECT_EQ(ThePositionRuntime().AssignmentMap().GetInner(kOtherPosition), nullptr);
        targets.ClearChannelAssignment(remote);
    }
    EXPECT_EQ(View(*holder).m_nState, 0);
    EXPECT_TRUE(View(*status).m_rows.empty());
    // Place holder numbers outside 1 to 64 neither assign nor clear.
    for (const uint16_t n : {uint16_t{0}, uint16_t{65}}) {
        auto outside = PlaceHolder(n);
        // Latching the view by hand makes the key look assigned, so the releases below have
        // something to clear if the number were accepted.
        View(*outside).m_nState = 1;
        Press(*m_channel);
        Press(*outside);
        Release(*outside);
        Release(*outside);
        EXPECT_TRUE(m_tx.m_packets.empty()) << n;
    }
    // Index 63 is the last one kept.
    SAssignmentRecord last{kOtherPosition, 63, kTrc, 1, kOtherPosition};
    targets.SetChannelAssignment(SRemoteAssignment{last.ToBytes()}, "Fire Main");
    // Index 63 in the record is number 64 in the map.
    EXPECT_EQ(Mapped(kOtherPosition, 64), kTrc);
}

// Opcode 89 from another position, as the main frame gets it (32825): an
// index of 64 leaves the map, the card and the place holders as they were.
TEST_F(AssignmentKeysTest, ARemoteAssignmentOfIndex64ThroughTheMainFrameChangesNothing) {
    auto holder = PlaceHolder(5);
    CRecordingDispatchFrameHost frame;
    CUdpControlService targets;
    CNotificationDispatcher dispatcher(frame);
    frame.AttachTo(dispatcher);
    dispatcher.SetTargets(&targets);
    Press(*m_otherPosition);
    // The bad index goes first and a good one second. The single entry found afterwards, number 5,
    // then comes from index 4, and the dispatcher reports both commands as handled.
    for (const uint16_t index : {uint16_t{64}, uint16_t{4}}) {
        SRemoteAssignment remote{SAssignmentRecord{kOtherPosition, index, kTrc, 1, kOwnAddress}.ToBytes()};
        EXPECT_TRUE(dispatcher.OnCommand(CNotification(NotifyId::RemotePositionAssignment, 0, remote)));
    }
    ASSERT_NE(ThePositionRuntime().AssignmentMap().GetInner(kOtherPosition), nullptr);
    EXPECT_EQ(ThePositionRuntime().AssignmentMap().GetInner(kOtherPosition)->size(), 1U);
    EXPECT_EQ(Mapped(kOtherPosition, 5), kTrc);
    EXPECT_FALSE(Stored(kOtherPosition, 63).has_value());
    EXPECT_EQ(View(*holder).m_nState, 1);
    // The record carries no caption; the one shown matches that of the fixture's key for the same
    // channel.
    EXPECT_EQ(View(*holder).m_latchedCaption, "Fire Main");
}

TEST_F(AssignmentKeysTest, RemoteAssignmentsReachTheStatusDisplayAndTheSelectedPlaceHolders) {
    auto holder = PlaceHolder(3);
    auto status = Key(Function(6, BIND_NOT_BOUND));
    CUdpControlService targets;
    Press(*m_otherPosition);
    SAssignmentRecord record{kOtherPosition, 2, kTrc, 1, kOwnAddress};
    targets.SetChannelAssignment(SRemoteAssignment{record.ToBytes()}, "Fire Main");
    // Index 9 is shown as number 10, and 0x1048 is receiver 1 of card 0x48 in the packet's form.
    // The empty caption leaves the last column of its row empty.
    SAssignmentRecord own{kOwnAddress, 9, 0x1048, 1, kOtherPosition};
    targets.SetChannelAssignment(SRemoteAssignment{own.ToBytes()}, "");
    EXPECT_EQ(View(*holder).m_nState, 1);
    EXPECT_EQ(View(*holder).m_latchedCaption, "Fire Main");
    // Every PIC's assignments, with the channel's Assignable Channel caption.
    EXPECT_EQ(View(*status).m_rows, (std::vector<std::string>{"Console|10|", "Dispatch 2|3|Fire Main"}));

    // A position that is no PIC of the card table: only the map keeps it.
    SAssignmentRecord stranger{0x77, 0, kTrc, 1, 0x77};
    EXPECT_EQ(SetChannelAssignment(stranger, "Fire Main"), 1);
    EXPECT_EQ(Mapped(0x77, 1), kTrc);
    EXPECT_EQ(View(*status).m_rows.size(), 2U);

    // The same record with its flag at 0 does the clearing. The Console row has to survive it, as
    // it belongs to another position.
    record.assigned = 0;
    targets.ClearChannelAssignment(SRemoteAssignment{record.ToBytes()});
    EXPECT_EQ(View(*holder).m_nState, 0);
    EXPECT_EQ(View(*status).m_rows, (std::vector<std::string>{"Console|10|"}));
}

}  // namespace
