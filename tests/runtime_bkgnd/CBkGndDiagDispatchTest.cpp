/*
 * Feeds packets to the diagnostics processor as if another card had sent them, and checks what
 * each one sets off. The effects are read from the fixture's recorders: packets sent, notes
 * posted, host calls and active errors. A sent packet reads as hex: destination, source, opcode,
 * sub-type times eight, payload length, payload. sender.Take() hands over only what was sent since
 * the last take, while the host and note lists keep growing through a test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QObject>

#include "runtime/core/threads/CDiagReplySlot.h"
#include "tests/runtime_bkgnd/BkGndDiagFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class BkGndDiagDispatchTest : public BkGndDiagFixture {
protected:
    void SetUp() override {
        AddCards();
        MakeDiag();
        diag->ResumeSupervision();
    }
};

// Packets that reach no case, or a case without that sub-type: nothing is
// sent, posted, raised or asked.
TEST_F(BkGndDiagDispatchTest, PacketsWithoutACaseAreDropped) {
    struct Case {
        uint8_t opcode;
        uint8_t subtype;
    };
    const Case cases[] = {
        {133, 0},                                          // below the table
        {135, 0},                                          // in the table without a case
        {151, 1}, {153, 1}, {225, 0}, {227, 0}, {145, 0},  // a poll is not a reply
        {134, 2}, {136, 5}, {144, 0}, {146, 4}, {147, 2}, {148, 0}, {148, 3}, {149, 2}, {150, 0},
        {155, 0}, {157, 2}, {162, 1}, {192, 2}, {194, 6}, {195, 3}, {196, 2}, {224, 0}, {224, 4},
    };
    for (const Case& c : cases) {
        // The payload is never empty here, so a packet that has no effect was dropped for its
        // opcode or sub-type and not for missing bytes.
        Receive(kPrinter, c.opcode, c.subtype, {0x80, 0x80, 1, 2, 3, 4, 5, 6});
        EXPECT_THAT(sender.Take(), IsEmpty()) << int(c.opcode) << "/" << int(c.subtype);
    }
    EXPECT_THAT(notes.Calls(), IsEmpty());
    EXPECT_THAT(host.Calls(), IsEmpty());
    EXPECT_THAT(ActiveErrors(), IsEmpty());
}

TEST_F(BkGndDiagDispatchTest, AStandbyOrderIsTakenAndChangesNothing) {
    Receive(kPrinter, 134, 1, {0x23, 0x00});
    EXPECT_THAT(sender.Take(), IsEmpty());
    EXPECT_THAT(notes.Calls(), IsEmpty());
}

TEST_F(BkGndDiagDispatchTest, TheNetclockRaisesAndClearsItsErrorsAtTheSource) {
    // Sub-types 1 and 3 raise one error each, 2 and 4 clear them in the same order. The part after
    // the @ is the source address in decimal, so kPrinter, 0x12, shows as 18.
    Receive(kPrinter, 155, 1);
    Receive(kPrinter, 155, 3);
    EXPECT_THAT(ActiveErrors(), ElementsAre("411@18", "226@18"));
    Receive(kPrinter, 155, 2);
    Receive(kPrinter, 155, 4);
    EXPECT_THAT(ActiveErrors(), IsEmpty());
}

TEST_F(BkGndDiagDispatchTest, RepliesGoToTheirSlotAndItsWindowIsTold) {
    QObject window;
    T1TestReplySlot.SetWindow(&window);
    Receive(kPrinter, 147, 1, {7});
    T1TestReplySlot.SetWindow(nullptr);
    // With no window set the reply is still stored, so the slot ends up holding 8 while the host
    // list keeps the one call made for 7.
    Receive(kPrinter, 147, 1, {8});
    EXPECT_THAT(host.Calls(), ElementsAre("window:1036:0:0"));
    uint8_t stored[CDiagReplySlot::kMaxPacket] = {};
    // Seven header bytes and one payload byte make 8, and stored[7] is the first payload byte.
    ASSERT_EQ(T1TestReplySlot.GetPacket(stored), 8U);
    EXPECT_EQ(stored[7], 8);

    // A reply shorter than its length byte says is neither kept nor told:
    // the window would read the reply before it.
    T1TestReplySlot.SetWindow(&window);
    // The whole packet has 9 bytes and its length byte says 2, so the first 8 bytes lack one
    // payload byte.
    CCardPacket cut(kOwn, kPrinter, 147, 1, {9, 9});
    diag->DispatchPacket(cut.Bytes().first(8));
    T1TestReplySlot.SetWindow(nullptr);
    EXPECT_THAT(host.Calls(), ElementsAre("window:1036:0:0"));
    ASSERT_EQ(T1TestReplySlot.GetPacket(stored), 8U);
    EXPECT_EQ(stored[7], 8);
}

TEST_F(BkGndDiagDispatchTest, TheAliModemStatusIsAnsweredOnlyByTheControllingPosition) {
    Receive(kPrinter, 162, 0, {0xA1, 0xA2, 0x03, 0x04, 0x05});
    EXPECT_THAT(sender.Take(), IsEmpty());
    MakeScp();
    Receive(kPrinter, 162, 0, {0xA1, 0xA2, 0x03, 0x04, 0x05});
    // The answer is opcode 163 and returns the first two payload bytes to the sender.
    EXPECT_THAT(sender.Take(), ElementsAre("00 12 00 15 A3 00 02 A1 A2"));
    // The note's parameter packs the sender's low byte on top, then payload bytes 4, 3 and 2. It
    // is expected twice because the first packet, though unanswered, was noted too.
    const std::string param = std::to_string((0x12 << 24) | (0x05 << 16) | (0x04 << 8) | 0x03);
    EXPECT_THAT(notes.Calls(), ElementsAre("32925:" + param, "32925:" + param));
}

TEST_F(BkGndDiagDispatchTest, TheHundredthRestartCountRestartsTheProgram) {
    for (int i = 0; i < 99; ++i) {
        Receive(kPrinter, 159, 0, {0, 0, static_cast<uint8_t>(i)});
    }
    EXPECT_THAT(host.Calls(), IsEmpty());
    // The 99 packets before this one, numbered 0 to 98, have no effect; this is the hundredth.
    Receive(kPrinter, 159, 0, {0, 0, 99});
    EXPECT_THAT(host.Calls(), ElementsAre("program:21"));
}

TEST_F(BkGndDiagDispatchTest, ARestartCountWhileSuspendedStartsTheCountAgain) {
    for (int i = 0; i < 60; ++i) {
        Receive(kPrinter, 159, 0, {0, 0, static_cast<uint8_t>(i)});
    }
    diag->SuspendSupervision();
    Receive(kPrinter, 159, 0, {0, 0, 60});
    diag->ResumeSupervision();
    // Packets 61 to 159 are 99 counts, so the one that came during the suspension is not counted
    // itself. Had it been, 159 would already restart the program.
    for (int i = 61; i < 160; ++i) {
        Receive(kPrinter, 159, 0, {0, 0, static_cast<uint8_t>(i)});
    }
    EXPECT_THAT(host.Calls(), IsEmpty());
    Receive(kPrinter, 159, 0, {0, 0, 160});
    EXPECT_THAT(host.Calls(), ElementsAre("program:21"));
}

TEST_F(BkGndDiagDispatchTest, APacketShorterThanItsHeaderOrPayloadIsHarmless) {
    const uint8_t shortPacket[] = {0x00, 0x15, 0x00, 0x12, 0x91};
    diag->DispatchPacket(shortPacket);
    // Sub-type 1 of opcode 148 with a length byte of 7 and no payload behind it. The packet above
    // ends even before its sub-type byte.
    const uint8_t claimsMore[] = {0x00, 0x15, 0x00, 0x12, 0x94, 0x08, 0x07};
    diag->DispatchPacket(claimsMore);
    EXPECT_THAT(sender.Take(), IsEmpty());
}

}  // namespace
