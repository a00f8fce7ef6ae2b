// Report layouts compared line by line with texts written by hand.

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "editor/shell/reports/CReportFile.h"
#include "editor/shell/reports/CardCageReport.h"
#include "editor/shell/reports/CardSettingsReports.h"
#include "editor/shell/reports/EncoderReport.h"
#include "editor/shell/reports/PhoneCardReports.h"
#include "editor/shell/reports/SystemSummary.h"
#include "model/FunctionTypeIds.h"
#include "model/cards/CPicInfo.h"
#include "model/cards/CQplInfo.h"
#include "model/cards/CQtiInfo.h"
#include "model/cards/CTrcInfo.h"
#include "model/cards/CTrcTelInfo.h"
#include "model/cards/CTriInfo.h"
#include "model/functions/CAuxiliaryInput.h"
#include "model/functions/CAuxiliaryOutput.h"
#include "model/functions/CEncoderFormatCustom.h"
#include "model/functions/CEncoderSingleButton.h"
#include "model/functions/CEncoderToneStep.h"
#include "model/functions/EncoderFormats.h"
#include "model/sidefiles/CE911AliTextDefs.h"
#include "model/sidefiles/COpPasswordList.h"
#include "tests/editor_reports/ReportFixture.h"

namespace {

// Builds an auxiliary output key bound to a card. The port is counted from 0 while the report
// prints it from 1, so port 2 here is I/O PORT 3 there. The default type 1 is the one printed as
// Momentary.
std::unique_ptr<CKelvoKey> OutputKey(const std::string& name, const CCardData& card, uint16_t kind, int port,
                                     int type = 1) {
    auto key = std::make_unique<CKelvoKey>();
    key->m_wFunctionTypeId = FunctionTypeId::AuxiliaryOutput;
    key->m_offLook.m_strText = name;
    auto output = std::make_unique<CAuxiliaryOutput>();
    output->m_card.CopyFrom(card);
    output->m_wBindingKind = kind;
    output->m_wIoPort = static_cast<uint16_t>(port);
    output->m_wOutputType = static_cast<uint16_t>(type);
    key->SetFunction(std::move(output));
    return key;
}

class TitleTest : public ReportFixture {};

// The date takes 19 characters. A title of 19 plus 53 blanks plus the date gives 91, the width of
// the rule. A title of 80 leaves no room for that, so the date follows after five blanks and the
// line runs on to 104.
TEST_F(TitleTest, DateEndsInColumn91OrFollowsFiveBlanks) {
    const std::string rule(91, '=');
    struct Case {
        std::string title;
        std::string line;
    } cases[] = {
        {"Relay Button Report", "Relay Button Report" + std::string(53, ' ') + "03/14/2001 09:05:07"},
        {std::string(80, 'T'), std::string(80, 'T') + "     03/14/2001 09:05:07"},
    };
    for (const Case& c : cases) {
        ReportLines lines;
        Writer().BuildReportTitle(lines, c.title);
        std::string text;
        for (const auto& l : lines) {
            text += l;
        }
        EXPECT_EQ(text, rule + "\n" + c.line + "\n\nUser Name:  JOHN\nGroup Name: DAY\n" + rule + "\n\n");
    }
    EXPECT_TRUE(host->Asked().empty());
}

// The run group's name is printed when the work group is empty. With both empty the title is still
// built, with nothing after the label, and exactly one message is raised. Its answer has to be
// scripted before the call that asks for it.
TEST_F(TitleTest, UserGroupStandsInForNoWorkGroupAndNoGroupIsToldFirst) {
    ReportLines lines;
    Writer("", "NIGHT").BuildReportTitle(lines, "X");
    EXPECT_EQ(lines[3], "Group Name: NIGHT\n");
    EXPECT_TRUE(host->Asked().empty());
    lines.clear();
    host->SetNextAnswer(IDOK);
    Writer("", "").BuildReportTitle(lines, "X");
    EXPECT_EQ(lines[3], "Group Name: \n");
    ASSERT_EQ(host->Asked().size(), 1u);
    EXPECT_EQ(host->Asked()[0].text, "There is no screen information to print");
}

class RelayReportTest : public ReportFixture {
protected:
    RelayReportTest() {
        AddCard<CTrcInfo>("CH1", kCardTypeTrc, 0, 0);
        AddCard<CTrcInfo>("Zulu", kCardTypeTrc, 0, 1);
        AddCard<CTrcInfo>("alpha", kCardTypeTrc, 0, 2);
    }
    static CCardData Card(int slot) { return CCardData(kCardTypeTrc, 0, static_cast<uint16_t>(slot)); }
};

// Values start at column 16, counted from 0, and are padded to 26, which puts the right-hand
// labels at column 42: GATE is 4 characters, so 22 blanks follow it, and CH1 is 3, so 23 follow.
// The ordering test cuts its lines at these same columns.
TEST_F(RelayReportTest, OneOutputKeyBlock) {
    std::vector<std::unique_ptr<CKelvoKey>> keys;
    keys.push_back(OutputKey("GATE", Card(0), BIND_TRC, 2));
    SaveScreen("S1.scn", std::move(keys));
    ASSERT_TRUE(Writer().WriteRelayButtonReport(0));
    const std::string rule(91, '-');
    EXPECT_EQ(Read("relayrep.txt").substr(0, 4), std::string(4, '=')) << "title block first";
    EXPECT_EQ(Body("relayrep.txt"), "\n" + rule + "\nSCREEN NAME:   S1\n" + rule + "\n" +
                                        "\nBUTTON NAME:    GATE" + std::string(22, ' ') +
                                        "I/O TYPE:   Output\n" + "CHANNEL:        CH1" +
                                        std::string(23, ' ') + "I/O PORT:   3   \n" + "INTERLOCK CODE: 0" +
                                        std::string(25, ' ') + "TYPE:       Momentary\n\n");
    // With argument 0 the finished report is opened in the viewer, which gets the full path as its
    // single argument. The ordering test passes 1 and expects no launch.
    ASSERT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(launcher.launches[0].arguments, std::vector<std::string>{(groups / "relayrep.txt").string()});
}

// Keys are grouped by printed channel name, then sorted by port, and of two keys on the same port
// the one added later comes first. Names compare byte by byte, so capitals precede small letters:
// CH1, LOCAL POSITION, UNKNOWN CHANNEL, Zulu, alpha. The two substitute names are thus sorted
// among the card names and not put at the end.
TEST_F(RelayReportTest, ChannelsByteOrderKeysByPortLaterKeyFirst) {
    std::vector<std::unique_ptr<CKelvoKey>> keys;
    keys.push_back(OutputKey("P3", Card(0), BIND_TRC, 3));
    keys.push_back(OutputKey("P1", Card(0), BIND_TRC, 1));
    keys.push_back(OutputKey("SAME-A", Card(0), BIND_TRC, 5));
    keys.push_back(OutputKey("SAME-B", Card(0), BIND_TRC, 5));
    keys.push_back(OutputKey("LOW", Card(2), BIND_TRC, 0));
    keys.push_back(OutputKey("UP", Card(1), BIND_TRC, 13));
    keys.push_back(OutputKey("LOCAL", CCardData(), BIND_LOCAL_POSITION, 11));
    // No card sits in slot 9, so this key is listed under UNKNOWN CHANNEL instead of being
    // dropped. Its port 12 is printed as Tel 1, and port 13 of the key UP as Tel 2, not as 13 and
    // 14.
    keys.push_back(OutputKey("GONE", Card(9), BIND_TRC, 12));
    // Input keys go into the same list as outputs: on the local position, port 4 puts DOOR ahead
    // of LOCAL at port 11. Type 1 is printed as Latched Input, and with a tone of 1000 the audible
    // alarm entry reads Yes.
    auto input = std::make_unique<CKelvoKey>();
    input->m_wFunctionTypeId = FunctionTypeId::AuxiliaryInput;
    input->m_offLook.m_strText = "DOOR";
    auto in = std::make_unique<CAuxiliaryInput>();
    in->m_wBindingKind = BIND_LOCAL_POSITION;
    in->m_wInputType = 1;
    in->m_wIoPort = 4;
    in->m_strScreenName = "ALARMS";
    in->m_fAlarmTone = 1000.0f;
    input->SetFunction(std::move(in));
    keys.push_back(std::move(input));
    SaveScreen("S1.scn", std::move(keys));
    ASSERT_TRUE(Writer().WriteRelayButtonReport(1));

    std::vector<std::string> order;
    std::vector<std::string> ports;
    const std::string body = Body("relayrep.txt");
    for (const std::string& line : Lines(body)) {
        if (line.rfind("BUTTON NAME:", 0) == 0) {
            order.push_back(line.substr(16, line.find(' ', 16) - 16));
        }
        if (line.rfind("CHANNEL:", 0) == 0) {
            // Joins the 26-wide channel column to the rest of the line from column 54, keeping the
            // blanks after the port so that its padding is compared too.
            ports.push_back(line.substr(16, 26) + "|" + line.substr(54));
        }
    }
    EXPECT_EQ(order, (std::vector<std::string>{"P1", "P3", "SAME-B", "SAME-A", "DOOR", "LOCAL", "GONE", "UP",
                                               "LOW"}));
    EXPECT_EQ(ports, (std::vector<std::string>{
                         Pad("CH1", 26) + "|2   ", Pad("CH1", 26) + "|4   ", Pad("CH1", 26) + "|6   ",
                         Pad("CH1", 26) + "|6   ", Pad("LOCAL POSITION", 26) + "|5   ",
                         Pad("LOCAL POSITION", 26) + "|12  ", Pad("UNKNOWN CHANNEL", 26) + "|Tel 1",
                         Pad("Zulu", 26) + "|Tel 2", Pad("alpha", 26) + "|1   "}));
    EXPECT_TRUE(HasLine(body, "SCREEN:         ALARMS" + std::string(20, ' ') + "TYPE:       Latched Input"));
    EXPECT_TRUE(HasLine(body, "AUDIBLE ALARM:  Yes" + std::string(23, ' ')));
    EXPECT_TRUE(launcher.launches.empty()) << "no viewer in batch";
}

// A missing group stops the report before a file is created or the viewer started. A damaged
// screen, or a folder named like a screen file, does not: the report still succeeds and lists the
// good screen.
TEST_F(RelayReportTest, NoGroupWritesNoFileAndDamagedScreenIsLeftOut) {
    host->SetNextAnswer(IDOK);
    EXPECT_FALSE(Writer("", "").WriteRelayButtonReport(0));
    EXPECT_FALSE(std::filesystem::exists(groups / "relayrep.txt"));
    ASSERT_EQ(host->Asked().size(), 1u);
    EXPECT_TRUE(launcher.launches.empty());

    std::vector<std::unique_ptr<CKelvoKey>> keys;
    keys.push_back(OutputKey("GATE", Card(0), BIND_TRC, 2));
    SaveScreen("B.scn", std::move(keys));
    {
        std::ofstream damaged(groups / "DAY" / "A.scn", std::ios::binary);
        damaged << "not a screen";
    }
    std::filesystem::create_directories(groups / "DAY" / "folder.scn");
    ASSERT_TRUE(Writer().WriteRelayButtonReport(1));
    const std::string body = Body("relayrep.txt");
    EXPECT_EQ(body.find("SCREEN NAME:   A"), std::string::npos);
    EXPECT_NE(body.find("SCREEN NAME:   B"), std::string::npos);
}

class CardCageReportTest : public ReportFixture {};

// Every row is 93 characters: 21 for cage, slot and type, then 16, 16, 30 and 10. Values are cut
// shorter than their column so that blanks remain between them: the 19-character radio name keeps
// 14. Line breaks in a comment become blanks, one each for CR and LF.
TEST_F(CardCageReportTest, RowsByCardType) {
    auto& trc = AddCard<CTrcInfo>("RADIO-ONE-LONG-NAME", kCardTypeTrc, 0, 0);
    trc.m_strComment = "Main\r\nrepeater on the north tower";
    trc.m_time = CTime(2001, 3, 14, 9, 5, 7);
    trc.m_nRedundant = 1;
    trc.m_strBackupName = "SPARE";
    auto& tri = AddCard<CTriInfo>("TRI1", kCardTypeTri, 0, 2);
    tri.m_receivers[0].m_strName = "RX-A";
    tri.m_receivers[1].m_strName = "RX-B";
    tri.m_receivers[2].m_strName = "RX-C";
    tri.m_time = CTime(2001, 3, 14, 9, 5, 7);
    auto& qpl = AddCard<CQplInfo>("QPL1", kCardTypeQpl, 0, 3);
    // Each line of this card carries its own time, so its four rows all show a date, while the
    // three TRI receivers share the card's time and only their first row shows it.
    for (int n = 0; n < 4; ++n) {
        qpl.m_lines[static_cast<size_t>(n)].m_strName = "LINE-" + std::to_string(n + 1);
        qpl.m_lines[static_cast<size_t>(n)].m_time = CTime(2002, 1, 2, 3, 4, 5);
    }
    qpl.m_lines[1].m_strComment = "second";
    AddCard<CCardDef>("CIC1", kCardTypeCic, 0, 4);

    const std::string date = "03/14/01  ";
    const std::string blank21(21, ' ');
    struct Case {
        int slot;
        std::vector<std::string> rows;
    } cases[] = {
        {0,
         {"1     1     TRC      " + Pad("RADIO-ONE-LONG", 16) + Pad("SPARE", 16) +
          Pad("Main  repeater on the north", 30) + date}},
        {1, {}},
        {2,
         {"1     3     TRI      " + Pad("RX-A", 16) + Pad("", 16) + Pad("", 30) + date,
          blank21 + Pad("RX-B", 16) + std::string(56, ' '),
          blank21 + Pad("RX-C", 16) + std::string(56, ' ')}},
        {3,
         {"1     4     QPL      " + Pad("LINE-1", 16) + Pad("", 16) + Pad("", 30) + "01/02/02  ",
          blank21 + Pad("LINE-2", 16) + Pad(" ", 16) + Pad("second", 30) + "01/02/02  ",
          blank21 + Pad("LINE-3", 16) + Pad(" ", 16) + Pad("", 30) + "01/02/02  ",
          blank21 + Pad("LINE-4", 16) + Pad(" ", 16) + Pad("", 30) + "01/02/02  "}},
        {4, {}},
    };
    for (const Case& c : cases) {
        ReportLines lines;
        const int count = BuildCardCageLines(map, 0, c.slot, lines);
        // The result is the number of rows added, or -1 for a slot with nothing to list, both for
        // the empty slot 1 and for the CIC card in slot 4.
        EXPECT_EQ(count, c.rows.empty() ? -1 : static_cast<int>(c.rows.size())) << c.slot;
        EXPECT_EQ(lines, c.rows) << c.slot;
    }
}

TEST_F(CardCageReportTest, HeaderAndCardMovedWholeToNextPage) {
    // Seventeen QPL cards of four rows fill a page to 73 lines; the
    // eighteenth moves whole to the next page.
    map.m_qelInfo.m_wCageCount = 3;
    // Sixteen slots fill a cage, so i = 17, the eighteenth card, lands in cage 1, slot 1, printed
    // from 1 as 2 and 2. That is the row searched for below.
    for (int i = 0; i < 48; ++i) {
        AddCard<CQplInfo>("Q" + std::to_string(100 + i), kCardTypeQpl, i / 16, i % 16);
    }
    CReportFile file;
    WriteCardCagePages(map, file);
    const std::string text = file.Text();
    const std::string rule(91, '-');
    const std::string header =
        "\n" + rule + "\n" + std::string(25, ' ') + "CARD CAGE ASSIGNMENT\n" + rule + "\n" +
        "CAGE  SLOT  TYPE     NAME            REDUNDANT       COMMENT                       "
        "MODIFIED  \n";
    EXPECT_EQ(text.substr(0, header.size()), header);
    const size_t row18 = text.find("\n2     2     QPL");
    ASSERT_NE(row18, std::string::npos);
    EXPECT_EQ(text.substr(row18 - header.size() - 6, header.size() + 6), "\n\n\n\n\n\n" + header);
    EXPECT_EQ(text.find("Page"), std::string::npos);
    // The page is kept together: the next break comes only after a whole card.
    const size_t nextBreak = text.find("\n\n\n\n\n\n", row18);
    ASSERT_NE(nextBreak, std::string::npos);
    // The next page again takes 17 whole cards (68 rows) and moves the next.
    EXPECT_EQ(std::count(text.begin() + static_cast<long>(row18), text.begin() + static_cast<long>(nextBreak),
                         '\n'),
              68);
}

TEST_F(CardCageReportTest, SystemSummaryLines) {
    map.m_qelInfo.m_wCardCount[kCardTypeTri] = 3;
    AddCard<CQtiInfo>("QTI1", kCardTypeQti, 1, 0);
    map.m_qelInfo.m_fSideToneLevel = -20.0f;
    map.m_qelInfo.m_wBusyMuteMethod = 1;
    map.m_qelInfo.m_wShiftStartTime = 0;
    // The address is printed with its highest byte first: 0x0A, 0x01, 0x02, 0x03 gives 10.1.2.3.
    map.m_qelInfo.m_dwServerAddress = 0x0A010203;
    map.m_qelInfo.m_aniMdc1200["b2"] = std::make_unique<CAniListEntry>("Bob", "East");
    map.m_qelInfo.m_aniMdc1200["A1234567"] = std::make_unique<CAniListEntry>("Alice Longname", "West");
    CE911AliTextDefs defs;
    // The starts are given as 40, 1, 20 and the summary lists them as 1, 20, 40. Name order would
    // be City, NPA, Street, so the sort has to be by start.
    for (const auto& [name, start] : {std::pair{"Street", 40}, std::pair{"NPA", 1}, std::pair{"City", 20}}) {
        auto field = std::make_unique<CE911AliField>();
        field->m_strFieldName = name;
        field->m_nStart = start;
        field->m_nLength = 3;
        defs.SetField(std::move(field));
    }
    ASSERT_EQ(defs.SaveFile(groups / "AliDefs.dat"), 1);
    COpPasswordList operators;
    operators.SetAt("M7", std::make_unique<COpPasswordEntry>("Mary", "secret-word"));
    ASSERT_EQ(operators.SaveFile(groups / "OpPWords.dat"), 1);

    CReportFile file;
    WriteSystemSummary(map, groups, file);
    const std::string text = file.Text();
    // Whole lines are matched, padding included. A caller id is cut to 6 characters in a column of
    // 12 and its name to 10 in one of 14, so A1234567 and Alice Longname come out shortened.
    for (const std::string& line : {
             std::string("TRI:              3"),
             std::string("QTI:              1"),
             std::string("Alert/Paging Side Tone Level:             -20.00  dB"),
             std::string("Busy Mute Method:                         1-way"),
             std::string("Shift Starting Time:                      12:00 AM"),
             std::string("Server IP Address:                        10.1.2.3"),
             Pad(" ", 10) + Pad("A12345", 12) + Pad("Alice Long", 14) + Pad("West", 32),
             "    " + Pad("Mary", 32) + Pad("M7", 16),
         }) {
        EXPECT_TRUE(HasLine(text, line)) << line;
    }
    EXPECT_EQ(text.find("Password"), std::string::npos);
    const size_t f1 = text.find("    1           3         NPA\n");
    const size_t f20 = text.find("    20          3         City\n");
    const size_t f40 = text.find("    40          3         Street\n");
    ASSERT_NE(f1, std::string::npos);
    EXPECT_LT(f1, f20);
    EXPECT_LT(f20, f40);
    EXPECT_LT(text.find("A1234"), text.find("          b2")) << "caller ids in order ignoring case";
}

// Side files that cannot be read must not stop the summary. Both lists still print their headings,
// and the next section title follows the underlines at once, which shows that no row was written
// between. The message length of 511 is printed although no definitions were loaded.
TEST_F(CardCageReportTest, DamagedSideFilesLeaveHeadingsOnly) {
    for (const char* name : {"OpPWords.dat", "AliDefs.dat"}) {
        std::ofstream damaged(groups / name, std::ios::binary);
        damaged << "\x01\x00\x00\x00\x05";
    }
    CReportFile file;
    WriteSystemSummary(map, groups, file);
    const std::string text = file.Text();
    EXPECT_NE(text.find("    " + Pad("-------------", 32) + Pad("--------", 16) + "\n\nALI CONFIGURATION"),
              std::string::npos);
    EXPECT_NE(text.find("    --------    ------    ---------\n\nE911 ALI SETTINGS"), std::string::npos);
    EXPECT_TRUE(HasLine(text, "Total ALI Text Message Length:            511"));
}

}  // namespace
