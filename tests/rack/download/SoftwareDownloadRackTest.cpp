// The software download against the simulated rack: this test is the
// position (the download dialog sending through a card device on the
// driver daemon's socket, the replies handed to the dialog as the
// background diagnostics hand them), the daemon and the rack are the
// programs.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <thread>

#include <QCoreApplication>
#include <QTest>

#include "model/cards/CPicInfo.h"
#include "model/cards/CTrcInfo.h"
#include "runtime/core/cards/CRtLocalCicInfo.h"
#include "runtime/core/device/CCICard.h"
#include "runtime/core/threads/CDiagReplySlot.h"
#include "runtime/diag/bkgnd/CDiagWindowEvent.h"
#include "runtime/diag/dialogs/CSoftwareDownloadDlg.h"
#include "tests/rack/integration/CRackSession.h"
#include "tests/runtime_diagdlg/DiagDialogFixture.h"
#include "tests/support/CTempDir.h"
#include "tools/SampleConfig.h"

namespace {

// High byte cage, low byte slot, so 0:5 is 0x0005. The same values index the card table and stand
// in the packets, receiver first and then sender: "00 05 00 02 ..." goes from this position to
// FIRE.
constexpr uint16_t kRackOwnAddress = 0x0002;
constexpr uint16_t kRackFire = 0x0005;
constexpr uint16_t kRackNorth = 0x0006;
// The dialog's erase tick: a second of the card's time is 40 ms here.
constexpr int kRackTickMs = 40;

// Sends the dialog's packets to the card device.
class CDeviceSender final : public CPacketSender {
public:
    // Keeps only a reference, so the device has to outlive the sender; the fixture declares
    // m_device ahead of m_sender for that.
    explicit CDeviceSender(CCICard& device) : m_device(device) {}
    // The thread argument is ignored, and the dialog gets the device's own return value as the
    // result of the send.
    int Send(const CCardPacket& packet, CKelvoThread*) override {
        return m_device.SendPacket(packet.Data(), 0);
    }

private:
    CCICard& m_device;
};

// Reads the card device and hands each download reply to the reply slot
// and its window, as the background diagnostics do.
class CDownloadReplyReader {
public:
    // The thread runs from construction on, so the device must already be open. The lambda reads
    // m_stop through `this`, which works because m_stop is declared, and so initialised, before
    // m_thread.
    explicit CDownloadReplyReader(CCICard& device)
        : m_thread([this, &device] {
              std::array<uint8_t, 256> packet{};
              while (!m_stop) {
                  // The short read limit brings the loop back to m_stop even when the rack is
                  // silent; without it the destructor's join could wait forever. Packets of any
                  // opcode but 0xC0 are read and dropped here.
                  if (device.ReadPacket(packet.data(), 50) == 0 || CardPacket::Opcode(packet) != 0xC0) {
                      continue;
                  }
                  const uint8_t sub = CardPacket::SubType(packet);
                  // Sub-types 1 and 3 to 7 are passed on; 0, 2 and anything above 7 are discarded.
                  if (sub == 1 || (sub >= 3 && sub <= 7)) {
                      // The packet is stored before the event is posted, because the event carries
                      // no data (both its arguments are 0) and the dialog has to find the reply in
                      // the slot. The span is cut to the packet's own size, leaving out the rest
                      // of the 256-byte buffer.
                      DownloadReplySlot.StorePacket(std::span(packet).first(CardPacket::TotalSize(packet)));
                      if (QObject* window = DownloadReplySlot.GetWindow()) {
                          // Posting, not calling, moves the work to the window's thread, where
                          // widgets may be used. Qt takes ownership of the event, so it has to
                          // come from `new`.
                          QCoreApplication::postEvent(
                              window, new CDiagWindowEvent(CSoftwareDownloadDlg::kMsgDownloadReply, 0, 0));
                      }
                  }
              }
          }) {}
    ~CDownloadReplyReader() {
        // The flag has to be set before the join, or the loop would never end. Destruction may
        // take as long as one pending read.
        m_stop = true;
        m_thread.join();
    }
    // The running thread holds this object's address, so a copy or an assignment could not take it
    // over.
    CDownloadReplyReader(const CDownloadReplyReader&) = delete;
    CDownloadReplyReader& operator=(const CDownloadReplyReader&) = delete;

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// A HEX file of `records` full records from `base` on, and its bytes.
struct SRackHexFile {
    // The lines carry no line ends; WriteProgram adds them. `data` holds the payload bytes alone,
    // in address order, ready to compare with the rack's flash note.
    std::vector<std::string> lines;
    std::vector<uint8_t> data;
};

// Byte n of the image is seed + 7 * n, modulo 256, so a shifted, missing or swapped record shows
// up in the comparison. With base 0x0100 and seed 3 the first record starts ":10010000030A11" and
// the second has address 0x0110.
SRackHexFile MakeRackHexFile(uint16_t base, int records, uint8_t seed) {
    SRackHexFile file;
    char pair[3];
    for (int r = 0; r < records; ++r) {
        const auto address = static_cast<uint16_t>(base + 16 * r);
        // The record header: length 16, address high byte first, and type 0 for data. These four
        // bytes count in the checksum but are skipped when the payload is added to file.data.
        std::vector<uint8_t> bytes{0x10, static_cast<uint8_t>(address >> 8), static_cast<uint8_t>(address),
                                   0};
        for (int k = 0; k < 16; ++k) {
            bytes.push_back(static_cast<uint8_t>(seed + 7 * (16 * r + k)));
        }
        file.data.insert(file.data.end(), bytes.begin() + 4, bytes.end());
        uint8_t sum = 0;
        std::string line = ":";
        for (const uint8_t b : bytes) {
            sum = static_cast<uint8_t>(sum + b);
            std::snprintf(pair, sizeof pair, "%02X", b);
            line += pair;
        }
        // The checksum makes all bytes of the record add up to 0 modulo 256. For base 0x0100 and
        // seed 3 the first record sums to 905, which is 0x89 in a byte, so it ends in 77. The cast
        // is needed because -sum is an int: printed as it is, it would give FFFFFF77, cut to "FF"
        // by the small buffer.
        std::snprintf(pair, sizeof pair, "%02X", static_cast<uint8_t>(-sum));
        file.lines.push_back(line + pair);
    }
    file.lines.emplace_back(":00000001FF");
    return file;
}

// The rack's note of a card's image in one bank: "# flash 0:5 bank 1 0100: 21 46 ...".
std::string FlashNote(const std::string& card, int bank, uint16_t base, const std::vector<uint8_t>& data) {
    // Big enough for both formats used: "0100:" and " 03", each with its terminating zero.
    char text[8];
    std::snprintf(text, sizeof text, "%04X:", base);
    std::string note = "# flash " + card + " bank " + std::to_string(bank) + " " + text;
    for (const uint8_t b : data) {
        std::snprintf(text, sizeof text, " %02X", b);
        note += text;
    }
    return note;
}

// A rack of the position POS 1 (PIC 0:2) and the TRCs FIRE (0:5, loaded
// with 19-byte records) and NORTH (0:6, hardware revision 1: banked), and
// the position itself in this test.
class SoftwareDownloadRackTest : public ::testing::Test {
protected:
    SoftwareDownloadRackTest()
        : m_session(
              {{"POS 1", kCardTypePic, 0, 2}, {"FIRE", kCardTypeTrc, 0, 5}, {"NORTH", kCardTypeTrc, 0, 6}},
              "POS 1") {
        // The definitions repeat the names, types and slots given to the session, so that the
        // dialog's card table and the simulated rack describe the same cards. The table has to be
        // built before SetRackRevision, which uses the result of GetCard without a check.
        AddCardDefinition<CPicInfo>("POS 1", 0, 2);
        AddCardDefinition<CTrcInfo>("FIRE", 0, 5);
        AddCardDefinition<CTrcInfo>("NORTH", 0, 6);
        TheCardTable().BuildCardTable(&TheCardTable());
        // The hardware revision decides which files a card takes: with 0 FIRE gets trc.hex, with 1
        // NORTH gets trc2.hex and trc2cpld.hex.
        SetRackRevision(kRackFire, 0);
        SetRackRevision(kRackNorth, 1);
        ThePositionState().SetOwnAddress(kRackOwnAddress);
        ThePositionState().SetState(PS_RUNNING);
        m_guard.SetPacketSender(&m_sender);
        m_services.errorLog = &m_log;
        m_services.diagnostics = &m_diag;
        m_services.host = &m_host;
    }
    ~SoftwareDownloadRackTest() override {
        // The reader goes first: its destructor joins the thread, so no read is in progress when
        // the device is closed. A reader that was never started is a null pointer, and reset does
        // nothing.
        m_reader.reset();
        m_device.Close();
    }

    static void SetRackRevision(uint16_t index, uint8_t hardware) {
        // Seven header bytes, with opcode 0x8E and the payload length 6 last, then six payload
        // bytes: the text "2.1", the hardware revision and two more. The length has to follow any
        // change to the payload.
        const uint8_t status[] = {0, 0, 0, 0, 0x8E, 0x08, 6, '2', '.', '1', hardware, 0x1F, 0xFF};
        TheCardTable().GetCard(index)->TakeStatus(status);
    }

    // Starts the daemon and the rack with the script, opens the device.
    void StartRack(const std::vector<std::string>& script) {
        // The order matters: the device path is usable once the rack programs run, and the reader
        // starts reading the device as soon as it is created, so it comes last.
        ASSERT_TRUE(m_session.Ready()) << m_session.Error();
        ASSERT_TRUE(m_session.StartRack({"0:2"}, script)) << m_session.Describe();
        m_device.SetDevicePath(m_session.DevicePath(0).string());
        ASSERT_EQ(m_device.Open(), 1) << m_session.Describe();
        m_reader = std::make_unique<CDownloadReplyReader>(m_device);
    }
    void WriteProgram(const std::string& name, const std::vector<std::string>& lines) {
        std::filesystem::create_directories(m_session.Root() / "PROGRAM");
        // Binary mode keeps the written CR LF pairs as they are on every platform.
        std::ofstream file(m_session.Root() / "PROGRAM" / name, std::ios::binary);
        for (const std::string& line : lines) {
            file << line << "\r\n";
        }
    }
    // Runs the download of the cards to its end; the dialog's result.
    int RunDownload(const std::vector<uint16_t>& indexes) {
        std::vector<SCardSelection> cards;
        for (const uint16_t index : indexes) {
            // The size is taken before the card is added, so the selections are numbered 0, 1 and
            // so on in the order given, which is also the order of loading the tests expect.
            cards.push_back({static_cast<int>(cards.size()), TheCardTable().GetCard(index)});
        }
        CSoftwareDownloadDlg dialog(nullptr, m_services, cards,
                                    CSoftwareDownloadDlg::STimings{kRackTickMs, 2000, 0});
        dialog.show();
        Click(dialog, "1195");
        // qWaitFor keeps the event loop running, which delivers the reader's posted replies and
        // the dialog's timers; a plain sleep would stall the download. EXPECT is used because
        // ASSERT cannot return from a function with a result.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, 30000)) << m_session.Describe();
        return dialog.result();
    }

    // The order of these members counts: m_root takes its folder from m_session, m_sender refers
    // to m_device, and m_scope installs the script host created just before it.
    CRackSession m_session;
    CRootFolderGuard m_root{m_session.Root()};
    CPositionRuntimeGuard m_guard;
    CCICard m_device;
    CDeviceSender m_sender{m_device};
    std::unique_ptr<CDownloadReplyReader> m_reader;
    CErrorLog m_log;
    CRecordingDiagAccess m_diag;
    CRecordingDiagHost m_host;
    CDiagDialogServices m_services;
    std::shared_ptr<CDialogScript> m_scriptHost = std::make_shared<CDialogScript>();
    CDialogScript& m_script = *m_scriptHost;
    CMessageBox::Scope m_scope{m_scriptHost};
};

TEST_F(SoftwareDownloadRackTest, TwoCardsAreLoadedInTurnEachImageItsFile) {
    // Sizes, bases and seeds all differ, so an image sent to the wrong card or bank cannot match.
    // NORTH's two files end up in different banks: trc2cpld.hex in bank 0 and trc2.hex in bank 1.
    const SRackHexFile fire = MakeRackHexFile(0x0100, 20, 3);
    const SRackHexFile north = MakeRackHexFile(0x0000, 13, 11);
    const SRackHexFile cpld = MakeRackHexFile(0x2000, 2, 99);
    WriteProgram("trc.hex", fire.lines);
    WriteProgram("trc2.hex", north.lines);
    WriteProgram("trc2cpld.hex", cpld.lines);
    StartRack({});
    // One answer is queued for each message box expected; here only the closing one.
    m_script.Box(IDOK);
    EXPECT_EQ(RunDownload({kRackFire, kRackNorth}), CSoftwareDownloadDlg::kResultDone);
    EXPECT_EQ(m_script.Boxes(), std::vector<std::string>{"All cards complete"});
    ASSERT_TRUE(m_session.Sent("0:2", "80 00 00 02 94 10 03 01 06 10"));
    EXPECT_EQ(m_session.FlashNotes(), (std::vector<std::string>{FlashNote("0:5", 1, 0x0100, fire.data),
                                                                FlashNote("0:6", 0, 0x2000, cpld.data),
                                                                FlashNote("0:6", 1, 0x0000, north.data)}));
    // Each card was taken off line, erased, reset and put back, in turn.
    EXPECT_EQ(m_session.SentCount("0:2", "00 05 00 02 C0 00 00"), 1U);
    EXPECT_EQ(m_session.SentCount("0:2", "00 06 00 02 C1 00 00"), 1U);
    EXPECT_EQ(m_log.GetCount(), 0);
}

// The software files the sample root holds are the ones a technician
// loads against scripts/run --rack: the rack's TRCs (of both hardware
// revisions) take them whole, each image starting with its file's name.
TEST_F(SoftwareDownloadRackTest, TheSamplesSoftwareFilesLoadTheRacksCards) {
    CTempDir sample;
    std::string error;
    ASSERT_TRUE(WriteSampleRoot(sample.Path(), error)) << error;
    std::filesystem::create_directories(m_session.Root() / "PROGRAM");
    for (const char* name : {"trc.hex", "trc2.hex", "trc2cpld.hex"}) {
        // copy_file throws when the target exists, so the session's root must not hold these files
        // yet.
        std::filesystem::copy_file(sample / "PROGRAM" / name, m_session.Root() / "PROGRAM" / name);
    }
    StartRack({});
    m_script.Box(IDOK);
    EXPECT_EQ(RunDownload({kRackFire, kRackNorth}), CSoftwareDownloadDlg::kResultDone);
    EXPECT_EQ(m_script.Boxes(), std::vector<std::string>{"All cards complete"});
    const std::vector<std::string> notes = m_session.FlashNotes();
    // The size is asserted, not just expected, because the notes are indexed below.
    ASSERT_EQ(notes.size(), 3U) << m_session.Describe();
    EXPECT_TRUE(notes[0].starts_with("# flash 0:5 bank 1 0100: 74 72 63 2E 68 65 78 ")) << notes[0];
    EXPECT_TRUE(notes[1].starts_with("# flash 0:6 bank 0 2000: 74 72 63 32 63 70 6C 64 2E 68 65 78 "))
        << notes[1];
    EXPECT_TRUE(notes[2].starts_with("# flash 0:6 bank 1 0100: 74 72 63 32 2E 68 65 78 ")) << notes[2];
    EXPECT_EQ(m_log.GetCount(), 0);
}

TEST_F(SoftwareDownloadRackTest, ASlowEraseIsWarnedOfAndANakFailsTheCard) {
    // The same short file serves under all three names, since this test is about the cards'
    // behaviour. NORTH still needs both of its files to get as far as the refused record.
    const SRackHexFile file = MakeRackHexFile(0x0000, 3, 1);
    WriteProgram("trc.hex", file.lines);
    WriteProgram("trc2.hex", file.lines);
    WriteProgram("trc2cpld.hex", file.lines);
    // 45 erase ticks; the second record of NORTH is refused.
    StartRack({"erase-time FIRE " + std::to_string(45 * kRackTickMs), "nak NORTH 2"});
    // Three boxes: the slow erase of FIRE (45 * 40 = 1800 ms), NORTH's NAK and the completion. The
    // first is only a warning: FIRE's image is still whole below, and the log holds a single
    // record, for NORTH.
    m_script.Box(IDOK).Box(IDOK).Box(IDOK);
    EXPECT_EQ(RunDownload({kRackFire, kRackNorth}), CSoftwareDownloadDlg::kResultDone);
    const std::vector<std::string> boxes = m_script.Boxes();
    ASSERT_EQ(boxes.size(), 3U);
    EXPECT_TRUE(boxes[0].starts_with("The flash memory for this card took a long time to erase")) << boxes[0];
    EXPECT_TRUE(boxes[1].starts_with("Card send NAK for record")) << boxes[1];
    EXPECT_EQ(boxes[2], "All cards complete");
    ASSERT_EQ(m_log.GetCount(), 1);
    EXPECT_EQ(m_log.GetRecord(0)->code, 319);
    EXPECT_EQ(m_log.GetRecord(0)->location, kRackNorth);
    ASSERT_TRUE(m_session.Sent("0:2", "80 00 00 02 94 10 03 01 06 10"));
    EXPECT_EQ(m_session.FlashNotes(), std::vector<std::string>{FlashNote("0:5", 1, 0x0000, file.data)});
}

TEST_F(SoftwareDownloadRackTest, AnEraseNeverAnsweredFailsAndADamagedFileIsNeverErasedFor) {
    SRackHexFile damaged = MakeRackHexFile(0x0000, 3, 1);
    damaged.lines[1].back() = damaged.lines[1].back() == '0' ? '1' : '0';
    WriteProgram("trc.hex", MakeRackHexFile(0x0000, 3, 1).lines);
    WriteProgram("trc2.hex", damaged.lines);
    WriteProgram("trc2cpld.hex", MakeRackHexFile(0x0000, 1, 1).lines);
    // 100000 ms is far longer than the 30 s RunDownload waits, so the test passes only if the
    // dialog gives up on the erase by itself and moves on to NORTH.
    StartRack({"erase-time FIRE 100000"});
    m_script.Box(IDOK).Box(IDOK);
    EXPECT_EQ(RunDownload({kRackFire, kRackNorth}), CSoftwareDownloadDlg::kResultDone);
    const std::vector<std::string> boxes = m_script.Boxes();
    ASSERT_EQ(boxes.size(), 2U);
    EXPECT_TRUE(boxes[0].starts_with("Card did not respond to prepare for down load")) << boxes[0];
    EXPECT_EQ(
        boxes[1],
        "The software file trc2.hex is damaged at line 2 (checksum wrong). The card was not loaded and its "
        "flash memory was not erased.");
    // This packet carries 05, where the tests that erase NORTH look for 06: NORTH's file is
    // refused before the card is touched, so FIRE is the last card dealt with on the rack.
    ASSERT_TRUE(m_session.Sent("0:2", "80 00 00 02 94 10 03 01 05 10"));
    EXPECT_EQ(m_session.SentCount("0:2", "00 06 00 02 C0 00 00"), 0U);
    EXPECT_TRUE(m_session.FlashNotes().empty());
    // One record for each failed card, although the run as a whole still ends with kResultDone.
    EXPECT_EQ(m_log.GetCount(), 2);
}

TEST_F(SoftwareDownloadRackTest, TheOwnPicIsLoadedAtItsOwnAddressAndThePositionStartsAgain) {
    const SRackHexFile pic = MakeRackHexFile(0x0400, 5, 42);
    WriteProgram("pic.hex", pic.lines);
    // The fixture gives a revision to the two TRCs only, so the position's own card gets its
    // status here.
    SetRackRevision(kRackOwnAddress, 0);
    StartRack({});
    m_script.Box(IDOK);
    EXPECT_EQ(RunDownload({kRackOwnAddress}), CSoftwareDownloadDlg::kResultDone);
    EXPECT_EQ(m_script.Boxes(), std::vector<std::string>{"All cards complete"});
    // The own PIC is reset through FF FD as receiver, not through its rack address 00 02, yet the
    // rack notes the image under 0:2.
    ASSERT_TRUE(m_session.Sent("0:2", "FF FD 00 02 C1 00 00"));
    EXPECT_EQ(m_session.FlashNotes(), std::vector<std::string>{FlashNote("0:2", 1, 0x0400, pic.data)});
    EXPECT_EQ(m_host.Calls(), (std::vector<std::string>{"progress:Waiting for PIC to reset...", "restart"}));
    // Diagnostics are suspended and not resumed, as the run ends in a restart of the position.
    EXPECT_EQ(m_diag.Calls(), std::vector<std::string>{"suspend"});
    EXPECT_EQ(ThePositionState().IsPicDownloadActive(), 0);
}

TEST_F(SoftwareDownloadRackTest, InDemoModeTheReadyLocalCicIsLoadedAloneAndThePositionStartsAgain) {
    const SRackHexFile cic = MakeRackHexFile(0x0200, 4, 17);
    WriteProgram("cic.hex", cic.lines);
    // Set after the fixture's constructor, which put the position in PS_RUNNING, and before the
    // dialog exists. The download itself has to bring the state back to PS_RUNNING, which is
    // checked at the end.
    ThePositionState().SetState(PS_DEMO_MODE);
    CRtLocalCicInfo& local = ThePositionRuntime().LocalCicInfo();
    local.SetCardState(CRtCardDef::kCardReady);
    local.SetSoftwareRevision("1.9");
    StartRack({});
    m_script.Box(IDOK);
    // The local CIC comes from the position runtime and not from the card table, so RunDownload,
    // which looks cards up by index, cannot be used and the dialog is set up by hand with the same
    // timings.
    const std::vector<SCardSelection> cards{{0, &local}};
    CSoftwareDownloadDlg dialog(nullptr, m_services, cards,
                                CSoftwareDownloadDlg::STimings{kRackTickMs, 2000, 0});
    dialog.show();
    Click(dialog, "1195");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, 30000)) << m_session.Describe();
    EXPECT_EQ(ThePositionState().GetState(), PS_RUNNING);
    EXPECT_EQ(m_script.Boxes(), std::vector<std::string>{"All cards complete"});
    // The CIC has a receiver of its own, FF FE, next to the PIC's FF FD, and the rack notes its
    // image as "cic@0:2" to keep it apart from the PIC in the same slot.
    ASSERT_TRUE(m_session.Sent("0:2", "FF FE 00 02 C1 00 00"));
    EXPECT_EQ(m_session.FlashNotes(), std::vector<std::string>{FlashNote("cic@0:2", 1, 0x0200, cic.data)});
    EXPECT_EQ(m_host.Calls(), (std::vector<std::string>{"progress:Waiting for CIC to reset...", "restart"}));
    EXPECT_EQ(m_diag.Calls(), std::vector<std::string>{"suspend"});
}

}  // namespace
