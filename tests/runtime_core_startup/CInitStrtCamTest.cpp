/*
 * Checks the program load of a CAM module at start-up, with a fake module that answers in the same
 * process. ProgramCam gets the module's logon reply, decides whether a load is needed, and sends a
 * load request and an image twice, for the CPLD and then for the program, before it orders a
 * reboot and waits for a new logon. Requests go through the transmit thread and images through the
 * card's Write; the fake answers both by posting packets to the start-up thread's queue. Time
 * comes from a fake clock, so the waits cost no real time.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "runtime/core/app/RuntimeGlobals.h"
#include "runtime/core/cards/CRtLocalCicInfo.h"
#include "runtime/core/device/CCICard.h"
#include "runtime/core/device/CKelvoThread.h"
#include "runtime/core/startup/CInitStrtProcessHndlr.h"
#include "tests/support/CClockGuard.h"
#include "tests/support/CFakeInitStatusDisplay.h"
#include "tests/support/CFakeStartUpTiming.h"
#include "tests/support/CLogCapture.h"
#include "tests/support/CPositionRuntimeGuard.h"
#include "tests/support/CRootFolderGuard.h"
#include "tests/support/CTempDir.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A CAM logon reply (0x8E sub-type 1 from 0xFFFE): the revision of the
// program it holds, hardware revision, self-test bytes; bit 0 of the second
// self-test byte says it holds a program.
Bytes LogonReply(const char* revision, bool holdsProgram) {
    return {0xFF,
            0xFE,
            0xFF,
            0xFE,
            0x8E,
            1 << 3,
            6,
            static_cast<uint8_t>(revision[0]),
            static_cast<uint8_t>(revision[1]),
            static_cast<uint8_t>(revision[2]),
            0x05,
            0xFF,
            static_cast<uint8_t>(holdsProgram ? 0x3D : 0x3C)};
}

// A bare header: byte 5 holds the sub-type in its upper five bits and byte 6 the length of the
// body, here 0. Sub-type 3 says the module is ready for an image, 4 that it took the CPLD image.
Bytes CamPacket(uint8_t subtype) {
    return {0xFF, 0xFE, 0xFF, 0xFE, 0x8E, static_cast<uint8_t>(subtype << 3), 0};
}

// The module's side of a load, in process: it answers the load requests and
// the image writes of the start-up thread (the card device's raw writes) by
// posting its replies to that thread's queue. Each answer can be withheld.
class CFakeCam : public CCICard {
public:
    struct Answers {
        bool readyForCpld = true;
        bool cpldTaken = true;
        bool readyForProgram = true;
        bool logonAfterReboot = true;
    };

    explicit CFakeCam(CKelvoThread& startUp) : m_startUp(startUp) {}

    int IsCam() override { return 1; }
    int Write(const uint8_t* bytes, int count) override {
        m_writes.emplace_back(bytes, bytes + count);
        // The first write of a load is the CPLD image, the only one answered here. Since the
        // writes are counted, m_writes must be cleared before another load on the same fixture.
        if (m_writes.size() == 1 && m_answers.cpldTaken) {
            m_startUp.PostPacket(CamPacket(4));
        }
        return 1;
    }
    // A packet the start-up thread's transmit thread hands over.
    void Take(std::span<const uint8_t> packet) {
        m_packets.emplace_back(packet.begin(), packet.end());
        if (packet[4] != 0x8E) {
            return;
        }
        // Byte 7 of a load request names the image, 0 for the CPLD and 1 for the program. The
        // reboot order is just seven bytes long, so the size is tested before that byte is read.
        const bool cpld = packet.size() > 7 && packet[7] == 0;
        if (packet[5] >> 3 == 2 && (cpld ? m_answers.readyForCpld : m_answers.readyForProgram)) {
            m_startUp.PostPacket(
                Bytes{0x00, 0x05, 0xFF, 0xFE, 0x8E, 2 << 3, 0});  // not from the CAM: dropped
            m_startUp.PostPacket(CamPacket(3));
        } else if (packet[5] >> 3 == 0 && m_answers.logonAfterReboot) {
            // The new logon carries B09, a revision found in neither the file nor the first reply,
            // so a test can tell that the status was taken from it.
            m_startUp.PostPacket(LogonReply("B09", true));
        }
    }

    Answers m_answers;
    std::vector<Bytes> m_packets;
    std::vector<Bytes> m_writes;

private:
    CKelvoThread& m_startUp;
};

class CCamTxThread : public CKelvoThread {
public:
    // Runs in the caller's thread, so the answer is already queued when the handler starts to
    // wait. The packet is cut to the header plus the length in byte 6, which drops unused buffer
    // bytes.
    int SendPacket(std::span<const uint8_t> packet, int) override {
        m_cam->Take(packet.first(CardPacket::kHeaderSize + packet[6]));
        return 1;
    }
    CFakeCam* m_cam = nullptr;
};

// Public so that the failure table's steps can arrange the fixture.
class ProgramCamTest : public ::testing::Test {
public:
    ProgramCamTest() {
        m_startUp.m_pCard = &m_cam;
        m_startUp.SetTransmitThread(&m_tx);
        m_tx.m_cam = &m_cam;
        std::filesystem::create_directories(m_root / "PROGRAM");
        WriteRevisions("B08");
        // The first record puts 1 to 4 at address 0; its bytes add up to 0x0E, hence the checksum
        // 0xF2. The second moves the base to 0x10000, so the byte 0xAA lies beyond the 0x8000
        // bytes of the image.
        WriteHex({":0400000001020304F2", ":020000040001F9", ":01000000AA55", ":00000001FF"});
        WriteProgram(128000);
        m_display.ShowStatusDialog();
    }

    CInitStrtServices Services() {
        CInitStrtServices services;
        services.timing = &m_timing;
        services.display = &m_display;
        m_cic.SetCardTable(&TheCardTable());
        services.localCic = &m_cic;
        services.positionState = &ThePositionState();
        return services;
    }
    void WriteRevisions(const char* camRevision) {
        const auto path = m_root / "PROGRAM" / "qelsoft.rev";
        std::ofstream out(path);
        for (const char* key : {"TRC", "TRI", "PIC", "CIC", "TEL", "QPL", "QTI"}) {
            out << key << " A01\n";
        }
        out << "CAM " << camRevision << "\n";
        // The file is closed first so that its buffered lines are on disk when the revisions are
        // loaded from it.
        out.close();
        ThePositionState().LoadSoftwareRevisions(path.string());
    }
    void WriteHex(const std::vector<std::string>& lines) {
        // The path may still hold the FIFO of an earlier case, and opening a FIFO for writing
        // would wait for a reader.
        std::filesystem::remove(m_root / "PROGRAM" / "160034p1.hex");
        std::ofstream out(m_root / "PROGRAM" / "160034p1.hex");
        for (const auto& line : lines) {
            out << line << "\n";
        }
    }
    void WriteProgram(size_t size) {
        m_program.resize(size);
        for (size_t i = 0; i < size; ++i) {
            // Neighbouring bytes differ, so an image that is shifted or swapped does not compare
            // equal.
            m_program[i] = static_cast<uint8_t>(i * 7 + 1);
        }
        std::filesystem::remove(m_root / "PROGRAM" / "Main.stk");
        std::ofstream out(m_root / "PROGRAM" / "Main.stk", std::ios::binary);
        out.write(reinterpret_cast<const char*>(m_program.data()), static_cast<std::streamsize>(size));
    }
    int Program(const Bytes& reply) { return m_handler.ProgramCam(reply); }
    void PlaceFifo(const char* name) {
        const auto path = m_root / "PROGRAM" / name;
        std::filesystem::remove(path);
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    }

    // The order of the members counts: the timing uses the clock, and m_handler, built through
    // Services(), uses the timing, display and local CIC declared above it.
    CPositionRuntimeGuard m_globals;
    CTempDir m_root;
    CRootFolderGuard m_rootGuard{m_root.Path()};
    CClockGuard m_clock{1000};
    CFakeStartUpTiming m_timing{m_clock};
    CFakeInitStatusDisplay m_display;
    CRtLocalCicInfo m_cic;
    CKelvoThread m_startUp;
    CCamTxThread m_tx;
    CFakeCam m_cam{m_startUp};
    CInitStrtProcessHndlr m_handler{&m_startUp, Services()};
    Bytes m_program;
};

TEST_F(ProgramCamTest, ALoadSendsBothImagesAndWaitsForTheModuleToLogOnAgain) {
    ASSERT_EQ(Program(LogonReply("B07", true)), 1);

    // A load request carries the image number and its size in four bytes, high byte first:
    // 0x00008000 is 32768 and 0x0001F400 is 128000. The last packet, sub-type 0 without a body,
    // orders the reboot.
    EXPECT_EQ(m_cam.m_packets, (std::vector<Bytes>{
                                   {0xFF, 0xFE, 0xFF, 0xFE, 0x8E, 0x10, 0x05, 0x00, 0x00, 0x00, 0x80, 0x00},
                                   {0xFF, 0xFE, 0xFF, 0xFE, 0x8E, 0x10, 0x05, 0x01, 0x00, 0x01, 0xF4, 0x00},
                                   {0xFF, 0xFE, 0xFF, 0xFE, 0x8E, 0x00, 0x00},
                               }));
    ASSERT_EQ(m_cam.m_writes.size(), 2u);
    // The CPLD image has a fixed size, and addresses the file does not set are sent as 0.
    Bytes cpld(0x8000, 0);
    cpld[0] = 1, cpld[1] = 2, cpld[2] = 3, cpld[3] = 4;  // the data past the extended address is left out
    EXPECT_EQ(m_cam.m_writes[0], cpld);
    EXPECT_EQ(m_cam.m_writes[1], m_program) << "the program image goes as the file holds it";
    EXPECT_EQ(m_cic.GetSoftwareRevision(), "B09") << "the status of the new logon is taken";
    EXPECT_EQ(m_cic.GetStartupState(), 1);
    EXPECT_EQ(m_timing.SleptMs(), 6000u) << "six seconds for the reboot";
    EXPECT_EQ(m_display.Calls(),
              (std::vector<std::string>{"show", "range:4/1", "activity:8", "step", "activity:9", "step",
                                        "activity:10", "activity:11", "range:20/1", "step", "step", "step",
                                        "step", "step", "step", "step"}));
}

TEST_F(ProgramCamTest, AModuleAsNewAsTheRevisionFileIsNotLoaded) {
    struct Case {
        const char* running;
        bool holdsProgram;
        bool loads;
    };
    // The file says B08. A module with that or a newer revision is left alone if it holds a
    // program; an older one, or one without a program, is loaded.
    for (const Case& c : {Case{"B08", true, false}, Case{"B09", true, false}, Case{"B07", true, true},
                          Case{"B08", false, true}}) {
        SCOPED_TRACE(std::string(c.running) + (c.holdsProgram ? " held" : " not held"));
        m_cam.m_packets.clear();
        m_cam.m_writes.clear();

        EXPECT_EQ(Program(LogonReply(c.running, c.holdsProgram)), 1);

        EXPECT_EQ(!m_cam.m_writes.empty(), c.loads);
        EXPECT_EQ(m_cic.GetSoftwareRevision(), c.loads ? "B09" : c.running);
    }
}

TEST_F(ProgramCamTest, ALoadThatCannotFinishFails) {
    struct Case {
        const char* name;
        std::function<void(ProgramCamTest&)> arrange;
        // Tells how far the load came: 0 before the CPLD image, 1 after it, 2 after the program
        // image too.
        size_t writes;
    };
    const std::vector<Case> cases = {
        {"module not ready for the CPLD image",
         [](ProgramCamTest& t) { t.m_cam.m_answers.readyForCpld = false; }, 0},
        {"CPLD image missing",
         [](ProgramCamTest& t) { std::filesystem::remove(t.m_root / "PROGRAM" / "160034p1.hex"); }, 0},
        {"CPLD record damaged", [](ProgramCamTest& t) { t.WriteHex({":0400000001020304F3"}); }, 0},
        {"CPLD image not taken", [](ProgramCamTest& t) { t.m_cam.m_answers.cpldTaken = false; }, 1},
        {"Main.stk missing",
         [](ProgramCamTest& t) { std::filesystem::remove(t.m_root / "PROGRAM" / "Main.stk"); }, 1},
        {"module not ready for the program",
         [](ProgramCamTest& t) { t.m_cam.m_answers.readyForProgram = false; }, 1},
        {"no logon after the reboot", [](ProgramCamTest& t) { t.m_cam.m_answers.logonAfterReboot = false; },
         2},
        // A FIFO in an image's place is refused at once rather than waited on.
        {"CPLD image a FIFO", [](ProgramCamTest& t) { t.PlaceFifo("160034p1.hex"); }, 0},
        {"Main.stk a FIFO", [](ProgramCamTest& t) { t.PlaceFifo("Main.stk"); }, 1},
    };
    CLogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Answers and files are put right again before `arrange` spoils one of them, so a case
        // fails for its own reason. This HEX file has no end record, and the load accepts that.
        m_cam.m_answers = {};
        m_cam.m_writes.clear();
        WriteHex({":0400000001020304F2"});
        WriteProgram(1000);
        c.arrange(*this);
        const uint32_t start = m_clock.Ticks();

        EXPECT_EQ(Program(LogonReply("B07", true)), 0);

        EXPECT_EQ(m_cam.m_writes.size(), c.writes);
        EXPECT_LT(m_clock.Ticks() - start, 20000u) << "every wait is bounded";
        EXPECT_FALSE(m_timing.LimitReached());
    }
}

TEST_F(ProgramCamTest, AWaitDropsOtherPacketsAndGivesUpAfterItsTime) {
    // Neither packet fits: the first comes from another sender, the second from the CAM but with
    // sub-type 4 instead of 3.
    m_startUp.PostPacket(Bytes{0x00, 0x05, 0x00, 0x02, 0x8E, 1 << 3, 0});
    m_startUp.PostPacket(CamPacket(4));

    EXPECT_EQ(m_handler.WaitForCamReply(0x8E, 3, 0xFF, 0xFE, 1000), nullptr);
    EXPECT_TRUE(m_startUp.InboundQueue().IsEmpty()) << "what came meanwhile is dropped";
    // The clock started at 1000, so the difference is the time waited: more than the 1000 asked
    // for, by 2 at most.
    EXPECT_GT(m_clock.Ticks() - 1000, 1000u);
    EXPECT_LE(m_clock.Ticks() - 1000, 1002u);

    // A reply queued before the wait begins is found as well.
    m_startUp.PostPacket(CamPacket(3));
    const uint8_t* reply = m_handler.WaitForCamReply(0x8E, 3, 0xFF, 0xFE, 1000);
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply[5], 3 << 3);
}

}  // namespace
