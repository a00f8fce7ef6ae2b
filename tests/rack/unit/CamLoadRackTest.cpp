/*
 * Runs the start-up handler's CAM load against a simulated module, with a real CCam device in
 * between and no threads. The handler's packets leave through CCamRoad, which passes them to the
 * device and at once reads the module's answers back into the start-up queue. Answers that come
 * due while the handler waits are fetched by the fake timing's advance callback. The fixture
 * writes the image and revision files the load needs into a temporary root, and the tests then
 * compare what reached the module with those files.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/core/app/RuntimeGlobals.h"
#include "runtime/core/cards/CRtLocalCicInfo.h"
#include "runtime/core/device/CCam.h"
#include "runtime/core/device/CKelvoThread.h"
#include "runtime/core/startup/CInitStrtProcessHndlr.h"
#include "tests/rack/sim/CRackCam.h"
#include "tests/support/CClockGuard.h"
#include "tests/support/CFakeStartUpTiming.h"
#include "tests/support/CPositionRuntimeGuard.h"
#include "tests/support/CRootFolderGuard.h"
#include "tests/support/CTempDir.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The start-up thread's transmit side on the module: each packet goes to the
// CCam, and whatever the module then has for the host is read back into the
// start-up thread's queue, as the receive thread would.
class CCamRoad : public CKelvoThread {
public:
    CCamRoad(CRackCam& module, CCam& device, CKelvoThread& startUp)
        : m_module(module), m_device(device), m_startUp(startUp) {}

    // Delivers before returning, so a handler that looks in its queue right after sending already
    // finds the answer there. The send result is taken first and is not changed by the delivery.
    int SendPacket(std::span<const uint8_t> packet, int) override {
        const int sent = m_device.SendPacket(packet.data(), 0);
        Deliver();
        return sent;
    }
    void Deliver() {
        std::array<uint8_t, CardPacket::kMaxSize> buffer{};
        // Asking the module first ends the loop without a read on an empty device. A read that
        // does not return 1 ends it too, even with packets still pending.
        while (m_module.PendingToHost() > 0 && m_device.ReadPacket(buffer.data(), 1000) == 1) {
            // Byte 6 is the payload length, so just the header and the used part of the buffer are
            // posted, not the rest of its kMaxSize bytes.
            m_startUp.PostPacket(
                std::span<const uint8_t>(buffer.data(), CardPacket::kHeaderSize + buffer[6]));
        }
    }

private:
    CRackCam& m_module;
    CCam& m_device;
    CKelvoThread& m_startUp;
};

// The position's CAM load (the start-up handler) against the rack's module
// through the real card device: both sides of the load protocol agree.
class CamLoadRackTest : public ::testing::Test {
protected:
    CamLoadRackTest() {
        m_startUp.m_pCard = &m_device;
        m_startUp.SetTransmitThread(&m_road);
        // The module's answers to a raw image write come in while the
        // handler waits.
        m_timing.SetOnAdvance([this](uint32_t) { m_road.Deliver(); });
        const auto program = m_root / "PROGRAM";
        std::filesystem::create_directories(program);
        // An Intel HEX record of 4 bytes at address 0x0010: 11 22 33 44, checksum 42, then the end
        // record. The first test looks for these bytes at 0x10 to 0x13 of the CPLD image.
        std::ofstream(program / "160034p1.hex") << ":040010001122334442\n:00000001FF\n";
        m_program.assign(5000, 0);
        for (size_t i = 0; i < m_program.size(); ++i) {
            // The pattern repeats after 251 bytes, a prime, so a block misplaced by 256 or another
            // power of two does not compare equal.
            m_program[i] = static_cast<uint8_t>(i % 251);
        }
        std::ofstream(program / "Main.stk", std::ios::binary)
            .write(reinterpret_cast<const char*>(m_program.data()),
                   static_cast<std::streamsize>(m_program.size()));
        std::ofstream revisions(program / "qelsoft.rev");
        for (const char* key : {"TRC", "TRI", "PIC", "CIC", "TEL", "QPL", "QTI"}) {
            revisions << key << " 100\n";
        }
        revisions << "CAM 2B3\n";
        // Closed by hand because LoadSoftwareRevisions reads the file next, and the text must be
        // out of the stream's buffer by then.
        revisions.close();
        ThePositionState().LoadSoftwareRevisions((program / "qelsoft.rev").string());
    }

    // Runs while m_handler is being initialised, so whatever it touches, m_timing and m_cic, has
    // to be declared above m_handler.
    CInitStrtServices Services() {
        CInitStrtServices services;
        services.timing = &m_timing;
        m_cic.SetCardTable(&TheCardTable());
        services.localCic = &m_cic;
        services.positionState = &ThePositionState();
        return services;
    }
    // The module's logon reply as the handler gets it.
    Bytes Logon() {
        // Goes through the road and not the device, so the reply is already in the start-up queue
        // when NextPacket is called. An empty result means no reply came.
        m_road.SendPacket(Bytes{0xFF, 0xFE, 0xFF, 0xFE, 0x8E, 0x00, 0x00}, 0);
        const uint8_t* reply = m_startUp.NextPacket();
        return reply == nullptr ? Bytes{} : Bytes(reply, reply + CardPacket::kHeaderSize + reply[6]);
    }

    CPositionRuntimeGuard m_globals;
    CTempDir m_root;
    CRootFolderGuard m_rootGuard{m_root.Path()};
    CClockGuard m_clock{5000};
    CFakeStartUpTiming m_timing{m_clock};
    CRtLocalCicInfo m_cic;
    CRackCam m_module;
    CCam m_device{m_module.MakeTransport(), CCamUsbSettings{}};
    CKelvoThread m_startUp;
    // Holds references to the three members above it and the handler below uses the queue it
    // fills, so the declaration order matters.
    CCamRoad m_road{m_module, m_device, m_startUp};
    CInitStrtProcessHndlr m_handler{&m_startUp, Services()};
    Bytes m_program;
};

TEST_F(CamLoadRackTest, AnOlderModuleIsLoadedAndComesBackWithTheNewProgram) {
    // The revision file asks for 2B3, so 2B2 makes the handler load. The loaded revision is what
    // the position must know afterwards.
    m_module.SetProgram(true, "2B2");
    m_module.SetLoadedRevision("2B3");
    ASSERT_EQ(m_device.Open(), 1);

    ASSERT_EQ(m_handler.ProgramCam(Logon()), 1);

    // The module holds a full 0x8000-byte image: the addresses the HEX file does not name are
    // zero.
    Bytes cpld(0x8000, 0);
    cpld[0x10] = 0x11, cpld[0x11] = 0x22, cpld[0x12] = 0x33, cpld[0x13] = 0x44;
    EXPECT_EQ(m_module.CpldImage(), cpld);
    EXPECT_EQ(m_module.ProgramImage(), m_program);
    EXPECT_EQ(m_module.LoadCount(), 1);
    EXPECT_EQ(m_cic.GetSoftwareRevision(), "2B3");
    EXPECT_FALSE(m_timing.LimitReached());
}

TEST_F(CamLoadRackTest, AModuleWithTheLatestProgramIsLeftAlone) {
    m_module.SetProgram(true, "2B3");
    ASSERT_EQ(m_device.Open(), 1);

    ASSERT_EQ(m_handler.ProgramCam(Logon()), 1);

    // Revision 2B3 equals the file's entry, so neither the program nor the CPLD image is written,
    // yet the revision is still recorded.
    EXPECT_EQ(m_module.LoadCount(), 0);
    EXPECT_TRUE(m_module.CpldImage().empty());
    EXPECT_EQ(m_cic.GetSoftwareRevision(), "2B3");
}

}  // namespace
