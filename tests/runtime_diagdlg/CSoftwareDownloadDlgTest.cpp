/*
 * Checks the loading of program code into cards in two layers: the parsing, checking and packing
 * of hex files by CHexDownloadFile, and the dialog that sends the packed records to the cards. A
 * dialog test writes program files, opens the dialog on chosen cards, presses Start and then plays
 * the card by storing a reply in the shared DownloadReplySlot and posting the event that announces
 * it. The order is erase, batches of records, completion, reset, and the next card follows at
 * once. Tests read the packet log as they go, because taking the packets empties it for the next
 * check. Time passes only when a test calls OnReplyTimer or waits on purpose.
 */
#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "model/cards/CQplInfo.h"
#include "platform/CardPacket.h"
#include "runtime/core/threads/CDiagReplySlot.h"
#include "runtime/diag/bkgnd/CDiagWindowEvent.h"
#include "runtime/diag/dialogs/CAdvancedDiagDlg.h"
#include "runtime/diag/dialogs/CAppDiagTestDialogs.h"
#include "runtime/diag/dialogs/CHexDownloadFile.h"
#include "runtime/diag/dialogs/CSoftwareDownloadDlg.h"
#include "tests/runtime_diagdlg/DiagDialogFixture.h"

namespace {

// The record of the examples: 16 bytes at 0x0100.
constexpr const char* kDownloadLine = ":10010000214601360121470136007EFE09D2190140";
// The binary form drops the mark, the byte count (10) and the type (00) of the line. What remains
// is 19 bytes: two of address, sixteen of data and the checksum.
constexpr const char* kDownloadRecord = "01 00 21 46 01 36 01 21 47 01 36 00 7E FE 09 D2 19 01 40";
// An end record has no data: count 00, address 0000, type 01. Its checksum is 0x100 - 0x01 = 0xFF.
constexpr const char* kDownloadEnd = ":00000001FF";

// A data record line with its checksum.
std::string DownloadHexLine(uint16_t address, const std::vector<uint8_t>& data, uint8_t type = 0) {
    // The order is that of the line itself: count, address high byte, address low byte, type. The
    // checksum covers these four as well as the data.
    std::vector<uint8_t> bytes{static_cast<uint8_t>(data.size()), static_cast<uint8_t>(address >> 8),
                               static_cast<uint8_t>(address), type};
    bytes.insert(bytes.end(), data.begin(), data.end());
    uint8_t sum = 0;
    std::string line = ":";
    // Two hexadecimal digits and the terminating null.
    char pair[3];
    for (const uint8_t b : bytes) {
        sum = static_cast<uint8_t>(sum + b);
        std::snprintf(pair, sizeof pair, "%02X", b);
        line += pair;
    }
    // The checksum is the two's complement of the sum, so all bytes of a line with its checksum
    // add up to 0 modulo 256. For {1, 2, 3, 4} at 0x0200 the sum is 4 + 2 + 10 = 0x10, and the
    // checksum is 0xF0.
    std::snprintf(pair, sizeof pair, "%02X", static_cast<uint8_t>(-sum));
    return line + pair;
}

// The unused tail of a packet, in the form HexText gives. Each byte brings its own leading space,
// so the result is appended straight to a text that ends in a digit.
std::string Zeros(size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        text += " 00";
    }
    return text;
}

// The same for 0xFF, the byte that fills a short record up to sixteen data bytes.
std::string Ones(size_t count) {
    std::string text;
    for (size_t i = 0; i < count; ++i) {
        text += " FF";
    }
    return text;
}

// The characters of a text as hexadecimal bytes, for cards that take the lines of the file as they
// are rather than as binary records.
std::string TextBytes(const std::string& text) {
    return HexText(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

// Adds a QPL to the fixture's cards and gives the tests the card's side of the exchange. A test
// that needs another record format calls SetRevision again before it opens the dialog, since
// format and file names follow from the card's type and revisions.
class SoftwareDownloadTest : public DiagDialogFixture {
protected:
    static constexpr uint16_t kQpl = 0x08;

    SoftwareDownloadTest() {
        AddCardDefinition<CQplInfo>("LINES 1-4", 0, 8);
        // The table must be built before SetRevision, which looks the new card up by its index.
        TheCardTable().BuildCardTable(&TheCardTable());
        SetRevision(kTrc, "2.1", 0);
        SetRevision(kQpl, "1.0", 0);
        // The slot is shared by all tests of the program, so a window left by an earlier one must
        // not receive this test's replies.
        DownloadReplySlot.SetWindow(nullptr);
    }

    void WriteProgram(const std::string& name, const std::vector<std::string>& lines) {
        // The stream does not create folders, so "program" must exist already. Binary mode keeps
        // the line ends exactly as written, carriage return included.
        std::ofstream file(m_temp / "program" / name, std::ios::binary);
        for (const std::string& line : lines) {
            file << line << "\r\n";
        }
    }
    static void SetRevision(uint16_t index, const char* revision, uint8_t hardware) {
        // A status packet as a card sends it: 6 is the length of what follows, which is three
        // revision characters, the hardware revision and two more bytes. The revision text must
        // therefore have three characters, as in "2.1".
        const uint8_t status[] = {0,
                                  0,
                                  0,
                                  0,
                                  0x8E,
                                  0x08,
                                  6,
                                  static_cast<uint8_t>(revision[0]),
                                  static_cast<uint8_t>(revision[1]),
                                  static_cast<uint8_t>(revision[2]),
                                  hardware,
                                  0x1F,
                                  0xFF};
        Card(index).TakeStatus(status);
    }
    std::unique_ptr<CSoftwareDownloadDlg> Open(std::vector<uint16_t> indexes, int tickMs = 1000000) {
        // The selection is rebuilt for each dialog, with the rows numbered from 0 in the order of
        // the indexes given.
        m_selection.clear();
        for (const uint16_t index : indexes) {
            // The local CIC is not looked up in the card table; its card object belongs to the
            // position runtime.
            CCardDef* card = index == CErrorLog::kLocalCicLocation ? &ThePositionRuntime().LocalCicInfo()
                                                                   : TheCardTable().GetCard(index);
            m_selection.push_back({static_cast<int>(m_selection.size()), card});
        }
        // The timers never run out by themselves: a test ticks them.
        return std::make_unique<CSoftwareDownloadDlg>(nullptr, m_services, m_selection,
                                                      CSoftwareDownloadDlg::STimings{tickMs, 1000000, 0});
    }
    // Presses Start and lets the settle time pass.
    void Start(CSoftwareDownloadDlg& dialog) {
        // The same button reads "Stop" while a card loads, so this helper is for a dialog that is
        // not loading.
        Click(dialog, "1195");
        // The settle time is 0 here, but its timer still needs the event loop to run. A start that
        // is refused never queues a packet, so the number of rounds is bounded and the loop ends
        // without one.
        for (int i = 0; i < 20 && m_packets.Pending() == 0; ++i) {
            QCoreApplication::processEvents();
        }
    }
    // A download reply from the card at `source` in the slot, told `times` times.
    static void Reply(QWidget& dialog, uint16_t source, uint8_t sub, int times = 1) {
        // Bytes 2 and 3 name the sender, and the sub-type sits in the upper five bits of byte 5.
        // In these tests 1 answers the erase, 3 asks for the next batch, 4 refuses a record, 5
        // reports completion, and 6 and 7 report a failed erase.
        const uint8_t packet[] = {0x00,
                                  0x15,
                                  static_cast<uint8_t>(source >> 8),
                                  static_cast<uint8_t>(source),
                                  0xC0,
                                  static_cast<uint8_t>(sub << 3),
                                  0};
        // The packet has to be in the slot before the event goes out, since the event carries only
        // the message and the sender, not the sub-type.
        ASSERT_TRUE(DownloadReplySlot.StorePacket(packet));
        for (int i = 0; i < times; ++i) {
            QCoreApplication::postEvent(
                &dialog, new CDiagWindowEvent(CSoftwareDownloadDlg::kMsgDownloadReply, 0, source));
        }
        // Delivers the events before returning, so a test can check the dialog's reaction on its
        // next line.
        QCoreApplication::sendPostedEvents(&dialog);
    }
    // The codes and locations of the error log's records.
    std::vector<std::pair<int, int>> Errors() const {
        // Pairs in the order of the log, so one comparison checks code, card, order and the
        // absence of further records.
        std::vector<std::pair<int, int>> errors;
        for (int i = 0; i < m_log.GetCount(); ++i) {
            const auto record = m_log.GetRecord(i);
            errors.emplace_back(record->code, record->location);
        }
        return errors;
    }
    static QString Field(QWidget& dialog, const char* id) { return Control<QLineEdit>(dialog, id).text(); }
    static QString Status(QWidget& dialog) { return Control<QLabel>(dialog, "1260").text(); }

    std::vector<SCardSelection> m_selection;
};

// The format depends on card type, hardware revision and software revision together. The pairs on
// either side of a threshold pin it down: a TRC of hardware 0 takes text at "2.0" and binary from
// "2.1", while hardware 1 is banked even at software "1.0".
TEST(HexDownloadFileTest, RecordFormatByTypeAndRevisions) {
    struct SCase {
        int type;
        uint8_t hardware;
        const char* software;
        EDownloadFormat format;
    };
    using enum EDownloadFormat;
    // A QPL or QTI is banked even with revision "0.0" or none, and a TR TEL with a blank revision
    // is binary. As text, "10." sorts below "2.1" because '1' comes before '2', and so gives the
    // text format.
    const SCase cases[] = {
        {kCardTypeTrc, 0, "2.0", text},
        {kCardTypeTrc, 0, "2.1", binary},
        {kCardTypeTrc, 1, "1.0", banked},
        {kCardTypePic, 0, "1.9", text},
        {kCardTypePic, 0, "2.0", binary},
        {kCardTypeAdc, 3, "2.5", binary},
        {kCardTypeTri, 0, "0.7", text},
        {kCardTypeTri, 0, "0.8", binary},
        {kCardTypeTri, 2, "0.1", banked},
        {kCardTypeCic, 0, "1.8", text},
        {kCardTypeCic, 0, "1.9", binary},
        {kCardTypeTrTel, 0, "   ", binary},
        {kCardTypeQpl, 0, "0.0", banked},
        {kCardTypeQti, 0, "", banked},
        {kCardTypeTriEfj, 0, "9.9", text},
        // Revisions compare character by character: "10." is above "2.1".
        {kCardTypeTrc, 0, "10.", text},
        {kCardTypeTrc, 0, "3", binary},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(CHexDownloadFile::FormatOf(c.type, c.hardware, c.software), c.format)
            << c.type << " " << int{c.hardware} << " '" << c.software << "'";
    }
    // A second file is named only where the card has CPLD code besides its main program. An ADC
    // shares the file of the PIC, and a type without any program file gives an empty name.
    EXPECT_EQ(CHexDownloadFile::FilesOf(kCardTypeTrc, 1).second, "trc2cpld.hex");
    EXPECT_EQ(CHexDownloadFile::FilesOf(kCardTypeTri, 0).main, "tri.hex");
    EXPECT_EQ(CHexDownloadFile::FilesOf(kCardTypeQti, 0).second, "qticpld.hex");
    EXPECT_EQ(CHexDownloadFile::FilesOf(kCardTypeAdc, 1).main, "pic.hex");
    EXPECT_TRUE(CHexDownloadFile::FilesOf(kCardTypeTrcEfj, 0).main.empty());
}

// Filling up with 0xFF leaves the checksum as it was: each added byte raises the sum by 0xFF and
// the count by 1, together 0x100. The four-byte example therefore has 0xF0 both on its line and in
// the padded record.
TEST(HexDownloadFileTest, RecordBytesAndAShortRecordPaddedWithItsChecksumMadeAgain) {
    EXPECT_EQ(HexText(CHexDownloadFile::BinaryRecord(kDownloadLine)), kDownloadRecord);
    // Lower case reads the same.
    EXPECT_EQ(HexText(CHexDownloadFile::BinaryRecord(":10010000214601360121470136007efe09d2190140")),
              kDownloadRecord);
    // Four bytes at 0x0200: 12 bytes of 0xFF follow, the checksum is that of
    // a 16-byte record: 0x100 - (0x10 + 0x02 + 1 + 2 + 3 + 4 + 12 * 0xFF) % 0x100 = 0xF0.
    EXPECT_EQ(HexText(CHexDownloadFile::BinaryRecord(DownloadHexLine(0x0200, {1, 2, 3, 4}))),
              "02 00 01 02 03 04 FF FF FF FF FF FF FF FF FF FF FF FF F0");
}

// Loading is all or nothing. One bad line anywhere refuses the whole file, which lets the dialog
// refuse a card before its flash memory is erased.
TEST(HexDownloadFileTest, DamagedFilesAreRefusedWithTheirLine) {
    struct SCase {
        std::vector<std::string> lines;
        int line;
        const char* why;
    };
    const std::string good = kDownloadLine;
    std::string badSum = good;
    // The right checksum is 0x40; this makes it 0x41.
    badSum.back() = '1';
    std::string badDigit = good;
    // Index 12 is the second digit of the second data byte: the mark and eight header digits fill
    // 0 to 8, and "21" fills 9 and 10. The header stays readable, so only the digit can be at
    // fault.
    badDigit[12] = 'G';
    const SCase cases[] = {
        {{good, badSum, kDownloadEnd}, 2, "checksum wrong"},
        {{good, badDigit, kDownloadEnd}, 2, "not hexadecimal"},
        {{good.substr(0, 30), kDownloadEnd}, 1, "record cut short"},
        {{good + "00", kDownloadEnd}, 1, "characters after the record"},
        {{"10010000", kDownloadEnd}, 1, "no record mark"},
        {{DownloadHexLine(0, {0x12, 0x34}, 4), good, kDownloadEnd},
         1,
         "record type 4 is not loaded by the card"},
        {{DownloadHexLine(0, std::vector<uint8_t>(20, 0xAA)), kDownloadEnd}, 1, "more than 16 data bytes"},
        {{good, good}, 0, "no end record"},
    };
    for (const SCase& c : cases) {
        std::string text;
        for (const std::string& line : c.lines) {
            text += line + "\n";
        }
        CHexDownloadFile file;
        CHexDownloadFile::SFault fault;
        EXPECT_FALSE(file.Load(text, &fault)) << c.why;
        EXPECT_EQ(fault.line, c.line) << c.why;
        EXPECT_EQ(fault.why, c.why);
        // Holds even where a good record came before the bad one: a refused file leaves no records
        // behind.
        EXPECT_EQ(file.RecordCount(), 0U);
    }
    // Blank lines pass, and nothing after the end record is read.
    CHexDownloadFile file;
    EXPECT_TRUE(file.Load("\r\n" + good + "\r\n\r\n" + kDownloadEnd + "\r\ngarbage\r\n", nullptr));
    EXPECT_EQ(file.RecordCount(), 1U);
}

TEST(HexDownloadFileTest, BatchesOfTwelveEndAtTheEndRecordAndNothingIsReadPastIt) {
    std::string text;
    // Thirteen records are one more than a packet holds, so the second batch has a single record
    // and meets the end record.
    for (int i = 0; i < 13; ++i) {
        text += DownloadHexLine(static_cast<uint16_t>(i * 16),
                                std::vector<uint8_t>(16, static_cast<uint8_t>(i))) +
                "\n";
    }
    text += std::string(kDownloadEnd) + "\n";
    CHexDownloadFile file;
    ASSERT_TRUE(file.Load(text, nullptr));
    CCardPacket first(0x23, 0x15, 0xC0, 9, CHexDownloadFile::kBinaryPacketLength);
    const auto batch1 = file.NextRecords(first, std::nullopt);
    EXPECT_EQ(batch1.records, 12U);
    // Twelve records fill the packet before the end record is reached, so this batch cannot yet be
    // the last.
    EXPECT_FALSE(batch1.endRecord);
    EXPECT_EQ(first.Byte(0), 12);
    // Two bytes of count and end flag come first, then records of 19 bytes. The twelfth starts at
    // 2 + 11 * 19 = 211, and the low byte of its address is the next one: 11 * 16 = 0xB0.
    EXPECT_EQ(first.Byte(2 + 11 * 19 + 1), 11 * 16);  // the twelfth record's address low byte
    CCardPacket second(0x23, 0x15, 0xC0, 10, CHexDownloadFile::kBankedPacketLength);
    // With a bank given, the bank byte goes in front of each record, which makes 20 bytes instead
    // of 19.
    const auto batch2 = file.NextRecords(second, uint8_t{0});
    EXPECT_EQ(batch2.records, 1U);
    EXPECT_TRUE(batch2.endRecord);
    // After the seven header bytes come the count 1, the end flag, bank 0 and the address 12 * 16
    // = 0x00C0. The flag is still 0 although endRecord is true: NextRecords only reports the end,
    // and the flag in the packet is left to its caller.
    EXPECT_EQ(HexText(second.Bytes().subspan(7, 5)), "01 00 00 00 C0");
    CCardPacket third(0x23, 0x15, 0xC0, 9, CHexDownloadFile::kBinaryPacketLength);
    // A further call after the end record reports pastEnd instead of giving records again.
    EXPECT_TRUE(file.NextRecords(third, std::nullopt).pastEnd);
}

// Follows one card through the whole sequence. The fifth setting, the alarm tone, keeps its value
// while the others go to 0, and closing restores the values from before the start.
TEST_F(SoftwareDownloadTest, BinaryCardLoadsWithSettingsOffButTheAlarmToneThenPutBack) {
    SetSettings({1, 1, 1, 1, 1, 1, 0, 0, 0});
    WriteProgram("trc.hex", {kDownloadLine, kDownloadEnd});
    auto dialog = Open({kTrc});
    ExpectNamedControls(*dialog);
    EXPECT_EQ(DownloadReplySlot.GetWindow(), dialog.get());
    EXPECT_EQ(Field(*dialog, "1197"), "1");
    EXPECT_EQ(Field(*dialog, "1198"), "1");
    EXPECT_EQ(Field(*dialog, "1201"), "TRC");
    EXPECT_EQ(Field(*dialog, "1004"), "3");
    EXPECT_EQ(Field(*dialog, "1006"), "4");
    EXPECT_EQ(Field(*dialog, "1005"), "CH1 DISPATCH");
    EXPECT_EQ(Field(*dialog, "1008"), "2.1");
    EXPECT_EQ(Field(*dialog, "1010"), "4096");

    Start(*dialog);
    EXPECT_TRUE(dialog->IsLoading());
    EXPECT_EQ(Settings(), (std::vector<int>{0, 0, 0, 0, 1, 0, 0, 0, 0}));
    EXPECT_EQ(m_diag.Calls(), std::vector<std::string>{"broadcast"});
    // The first packet is a broadcast that names the card, low byte first (23 10 for 0x1023), with
    // 00 in front of it; the same packet with 01 follows when the card is done. The second packet
    // starts the erase.
    EXPECT_EQ(m_packets.Take(),
              (std::vector<std::string>{"80 00 00 15 94 10 03 00 23 10", "00 23 00 15 C0 00 00"}));
    EXPECT_EQ(Status(*dialog), "Erasing Flash Memory");
    EXPECT_FALSE(Control<QPushButton>(*dialog, "1210").isEnabled());
    EXPECT_EQ(Control<QPushButton>(*dialog, "1195").text(), "Stop");

    Reply(*dialog, 0x1023, 1);
    EXPECT_EQ(Status(*dialog), "Down Loading Code");
    // 0xE6 is 230 = 2 + 12 * 19 bytes. They hold the count 1, the end flag 1 and one record, and
    // the eleven unused places make 11 * 19 = 209 zero bytes. The length stays the same however
    // few records are sent.
    EXPECT_EQ(m_packets.Take(), std::vector<std::string>{std::string("00 23 00 15 C0 48 E6 01 01 ") +
                                                         kDownloadRecord + Zeros(209)});
    EXPECT_EQ(Field(*dialog, "1009"), "1");

    m_script.Box(IDOK);
    // Completion counts here because the batch before it carried the end flag. The card is then
    // reset, and only after that does the closing broadcast go out.
    Reply(*dialog, 0x1023, 5);
    EXPECT_EQ(m_script.Boxes(), std::vector<std::string>{"All cards complete"});
    EXPECT_EQ(m_packets.Take(),
              (std::vector<std::string>{"00 23 00 15 C1 00 00", "80 00 00 15 94 10 03 01 23 10"}));
    EXPECT_EQ(dialog->result(), CSoftwareDownloadDlg::kResultDone);
    EXPECT_EQ(Settings(), (std::vector<int>{1, 1, 1, 1, 1, 1, 0, 0, 0}));
    EXPECT_EQ(m_diag.Calls(), (std::vector<std::string>{"broadcast", "broadcast", "resume"}));
    EXPECT_EQ(DownloadReplySlot.GetWindow(), nullptr);
    EXPECT_TRUE(Errors().empty());
}

// At software "2.0" a TRC is still a text card. The file holds lower case digits, but the expected
// packet has the upper case of kDownloadLine.
TEST_F(SoftwareDownloadTest, TextCardSendsItsLinesWithALineFeedAndTheEndFlag) {
    SetRevision(kTrc, "2.0", 0);
    WriteProgram("trc.hex", {":10010000214601360121470136007efe09d2190140", kDownloadEnd});
    auto dialog = Open({kTrc});
    Start(*dialog);
    m_packets.Take();
    Reply(*dialog, 0x1023, 1);
    // 0x2E is 46: the count, the end flag, the 43 characters of the line and the line feed. Unlike
    // the binary packets, this one is only as long as its text.
    EXPECT_EQ(m_packets.Take(), std::vector<std::string>{"00 23 00 15 C0 10 2E 01 01 " +
                                                         TextBytes(std::string(kDownloadLine) + "\n")});
}

// A banked card takes two files one after the other, the main program in bank 1 and the CPLD code
// in bank 0. Both come after a single erase.
TEST_F(SoftwareDownloadTest, BankedCardSendsTheCpldFileInBankZeroWithTheCountBackAtZero) {
    SetRevision(kTrc, "1.0", 1);
    const std::string cpld = DownloadHexLine(0x0000, {0xAA, 0x55});
    WriteProgram("trc2.hex", {kDownloadLine, kDownloadEnd});
    WriteProgram("trc2cpld.hex", {cpld, kDownloadEnd});
    auto dialog = Open({kTrc});
    Start(*dialog);
    m_packets.Take();
    Reply(*dialog, 0x1023, 1);
    // 0xF2 is 242 = 2 + 12 * 20. The end flag is 0 although the main file is finished, because the
    // CPLD file is still to come; the bank byte 01 precedes the record, and eleven empty places of
    // 20 bytes make 220 zeros.
    EXPECT_EQ(m_packets.Take(), std::vector<std::string>{std::string("00 23 00 15 C0 50 F2 01 00 01 ") +
                                                         kDownloadRecord + Zeros(220)});
    EXPECT_EQ(Status(*dialog), "Downloading CPLD/DSP code");
    EXPECT_EQ(Field(*dialog, "1009"), "0");
    Reply(*dialog, 0x1023, 3);
    // Now the end flag is 1 and the bank 0. Of the 15 bytes of 0xFF, 14 fill the two data bytes up
    // to sixteen and the last is the checksum: 0x10 + 0xAA + 0x55 + 14 * 0xFF ends in 0x01, which
    // gives 0xFF.
    EXPECT_EQ(m_packets.Take(),
              std::vector<std::string>{"00 23 00 15 C0 50 F2 01 01 00 00 00 AA 55" + Ones(15) + Zeros(220)});
}

// Two limits apply to the erase: an answer after 31 ticks brings only a warning and the load goes
// on, while the 66th tick without an answer fails the card.
TEST_F(SoftwareDownloadTest, SlowEraseWarnsAndGoesOnWhileNoAnswerWithin66SecondsFailsTheCard) {
    WriteProgram("trc.hex", {kDownloadLine, kDownloadEnd});
    WriteProgram("qpl.hex", {kDownloadLine, kDownloadEnd});
    WriteProgram("qplcpld.hex", {kDownloadLine, kDownloadEnd});
    auto dialog = Open({kTrc, kQpl});
    Start(*dialog);
    m_packets.Take();
    // The late answer must come before the 66th tick, or the card would fail instead of bringing
    // the warning.
    for (int tick = 0; tick < 31; ++tick) {
        dialog->OnReplyTimer();
    }
    m_script.Box(IDOK);
    Reply(*dialog, 0x1023, 1);
    EXPECT_EQ(m_script.Boxes(),
              std::vector<std::string>{"The flash memory for this card took a long time to erase "
                                       "and may be getting old. Suggest replacing this memory "
                                       "in the future"});
    EXPECT_EQ(m_packets.Take().size(), 1U);
    Reply(*dialog, 0x1023, 5);
    // The QPL follows at once: settings were reduced once only.
    EXPECT_EQ(m_packets.Take(),
              (std::vector<std::string>{"00 23 00 15 C1 00 00", "80 00 00 15 94 10 03 01 23 10",
                                        "80 00 00 15 94 10 03 00 08 80", "00 08 00 15 C0 00 00"}));
    EXPECT_EQ(Field(*dialog, "1197"), "2");
    EXPECT_EQ(Field(*dialog, "1201"), "QPL");
    // One tick short of the limit: nothing may be sent yet, neither a reset nor the closing
    // broadcast.
    for (int tick = 0; tick < 65; ++tick) {
        dialog->OnReplyTimer();
    }
    EXPECT_TRUE(m_packets.Take().empty());
    // One box tells the failure, the other the end of the run.
    m_script.Box(IDOK).Box(IDOK);
    dialog->OnReplyTimer();
    EXPECT_EQ(m_script.Boxes().back(), "All cards complete");
    EXPECT_EQ(m_script.Boxes().at(1),
              "Card did not respond to prepare for down load\n\nThe flash memory of this card "
              "was erased: the card must be loaded again before it can run.");
    // The log names the card by its index in the table, not by the 0x8008 that the broadcast
    // carries.
    EXPECT_EQ(Errors(), (std::vector<std::pair<int, int>>{{319, kQpl}}));
    EXPECT_EQ(m_packets.Take(),
              (std::vector<std::string>{"00 08 00 15 C1 00 00", "80 00 00 15 94 10 03 01 08 80"}));
    EXPECT_EQ(dialog->result(), CSoftwareDownloadDlg::kResultDone);
    EXPECT_EQ(m_script.Pending(), 0U);
}

TEST_F(SoftwareDownloadTest, ALateEraseTickCountsTheTimeItStoodFor) {
    WriteProgram("trc.hex", {kDownloadLine, kDownloadEnd});
    // Ticks of 10 ms; the position is busy for 70 of them.
    auto dialog = Open({kTrc}, 10);
    Start(*dialog);
    // The one late tick that follows must count as about 70 ticks of 10 ms, past the limit of 66.
    // Counting calls alone would take it for the first tick and leave the card waiting.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    m_script.Box(IDOK).Box(IDOK);
    dialog->OnReplyTimer();
    EXPECT_TRUE(m_script.Boxes().at(0).starts_with("Card did not respond to prepare for down load"));
    EXPECT_EQ(dialog->result(), CSoftwareDownloadDlg::kResultDone);
}

// Whatever goes wrong after the erase was sent, the card gets its reset and the closing broadcast,
// and the operator is told that it must be loaded again.
TEST_F(SoftwareDownloadTest, EachCardFailureIsToldRaises319AndTheCardIsStillReset) {
    struct SCase {
        bool erased;  // the card answered its erase first
        int reply;    // the failing answer; -1: none within the time-out
        const char* text;
    };
    const SCase cases[] = {
        {true, 4, "Card send NAK for record"},
        {true, -1, "Card did not acknowledge code record"},
        {false, 6, "Card could not erase main segment of flash"},
        {false, 7, "Card could not erase boot segment of flash"},
        {false, 4, "Card send NAK for record"},
    };
    for (const SCase& c : cases) {
        // Each case gets a log of its own, so that a count of 1 means this failure alone. The
        // services point to a local object here, so the pointer goes back to m_log before the
        // round ends.
        CErrorLog log;
        m_services.errorLog = &log;
        WriteProgram("trc.hex", {kDownloadLine, kDownloadLine, kDownloadEnd});
        auto dialog = Open({kTrc});
        Start(*dialog);
        if (c.erased) {
            Reply(*dialog, 0x1023, 1);
        }
        m_packets.Take();
        m_script.Box(IDOK).Box(IDOK);
        if (c.reply >= 0) {
            Reply(*dialog, 0x1023, static_cast<uint8_t>(c.reply));
        } else {
            // Once records are being sent, a single run of the timer is enough to fail the card;
            // the long count applies only to the erase.
            dialog->OnReplyTimer();
        }
        // The boxes of all cases pile up in the script. The last one is the end of the run, so the
        // failure is the one before it.
        EXPECT_EQ(m_script.Boxes().at(m_script.Boxes().size() - 2),
                  std::string(c.text) +
                      "\n\nThe flash memory of this card was erased: the card must be loaded again before it "
                      "can run.");
        EXPECT_EQ(Status(*dialog), c.text);
        EXPECT_EQ(log.GetCount(), 1);
        EXPECT_EQ(log.GetRecord(0)->code, 319);
        EXPECT_EQ(log.GetRecord(0)->location, kTrc);
        EXPECT_EQ(m_packets.Take(),
                  (std::vector<std::string>{"00 23 00 15 C1 00 00", "80 00 00 15 94 10 03 01 23 10"}));
        m_services.errorLog = &m_log;
    }
}

TEST_F(SoftwareDownloadTest, DamagedOrOutsideFileRefusesTheCardUnerasedAndTheNextCardFollows) {
    std::string bad = kDownloadLine;
    bad.back() = '1';
    WriteProgram("trc.hex", {kDownloadLine, bad, kDownloadEnd});
    std::filesystem::create_directories(m_temp / "elsewhere");
    { std::ofstream(m_temp / "elsewhere" / "qpl.hex") << kDownloadLine << "\n" << kDownloadEnd << "\n"; }
    // The linked file is sound in itself, so only its place outside the program folder can refuse
    // it.
    std::filesystem::create_symlink(m_temp / "elsewhere" / "qpl.hex", m_temp / "program" / "qpl.hex");
    SetSettings({1, 1, 1, 1, 1, 1});
    auto dialog = Open({kTrc, kQpl});
    m_script.Box(IDOK).Box(IDOK);
    Start(*dialog);
    EXPECT_EQ(
        m_script.Boxes(),
        (std::vector<std::string>{
            "The software file trc.hex is damaged at line 2 (checksum wrong). The card was not loaded and "
            "its "
            "flash memory was not erased.",
            "The software file qpl.hex is not inside the program folder and was not used. The card was not "
            "loaded."}));
    // Both files are checked before any packet goes out. No card is erased, and the settings and
    // the background diagnostics are left alone as well.
    EXPECT_TRUE(m_packets.Take().empty());
    EXPECT_EQ(Errors(), (std::vector<std::pair<int, int>>{{319, kTrc}, {319, kQpl}}));
    EXPECT_EQ(dialog->result(), CSoftwareDownloadDlg::kResultDone);
    EXPECT_EQ(Settings(), (std::vector<int>{1, 1, 1, 1, 1, 1, 0, 0, 0}));
    EXPECT_TRUE(m_diag.Calls().empty());
}

TEST_F(SoftwareDownloadTest, MissingFileEndsTheRunAndANotRespondingCardIsPassedOver) {
    Card(kTrc).SetCardState(CRtCardDef::kCardNotResponding);
    auto dialog = Open({kTrc, kQpl});
    // A single box is scripted: a file that cannot be opened ends the run without "All cards
    // complete", and the card that does not respond is passed over without a word.
    m_script.Box(IDOK);
    Start(*dialog);
    EXPECT_EQ(m_script.Boxes(), std::vector<std::string>{"Cannot open software file"});
    EXPECT_EQ(Field(*dialog, "1201"), "QPL");
    EXPECT_TRUE(m_packets.Take().empty());
    EXPECT_EQ(dialog->result(), CSoftwareDownloadDlg::kResultDone);
}

TEST_F(SoftwareDownloadTest, EachReplyIsTakenOnceAndOnlyTheExpectedAnswerOfTheCurrentCardCounts) {
    // Thirty records make batches of 12, 12 and 6, so the load is still under way after the second
    // batch and a completion answer would come too early.
    std::vector<std::string> lines(30, kDownloadLine);
    lines.push_back(kDownloadEnd);
    WriteProgram("trc.hex", lines);
    auto dialog = Open({kTrc});
    Start(*dialog);
    m_packets.Take();
    // Told twice: one batch.
    Reply(*dialog, 0x1023, 1, 2);
    EXPECT_EQ(m_packets.Take().size(), 1U);
    // Another card's answer, an answer of the wrong step and an unknown
    // sub-type change nothing.
    Reply(*dialog, 0x1024, 3);
    // Each of these three comes from the right card but does not fit the step: the erase is
    // already answered, the end flag is not yet sent, and 2 is no known answer.
    Reply(*dialog, 0x1023, 1);
    Reply(*dialog, 0x1023, 5);
    Reply(*dialog, 0x1023, 2);
    EXPECT_TRUE(m_packets.Take().empty());
    EXPECT_EQ(Field(*dialog, "1009"), "12");
    Reply(*dialog, 0x1023, 3);
    EXPECT_EQ(Field(*dialog, "1009"), "24");
    EXPECT_EQ(m_packets.Take().size(), 1U);
    // The time-out still ends the card.
    m_script.Box(IDOK).Box(IDOK);
    dialog->OnReplyTimer();
    EXPECT_EQ(m_script.Boxes().back(), "All cards complete");
    EXPECT_EQ(dialog->result(), CSoftwareDownloadDlg::kResultDone);
}

TEST_F(SoftwareDownloadTest, EscapeAndCancelAreRefusedWhileACardLoadsAndAStopEndsAfterIt) {
    SetSettings({1, 1, 1, 1, 1, 1});
    WriteProgram("trc.hex", {kDownloadLine, kDownloadEnd});
    WriteProgram("qpl.hex", {kDownloadLine, kDownloadEnd});
    WriteProgram("qplcpld.hex", {kDownloadLine, kDownloadEnd});
    auto dialog = Open({kTrc, kQpl});
    // Key presses and the checks of isVisible need a dialog that is really shown.
    dialog->show();
    Start(*dialog);
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    dialog->close();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->IsLoading());
    m_script.Box(IDOK);
    // Stop asks first, and a yes does not break off the card that is loading: its batch and
    // completion still follow. The QPL is then not started, and the box "All cards complete" does
    // not appear.
    Click(*dialog, "1195");
    Reply(*dialog, 0x1023, 1);
    Reply(*dialog, 0x1023, 5);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), CSoftwareDownloadDlg::kResultDone);
    EXPECT_EQ(m_script.Boxes(),
              std::vector<std::string>{"Do you wish to stop after the current card is complete?"});
    EXPECT_EQ(Settings(), (std::vector<int>{1, 1, 1, 1, 1, 1, 0, 0, 0}));
    // Before a start, Escape cancels.
    auto second = Open({kTrc});
    second->show();
    QTest::keyClick(second.get(), Qt::Key_Escape);
    EXPECT_EQ(second->result(), CSoftwareDownloadDlg::kResultCancel);
    EXPECT_EQ(DownloadReplySlot.GetWindow(), nullptr);
}

// Demo mode refuses other cards before anything is sent, and the dialog stays open for another
// try. The local CIC alone may load, and starting it takes the system out of demo mode.
TEST_F(SoftwareDownloadTest, DemoModeLoadsOnlyTheReadyLocalCicAlone) {
    State().SetState(PS_DEMO_MODE);
    WriteProgram("cic.hex", {kDownloadLine, kDownloadEnd});
    auto refused = Open({kTrc});
    m_script.Box(IDOK);
    Start(*refused);
    EXPECT_EQ(m_script.Boxes(), std::vector<std::string>{
                                    "The system is in Demo Mode and cannot communicate with the CIC or PIC"});
    EXPECT_TRUE(Control<QPushButton>(*refused, "1210").isEnabled());
    EXPECT_EQ(Control<QPushButton>(*refused, "1195").text(), "Start");
    EXPECT_FALSE(refused->IsLoading());
    EXPECT_TRUE(m_packets.Take().empty());
    refused.reset();

    ThePositionRuntime().LocalCicInfo().SetCardState(CRtCardDef::kCardReady);
    // From "1.9" on, a CIC takes binary records, which is why the data packet below begins with
    // sub-type 9 (0x48) and length 0xE6.
    ThePositionRuntime().LocalCicInfo().SetSoftwareRevision("1.9");
    auto dialog = Open({CErrorLog::kLocalCicLocation});
    EXPECT_EQ(Field(*dialog, "1201"), "CIC");
    Start(*dialog);
    EXPECT_EQ(State().GetState(), PS_RUNNING);
    // The local CIC is reached at the address 0xFFFE. No broadcast goes before the erase, and the
    // diagnostics are suspended instead of the settings being reduced on every position.
    EXPECT_EQ(m_packets.Take(), std::vector<std::string>{"FF FE 00 15 C0 00 00"});
    EXPECT_EQ(m_diag.Calls(), std::vector<std::string>{"suspend"});
    Reply(*dialog, 0xFFFE, 1);
    EXPECT_TRUE(m_packets.Take().at(0).starts_with("FF FE 00 15 C0 48 E6 01 01"));
    m_script.Box(IDOK);
    Reply(*dialog, 0xFFFE, 5);
    EXPECT_EQ(m_packets.Take(), std::vector<std::string>{"FF FE 00 15 C1 00 00"});
    // The reset takes the position's own link away, so the run ends with a restart and the
    // diagnostics are not resumed.
    EXPECT_EQ(m_host.Calls(), (std::vector<std::string>{"progress:Waiting for CIC to reset...", "restart"}));
}

// The packets go to 0xFFFD, but the replies come from the PIC's own location 0x3015, so the dialog
// has to match the two. The download flag in the state is set for the time of the load and cleared
// at its end.
TEST_F(SoftwareDownloadTest, OwnPicLoadsAloneAndThePositionStartsAgain) {
    SetRevision(kOwnAddress, "2.0", 0);
    WriteProgram("pic.hex", {kDownloadLine, kDownloadEnd});
    auto dialog = Open({kOwnAddress});
    Start(*dialog);
    EXPECT_EQ(State().IsPicDownloadActive(), 1);
    EXPECT_EQ(m_packets.Take(), std::vector<std::string>{"FF FD 00 15 C0 00 00"});
    Reply(*dialog, 0x3015, 1);
    EXPECT_EQ(m_packets.Take().size(), 1U);
    m_script.Box(IDOK);
    Reply(*dialog, 0x3015, 5);
    EXPECT_EQ(m_packets.Take(), std::vector<std::string>{"FF FD 00 15 C1 00 00"});
    EXPECT_EQ(m_host.Calls(), (std::vector<std::string>{"progress:Waiting for PIC to reset...", "restart"}));
    EXPECT_EQ(State().IsPicDownloadActive(), 0);
    EXPECT_EQ(m_diag.Calls(), std::vector<std::string>{"suspend"});
}

TEST_F(SoftwareDownloadTest, ClosingTheDialogMidRunPutsEverythingBack) {
    SetSettings({1, 1, 1, 1, 1, 1});
    WriteProgram("trc.hex", {kDownloadLine, kDownloadEnd});
    auto dialog = Open({kTrc});
    Start(*dialog);
    // Destroying the dialog while the card is still erasing must do the clean-up by itself, since
    // no reply or result will follow. The slot has to let go of the window too, or a late reply
    // would reach a destroyed object.
    dialog.reset();
    EXPECT_EQ(Settings(), (std::vector<int>{1, 1, 1, 1, 1, 1, 0, 0, 0}));
    EXPECT_EQ(m_diag.Calls(), (std::vector<std::string>{"broadcast", "broadcast", "resume"}));
    EXPECT_EQ(DownloadReplySlot.GetWindow(), nullptr);
}

// The result decides what the calling dialog does: a cancel before the start leaves it open, a
// finished run closes it.
TEST_F(SoftwareDownloadTest, AdvancedDiagnosticsOpensTheDownloadAndClosesAfterALoad) {
    WriteProgram("trc.hex", {kDownloadLine, kDownloadEnd});
    CAppDiagTestDialogs tests(m_services);
    m_services.tests = &tests;
    auto selectTrc = [](CAdvancedDiagDlg& dialog) {
        auto& list = Control<QListWidget>(dialog, "1020");
        for (int row = 0; row < list.count(); ++row) {
            list.item(row)->setSelected(list.item(row)->text().contains(QLatin1String("CH1 DISPATCH")));
        }
    };
    // Cancel before a start: Advanced Diagnostics stays.
    CAdvancedDiagDlg advanced(nullptr, m_services);
    advanced.show();
    selectTrc(advanced);
    // The script works the download dialog while the click below is still being handled, so it is
    // set up before that click.
    m_script.Drive(CSoftwareDownloadDlg::IDD, [](QWidget& download) {
        EXPECT_EQ(Control<QLineEdit>(download, "1005").text(), "CH1 DISPATCH");
        Click(download, "1210");
    });
    Click(advanced, "1052");
    EXPECT_TRUE(advanced.isVisible());
    EXPECT_TRUE(m_packets.Take().empty());
    // A load to its end closes it too.
    m_script.Drive(CSoftwareDownloadDlg::IDD, [](QWidget& download) {
        Click(download, "1195");
        // This dialog is opened by the application's own code, not by Open, so the settle time is
        // not the 0 of the other tests and has to pass for real.
        QTest::qWait(1200);
        Reply(download, 0x1023, 1);
        Reply(download, 0x1023, 5);
    });
    m_script.Box(IDOK);
    Click(advanced, "1052");
    EXPECT_FALSE(advanced.isVisible());
    EXPECT_EQ(advanced.result(), CAdvancedDiagDlg::kResultClosed);
    // The opening broadcast, the erase, one batch of records, the reset and the closing broadcast.
    EXPECT_EQ(m_packets.Take().size(), 5U);
    EXPECT_EQ(m_script.Pending(), 0U);
}

}  // namespace
