/*
 * Feeds hand-built packets to one card object at a time and checks both its stored state and the
 * ordered text log of the calls it makes outward. A test builds a card, seeds fault bits and card
 * state, hands over a report, then compares the recorder's strings with an exact list. In those
 * strings R and C carry an error code raised or cleared at a location, and P carries a posted
 * message number with its parameter. Status reports act as differences against the stored fault
 * bytes, so seeding has to come before the report. Later tests cover self-test results, locking
 * around outward calls, reset and the packed status image.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "model/cards/CCardDef.h"
#include "model/cards/CardServices.h"
#include "platform/TickCount.h"
#include "tests/support/CCardLockProbe.h"
#include "tests/support/CClockGuard.h"
#include "tests/support/CInstalledService.h"
#include "tests/support/CRecordingServices.h"
#include "tests/support/CardPacketBuilder.h"

namespace {

// Cage 2, slot 5: location 37, notification parameter (2 << 4) | 5 = 37.
constexpr uint16_t kCage = 2;
constexpr uint16_t kSlot = 5;
constexpr uint16_t kLocation = 37;

// Cage and slot are written straight into the card because ClearFaultBits has a form that takes no
// location and must work out 37 from them. The reset runs here, before a test seeds anything,
// since it zeroes fault bits and card state and would wipe values set earlier.
std::unique_ptr<CCardDef> MakeCard(int type) {
    auto card = std::make_unique<CCardDef>(type);
    card->m_card.m_wCage = kCage;
    card->m_card.m_wSlot = kSlot;
    card->ResetStatus();
    return card;
}

// A status report from source 0: opcode 0x20, two status bytes.
std::vector<uint8_t> StatusPacket(uint8_t a, uint8_t b) {
    // The first status byte is compared with fault byte 1 and the second with fault byte 2.
    return CardPacketOf(0x20, 0, {a, b}, 0);
}

// One row of the status table: fault1, fault2 and cardState are seeded before the report, statusA
// and statusB form the report, and the rest is the expected outcome.
struct StatusCase {
    const char* name;
    int type;
    uint8_t fault1;
    uint8_t fault2;
    int32_t cardState;
    uint8_t statusA;
    uint8_t statusB;
    // Compared as a whole vector, so a changed order or a repeated call fails the row just as a
    // missing one does.
    std::vector<std::string> calls;
    // Not simply a copy of the status byte: a CIC sent 0x7C keeps 0 here, because those bits carry
    // no meaning for that type.
    uint8_t fault1After;
    // A seeded 0x80 survives a report of 0. It is the marker that does not count as a fault, so
    // 0x82 losing 0x02 already leaves the card fault free.
    uint8_t fault2After;
    int32_t stateAfter;
};

}  // namespace

// (card type, fault bytes, card state, status bytes) -> the error log calls
// and notifications in order, and the fault bytes and card state after.
TEST(CardStatusTest, StatusChangeRaisesClearsAndPosts) {
    // Most bits act on edges, but the supply bits 0x20 and 0x40 are judged as a pair: one alone
    // raises 106 or 107 and clears 215, both raise 215 and clear the other two, and an unchanged
    // 0x20 raises 106 again. The number of posts fits how many clears leave no fault: from 0x20
    // both supply clears do, giving two posts, while from 0x60 the first still leaves 0x40, giving
    // one. Message 32834 appears where the state goes from 1 or 4 to 0, and 32871 where it is
    // already 0.
    const std::vector<StatusCase> cases = {
        {"quiet report on a ready card", kCardTypePic, 0, 0, 0, 0, 0, {}, 0, 0, 0},
        {"reset marker counts as no fault", kCardTypeTrc, 0, 0x80, 0, 0, 0, {}, 0, 0x80, 0},
        {"CIC: last fault down, card not ready",
         kCardTypeCic,
         0x01,
         0,
         1,
         0,
         0,
         {"L@37", "P32834:37", "C202@37", "L@37"},
         0,
         0,
         0},
        {"CIC: last fault down, card ready",
         kCardTypeCic,
         0x01,
         0,
         0,
         0,
         0,
         {"L@37", "P32871:37", "C202@37", "L@37"},
         0,
         0,
         0},
        {"TRC: last fault down, the supply clears post twice more",
         kCardTypeTrc,
         0x01,
         0,
         0,
         0,
         0,
         {"L@37", "P32871:37", "C202@37", "L@37", "P32871:37", "L@37", "P32871:37", "L@37"},
         0,
         0,
         0},
        {"TRC: clean report on a card that is not ready",
         kCardTypeTrc,
         0,
         0,
         4,
         0,
         0,
         {"L@37", "P32834:37", "L@37", "P32871:37", "L@37"},
         0,
         0,
         0},
        {"supply A failed", kCardTypeTrc, 0, 0, 0, 0x20, 0, {"R106@37", "C215@37"}, 0x20, 0, 0},
        {"supply A still failed: raised again",
         kCardTypeTrc,
         0x20,
         0,
         0,
         0x20,
         0,
         {"R106@37", "C215@37"},
         0x20,
         0,
         0},
        {"supply B failed", kCardTypeTri, 0, 0, 0, 0x40, 0, {"R107@37", "C215@37"}, 0x40, 0, 0},
        {"supply B failed on a card off line: not announced ready",
         kCardTypeTrc,
         0,
         0,
         3,
         0x40,
         0,
         {"R107@37", "C215@37"},
         0x40,
         0,
         3},
        {"supply A to supply B", kCardTypeTrc, 0x20, 0, 0, 0x40, 0, {"R107@37", "C215@37"}, 0x40, 0, 0},
        {"both supplies failed",
         kCardTypePic,
         0,
         0,
         0,
         0x60,
         0,
         {"R215@37", "C106@37", "C107@37"},
         0x60,
         0,
         0},
        {"supply A back",
         kCardTypeTrc,
         0x20,
         0,
         0,
         0,
         0,
         {"C106@37", "C215@37", "L@37", "P32871:37", "L@37", "P32871:37", "L@37"},
         0,
         0,
         0},
        {"both supplies back",
         kCardTypeAdc,
         0x60,
         0,
         0,
         0,
         0,
         {"C106@37", "C215@37", "C107@37", "C215@37", "L@37", "P32871:37", "L@37"},
         0,
         0,
         0},
        {"supply back, another fault stays",
         kCardTypeTrc,
         0x24,
         0,
         0,
         0x04,
         0,
         {"C106@37", "C215@37"},
         0x04,
         0,
         0},
        {"PIC: A bit 4 is the backup bus", kCardTypePic, 0, 0, 0, 0x10, 0, {"R404@37"}, 0x10, 0, 0},
        {"TRC: A bit 4 is the retry count", kCardTypeTrc, 0, 0, 0, 0x10, 0, {"R209@37"}, 0x10, 0, 0},
        {"CIC: A bits 2 to 6 ignored", kCardTypeCic, 0, 0, 0, 0x7C, 0, {"L@37"}, 0, 0, 0},
        {"DSP and CPLD up together", kCardTypeQpl, 0, 0, 0, 0x03, 0, {"R202@37", "R203@37"}, 0x03, 0, 0},
        {"one of two faults down", kCardTypePic, 0x03, 0, 0, 0x01, 0, {"C203@37"}, 0x01, 0, 0},
        {"GSC buffers", kCardTypeTrTel, 0, 0, 0, 0x0C, 0, {"R207@37", "R208@37"}, 0x0C, 0, 0},
        // The supply step comes before the later rows and finds no fault yet.
        {"PIC: T1 output overflow",
         kCardTypePic,
         0,
         0,
         0,
         0x80,
         0,
         {"L@37", "P32871:37", "L@37", "P32871:37", "R204@37"},
         0x80,
         0,
         0},
        {"CIC: T1 output overflow", kCardTypeCic, 0, 0, 0, 0x80, 0, {"R204@37"}, 0x80, 0, 0},
        {"CIC: PIC not responding", kCardTypeCic, 0, 0, 0, 0, 0x01, {"R134@37"}, 0, 0x01, 0},
        {"PIC: CIC not responding",
         kCardTypePic,
         0,
         0,
         0,
         0,
         0x01,
         {"L@37", "P32871:37", "L@37", "P32871:37", "R131@37"},
         0,
         0x01,
         0},
        {"PIC: T1 retry count",
         kCardTypePic,
         0,
         0,
         0,
         0,
         0x02,
         {"L@37", "P32871:37", "L@37", "P32871:37", "R206@37"},
         0,
         0x02,
         0},
        {"TRI: voter interface",
         kCardTypeTri,
         0,
         0,
         0,
         0,
         0x02,
         {"L@37", "P32871:37", "L@37", "P32871:37", "R214@37"},
         0,
         0x02,
         0},
        {"CIC: T1 retry count", kCardTypeCic, 0, 0, 0, 0, 0x02, {"R206@37"}, 0, 0x02, 0},
        {"TRI: voter interface back",
         kCardTypeTri,
         0,
         0x82,
         0,
         0,
         0x80,
         {"L@37", "P32871:37", "C214@37", "L@37"},
         0,
         0x80,
         0},
        {"QTI: B bits without a base meaning",
         kCardTypeQti,
         0,
         0,
         0,
         0,
         0x03,
         {"L@37", "P32871:37", "L@37", "P32871:37", "L@37"},
         0,
         0,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new recorder and a new card for each row keep calls and fault bits from leaking into
        // the next one.
        CRecordingServices services;
        auto card = MakeCard(c.type);
        card->SetFaultBits(1, c.fault1);
        card->SetFaultBits(2, c.fault2);
        card->SetCardState(c.cardState);
        // The call gets the type and location as arguments besides the card itself, so both must
        // match what MakeCard set up.
        card->CheckStatusChange(TheErrorReportHost(), kLocation, c.type, StatusPacket(c.statusA, c.statusB));
        EXPECT_EQ(services.Calls(), c.calls);
        EXPECT_EQ(card->GetFaultByte(1), c.fault1After);
        EXPECT_EQ(card->GetFaultByte(2), c.fault2After);
        EXPECT_EQ(card->GetCardState(), c.stateAfter);
    }
}

// The editor installs no services: the same steps run and call nothing.
TEST(CardStatusTest, WithoutServicesNothingIsCalled) {
    auto card = MakeCard(kCardTypeTrc);
    // Seeds a falling edge on 0x01 to go with the rising 0x20 in the report, so raising and
    // clearing both run with a null host. The final 0x20 shows that the fault byte is still
    // maintained.
    card->SetFaultBits(1, 0x01);
    card->SetCardState(1);
    card->CheckStatusChange(nullptr, kLocation, kCardTypeTrc, StatusPacket(0x20, 0));
    // No self-test report was taken, so the result bits are still 0 from the reset, which counts
    // as failed tests on this type. The null host is therefore met on the raising path as well.
    card->CheckSelfTest(nullptr, kLocation, kCardTypeTrc);
    EXPECT_EQ(card->GetFaultByte(1), 0x20);
}

TEST(CardStatusTest, ShortReportChangesNothing) {
    CRecordingServices services;
    auto card = MakeCard(kCardTypeTrc);
    card->SetFaultBits(1, 0x01);
    // The byte at index 6 counts the payload, here 1, so the second status byte is absent. Had the
    // lone 0 been accepted, the seeded 0x01 would have been cleared and calls logged.
    const std::vector<uint8_t> shortPacket = {0, 0, 0, 0, 0x20, 0, 1, 0};
    card->CheckStatusChange(TheErrorReportHost(), kLocation, kCardTypeTrc, shortPacket);
    card->TakeStatus(shortPacket);
    EXPECT_TRUE(services.Calls().empty());
    EXPECT_EQ(card->GetFaultByte(1), 0x01);
    // Three bytes end before even the opcode at index 4, and the answer has to be "no change"
    // rather than a read past the end.
    EXPECT_EQ(card->StatusChanged(std::vector<uint8_t>{0, 0, 0}), 0);
}

TEST(CardStatusTest, EdgeStepAndFaultSelectors) {
    CRecordingServices services;
    auto card = MakeCard(kCardTypeTrc);
    // The arguments run new bits, old bits, mask, fault byte selector, location, error code, host.
    // Here 0x04 goes from clear to set, so 213 is raised and byte 2 gains the bit.
    card->UpdateFaultBit(0x04, 0x00, 0x04, 2, kLocation, 213, TheErrorReportHost());
    card->UpdateFaultBit(0x04, 0x04, 0x04, 2, kLocation, 213, TheErrorReportHost());  // no edge
    EXPECT_EQ(card->GetFaultByte(2), 0x04);
    // The falling edge removes the last fault, so the ready notification is posted before the log
    // entry for 213 is cleared.
    card->UpdateFaultBit(0x00, 0x04, 0x04, 2, kLocation, 213, TheErrorReportHost());
    EXPECT_EQ(services.Calls(), (std::vector<std::string>{"R213@37", "L@37", "P32871:37", "C213@37"}));

    // Selectors other than 1 and 2 address no byte: setting through 3 and clearing through 0 both
    // leave the fault bytes as they were.
    card->SetFaultBits(3, 0xFF);
    EXPECT_EQ(card->GetFaultByte(1), 0);
    EXPECT_EQ(card->GetFaultByte(2), 0);
    card->SetFaultBits(1, 0x01);
    card->ClearFaultBits(0, 0x01);
    EXPECT_EQ(card->GetFaultByte(1), 0x01);

    // Leaves the 0x80 marker in byte 2, unlike ResetStatus, which leaves that byte at 0.
    card->ResetFaults();
    EXPECT_EQ(card->GetFaultByte(1), 0);
    EXPECT_EQ(card->GetFaultByte(2), 0x80);
    // The short form clears at the card's own location through the installed log.
    services.Clear();
    card->SetFaultBits(2, 0x01);
    card->SetCardState(1);
    // No location is passed, so the 37 in the expected calls comes from cage 2 and slot 5.
    // Dropping the last fault in state 1 gives 32834, and no C entry appears because this form is
    // given no error code.
    card->ClearFaultBits(2, 0x01);
    EXPECT_EQ(services.Calls(), (std::vector<std::string>{"L@37", "P32834:37"}));
}

namespace {

// Stands in for the revision lookup by accepting exactly one revision string, whatever card type
// is asked about.
class CFixedRevision : public CCardRevisionCheck {
public:
    explicit CFixedRevision(std::string latest) : m_latest(std::move(latest)) {}
    bool IsLatestRevision(int, std::string_view revision) const override { return revision == m_latest; }

private:
    std::string m_latest;
};

// Self-test bits have the opposite sense to fault bits: a set bit means the test passed. So 0x1F
// is a full pass of the first byte, and 0x1E, with bit 0 clear, raises 101.
struct SelfTestCase {
    const char* name;
    int type;
    uint8_t selfTest1;
    uint8_t selfTest2;
    std::vector<std::string> calls;
};

}  // namespace

TEST(CardStatusTest, SelfTestRaisesFailedTests) {
    // The second byte counts for some types only: 0x00 there raises 112 and 113 on a PIC but
    // nothing on a TRC.
    const std::vector<SelfTestCase> cases = {
        {"all passed", kCardTypeTrc, 0x1F, 0x00, {}},
        {"flash checksum", kCardTypeTrc, 0x1E, 0x00, {"R101@37"}},
        {"everything failed on a TRC",
         kCardTypeTrc,
         0x00,
         0x00,
         {"R101@37", "R102@37", "R103@37", "R104@37", "R105@37"}},
        {"PIC T1 tests", kCardTypePic, 0x1F, 0x00, {"R112@37", "R113@37"}},
        {"CIC T1 controller", kCardTypeCic, 0x1F, 0x04, {"R113@37"}},
        {"PIC passed", kCardTypePic, 0xFF, 0x0C, {}},
        {"old software", kCardTypeQpl, 0x1F, 0x00, {"R401@37"}},
    };
    CFixedRevision latest("B12");
    // The guard is given the address of latest, so latest is declared first and, by reverse
    // destruction order, outlives it.
    CCardRevisionCheckGuard installed(&latest);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRecordingServices services;
        auto card = MakeCard(c.type);
        // The row is picked out by its name, so renaming "old software" would send the accepted
        // B12 and the expected 401 would not appear.
        const std::string revision = std::string(c.name) == "old software" ? "B11" : "B12";
        // The payload count of 6 covers three revision characters, the hardware revision 7 and the
        // two self-test bytes.
        const std::vector<uint8_t> report = {0,
                                             0,
                                             0,
                                             0,
                                             0x20,
                                             0,
                                             6,
                                             static_cast<uint8_t>(revision[0]),
                                             static_cast<uint8_t>(revision[1]),
                                             static_cast<uint8_t>(revision[2]),
                                             7,
                                             c.selfTest1,
                                             c.selfTest2};
        // Must come before CheckSelfTest, which is handed no packet and judges the results stored
        // in the card.
        card->TakeStatus(report);
        card->CheckSelfTest(TheErrorReportHost(), kLocation, c.type);
        EXPECT_EQ(services.Calls(), c.calls);
        EXPECT_EQ(card->GetHardwareRevision(), 7);
        EXPECT_EQ(card->GetSoftwareRevision(), revision);
    }
}

// Neither the error log nor the poster is ever reached with the card locked.
TEST(CardStatusTest, CardLockIsFreeWhileCallingOut) {
    CRecordingServices services;
    auto card = MakeCard(kCardTypePic);
    CCardLockProbe probe(services);
    probe.Watch(card.get());
    card->SetCardState(1);
    card->SetFaultBits(1, 0x23);
    // Against the seeded 0x23 this report drops 0x01, 0x02 and 0x20 while raising 0x10, 0x40 and
    // both low bits of byte 2. The clean report after it takes those down again, so raising,
    // clearing and posting all happen under the probe.
    card->CheckStatusChange(TheErrorReportHost(), kLocation, kCardTypePic, StatusPacket(0x50, 0x03));
    card->CheckStatusChange(TheErrorReportHost(), kLocation, kCardTypePic, StatusPacket(0, 0));
    card->CheckSelfTest(TheErrorReportHost(), kLocation, kCardTypePic);
    // Guards against an empty pass: zero locked calls would prove nothing if hardly any calls had
    // been made.
    EXPECT_GT(services.Calls().size(), 10u);
    EXPECT_EQ(probe.LockedCalls(), 0);
}

TEST(CardStatusTest, StatusChangedLooksAtDspAndCpldBits) {
    auto card = MakeCard(kCardTypeTrc);
    EXPECT_EQ(card->StatusChanged(StatusPacket(0x01, 0)), 1);
    EXPECT_EQ(card->StatusChanged(StatusPacket(0x04, 0)), 0);
    // With 0x01 stored, repeating it or dropping it returns 0. Just a DSP or CPLD bit that newly
    // appears counts, which is why 0x02 in the last check returns 1 although 0x01 falls in the
    // same report.
    card->SetFaultBits(1, 0x01);
    EXPECT_EQ(card->StatusChanged(StatusPacket(0x01, 0)), 0);
    EXPECT_EQ(card->StatusChanged(StatusPacket(0x00, 0)), 0);
    EXPECT_EQ(card->StatusChanged(StatusPacket(0x02, 0)), 1);
}

TEST(CardStatusTest, ResetStateAndRevisionWhileNotResponding) {
    // Set before the card exists, then moved to 7000 ahead of the reset, so the checked times can
    // come from the reset alone and not from construction.
    CClockGuard clock(5000);
    auto card = MakeCard(kCardTypeTrc);
    card->SetSoftwareRevision("A07");
    card->SetInService(1);
    card->SetStartupState(6);
    card->SetFaultBits(2, 0x03);
    // Replaces the revision A07 with A08 and fills the hardware and self-test fields with nonzero
    // values, so the zeros checked later are the reset's work. The opcode at index 4 is 0 here, so
    // TakeStatus does not depend on it being 0x20.
    card->TakeStatus(std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 6, 'A', '0', '8', 3, 0x1F, 0xFF});
    clock.SetTicks(7000);
    card->ResetStatus();
    EXPECT_EQ(card->GetInService(), 0);
    EXPECT_EQ(card->GetStartupState(), 0);
    EXPECT_EQ(card->GetCardState(), 0);
    // After a reset 255 is the last message value, which keeps it distinct from a received 0.
    EXPECT_EQ(card->GetLastMessage(), 255);
    EXPECT_EQ(card->GetLastMessageTime(), 7000u);
    EXPECT_EQ(card->GetResetTime(), 7000u);
    EXPECT_EQ(card->GetHardwareRevision(), 0);
    EXPECT_EQ(card->GetSelfTestByte(1), 0);
    EXPECT_EQ(card->GetFaultByte(2), 0);
    EXPECT_EQ(card->IsEepromValid(), 0);
    EXPECT_EQ(card->GetSoftwareRevision(), "A08");  // the revision stays
    // In this state the getter yields three blanks, the width of a revision, instead of the A08
    // that had outlived the reset.
    card->SetCardState(CRtCardDef::kCardNotResponding);
    EXPECT_EQ(card->GetSoftwareRevision(), "   ");
    clock.SetTicks(9000);
    card->SetLastMessage(0x83);
    EXPECT_EQ(card->GetLastMessage(), 0x83);
    EXPECT_EQ(card->GetLastMessageTime(), 9000u);
}

namespace {
// Audio slots are stored by the runtime classes; a test card stores them directly.
class CSlotCard : public CCardDef {
public:
    explicit CSlotCard(int type) : CCardDef(type) {}
    void PutSlots(std::array<uint8_t, 4> slots) { m_audioSlots = slots; }
};
}  // namespace

TEST(CardStatusTest, PackedStatusCarriesAllButTheFourthSlot) {
    CSlotCard source(kCardTypePic);
    source.TakeStatus(std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 6, 'C', '0', '1', 2, 0x1F, 0x0C});
    source.SetFaultBits(1, 0x21);
    source.SetFaultBits(2, 0x81);
    source.PutSlots({9, 10, 11, 12});
    // These three values are wider than their packed form on purpose: 7 is reduced to 1, 0x1234 to
    // its low byte 0x34, and 0x0203 to 0x03.
    source.SetInService(7);
    source.SetStartupState(0x1234);
    source.SetCardState(0x0203);
    std::array<uint8_t, CRtCardDef::kPackedStatusSize> packed{};
    // SaveStatus is called with the card lock already held by the caller, whereas RestoreStatus
    // below is called without it.
    source.Lock();
    source.SaveStatus(packed);
    source.Unlock();
    // The 14 bytes are revision (3), hardware revision, self-test (2), faults (2), audio slots
    // (3), in service, startup state and card state. Changing the order on one side alone would
    // break the round trip below.
    EXPECT_EQ(packed,
              (std::array<uint8_t, 14>{'C', '0', '1', 2, 0x1F, 0x0C, 0x21, 0x81, 9, 10, 11, 1, 0x34, 0x03}));

    CCardDef target(kCardTypePic);
    target.ResetStatus();
    target.RestoreStatus(packed);
    EXPECT_EQ(target.GetSoftwareRevision(), "C01");
    EXPECT_EQ(target.GetHardwareRevision(), 2);
    EXPECT_EQ(target.GetSelfTestByte(2), 0x0C);
    EXPECT_EQ(target.GetFaultByte(1), 0x21);
    EXPECT_EQ(target.GetFaultByte(2), 0x81);
    // The fourth slot, 12 in the source, has no place in the image, so the restored card reads 0
    // there.
    EXPECT_EQ(target.GetAudioSlots(), (std::array<uint8_t, 4>{9, 10, 11, 0}));
    EXPECT_EQ(target.GetAudioSlot(4), 0);
    EXPECT_EQ(target.GetInService(), 1);
    EXPECT_EQ(target.GetStartupState(), 0x34);
    EXPECT_EQ(target.GetCardState(), 0x03);
}
