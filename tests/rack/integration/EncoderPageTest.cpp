// Pages typed on the encoder keys and sent at a position against the rack:
// each paging packet reaches the channel's card byte for byte, and the
// card's answers (busy with the position's transmit, then free once the
// page has played, or the talk-delay report of a page another follows),
// back through the status thread and the main frame's dispatch, move the
// stack's rows on: "Stacked", "SENDING", "Sent".
#include <gtest/gtest.h>

#include <signal.h>

#include <string>
#include <vector>

#include "model/cards/CCardDef.h"
#include "tests/rack/integration/CRackSession.h"

namespace {

// The stack rows the probe reported, in order ("N TEXT").
std::vector<std::string> EncoderRows(const CChildProcess& probe) {
    std::vector<std::string> rows;
    const CProbeLines lines(probe);
    for (const std::string& line : lines.Lines()) {
        if (line.rfind("encoder row ", 0) == 0) {
            rows.push_back(line.substr(12));
        }
    }
    return rows;
}

// The 1+1 page "012" in plan 0 at -10 dBm from the PIC at 0:1 to FIRE (0:5),
// up to its talk-delay byte; the audio slot the rack gave follows.
std::string Page012(const char* talkDelay) {
    return std::string("00 05 00 01 02 08 15 00 00 00 00 00 13 3A 20 86 03 E8 00 00 0B 7A 20 86 0B B8 ") +
           talkDelay;
}

const char* const kStacked = "Fire Tones         012            Stacked";
const char* const kSending = "Fire Tones         012            SENDING";
const char* const kSent = "Fire Tones         012            Sent";

class RackEncoder : public testing::Test {
protected:
    // Starts the position with its encoder keys, `pages` pages stacked.
    CChildProcess& StartWithPages(int pages) {
        EXPECT_TRUE(m_session.StartRack({"0:1"})) << m_session.Describe();
        CChildProcess& probe =
            m_session.StartProbe(0, {"--status", "on", "--encoder", "5:" + std::to_string(pages)});
        EXPECT_TRUE(WaitForProbeLine(probe, "state 10")) << m_session.Describe();
        probe.Signal(SIGUSR1);  // Format, then 0 1 2 Enter for each page
        EXPECT_TRUE(WaitForProbeLine(probe, "encoder stacked " + std::to_string(pages)))
            << m_session.Describe();
        return probe;
    }

    CRackSession m_session{{{"POS 1", kCardTypePic, 0, 1}, {"FIRE", kCardTypeTrc, 0, 5}}, ""};
};

TEST_F(RackEncoder, APageTypedAndSentGoesOutByteForByteAndEndsSent) {
    CChildProcess& probe = StartWithPages(1);
    probe.Signal(SIGUSR1);  // Send pressed
    ASSERT_TRUE(WaitForProbeLine(probe, std::string("encoder row 0 ") + kSent)) << m_session.Describe();
    EXPECT_TRUE(m_session.SentStarting("0:1", Page012("00"))) << m_session.Describe();
    EXPECT_EQ(EncoderRows(probe),
              (std::vector<std::string>{std::string("0 ") + kStacked, std::string("0 ") + kSending,
                                        std::string("0 ") + kSent}))
        << m_session.Describe();
    probe.Signal(SIGUSR1);  // Send released
    ASSERT_TRUE(WaitForProbeLine(probe, "encoder send release 1")) << m_session.Describe();
    EXPECT_TRUE(CProbeLines(probe).Has("encoder send press 1")) << m_session.Describe();
}

// Two stacked pages: the first keeps the channel for the next (talk delay
// 0x82) and is confirmed by the card's talk-delay report; the second then
// goes with the format's own talk delay and ends when the channel is free.
TEST_F(RackEncoder, StackedPagesGoOneAfterTheOther) {
    CChildProcess& probe = StartWithPages(2);
    probe.Signal(SIGUSR1);  // Send pressed
    ASSERT_TRUE(WaitForProbeLine(probe, std::string("encoder row 1 ") + kSent)) << m_session.Describe();
    EXPECT_TRUE(m_session.SentStarting("0:1", Page012("82"))) << m_session.Describe();
    EXPECT_TRUE(m_session.SentStarting("0:1", Page012("00"))) << m_session.Describe();
    EXPECT_EQ(EncoderRows(probe),
              (std::vector<std::string>{std::string("0 ") + kStacked, std::string("1 ") + kStacked,
                                        std::string("0 ") + kSending, std::string("0 ") + kSent,
                                        std::string("1 ") + kSending, std::string("1 ") + kSent}))
        << m_session.Describe();
    const CProbeLines lines(probe);
    ASSERT_EQ(lines.TimesOf(std::string("encoder row 0 ") + kSent).size(), 1U);
    ASSERT_EQ(lines.TimesOf(std::string("encoder row 1 ") + kSent).size(), 1U);
    EXPECT_LE(lines.TimesOf(std::string("encoder row 0 ") + kSent)[0],
              lines.TimesOf(std::string("encoder row 1 ") + kSending)[0])
        << m_session.Describe();
}

}  // namespace
