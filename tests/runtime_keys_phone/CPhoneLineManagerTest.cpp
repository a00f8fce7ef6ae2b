/*
 * Drives a position's phone line controller through its parts (lines, dialer, ringing, conference,
 * barge-in) and checks what comes out: packets to the cards, notifications to the keys, message
 * codes and calls to the outside services. No card answers here, so a test plays the card's report
 * itself: it sets the line's state first and then calls OnLineTaken or OnLineIdle. The Take
 * functions empty what was captured, so a check sees just the traffic since the last take, and a
 * take whose result is dropped throws away the traffic of the setup. Packets are compared as hex
 * text, in which a card's address, the position's address 00 34 and the opcode come before the
 * command's own bytes.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <QCoreApplication>

#include "model/functions/OneFieldPhoneFunctions.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/frame/CRegistryKeyHost.h"
#include "runtime/keys/lines/CLineCallFields.h"
#include "runtime/keys/phone/CLineDialSequence.h"
#include "runtime/keys/phone/CPhoneControlHost.h"
#include "runtime/keys/phone/CPhoneLineKeyHost.h"
#include "runtime/keys/phone/PhoneLinesShownHere.h"
#include "runtime/keys/radio/CTransmitHndlr.h"
#include "runtime/keys/radio/TransmitOwnership.h"
#include "runtime/keys/udp/CUdpControlService.h"
#include "tests/runtime_keys_phone/CPhoneLineTest.h"
#include "tests/support/CDatagramBuilder.h"
#include "tests/support/CPositionRuntimeGuard.h"
#include "tests/support/CTestKeyView.h"

namespace {

// Line keys: line index << 8 | card index.
constexpr int kKeyE0 = 0x0025;
// Line index 2 on card 0x25: 2 << 8 | 0x25 = 0x0225, which the notification texts show in decimal
// as 549.
constexpr int kKeyE2 = 0x0225;

// Turns each packet into upper case hex bytes with a space between them, so that a failed
// comparison prints something readable. Bytes 0x00 and 0x25 become "00 25".
std::vector<std::string> Texts(const std::vector<Bytes>& packets) {
    std::vector<std::string> texts;
    for (const Bytes& packet : packets) {
        std::string text;
        for (const uint8_t byte : packet) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            // The first byte gets no space before it, so the text can equal a literal exactly.
            text += text.empty() ? "" : " ";
            text += kHex[byte >> 4];
            text += kHex[byte & 0x0F];
        }
        texts.push_back(text);
    }
    return texts;
}

}  // namespace

// Answering only sends a request. The packet names line index 2 and the position's telephone slot
// 9; the line stays idle and is not counted as on line until the card reports it.
TEST_F(CPhoneLineTest, AnswerTakesTheLineWithThePositionsTelephoneSlotAndWaitsForTheCard) {
    Manager().Lines().AnswerLine(Line("E2"));

    EXPECT_EQ(Texts(TakePackets()), std::vector<std::string>{"00 25 00 34 5E 00 02 02 09"});
    EXPECT_TRUE(TakeNotifications().empty());
    EXPECT_EQ(Line("E2")->GetLineState(), CPhoneLineManager::kLineIdle);
    EXPECT_FALSE(Manager().Lines().HasLinesOnline());
}

// In each of these states an answer ends in message 1 and changes nothing: no packet, no
// notification, no service call, no new line state.
TEST_F(CPhoneLineTest, AnswerOutsideRunningAndDemoModeSimulatesNothing) {
    for (const int state :
         {PS_STARTING_LOCAL_INIT, PS_WAITING_FOR_INIT, PS_SYSTEM_START_UP, PS_EXIT_REQUESTED}) {
        SCOPED_TRACE(state);
        ThePositionState().SetState(state);
        // The codes pile up over the loop, so they are cleared to let each state prove its own
        // single message.
        m_messages.m_codes.clear();

        Manager().Lines().AnswerLine(Line("E2"));

        EXPECT_EQ(m_messages.m_codes, std::vector<int>{1});
        EXPECT_TRUE(TakePackets().empty());
        EXPECT_TRUE(TakeNotifications().empty());
        EXPECT_TRUE(m_services.m_calls.empty());
        EXPECT_EQ(Line("E2")->GetLineState(), CPhoneLineManager::kLineIdle);
        EXPECT_FALSE(Manager().Lines().HasLinesOnline());
    }
}

// In demo mode the controller goes through the effects of the card's report within AnswerLine
// itself: the line is on line and owned when the call returns, unlike the running mode, where it
// is still idle then.
TEST_F(CPhoneLineTest, DemoModeAnswerPlaysTheCardsReportWithoutAPacket) {
    ThePositionState().SetState(PS_DEMO_MODE);

    Manager().Lines().AnswerLine(Line("E2"));

    EXPECT_TRUE(TakePackets().empty());
    const std::string key = std::to_string(kKeyE2);
    EXPECT_EQ(TakeNotifications(),
              (std::vector<std::string>{
                  "H103:2," + key + "+src", "H68:2,0+src", "H40:41,0+src", "H106:2,0+src", "H68:3,0+src",
                  "H124:1," + key + "+src", "H126:0," + key + "+src", "H125:0," + key + "+src",
                  "H107:0," + key + "+src", "H133:0," + key + "+src", "H129:0," + key + "+src",
                  "H78:0," + key + "+src", "H155:2," + key + "+src"}));
    // 52 is the position's own address 0x34 in decimal.
    EXPECT_EQ(m_services.m_calls, std::vector<std::string>{"answered E2@52"});
    EXPECT_EQ(Line("E2")->GetLineState(), CPhoneLineManager::kLineOnLine);
    EXPECT_EQ(Line("E2")->GetOwnerPosition(), kOwnAddress);
    EXPECT_EQ(Manager().Lines().FindOwnLineOnline(), Line("E2"));
}

// Taking a second line puts the first on hold at once, without waiting for a report, because the
// headset moves to the new line. When both lines carry the conference mark, the first stays on
// line and only the headset packet for the second goes out.
TEST_F(CPhoneLineTest, ASecondLineHoldsTheFirstUnlessBothAreInTheConference) {
    struct Case {
        const char* name;
        bool conferenced;
        std::vector<std::string> packets;
    };
    // In the packets 0x14 and 0x15 are the audio slots 20 and 21 of E0 and E1. The speaker byte
    // 0x0C is 12, from 22 - 10 with the default speaker 10 set by the fixture.
    const std::vector<Case> cases = {
        {"plain",
         false,
         // E0 on hold, back to its speaker (22 - 10) at level 0; E1 to the headset.
         {"00 25 00 34 5E 08 02 00 01", "FF FD 00 34 53 08 02 14 0C", "FF FD 00 34 51 08 02 14 00",
          "FF FD 00 34 5E 80 05 15 0F 15 14 01"}},
        {"both conferenced", true, {"FF FD 00 34 5E 80 05 15 0F 15 14 01"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh controller, so neither the count of lines on line nor the
        // conference of the case before can decide whether E0 is held.
        Manager().Reset();
        Manager().InitHandler();
        for (const char* name : {"E0", "E1"}) {
            // The lines belong to the card table and not to the controller, so their state and
            // conference mark are put back by hand.
            Line(name)->SetLineState(CPhoneLineManager::kLineIdle);
            Line(name)->SetConferenced(c.conferenced ? 'A' : 0);
        }
        PutOnLine(Line("E0"));
        Manager().Lines().OnLineTaken("E0");
        // The mark on the line and the membership in the controller's conference are two separate
        // things; this case sets both for E0.
        if (c.conferenced) {
            Manager().Conference().AddConferenceLine(Line("E0"));
        }
        // Drops the packets of the initialisation and of taking E0, leaving just what taking E1
        // causes.
        TakePackets();

        PutOnLine(Line("E1"));
        Manager().Lines().OnLineTaken("E1");

        EXPECT_EQ(Texts(TakePackets()), c.packets);
        EXPECT_EQ(Line("E0")->GetLineState(),
                  c.conferenced ? CPhoneLineManager::kLineOnLine : CPhoneLineManager::kLineOnHold);
    }
}

// With no other line on line there is nothing to hold, so one headset packet is enough. It carries
// E0's audio slot 20 (0x14).
TEST_F(CPhoneLineTest, TheFirstLineTakenTellsTheKeysAndTakesTheHeadset) {
    PutOnLine(Line("E0"));
    Manager().Lines().OnLineTaken("E0");

    EXPECT_EQ(TakeNotifications(),
              (std::vector<std::string>{"H68:2,0+src", "H40:41,0+src", "H106:2,0+src", "H68:3,0+src"}));
    EXPECT_EQ(Texts(TakePackets()), std::vector<std::string>{"FF FD 00 34 5E 80 05 14 0F 14 14 01"});
    EXPECT_EQ(Manager().Lines().GetLinesOnline(), 1);

    // The last line going idle gives the headset back to the line's speaker.
    Line("E0")->SetLineState(CPhoneLineManager::kLineIdle);
    // The state is already idle when the controller is told. The count then falls from 1 to 0, and
    // the packet names speaker 12 (0x0C), which is 22 - 10.
    Manager().Lines().OnLineIdle("E0");
    EXPECT_EQ(Texts(TakePackets()), std::vector<std::string>{"FF FD 00 34 5E 80 05 14 00 14 0C 00"});
    EXPECT_FALSE(Manager().Lines().HasLinesOnline());
}

// Only the packet is cut; the dial buffer keeps all 40 digits. The number's field holds 31
// characters and a closing zero, so the length byte is 0x21 = 33: one byte for the line index and
// 32 for the field.
TEST_F(CPhoneLineTest, ANumberGoesToTheCardCutTo31Characters) {
    PutOnLine(Line("E2"));
    Manager().Lines().OnLineTaken("E2");
    TakePackets();
    const std::string number = "1234567890123456789012345678901234567890";

    Manager().Dialer().DialNumber(number);

    std::vector<Bytes> packets = TakePackets();
    ASSERT_EQ(packets.size(), 1U);
    const Bytes head = {0x00, 0x25, 0x00, 0x34, 0x5E, 0x18, 0x21, 0x02};
    // The vector is filled with zeros and sized 8 + 31 + 1 = 40 bytes, so the byte after the
    // copied digits is already the closing zero.
    Bytes expected(head.size() + 31 + 1, 0);
    std::copy(head.begin(), head.end(), expected.begin());
    std::copy_n(number.begin(), 31, expected.begin() + head.size());
    EXPECT_EQ(packets[0], expected);
    EXPECT_EQ(Manager().Dialer().GetDialBuffer(), number);
}

// The dial buffer takes 127 digits. One more is refused as a whole: message 1108, no packet, and
// the buffer unchanged, so the buffer never holds a digit that was not sent.
TEST_F(CPhoneLineTest, The128thDigitIsRefusedWithTooManyDigits) {
    PutOnLine(Line("E0"));
    Manager().Lines().OnLineTaken("E0");
    TakePackets();
    for (int i = 0; i < 127; ++i) {
        Manager().Dialer().DialDigit('7');
    }
    std::vector<Bytes> packets = TakePackets();
    ASSERT_EQ(packets.size(), 127U);
    // Each digit goes out at once in a packet of its own, as its character code: 0x37 is '7',
    // after line index 0.
    EXPECT_EQ(Texts({packets.back()}), std::vector<std::string>{"00 25 00 34 5E 20 03 00 37 01"});
    EXPECT_TRUE(m_messages.m_codes.empty());

    Manager().Dialer().DialDigit('8');

    EXPECT_EQ(m_messages.m_codes, std::vector<int>{1108});
    EXPECT_TRUE(TakePackets().empty());
    EXPECT_EQ(Manager().Dialer().GetDialBuffer(), std::string(127, '7'));
}

// Releasing the call moves the dialled number from the dial buffer to the redial buffer. Before
// the first release the redial buffer is empty, and Redial answers with message 1109 instead of
// dialling.
TEST_F(CPhoneLineTest, RedialSendsTheNumberOfTheLastReleasedCall) {
    Manager().Dialer().Redial();
    EXPECT_EQ(m_messages.m_codes, std::vector<int>{1109});

    PutOnLine(Line("P1"));
    Manager().Lines().OnLineTaken("P1");
    Manager().Dialer().DialNumber("5551212");
    TakePackets();
    Manager().Lines().ReleaseLines();

    // 94 is opcode 0x5E, which filters out other traffic. The last bytes are line index 1 and 00
    // for a release, where a hold of the line sends 01.
    EXPECT_EQ(Texts(TakePackets(94)), std::vector<std::string>{"00 26 00 34 5E 08 02 01 00"});
    EXPECT_EQ(Manager().Dialer().GetDialBuffer(), "");
    EXPECT_EQ(Manager().Dialer().GetRedialBuffer(), "5551212");
    EXPECT_TRUE(CLineCallFields::IsReleasedByPosition(*Line("P1")));
    EXPECT_EQ(m_services.m_calls, std::vector<std::string>{"call P1"});

    // The card reports the line idle, a new call is taken and redialled.
    Line("P1")->SetLineState(CPhoneLineManager::kLineIdle);
    // The redial buffer has to outlive both the end of the old call and the start of the next one.
    Manager().Lines().OnLineIdle("P1");
    PutOnLine(Line("P1"));
    Manager().Lines().OnLineTaken("P1");
    TakePackets();
    Manager().Dialer().Redial();
    std::vector<Bytes> packets = TakePackets();
    ASSERT_EQ(packets.size(), 1U);
    // The digits start at byte 8, behind seven header bytes and the line index; seven digits fill
    // bytes 8 to 14.
    EXPECT_EQ(std::string(packets[0].begin() + 8, packets[0].begin() + 15), "5551212");
}

// The digits are not kept for later either: the buffer stays empty, so a line taken afterwards
// does not inherit them.
TEST_F(CPhoneLineTest, DialingIsNothingWithoutALineOnLine) {
    Manager().Dialer().DialNumber("911");
    Manager().Dialer().DialDigit('1');
    EXPECT_TRUE(TakePackets().empty());
    EXPECT_EQ(Manager().Dialer().GetDialBuffer(), "");
}

// With no card to finish the dialling, demo mode ends it from a timer after two seconds.
// Notification 103 carries 8 at the start and 9 at the end, both with the key of the line.
TEST_F(CPhoneLineTest, DemoDialingEndsFromATimerThatAResetStops) {
    ThePositionState().SetState(PS_DEMO_MODE);
    Manager().Lines().AnswerLine(Line("E0"));
    TakeNotifications();
    // The test raises the flag itself, so the 0 found later shows that the end of the dialling
    // cleared it.
    ThePositionState().m_nDialInProgress = 1;

    Manager().Dialer().DialNumber("5551212");

    const std::string key = std::to_string(kKeyE0);
    EXPECT_EQ(TakeNotifications(), (std::vector<std::string>{"H106:0,0+src", "H103:8," + key + "+src"}));
    // One second is ten ticks of the timed object list. After 10 ticks the dialling still runs,
    // after 20 it has ended.
    TickSeconds(1);
    EXPECT_TRUE(TakeNotifications().empty());
    EXPECT_EQ(ThePositionState().m_nDialInProgress.load(), 1);
    TickSeconds(1);
    EXPECT_EQ(TakeNotifications(), std::vector<std::string>{"H103:9," + key + "+src"});
    EXPECT_EQ(ThePositionState().m_nDialInProgress.load(), 0);
    EXPECT_TRUE(TakePackets().empty());

    // A dial whose controller is reset meanwhile never ends for it.
    Manager().Dialer().DialNumber("5551212");
    ThePositionState().m_nDialInProgress = 1;
    TakeNotifications();
    Manager().Reset();
    // Three seconds go well past the two that a dial takes. The flag still being 1 and the missing
    // notification show that the timer went with the reset.
    TickSeconds(3);
    EXPECT_TRUE(TakeNotifications().empty());
    EXPECT_EQ(ThePositionState().m_nDialInProgress.load(), 1);
}

// The limit is exclusive: at exactly 7000 ms since the ring stamp the line still rings, at 7001 ms
// it stops. Nothing happens at the moment the time runs out; it takes a call of UpdateRinging to
// notice.
TEST_F(CPhoneLineTest, ALineWithoutANewRingStampFor7SecondsStopsRinging) {
    Line("P0")->SetRinging(1);
    m_clock.AdvanceTicks(7000);
    EXPECT_EQ(Manager().Ringing().UpdateRinging(), 1);
    EXPECT_EQ(Line("P0")->IsRinging(), 1);
    TakeNotifications();

    m_clock.AdvanceTicks(1);
    EXPECT_EQ(Manager().Ringing().UpdateRinging(), 0);

    EXPECT_EQ(Line("P0")->IsRinging(), 0);
    // This notification carries -1 in place of a line key, so a receiver cannot learn from it
    // which line stopped.
    EXPECT_EQ(TakeNotifications(), std::vector<std::string>{"H125:3,-1+src"});
    EXPECT_EQ(m_services.m_calls, (std::vector<std::string>{"server P0", "stopped P0"}));
    EXPECT_EQ(m_services.m_tones.IsToneOn(), 0);
}

// The tone is chosen anew on each UpdateRinging from the lines that still ring: an E911 line wins
// over plain ones however many of those ring, and its end hands the tone back to a plain line.
TEST_F(CPhoneLineTest, AnE911RingSoundTakesOverAndKeepsTheToneWhileAnE911LineRings) {
    auto* qti = dynamic_cast<CQtiInfo*>(Card(kQti));
    auto* qpl = dynamic_cast<CQplInfo*>(Card(kQpl));
    ASSERT_NE(qti, nullptr);
    ASSERT_NE(qpl, nullptr);
    // Line infos count from 1 while the line names count from 0, so info 1 is P0 and info 2 is P1
    // here, and info 1 of the other card is E0.
    qpl->GetLineInfo(1)->m_nRingSound = 2;
    qpl->GetLineInfo(2)->m_nRingSound = 2;
    qti->GetLineInfo(1)->m_nRingSound = 5;
    // Gives the tone as "number/priority", such as "5/1" for sound 5 at the E911 priority 1, or
    // "off" when no tone sounds.
    auto tone = [this] {
        int number = -1;
        int priority = -1;
        m_services.m_tones.GetTone(number, priority);
        return m_services.m_tones.IsToneOn() != 0 ? std::to_string(number) + "/" + std::to_string(priority)
                                                  : "off";
    };

    struct Step {
        const char* line;
        int ringing;
        std::string tone;
    };
    // The rows build on each other: each starts from the ringing lines the rows before have left,
    // so their order matters.
    const std::vector<Step> steps = {
        {"P0", 1, "2/0"},  // a plain ring
        {"E0", 1, "5/1"},  // the E911 sound replaces it
        {"P1", 1, "5/1"},  // more plain rings change nothing
        {"E0", 0, "2/0"},  // no E911 line rings: back to the plain sound
        {"P0", 0, "2/0"},  // P1 still rings
        {"P1", 0, "off"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.line) + "=" + std::to_string(step.ringing));
        Line(step.line)->SetRinging(step.ringing);
        Manager().Ringing().UpdateRinging();
        EXPECT_EQ(tone(), step.tone);
    }
}

// Group names are compared with their case, and an empty name is not muted. A muted line keeps its
// ringing mark but does not count in UpdateRinging, which returns 0 for it.
TEST_F(CPhoneLineTest, ALineOfARingMutedGroupNeverStartsTheRingTone) {
    Manager().Ringing().AddRingMuteGroup("Admin");
    EXPECT_TRUE(Manager().Ringing().IsGroupRingMuted("Admin"));
    EXPECT_FALSE(Manager().Ringing().IsGroupRingMuted("admin"));
    EXPECT_FALSE(Manager().Ringing().IsGroupRingMuted(""));

    Line("P0")->SetRinging(1);
    Manager().Ringing().StartRingTone(Line("P0"));
    EXPECT_EQ(Manager().Ringing().UpdateRinging(), 0);
    EXPECT_EQ(m_services.m_tones.IsToneOn(), 0);

    Manager().Ringing().RemoveRingMuteGroup("Admin");
    // Once the group is no longer muted, the line that has been ringing all along can start the
    // tone without a new ring.
    Manager().Ringing().StartRingTone(Line("P0"));
    EXPECT_EQ(m_services.m_tones.IsToneOn(), 1);
}

// A line qualifies when it is idle long enough, its card is ready, it has a key here and its group
// matches. An empty group means any group; other names must match whole and with their case, so
// "admin" and "91" find nothing.
TEST_F(CPhoneLineTest, FindIdleLineSkipsALineIdleForLessThan3Seconds) {
    // Going on line and back to idle gives E0 a fresh idle time of 1000 s, which is what makes it
    // too recent.
    Line("E0")->SetLineState(CPhoneLineManager::kLineOnLine);
    Line("E0")->SetLineState(CPhoneLineManager::kLineIdle);
    CLineCallFields::SetPhoneCellHere(*Line("E1"), false);

    EXPECT_EQ(Manager().Lines().FindIdleLine("911"), Line("E2"));
    // Lines are searched by key, the line index before the card: P0 (0x0026) comes before E2
    // (0x0225), and E0 (0x0025) is still too recent.
    EXPECT_EQ(Manager().Lines().FindIdleLine(""), Line("P0"));
    EXPECT_EQ(Manager().Lines().FindIdleLine("Admin"), Line("P0"));
    EXPECT_EQ(Manager().Lines().FindIdleLine("admin"), nullptr);
    EXPECT_EQ(Manager().Lines().FindIdleLine("91"), nullptr);

    // Exactly three seconds are enough, and E0 is again the first line of its group.
    m_clock.AdvanceTime(3);
    EXPECT_EQ(Manager().Lines().FindIdleLine("911"), Line("E0"));
    // With the card no longer in state 0, the state the fixture gives a ready card, none of its
    // lines is offered although they are idle.
    Card(kQti)->SetCardState(3);
    EXPECT_EQ(Manager().Lines().FindIdleLine("911"), nullptr);
}

// The start time of the ring decides, not the order of the calls. The clock is therefore set back:
// P2 rings first in the code but at 2000 s, P3 and E1 later in the code but at 1990 s.
TEST_F(CPhoneLineTest, FindRingingLineTakesTheEarliestRingOfTheGroup) {
    m_clock.SetTime(2000);
    Line("P2")->SetRinging(1);
    m_clock.SetTime(1990);
    Line("P3")->SetRinging(1);
    Line("E1")->SetRinging(1);

    EXPECT_EQ(Manager().Lines().FindRingingLine("Admin"), Line("P3"));
    // Equal starts: the line met first in line order (E1 before P3).
    EXPECT_EQ(Manager().Lines().FindRingingLine(""), Line("E1"));
    EXPECT_EQ(Manager().Lines().FindRingingLine("Other"), nullptr);
}

// The letter is the rank of the own position among the position cards. The own card, 0x34, lies
// between 0x12 and 0x56 and so is the second of three, which gives 'B'.
TEST_F(CPhoneLineTest, ThePositionLetterFollowsThePositionMapOrder) {
    AddCard<CPicInfo>("Console 1", 1, 2);
    AddCard<CPicInfo>("Console 3", 5, 6);
    Build();

    Manager().InitHandler();

    EXPECT_EQ(Manager().Lines().GetPositionLetter(), 'B');
    // Every line goes to its default speaker at level 0 (eight lines, two commands each).
    EXPECT_EQ(TakePackets().size(), 16U);
}

// Screens ready again (a re-initialisation): the lines not talked on here
// go back to their speakers; the call on line keeps the headset, and the
// dialled digits, the conference and the count of lines on line stay.
TEST_F(CPhoneLineTest, ALaterScreensReadyKeepsTheCallGoing) {
    Manager().InitHandler();
    PutOnLine(Line("P1"));
    Manager().Lines().OnLineTaken("P1");
    // A dialled digit and a conference channel give the later checks something that a full reset
    // would lose.
    Manager().Dialer().DialDigit('5');
    Manager().Conference().AddConferenceChannel(Card(kTrc));
    TakePackets();

    Manager().ReinitHandler();

    const std::vector<Bytes> packets = TakePackets();
    EXPECT_EQ(packets.size(), 14U);  // seven lines, two commands each
    for (const Bytes& packet : packets) {
        // Byte 7 of these packets is the audio slot of the line being routed. Slot 31 would take
        // the call in progress off the headset.
        EXPECT_NE(packet.at(7), 31) << "P1's audio slot";
    }
    EXPECT_EQ(Manager().Lines().GetPositionLetter(), 'A');
    EXPECT_EQ(Manager().Dialer().GetDialBuffer(), "5");
    EXPECT_TRUE(Manager().Conference().IsConferenceActive());
    EXPECT_EQ(Manager().Lines().GetLinesOnline(), 1);
}

// Each new member is connected with every member already there, in both directions. The limit of 4
// counts lines and channels together: E0, P1, the channel and E3 fill it, and E2 is refused with
// message 1115.
TEST_F(CPhoneLineTest, ConferenceMembersAreConnectedWithEachOtherAndLimitedTo4) {
    Manager().InitHandler();
    TakePackets();
    // A single member has nobody to be connected with, so the conference becomes active without a
    // packet.
    Manager().Conference().AddConferenceLine(Line("E0"));
    EXPECT_TRUE(TakePackets().empty());
    EXPECT_TRUE(Manager().Conference().IsConferenceActive());

    Manager().Conference().AddConferenceLine(Line("P1"));
    // Each card gets the other line's audio slot: P1's card is told slot 20 (0x14) of E0, and E0's
    // card slot 31 (0x1F) of P1.
    EXPECT_EQ(Texts(TakePackets()), (std::vector<std::string>{"00 26 00 34 5E 40 04 01 01 00 14",
                                                              "00 25 00 34 5E 40 04 00 01 00 1F"}));

    Manager().Conference().AddConferenceChannel(Card(kTrc));
    // The channel's card is told both line slots, and both line cards are told its slot 40 (0x28).
    // The byte before the slot is 01 for the channel and 00 for a line.
    EXPECT_EQ(
        Texts(TakePackets()),
        (std::vector<std::string>{"00 07 00 34 5E 40 04 00 01 00 14", "00 07 00 34 5E 40 04 00 01 00 1F",
                                  "00 25 00 34 5E 40 04 00 01 01 28", "00 26 00 34 5E 40 04 01 01 01 28",
                                  "FF FD 00 34 48 00 03 00 07 03", "00 34 00 34 51 00 04 00 07 0F 01"}));

    Manager().Conference().RequestLineConference(Line("E3"));
    // A request goes to the line's card with line index 3, the letter 'A' (0x41) and the position
    // 0x0034. The line becomes a member only with the AddConferenceLine that follows.
    EXPECT_EQ(Texts(TakePackets()), std::vector<std::string>{"00 25 00 34 5E 38 05 03 01 41 00 34"});
    Manager().Conference().AddConferenceLine(Line("E3"));
    TakePackets();
    Manager().Conference().RequestLineConference(Line("E2"));
    EXPECT_TRUE(TakePackets().empty());
    EXPECT_EQ(m_messages.m_codes, std::vector<int>{1115});

    Manager().Conference().RemoveConferenceLine(Line("E3"));
    Manager().Conference().RemoveConferenceLine(Line("E0"));
    Manager().Conference().RemoveConferenceLine(Line("P1"));
    // The channel alone keeps the conference active; it ends when the last member of either kind
    // has gone.
    EXPECT_TRUE(Manager().Conference().IsConferenceActive());
    Manager().Conference().RemoveConferenceChannel(Card(kTrc), 1);
    EXPECT_FALSE(Manager().Conference().IsConferenceActive());
}

// The channels are shared by the whole conference, so releasing P0 must not drop them while E0
// waits on hold with its conference mark; the held caller would otherwise return to a conference
// without its channels.
TEST_F(CPhoneLineTest, ReleasingKeepsTheConferenceChannelsWhileAHeldLineIsInTheConference) {
    Manager().InitHandler();
    Manager().Conference().AddConferenceChannel(Card(kTrc));
    Line("E0")->SetConferenced('A');
    Line("E0")->SetLineState(CPhoneLineManager::kLineOnHold);
    PutOnLine(Line("P0"));
    Manager().Lines().OnLineTaken("P0");
    TakePackets();

    Manager().Lines().ReleaseLines();
    // 72 is opcode 0x48, the one sent for the channel when it joins or leaves; no such packet
    // means the channel was left alone.
    EXPECT_TRUE(TakePackets(72).empty());
    EXPECT_EQ(Manager().Conference().GetConferenceChannels().size(), 1U);

    Line("E0")->SetLineState(CPhoneLineManager::kLineIdle);
    Manager().Lines().ReleaseLines();
    // The last byte is 01 when the channel leaves; it was 03 when the channel joined.
    EXPECT_EQ(Texts(TakePackets(72)), std::vector<std::string>{"FF FD 00 34 48 00 03 00 07 01"});
    EXPECT_TRUE(Manager().Conference().GetConferenceChannels().empty());
    EXPECT_FALSE(Manager().Conference().IsConferenceActive());
}

// What a transmit key does depends on the conference. Without a channel OnTransmitKey returns 0
// and mutes the line on line (01) until the key is let go (00); with one it returns 1, keys the
// channel and takes the transmit ownership.
TEST_F(CPhoneLineTest, ATransmitMutesTheLinesOrKeysTheConferenceChannels) {
    PutOnLine(Line("E0"));
    Manager().Lines().OnLineTaken("E0");
    TakePackets();

    EXPECT_EQ(Manager().Conference().OnTransmitKey(1), 0);
    EXPECT_EQ(Texts(TakePackets()), std::vector<std::string>{"00 25 00 34 5E 30 02 00 01"});
    EXPECT_EQ(Manager().Conference().OnTransmitKey(0), 0);
    EXPECT_EQ(Texts(TakePackets()), std::vector<std::string>{"00 25 00 34 5E 30 02 00 00"});

    Manager().Conference().AddConferenceChannel(Card(kTrc));
    TakePackets();
    EXPECT_EQ(Manager().Conference().OnTransmitKey(1), 1);
    EXPECT_EQ(TransmitOwner(), &TransmitHelper());
    EXPECT_TRUE(TakePackets(94).empty()) << "the lines hear the radio transmit";
    // While the transmit is owned, a second key press is refused with message 210, but a release
    // is let through, since the transmit could not be ended otherwise.
    EXPECT_EQ(Manager().Conference().CanTransmit(1), 0);
    EXPECT_EQ(m_messages.m_codes, std::vector<int>{210});
    EXPECT_EQ(Manager().Conference().CanTransmit(0), 1) << "the unkey must get through";

    EXPECT_EQ(Manager().Conference().OnTransmitKey(0), 1);
    EXPECT_EQ(TransmitOwner(), nullptr);
    EXPECT_EQ(Manager().Conference().CanTransmit(1), 1);
}

// Joining a call of position 0x56 leaves that position as the owner. The own headset is switched
// to E2's audio slot 22 (0x16), and E2's card connects the line with the own telephone slot 9.
TEST_F(CPhoneLineTest, BargeInConnectsThePositionAndTellsTheKeys) {
    PutOnLine(Line("E2"), 0x0056);

    Manager().BargeIn().SetActiveLine(Line("E2"), 0);

    EXPECT_TRUE(Manager().BargeIn().IsActiveLine(Line("E2")));
    EXPECT_EQ(Manager().BargeIn().GetBargeInOwner(), 0x0056);
    EXPECT_EQ(Texts(TakePackets()), (std::vector<std::string>{"FF FD 00 34 5E 80 05 16 0F 16 14 01",
                                                              "00 25 00 34 5E 40 04 02 01 00 09"}));
    const std::string key = std::to_string(kKeyE2);
    EXPECT_EQ(TakeNotifications(),
              (std::vector<std::string>{"H103:28," + key + "+src", "H133:2," + key + "+src",
                                        "H134:2," + key + "+src"}));

    // Answering another line ends the barge-in first.
    Manager().Lines().AnswerLine(Line("E3"));
    // The order counts: the headset goes back to the speaker, E2 is disconnected from slot 9 (00
    // in place of 01), and only then is E3 requested.
    EXPECT_EQ(Texts(TakePackets()),
              (std::vector<std::string>{"FF FD 00 34 5E 80 05 16 00 16 0C 00",
                                        "00 25 00 34 5E 40 04 02 00 00 09", "00 25 00 34 5E 00 02 03 09"}));
    EXPECT_FALSE(Manager().BargeIn().HasActiveLine());
}

// The line is owned by another position in every case, so the state alone decides. A line in use
// sends nothing, which keeps a remote command from taking over a call in progress.
TEST_F(CPhoneLineTest, TheControlSocketTakesALineOnlyWhenItIsIdleOrOnHold) {
    struct Case {
        uint8_t state;
        size_t packets;
    };
    const std::vector<Case> cases = {{CPhoneLineManager::kLineIdle, 1},
                                     {CPhoneLineManager::kLineOnHold, 1},
                                     {CPhoneLineManager::kLineOnLine, 0}};
    CPhoneControlHost hooks(ThePositionRuntime());
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        PutOnLine(Line("P2"), 0x0056);
        // Must come after PutOnLine, which sets the line on line itself.
        Line("P2")->SetLineState(c.state);

        hooks.TakeLine(*Line("P2"));

        std::vector<Bytes> packets = TakePackets();
        ASSERT_EQ(packets.size(), c.packets);
        if (c.packets == 1) {
            EXPECT_EQ(Texts(packets), std::vector<std::string>{"00 26 00 34 5E 00 02 02 09"});
        }
    }
}

// Follows commands from datagram to packet, including the rule that one speed dial has to get its
// line before the next may seize another.
TEST_F(CPhoneLineTest, TheControlSocketPicksUpTheHeldLineAndLetsASpeedDialFinishItsLine) {
    // Qt allows one application object per process, so an existing one is used. The argument count
    // and list are static because the application object refers to them for as long as it lives.
    if (QCoreApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "test_runtime_keys_phone";
        static char* argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
    }
    CUdpControlService service(CUdpControlSocket::Ports{0, 0});
    service.CreateAndStart();
    ASSERT_TRUE(service.Exists());
    const auto command = [&service](const CDatagramBuilder& datagram) {
        // The datagram is handed straight to the socket's handler, so no network traffic or event
        // loop is needed.
        service.Socket()->OnDatagram(datagram.Done());
    };

    // Hold pickup (command 21, this position's held lines): P2, held here, is taken.
    CDatagramBuilder pickup(21);
    pickup.Int(0);
    command(pickup);
    EXPECT_TRUE(TakePackets().empty()) << "nothing is held";
    Line("P2")->SetLineState(CPhoneLineManager::kLineOnHold);
    // The pickup looks for lines held by this position, so the line needs the holder's address as
    // well as the hold state.
    Line("P2")->StampHold(kOwnAddress);
    command(pickup);
    EXPECT_EQ(Texts(TakePackets()), std::vector<std::string>{"00 26 00 34 5E 00 02 02 09"});
    // Takes P2 out of the hold state so that the speed dials below start without a held line.
    Line("P2")->SetLineState(CPhoneLineManager::kLineIdle);

    // Speed dial (command 23) with "Pickup Line": the first seizes an idle
    // Admin line; a second is dropped until that line's report has come.
    CDatagramBuilder dial(23);
    // The texts are written into fields of fixed width, 32 bytes for the number and 24 for the
    // group.
    dial.Text("5551234", 32).Int(1).Text("Admin", 24).Int(0);
    command(dial);
    const std::vector<Bytes> seized = TakePackets();
    ASSERT_EQ(seized.size(), 1U);
    command(dial);
    EXPECT_TRUE(TakePackets().empty()) << "a speed dial still waiting for its line took another";
    {
        // The line's report reaches the registered keys as the program's host sends it.
        CRegistryKeyHost registry;
        const CKeyHandlerHostGuard viaRegistry(&registry);
        // P0 is the first idle line of the group and so the one the first dial seized. Its address
        // in the report frees the sequence for the next dial.
        NotifyHandlers(107, CLineDialSequence::kEventLineState, Line("P0")->GetLineAddress(), nullptr);
    }
    command(dial);
    EXPECT_EQ(TakePackets().size(), 1U);
}

// Goes through a real key instead of calling the conference directly. The release has to pass
// CanPress although the transmit is owned by then; if it were refused, the conference would stay
// keyed.
TEST_F(CPhoneLineTest, ATransmitKeyThatKeyedTheConferenceUnkeysItOnRelease) {
    // The program's chain: the line controller's parts before the defaults.
    struct CInstalledFamilyHost {
        explicit CInstalledFamilyHost(CKeyFamilyHost* parts) { InstallKeyFamilyHost(parts); }
        // Takes the host out again even when a failed ASSERT leaves the test early. Copying is
        // forbidden because the end of a copy would remove the host while it is still needed.
        ~CInstalledFamilyHost() { InstallKeyFamilyHost(nullptr); }
        CInstalledFamilyHost(const CInstalledFamilyHost&) = delete;
        CInstalledFamilyHost& operator=(const CInstalledFamilyHost&) = delete;
    };
    CPhoneLineKeyHost parts(Manager());
    // Declared after the host it installs and so destroyed before it, which keeps the installed
    // pointer from outliving its object.
    const CInstalledFamilyHost installed(&parts);
    PutOnLine(Line("E0"));
    Manager().Lines().OnLineTaken("E0");
    Manager().Conference().AddConferenceChannel(Card(kTrc));
    TakePackets();
    auto view = std::make_unique<CTestKeyView>(Function(59, BIND_TRC, 0, 7), 1);
    // The plain pointer is taken before the view moves into the function, which owns it from then
    // on; it stays usable while the function lives.
    CTestKeyView* keyView = view.get();
    CRtFunction function(std::move(view));
    function.CreateHandler(0);
    CKeyPressHndlr* key = function.GetHandler();
    ASSERT_NE(key, nullptr);

    int press = 1;
    ASSERT_EQ(key->CanPress(press), 1);
    key->OnKey(keyView, press, nullptr, 0);
    EXPECT_EQ(TransmitOwner(), &TransmitHelper()) << "the conference holds the transmit";

    m_clock.AdvanceTicks(1000);
    int release = 0;
    EXPECT_EQ(key->CanPress(release), 1) << "the release must reach the conference";
    key->OnKey(keyView, release, nullptr, 0);
    EXPECT_EQ(TransmitOwner(), nullptr);
    EXPECT_EQ(Manager().Conference().CanTransmit(1), 1);
}

// The fixture has marked every line as shown here, so the check also proves that the marks of
// lines without a key are taken away. A key naming a line that does not exist has no effect.
TEST_F(CPhoneLineTest, OnlyTheLinesOfPhoneCellKeysAreShownHere) {
    CPhoneCell shown;
    shown.m_strLineName = "P1";
    CPhoneCell unknown;
    unknown.m_strLineName = "Nowhere";
    CKeyPressHndlr first;
    CKeyPressHndlr second;
    first.m_pFunctionData = &shown;
    second.m_pFunctionData = &unknown;
    FunctionTypeRegistry().Add(CPhoneLineManager::kTypePhoneCell, &first);
    FunctionTypeRegistry().Add(CPhoneLineManager::kTypePhoneCell, &second);

    MarkPhoneLinesShownHere();

    for (const auto& [key, line] : TheCardTable().LinesByKey()) {
        SCOPED_TRACE(line->GetName());
        EXPECT_EQ(CLineCallFields::HasPhoneCellHere(*line), line->GetName() == "P1");
    }
    // A ringing line without a key here neither rings nor is found.
    Line("P2")->SetRinging(1);
    EXPECT_EQ(Manager().Ringing().UpdateRinging(), 0);
    EXPECT_EQ(Manager().Lines().FindRingingLine(""), nullptr);
    // P0 and E0 are idle and come earlier in line order, yet P1 is chosen because it alone has a
    // key here.
    EXPECT_EQ(Manager().Lines().FindIdleLine(""), Line("P1"));
}

// A reset of the runtime clears the controller in place: the object keeps its address, so
// references to it stay valid, and it keeps its services while the mute groups, the conference and
// the microphone state go back to their start.
TEST(PhoneLineManagerPartTest, AResetOfTheRuntimeResetsTheControllerAndKeepsItsServices) {
    const CPositionRuntimeGuard runtime;
    CPhoneLineHost services;
    CPhoneLineManager& manager = ThePositionRuntime().Part<CPhoneLineManager>();
    manager.SetServices(&services);
    manager.Ringing().AddRingMuteGroup("G1");
    manager.Conference().SetConferenceActive(1);
    manager.Lines().SetMicrophoneMuted(1);

    ThePositionRuntime().Reset();

    EXPECT_EQ(&manager, &ThePositionRuntime().Part<CPhoneLineManager>());
    EXPECT_FALSE(manager.Ringing().IsGroupRingMuted("G1"));
    EXPECT_FALSE(manager.Conference().IsConferenceActive());
    EXPECT_EQ(manager.Lines().IsMicrophoneMuted(), 0);
    EXPECT_EQ(manager.GetServices(), &services);
    // The controller outlives the local services object, so the pointer is taken back before that
    // object is destroyed.
    manager.SetServices(nullptr);
}
