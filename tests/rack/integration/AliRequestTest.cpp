// An ALI data request between two positions against one rack: the request
// one position sends reaches the QTI card that controls the ALI link, and
// the ALI the rack answers with shows on that position's ALI display; the
// other position, which asked for nothing, shows nothing. Cards outside
// cage 0 are addressed by their full card index both ways.
#include <gtest/gtest.h>

#include <signal.h>

#include <string>
#include <vector>

#include "model/cards/CCardDef.h"
#include "model/cards/CPicInfo.h"
#include "model/sysmap/CQelMap.h"
#include "tests/rack/integration/CRackSession.h"
#include "tests/support/HexText.h"

namespace {

// The QTI at card index `qti` (hardware id 9) reports ALI data for position
// id "01" to the PIC at card index `pic`: opcode 0x32, sub-type 7, two
// acknowledge bytes, the position id, one block of one, the text.
std::string AliReport(uint8_t pic, uint8_t qti, const std::string& text) {
    std::vector<uint8_t> packet = {0x00, pic,  0x90, qti, 0x32, 0x38, 0x00,
                                   0x00, 0x00, '0',  '1', 0x01, 0x00, static_cast<uint8_t>(text.size())};
    packet.insert(packet.end(), text.begin(), text.end());
    packet[6] = static_cast<uint8_t>(packet.size() - 7);
    return HexText(packet);
}

// Gives the position card `position` the ALI position id "01" and makes the
// QTI card `qti` the ALI controller, with requests of 10 digits.
::testing::AssertionResult UseQtiForAli(const CRackSession& session, const std::string& position,
                                        const std::string& qti) {
    const auto mapPath = session.Root() / "GROUPS" / "QELMAP.DAT";
    CQelMap map;
    if (!map.Load(mapPath)) {
        return ::testing::AssertionFailure() << "cannot read " << mapPath;
    }
    auto* pic = dynamic_cast<CPicInfo*>(map.m_qelInfo.LookupCard(position));
    if (pic == nullptr) {
        return ::testing::AssertionFailure() << "no position card " << position;
    }
    pic->m_podInfo.m_strE911AliPosId = "01";
    map.m_qelInfo.m_strAliPrimary = qti;
    map.m_qelInfo.m_nAliRequestMode = 1;
    if (!map.Save(mapPath)) {
        return ::testing::AssertionFailure() << "cannot write " << mapPath;
    }
    return ::testing::AssertionSuccess();
}

TEST(RackAliRequest, TheRequestReachesTheQtiAndItsAnswerShowsOnTheGroupsDisplay) {
    CRackSession session(
        {{"POS 1", kCardTypePic, 0, 1}, {"POS 2", kCardTypePic, 0, 2}, {"QTI", kCardTypeQti, 0, 5}}, "");
    ASSERT_TRUE(session.Ready()) << session.Error();
    // POS 1 has ALI position id "01"; the QTI controls the ALI link and
    // requests take 10 digits.
    ASSERT_TRUE(UseQtiForAli(session, "POS 1", "QTI"));

    const std::string record = "    (406)555-1212 14:25 04/12 HELENA MT";
    const std::string report = AliReport(0x01, 0x05, record);
    ASSERT_TRUE(session.StartRack(
        {"0:1", "0:2"}, {"on 0:5 5e/a inject to 0:1 " + report, "on 0:5 5e/a inject to 0:2 " + report}))
        << session.Describe();
    CChildProcess& asking =
        session.StartProbe(0, {"--status", "on", "--ali", "4065551212"}, CRackSession::kFeatureSpeed);
    CChildProcess& other =
        session.StartProbe(1, {"--status", "on", "--ali", "4065550000"}, CRackSession::kFeatureSpeed);
    ASSERT_TRUE(WaitForProbeLine(asking, "state 10")) << session.Describe();
    ASSERT_TRUE(WaitForProbeLine(other, "state 10")) << session.Describe();

    asking.Signal(SIGUSR1);
    ASSERT_TRUE(WaitForProbeLine(asking, "ali requested")) << session.Describe();
    // The request to the QTI: the 10 digits, the position id, "95", the
    // check character and a carriage return.
    EXPECT_TRUE(session.Sent("0:1",
                             "00 05 00 01 5E 50 17 00 00 01 00 01 00 10 34 30 36 35 35 35 31 32 31 32 "
                             "30 31 39 35 32 0D"))
        << session.Describe();
    EXPECT_TRUE(WaitForProbeLine(asking, "ali shown " + record)) << session.Describe();
    EXPECT_TRUE(CProbeLines(asking).Has("notify 32909 -1")) << session.Describe();
    // The other position had no request pending: its display stays empty.
    EXPECT_FALSE(CProbeLines(other).Has("notify 32909 -1")) << session.Describe();
    EXPECT_FALSE(CProbeLines(other).Has("ali shown " + record)) << session.Describe();
}

// The position card at 3:4 (0x34) asks the QTI at 2:5 (0x25): both card
// indexes travel whole through the daemon and the rack, and the answer
// comes back to the asking position.
TEST(RackAliRequest, CardsOutsideTheFirstCageAreAddressedByTheirWholeIndex) {
    CRackSession session({{"POS 1", kCardTypePic, 3, 4}, {"QTI", kCardTypeQti, 2, 5}}, "");
    ASSERT_TRUE(session.Ready()) << session.Error();
    ASSERT_TRUE(UseQtiForAli(session, "POS 1", "QTI"));

    const std::string record = "    (406)555-1212 14:25 04/12 HELENA MT";
    ASSERT_TRUE(session.StartRack({"3:4"}, {"on 2:5 5e/a inject to 3:4 " + AliReport(0x34, 0x25, record)}))
        << session.Describe();
    CChildProcess& asking =
        session.StartProbe(0, {"--status", "on", "--ali", "4065551212"}, CRackSession::kFeatureSpeed);
    ASSERT_TRUE(WaitForProbeLine(asking, "state 10")) << session.Describe();

    asking.Signal(SIGUSR1);
    ASSERT_TRUE(WaitForProbeLine(asking, "ali requested")) << session.Describe();
    EXPECT_TRUE(session.Sent("3:4",
                             "00 25 00 34 5E 50 17 00 00 01 00 34 00 10 34 30 36 35 35 35 31 32 31 32 "
                             "30 31 39 35 32 0D"))
        << session.Describe();
    EXPECT_TRUE(WaitForProbeLine(asking, "ali shown " + record)) << session.Describe();
}

}  // namespace
