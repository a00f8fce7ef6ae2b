// The card settings, telephone card, punch block and encoder reports, and
// "All of the above", compared line by line with texts written by hand.

#include <fstream>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "editor/shell/core/CommandIds.h"
#include "editor/shell/reports/CReportFile.h"
#include "editor/shell/reports/CardSettingsReports.h"
#include "editor/shell/reports/EncoderReport.h"
#include "editor/shell/reports/PunchBlockReport.h"
#include "model/FunctionTypeIds.h"
#include "model/cards/CPicInfo.h"
#include "model/cards/CQplInfo.h"
#include "model/cards/CTrcInfo.h"
#include "model/cards/CTrcTelInfo.h"
#include "model/cards/CTriInfo.h"
#include "model/functions/CEncoderFormatCustom.h"
#include "model/functions/CEncoderSingleButton.h"
#include "model/functions/CEncoderToneStep.h"
#include "model/functions/EncoderFormats.h"
#include "platform/CRootFolder.h"
#include "tests/editor_reports/ReportFixture.h"
#include "tests/support/CRootFolderGuard.h"

namespace fs = std::filesystem;

namespace {

// Fills card maps and screens in memory, runs the report code on them and compares the text that
// comes out. Builders hand back lines, which Joined turns into text; writers leave files in the
// groups folder, which are read back. ExpectLines wants each given line to be present but ignores
// order and extra lines, so tests that care about order compare whole lists instead. The last
// tests follow the files further, into the joined report and to the viewer launch.
void ExpectLines(const std::string& text, const std::vector<std::string>& expected) {
    for (const std::string& line : expected) {
        EXPECT_TRUE(HasLine(text, line)) << "missing line [" << line << "] in\n" << text;
    }
}

// Each line gets a line end and two blanks in front, so expected texts carry two blanks more than
// the builder wrote. The text also starts with an empty line.
std::string Joined(const ReportLines& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += "\n  " + line;
    }
    return text;
}

TEST(ReportTextTest, ValueTexts) {
    // The stored numbers follow different rules. Relay ports count from zero up to 11, printed as
    // 12, and then 12 and 13 are the telephone relays. Ring sounds 0 and 1 have names, and from 2
    // on the number plus one is printed. Speakers print their number unchanged, with 0 for none. A
    // yes/no value of 2 is No, so it must not be tested as simply nonzero.
    const struct {
        std::string got;
        std::string want;
    } cases[] = {
        {RelayPortText(0), "1"},
        {RelayPortText(11), "12"},
        {RelayPortText(12), "Tel 1"},
        {RelayPortText(13), "Tel 2"},
        {RingSoundText(0), "Admin. Sound"},
        {RingSoundText(1), "E911 Sound"},
        {RingSoundText(2), "Sound 3"},
        {SpeakerText(0), "Unselect"},
        {SpeakerText(3), "Aux 3"},
        {BaudRateText(4), "4800"},
        {BaudRateText(7), "9600"},
        {StartMethodText(2), "Ground"},
        {StartMethodText(0), "Loop"},
        {YesNoText(1), "Yes"},
        {YesNoText(2), "No"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.got, c.want);
    }
}

class CardSettingsTest : public ReportFixture {};

TEST_F(CardSettingsTest, OperatorPosition) {
    // The name has 30 characters and its column 24, so it is cut after "LON" and the cage text
    // follows without a blank.
    auto& pic = AddCard<CPicInfo>("POSITION-WITH-A-VERY-LONG-NAME", kCardTypePic, 0, 0);
    CPodInfo& pod = pic.m_podInfo;
    // An empty group is printed as "(Default)".
    pod.m_strScreenGroup.clear();
    // This speaker counts from zero, so 2 is printed as "Aux 3". SpeakerText, by contrast, gives
    // "Aux 3" for 3.
    pod.m_nRingSoundSpeaker = 2;
    pod.m_nPttRelay = 12;
    pod.m_nPttRelayEnable = 1;
    pod.m_nPhoneRelay = 0;
    pod.m_nErrorRelay = 13;
    // Without a control the speaker loses its whole row, which the search for "Unselect Speaker"
    // below confirms.
    pod.GetSpkrOption(1)->m_nControl = CSpkrOptionData::kControlNone;
    CSpkrOptionData& monitor2 = *pod.GetSpkrOption(5);
    monitor2.m_nControl = 2;
    monitor2.m_nMinVolume = 10;
    monitor2.m_nMaxVolume = 90;
    monitor2.m_nDefaultVolume = 50;
    monitor2.m_nXmitMute = 1;
    ReportLines lines;
    EXPECT_EQ(BuildPicLines(map, 0, 0, lines), 1);
    const std::string text = Joined(lines);
    ExpectLines(text, {
                          "   PIC:  POSITION-WITH-A-VERY-LONCard Cage   1  Slot   1",
                          "  Screen Group" + std::string(35, ' ') + "(Default)",
                          "  Ring Speaker" + std::string(35, ' ') + "Aux 3",
                          "  PTT Relay" + std::string(15, ' ') + "Yes       Tel 1",
                          "  Phone Relay" + std::string(13, ' ') + "No        1",
                          "  Error Relay" + std::string(13, ' ') + "No        Tel 2",
                          "  " + Pad("Monitor2 Speaker", 21) + Pad("10", 7) + Pad("90", 7) + Pad("50", 11) +
                              Pad(" POT1", 11) + Pad("On", 11),
                      });
    EXPECT_EQ(text.find("Unselect Speaker"), std::string::npos)
        << "a speaker without volume control has no row";
    EXPECT_NE(text.find("  Select Speaker"), std::string::npos);
    // No card was added at slot 1, and the builder answers 0 for it.
    EXPECT_EQ(BuildPicLines(map, 0, 1, lines), 0);
}

TEST_F(CardSettingsTest, TransmitReceiveCard) {
    auto& trc = AddCard<CTrcInfo>("RADIO", kCardTypeTrc, 0, 1);
    // 42 is not a usual choice and comes out as "0.0 mA", while the 2 on the next line gives
    // "-20.0 mA".
    trc.m_nMonitorKeying = 42;
    trc.m_nRepeaterDisableKeying = 2;
    trc.m_nControlLines = 0;
    trc.m_nBusyActiveHigh = 1;
    trc.m_nMuteActiveHigh = 0;
    auto& tri = AddCard<CTriInfo>("TRI", kCardTypeTri, 0, 2);
    tri.m_receivers[1].m_strName = "RX-TWO";
    auto freq = std::make_unique<CFreqInfo>();
    freq->m_nKeyingTone = 2;
    // Numbered differently from the keying fields of the card: here 1 stands for "-20.0 mA", there
    // 2 does.
    freq->m_nDcCurrent = 1;
    freq->m_nMux = 1;
    freq->m_strName = "Dispatch";
    freq->m_strFccCode = "KA123";
    // The slot counts from zero but the receiver number from one, so slot 2 with receiver 2 finds
    // m_receivers[1], named "RX-TWO". A receiver has no frequency, hence "--" and an empty name in
    // its row.
    auto toTri = std::make_unique<CBusyMuteInfo>();
    toTri->m_nCardType = kCardTypeTri;
    toTri->m_wSlot = 2;
    toTri->m_nRcvrNumber = 2;
    toTri->m_nLocalBusy = 1;
    // Points to the same card as the entry after it but sets no flag. It is there to show that
    // such an entry gets no row.
    auto clear = std::make_unique<CBusyMuteInfo>();
    clear->m_nCardType = kCardTypeTrc;
    clear->m_wSlot = 1;
    // The row for a TRC entry shows the number and name of the frequency, here 1 and "Dispatch",
    // which a TRI row leaves out.
    auto toSelf = std::make_unique<CBusyMuteInfo>();
    toSelf->m_nCardType = kCardTypeTrc;
    toSelf->m_wSlot = 1;
    toSelf->m_nCrossMute = 1;
    freq->m_busyMuteList.push_back(std::move(toTri));
    freq->m_busyMuteList.push_back(std::move(clear));
    freq->m_busyMuteList.push_back(std::move(toSelf));
    // Emptied first so that the frequency added here is number 1 and the only one in the report.
    trc.m_freqList.clear();
    trc.m_freqList.push_back(std::move(freq));

    ReportLines lines;
    EXPECT_EQ(BuildTrcLines(map, 0, 1, lines), 1);
    const std::string text = Joined(lines);
    ExpectLines(
        text,
        {
            "   TRC:  RADIO" + std::string(19, ' ') + "Card Cage   1  Slot   2",
            "  " + Pad(Pad("Max. Frequencies", 21) + Pad(std::to_string(trc.m_nMaxFrequencies), 5), 35) +
                Pad("Control Lines", 20) + "2 Wire",
            "  " + Pad(Pad("Monitor", 21) + "  0.0 mA", 35) + Pad("Repeater Disable", 20) + "-20.0 mA",
            "  " + Pad(Pad("Busy Control ", 21) + "Off", 35) + Pad("Busy Active High ", 20) + "Yse",
            "  " + Pad(Pad("Mute Control ", 21) + "Off", 35) + Pad("Mute Active High ", 20) + "No",
            "  " + Pad("1", 6) + Pad("1850 F2", 14) + Pad("-20.0 mA", 12) + Pad("X", 5) +
                Pad("Dispatch", 23) + "KA123",
            "  Frequncy #     1 ",
            "  " + Pad("Channel ", 19) + Pad("Type", 7) + Pad("Freq ", 12) + Pad("Name", 12) + Pad("LB", 5) +
                Pad("LM", 5) + Pad("CB", 5) + "CM",
            "  " + Pad("RX-TWO", 19) + Pad("TRI", 7) + Pad("--", 12) + Pad("", 12) + Pad("X", 5) +
                Pad("-", 5) + Pad("-", 5) + "-",
            "  " + Pad("RADIO", 19) + Pad("TRC", 7) + Pad("1", 12) + Pad("Dispatch", 12) + Pad("-", 5) +
                Pad("-", 5) + Pad("-", 5) + "X",
        });
    size_t rows = 0;
    for (const std::string& line : Lines(text)) {
        // Matching at the start of the line leaves out the card's title line, where "RADIO" stands
        // further right.
        rows += line.rfind("  RADIO  ", 0) == 0 || line.rfind("  RX-TWO", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(rows, 2u) << "an entry with all four flags clear has no row";
    // The builder appends nothing for a TRI, and the lines of the first card would hide that if
    // they were kept.
    lines.clear();
    // The result is 1 although no line is written, so it must not be read as a sign that the card
    // was reported.
    EXPECT_EQ(BuildTrcLines(map, 0, 2, lines), 1);
    EXPECT_TRUE(lines.empty()) << "a TRI gets no TRC lines";
}

// The report opens with a line end before its ruler and has none after its last line. Both ends
// matter when files are joined, because the text is taken over unchanged between the separators.
TEST_F(CardSettingsTest, TriReceiveCardFileStartsWithLineEndAndEndsWithout) {
    auto& tri = AddCard<CTriInfo>("TRI-A", kCardTypeTri, 0, 0);
    tri.m_receivers[0].m_strName = "A";
    tri.m_receivers[1].m_strName = "Bravo";
    tri.m_receivers[2].m_strName = "C";
    // Just the middle receiver has a speaker, so the expected lines show both forms: "Aux     2"
    // for it and "Unselect" for a receiver left as it was.
    tri.m_receivers[1].m_nDefaultSpeaker = 2;
    tri.m_nRedundant = 0;
    ASSERT_TRUE(Writer().WriteTriReceiveReport(1));
    const std::string text = Read("rep_tri.txt");
    EXPECT_EQ(text.substr(0, 3), "\r\n=");
    EXPECT_NE(text.substr(text.size() - 2), "\r\n");
    ExpectLines(text, {
                          " Common TRI:   A  Bravo  C ",
                          "  " + Pad("Redundancy:", 21) + "None",
                          "  " + Pad(Pad("600 ohm Termination", 25) + "Off", 35) +
                              Pad("Default Speaker  ", 20) + "Aux     2",
                          "  " + Pad(Pad("600 ohm Termination", 25) + "Off", 35) +
                              Pad("Default Speaker  ", 20) + "Unselect",
                          "  MISCELLANEOUS::",
                      });
}

class PhoneCardTest : public ReportFixture {};

// Slot 4 is printed as 5, and cage 1 with slot 0 as cage 2, slot 1. The digit duration of 150 is
// not set here, so the test also fixes the default of a new card.
TEST_F(PhoneCardTest, TrTelAndQplBlocks) {
    auto& tel = AddCard<CTrcTelInfo>("TEL1", kCardTypeTrTel, 0, 4);
    tel.m_strDialingPrefix = "9";
    tel.m_nDefaultSpeaker = 3;
    auto& qpl = AddCard<CQplInfo>("QPL1", kCardTypeQpl, 1, 0);
    for (size_t i = 0; i < 4; ++i) {
        qpl.m_lines[i].m_nRingSound = 0;
        qpl.m_lines[i].m_nDefaultSpeaker = 3;
        qpl.m_lines[i].m_strName = "L" + std::to_string(i + 1);
    }
    qpl.m_lines[2].m_nRingSound = 1;
    // At 22 characters this is wider than its column and is printed whole. The three empty columns
    // still add 3 x 15 = 45 blanks, so the row ends 7 characters further right than the others.
    qpl.m_lines[0].m_strPhoneLineGroup = "A-VERY-LONG-GROUP-NAME";

    ASSERT_TRUE(Writer().WriteTrTelReport(1));
    ExpectLines(Read("trtelrep.txt"), {
                                          std::string(86, '*'),
                                          "TR-TEL    TEL1                    Card Cage 1   Slot  5",
                                          "    Dialing Prefix:          9",
                                          "    Digit Duration:             150  msec.",
                                          "    Default Speaker:         Aux 3",
                                          "    Ring Sound:              Admin. Sound",
                                      });
    ASSERT_TRUE(Writer().WriteQplReport(1));
    ExpectLines(
        Read("qplrep.txt"),
        {
            std::string(89, '*'),
            "QPL    QPL1                   Card Cage 2    Slot  1",
            Pad("DIALING PROPERTIES:", 30) + Pad("L1", 15) + Pad("L2", 15) + Pad("L3", 15) + Pad("L4", 15),
            Pad("    Ring Sound:", 30) + Pad("Admin. Sound", 15) + Pad("Admin. Sound", 15) +
                Pad("E911 Sound", 15) + Pad("Admin. Sound", 15),
            Pad("    Default Speaker:", 30) + Pad("Aux 3", 15) + Pad("Aux 3", 15) + Pad("Aux 3", 15) +
                Pad("Aux 3", 15),
            Pad("    Phone Line Group:", 30) + "A-VERY-LONG-GROUP-NAME" + std::string(45, ' '),
        });
    ASSERT_TRUE(Writer().WriteQtiReport(1));
    EXPECT_EQ(Body("qtirep.txt"), "") << "no QTI card: the title block only";
}

class PunchBlockTest : public ReportFixture {};

// Used slots are packed: slot 1 is empty, so the card in slot 2 continues at pair 4, not 7. On J67
// a card takes three pairs, and its number of control lines decides the signals: with 0 the first
// pair is TX/RX and the second unused, with 1 they are TX and RX.
TEST_F(PunchBlockTest, PairsBySlotAndFreeTail) {
    auto& twoWire = AddCard<CTrcInfo>("TWO", kCardTypeTrc, 0, 0);
    twoWire.m_nControlLines = 0;
    auto& fourWire = AddCard<CTrcInfo>("FOUR", kCardTypeTrc, 0, 2);
    fourWire.m_nControlLines = 1;
    fourWire.m_nLoggingOutput = 1;
    AddCard<CQplInfo>("QPL", kCardTypeQpl, 1, 5);
    ASSERT_TRUE(Writer().WritePunchBlockReport(1));
    const std::string text = Read("punchrep.txt");
    // Builds one wire of a pair, two rows to a pair. A " " and an "" give the same text once
    // padded. The signal comes last and is not padded, so trailing blanks there would count as a
    // difference.
    auto row = [](const std::string& pair, const std::string& colour, const std::string& pin,
                  const std::string& slot, const std::string& type, const std::string& name,
                  const std::string& signal) {
        return Pad(pair, 6) + Pad(colour, 9) + Pad(pin, 9) + Pad(slot, 8) + Pad(type, 10) + Pad(name, 19) +
               signal;
    };
    // Pair n sits on pins 25 + n and n, for instance 26 and 1 for pair 1, or 50 and 25 for pair
    // 25. The second row of a pair has the two colours swapped. Pairs 7 to 24 have no rows; after
    // the last card just the free tail follows, here pair 25.
    const std::vector<std::string> j67 = {
        row("Pair", "Color", "Pin#", "Slot", "Type", "Card Name", "Signal"),
        row("1", "WHT/BLU", "26", "1", "TRC   ", "TWO", "TX/RX"),
        row(" ", "BLU/WHT", "1", " ", " ", " ", "TX/RX"),
        row("2", "WHT/ORN", "27", "", "", "", "Not Used"),
        row(" ", "ORN/WHT", "2", " ", " ", " ", "Not Used"),
        row("3", "WHT/GRN", "28", "", "", "", "MUX"),
        row(" ", "GRN/WHT", "3", " ", " ", " ", "MUX"),
        row("4", "WHT/BRN", "29", "3", "TRC   ", "FOUR", "TX"),
        row(" ", "BRN/WHT", "4", " ", " ", " ", "TX"),
        row("5", "WHT/SLT", "30", "", "", "", "RX"),
        row(" ", "SLT/WHT", "5", " ", " ", " ", "RX"),
        row("6", "RED/BLU", "31", "", "", "", "MUX"),
        row(" ", "BLU/RED", "6", " ", " ", " ", "MUX"),
        row("25", "VIO/SLT", "50", "--", "--", "--", "Not Used"),
        row(" ", "SLT/VIO", "25", "--", "--", "--", "Not Used"),
        "",
    };
    const std::vector<std::string> lines = Lines(text);
    // Finds a connector by the start of its title line and skips six lines, the title included, so
    // that element 0 is the row of column headings. An unknown title gives an empty list, which
    // the size checks below catch before indexing.
    auto block = [&](const std::string& title) {
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].rfind(title, 0) == 0) {
                return std::vector<std::string>(
                    lines.begin() + static_cast<long>(i) + 6,
                    lines.begin() + static_cast<long>(std::min(lines.size(), i + 6 + 28)));
            }
        }
        return std::vector<std::string>();
    };
    std::vector<std::string> got = block("Punch Block Report -- Card Cage 1 J67");
    // Cuts off what follows the expected rows. A block that is too short stays short and still
    // fails the comparison.
    got.resize(std::min(got.size(), j67.size()));
    EXPECT_EQ(got, j67);
    got = block("Punch Block Report -- Card Cage 1 J70");
    ASSERT_GE(got.size(), 7u);
    // On J70 a card takes one pair, so the cards stand at the odd indexes 1 and 3. The signal
    // follows the logging output: LOG for the card left at its default, PA for the one set to 1.
    // The free tail starts at pair 17 here.
    EXPECT_EQ(got[1], row("1", "WHT/BLU", "26", "1", "TRC   ", "TWO", "LOG"));
    EXPECT_EQ(got[3], row("2", "WHT/ORN", "27", "3", "TRC   ", "FOUR", "PA"));
    EXPECT_EQ(got[5], row("17", "YEL/ORN", "42", "--", "--", "--", "Not Used"));
    got = block("Punch Block Report -- Card Cage 1 J71");
    ASSERT_GE(got.size(), 3u);
    EXPECT_EQ(got[1], row("25", "VIO/SLT", "50", "--", "--", "--", "Not Used"));
    EXPECT_EQ(text.find("Card Cage 2"), std::string::npos) << "a cage with a QPL card is left out";
}

class EncoderReportTest : public ReportFixture {
protected:
    // Makes a key whose function is a single button encoder. Ownership goes from the format to the
    // button and from the button to the key, so the caller keeps nothing. The steering value is a
    // set of flags, and 0 turns all of them off.
    std::unique_ptr<CKelvoKey> Key(std::unique_ptr<CEncoderFormatBase> format, uint16_t steering = 0) {
        auto key = std::make_unique<CKelvoKey>();
        key->m_wFunctionTypeId = FunctionTypeId::EncoderSingleButton;
        // The key label is printed as the screen name, and the text of the off look as the button
        // name.
        key->m_strKeyLabel = "DAY - Paging";
        key->m_offLook.m_strText = "FIRE 1";
        auto button = std::make_unique<CEncoderSingleButton>();
        button->m_strCallNumber = "12345";
        button->m_wSteeringTypes = steering;
        // Set for all tests, though the burst rows appear just when the burst tone flag is on.
        button->m_fBurstFrequency = 1000.0f;
        button->m_pFormat = std::move(format);
        key->SetFunction(std::move(button));
        return key;
    }
    // The report reads its keys from a saved screen, so the screen must be stored before the
    // writer runs. The result is the file without its title block.
    std::string Report(std::unique_ptr<CKelvoKey> key) {
        std::vector<std::unique_ptr<CKelvoKey>> keys;
        keys.push_back(std::move(key));
        SaveScreen("P.scn", std::move(keys));
        // An ASSERT macro returns without a value and would not compile in a function that returns
        // a string.
        EXPECT_TRUE(Writer().WriteEncoderSingleButtonReport(1));
        return Body("encsngl.txt");
    }
    // The left half of a line: 4 blanks, 19 for the label, 16 for the value and 1 blank make 40,
    // filled up to 42, where the right half begins.
    static std::string Left(const std::string& label, const std::string& value) {
        return Pad(Pad("    " + Pad(label, 19) + Pad(value, 16) + " ", 42), 42);
    }
};

// Compares the whole body in order, blanks at line ends included. That is why Pad(" ", 42) and ""
// are different lines here: the first belongs to the two-column part, the second does not. The
// right half runs out after the level, and the left half goes on alone. Code plan 0 gives the 1500
// Hz tone.
TEST_F(EncoderReportTest, RotaryBlockWithSteeringOff) {
    auto rotary = std::make_unique<CEncoderFormatRotary>();
    rotary->m_wCodePlan = 0;
    rotary->m_fLevel = -10.0f;
    const std::string body = Report(Key(std::move(rotary)));
    const std::string dashes(92, '-');
    const std::vector<std::string> expected = {
        "",
        dashes,
        Pad("SCREEN NAME:   DAY - Paging", 42) + "BUTTON NAME:    FIRE 1",
        dashes,
        "",
        Pad("PAGE: ", 42) + "FORMAT:  Rotary",
        Pad("-----  ", 42) + "-------",
        "",
        Left("Call Number", "12345") + "    Tone Frequency         1500 Hz.",
        Left("Group Name", "") + "    " + Pad("Talk Delay", 23) + Pad("No delay", 16),
        Left("Format", "Rotary") + "    " + Pad("Level", 23) + Pad("-10.0 dBm", 16),
        Left("Auto Send", "No"),
        Pad("    " + Pad("Programmable", 19) + Pad("No ", 16) + " ", 42),
        Pad(" ", 42),
        Pad("STEERING: ", 42),
        Pad("---------  ", 42),
        Pad(" ", 42),
        Left("Burst Tone", "Off"),
        Pad(" ", 42),
        Left("TRC", "Off"),
        Pad(" ", 42),
        Left("Frequency", "Off"),
        Pad(" ", 42),
        Left("Site", "Off"),
    };
    EXPECT_EQ(Lines(body), expected);
}

TEST_F(EncoderReportTest, CustomTotalLiveDtmfAndBurst) {
    auto custom = std::make_unique<CEncoderFormatCustom>();
    // The durations are in milliseconds and the total is in seconds: 100 + 250 + 1000 = 1350,
    // printed as "1.350". The first step shares its line with the "Format" label and shows 0.100.
    for (uint16_t ms : {100, 250, 1000}) {
        auto step = std::make_unique<CEncoderToneStep>();
        step->m_wDuration = ms;
        step->m_fFrequency1 = 1200.0f;
        custom->m_toneSteps.push_back(std::move(step));
    }
    std::string body = Report(Key(std::move(custom), CEncoderSingleButton::STEER_BURST_TONE));
    ExpectLines(body, {
                          Pad("STEERING: ", 42) + Pad("Total", 40) + "1.350   ",
                          Left("Format", "Custom") + "1     1200.0  0.0      0.0     0.0      0.100   ",
                          Left("Burst Tone", "On"),
                      });
    // Rows that belong to the burst tone are indented by 8 instead of 4, with a label of 15
    // instead of 19. The width before filling is again 40, so the halves stay aligned.
    EXPECT_TRUE(HasLine(body, Pad("        " + Pad("Burst Type", 15) + Pad("Single", 16) + " ", 42)));
    EXPECT_TRUE(HasLine(body, Pad("        " + Pad("Burst Freq.", 15) + Pad("1000.0 Hz.", 16) + " ", 42)));

    // Live DTMF has neither a format name nor settings to show. The heading ends after "FORMAT:
    // ", and the call number line equals its left half alone.
    body = Report(Key(std::make_unique<CEncoderFormatDTMFLive>()));
    const std::vector<std::string> lines = Lines(body);
    ASSERT_GE(lines.size(), 11u);
    EXPECT_EQ(lines[5], Pad("PAGE: ", 42) + "FORMAT:  ");
    EXPECT_EQ(lines[8], Left("Call Number", "12345"));
    EXPECT_EQ(lines[10], Left("Format", ""));
}

class AllReportsTest : public ReportFixture {};

TEST_F(AllReportsTest, JoinsPresentFilesAndShowsTheJoinedFileOnly) {
    AddCard<CTrcInfo>("RADIO", kCardTypeTrc, 0, 0);
    CReportWriter writer = Writer("", "");  // no group: no relay file
    // Without a group every title block tells so, and the two reports that
    // collect the screens once more.
    constexpr size_t kNoGroupMessages = 16;
    // Each message uses up one answer, so all of them have to be queued before the writer starts.
    for (size_t n = 0; n < kNoGroupMessages; ++n) {
        host->SetNextAnswer(IDOK);
    }
    ASSERT_TRUE(writer.WriteAllReports());
    ASSERT_EQ(host->Asked().size(), kNoGroupMessages);
    for (const CMessageRequest& asked : host->Asked()) {
        EXPECT_EQ(asked.text, "There is no screen information to print");
    }
    EXPECT_FALSE(fs::exists(groups / "relayrep.txt"));
    std::string expected;
    size_t i = 0;
    for (const std::string_view file : CReportWriter::ReportFiles()) {
        const std::string text = Read(file);
        // The separator depends on the place in the list, not on whether something was joined
        // already. An absent file still advances the counter, so if the first file is missing, the
        // joined text begins with a separator.
        if (fs::exists(groups / file)) {
            expected += (i != 0 ? "\r\n\r\n\r\n" : "") + text;
        }
        ++i;
    }
    EXPECT_EQ(Read("RepAll.txt"), expected);
    EXPECT_EQ(Read("RepAll.txt").substr(0, 4), "====");
    // Whoever asks for the joined file by its old spelling finds it.
    const CRootFolderGuard root(temp.Path());
    // The mapped path has to match the real file despite the different case of its letters, with
    // the root set to the temporary folder.
    EXPECT_EQ(CRootFolder::Map("C:\\VEXL\\GROUPS\\REPAll.TXT"), groups / "RepAll.txt");
    ASSERT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(launcher.launches[0].arguments, std::vector<std::string>{(groups / "RepAll.txt").string()});
}

TEST_F(AllReportsTest, EachCommandWritesItsFileAndShowsIt) {
    const struct {
        uint32_t command;
        const char* file;
    } commands[] = {{kCmdReportCardCage, "cardasi.txt"}, {kCmdReportPosition, "rep_pic.txt"},
                    {kCmdReportTrc, "rep_trc.txt"},      {kCmdReportTri, "rep_tri.txt"},
                    {kCmdReportTrTel, "trtelrep.txt"},   {kCmdReportQpl, "qplrep.txt"},
                    {kCmdReportQti, "qtirep.txt"},       {kCmdReportEncoder, "encsngl.txt"},
                    {kCmdReportRelay, "relayrep.txt"},   {kCmdReportPunch, "punchrep.txt"}};
    CReportWriter writer = Writer();
    for (const auto& [command, file] : commands) {
        // Emptied for each command, so that the count of one below concerns this command alone.
        launcher.launches.clear();
        EXPECT_TRUE(writer.RunCommand(command)) << file;
        ASSERT_EQ(launcher.launches.size(), 1u) << file;
        EXPECT_EQ(launcher.launches[0].program, "/usr/bin/viewer");
        EXPECT_EQ(launcher.launches[0].arguments, std::vector<std::string>{(groups / file).string()});
    }
    // A number that belongs to no report is refused.
    EXPECT_FALSE(writer.RunCommand(kCmdReportAll + 1000));
}

TEST_F(AllReportsTest, AFileThatCannotBeWrittenIsToldAndNotShown) {
    // A directory under the file's name keeps the file from being opened for writing, even for a
    // user whom file permissions would not stop.
    fs::create_directories(groups / "cardasi.txt" / "in-the-way");
    CReportWriter writer = Writer();
    host->SetNextAnswer(IDOK);
    // With 0 the failure is told at once and the result is false.
    EXPECT_FALSE(writer.WriteCardCageAssignmentReport(0));
    ASSERT_EQ(host->Asked().size(), 1u);
    EXPECT_EQ(host->Asked()[0].text, "Cannot create report file " + (groups / "cardasi.txt").string());
    EXPECT_TRUE(launcher.launches.empty());

    host->SetNextAnswer(IDOK);
    // In the batch a report that fails does not stop the others: the result is still true and the
    // joined file is made. Asked() keeps the message of the single call above, so 2 means one new
    // message.
    EXPECT_TRUE(writer.WriteAllReports());
    ASSERT_EQ(host->Asked().size(), 2u) << "batch: one message at the end";
    EXPECT_EQ(host->Asked()[1].text, "Cannot create report file " + (groups / "cardasi.txt").string());
    EXPECT_EQ(Read("RepAll.txt").substr(0, 2), "\r\n") << "the first present file follows the separator";
    // This one launch is for the joined file; the failed single report added none.
    EXPECT_EQ(launcher.launches.size(), 1u);
}

}  // namespace
