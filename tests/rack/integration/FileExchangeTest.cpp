// Programming files travelling between two positions at the rack: one
// position offers its packed configuration to another through the
// background diagnostics, block by block, and has it expanded there; a
// damaged archive or a peer naming other files changes nothing.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/cards/CCardDef.h"
#include "tests/rack/integration/CRackSession.h"
#include "tests/rack/integration/GroupsFiles.h"

namespace fs = std::filesystem;

namespace {

std::vector<RackCardSpec> FileExchangeCards() {
    return {{"POS 1", kCardTypePic, 0, 1}, {"POS 2", kCardTypePic, 0, 2}, {"FIRE A", kCardTypeTrc, 0, 5}};
}

// POS 1 sends to POS 2; each runs on a root of its own, copied from the
// session's, POS 1's holding newer screens than POS 2's.
class RackFileExchange : public ::testing::Test {
protected:
    RackFileExchange() : m_session(FileExchangeCards(), "POS 1") {
        if (!m_session.Ready()) {
            return;
        }
        m_sender = m_session.Root().parent_path() / "root1";
        m_receiver = m_session.Root().parent_path() / "root2";
        fs::copy(m_session.Root(), m_sender, fs::copy_options::recursive);
        fs::copy(m_session.Root(), m_receiver, fs::copy_options::recursive);
        WriteFileBytes(Groups(m_sender) / "DAY" / "MAIN.SCN", std::string(700, '\x7F') + "new screen\xFF");
        WriteFileBytes(Groups(m_sender) / "NIGHT" / "NIGHT.SCN", "night screen");
        WriteFileBytes(Groups(m_sender) / "NOTES.TXT", "not configuration");
        WriteFileBytes(Groups(m_receiver) / "DAY" / "MAIN.SCN", "old screen");
    }

    static fs::path Groups(const fs::path& root) { return root / "GROUPS"; }

    // Starts both positions, POS 1 sending with these --send-file options.
    bool StartBoth(const std::string& sendFile) {
        if (!m_session.Ready() || !m_session.StartRack({"0:1", "0:2"})) {
            return false;
        }
        m_sending = &m_session.StartProbe(0, {"--root", m_sender.string(), "--send-file", sendFile},
                                          CRackSession::kFeatureSpeed);
        m_receiving = &m_session.StartProbe(1, {"--root", m_receiver.string()}, CRackSession::kFeatureSpeed);
        return WaitForProbeLine(*m_sending, "state 10") && WaitForProbeLine(*m_receiving, "state 10");
    }

    std::string Describe() const { return m_session.Describe(); }

    CRackSession m_session;
    fs::path m_sender;
    fs::path m_receiver;
    CChildProcess* m_sending = nullptr;
    CChildProcess* m_receiving = nullptr;
};

TEST_F(RackFileExchange, TheConfigurationArrivesWholeAndIsExpandedIntoTheGroupsFolder) {
    ASSERT_TRUE(StartBoth("2")) << Describe();
    const std::string receiverNotes = "the receiver's own notes";
    WriteFileBytes(Groups(m_receiver) / "NOTES.TXT", receiverNotes);

    m_sending->Signal(SIGUSR1);
    ASSERT_TRUE(WaitForProbeLine(*m_sending, "send built 0")) << Describe();
    // Blocks of 246 bytes, then the check values of the file written there.
    ASSERT_TRUE(WaitForProbeLine(*m_sending, "window 1051 0 2")) << Describe();
    EXPECT_TRUE(CProbeLines(*m_sending).Has("window 1050 100 2"));
    EXPECT_TRUE(m_session.SentStarting("0:1", "00 02 00 01 C2 00 84")) << "the offer";
    EXPECT_TRUE(m_session.SentStarting("0:1", "00 02 00 01 C2 10 F7 F6")) << "a full block";
    EXPECT_EQ(ReadFileBytes(m_receiver / "PgmFiles.zip"), ReadFileBytes(m_sender / "PgmFiles.zip"));

    m_sending->Signal(SIGUSR1);
    ASSERT_TRUE(WaitForProbeLine(*m_sending, "window 1053 0 2")) << Describe();
    EXPECT_TRUE(m_session.SentStarting("0:1", "00 02 00 01 C3 00 80")) << "the expansion request";
    // The receiver's configuration files are the sender's, byte for byte;
    // what is not configuration stays its own.
    EXPECT_EQ(ConfigurationFiles(Groups(m_receiver)), ConfigurationFiles(Groups(m_sender)));
    EXPECT_EQ(ReadFileBytes(Groups(m_receiver) / "NOTES.TXT"), receiverNotes);
    EXPECT_FALSE(CProbeLines(*m_sending).Has("window 1052 0 2"));
}

TEST_F(RackFileExchange, ADamagedArchiveOrAPeerNamingOtherFilesChangesNothing) {
    // A file that only begins as an archive: it travels whole but cannot be
    // expanded.
    const fs::path damaged = m_session.Root().parent_path() / "damaged" / "PgmFiles.zip";
    WriteFileBytes(damaged, std::string("PK\x03\x04", 4) + std::string(300, 'x'));
    ASSERT_TRUE(StartBoth("2=" + damaged.string())) << Describe();
    const auto before = ConfigurationFiles(Groups(m_receiver));

    // Another position offers the system map by its own name, then blocks
    // with a count past the payload: no answer, nothing written.
    EXPECT_EQ(m_session.Command("inject to 0:2 00 02 00 01 C2 00 16 10 00 00 00 "
                                "47 52 4F 55 50 53 2F 51 45 4C 4D 41 50 2E 44 41 54 00\n"
                                "inject to 0:2 00 02 00 01 C2 10 03 F6 41 42"),
              "ok");

    m_sending->Signal(SIGUSR1);
    ASSERT_TRUE(WaitForProbeLine(*m_sending, "window 1051 0 2")) << Describe();
    m_sending->Signal(SIGUSR1);
    ASSERT_TRUE(WaitForProbeLine(*m_sending, "window 1054 3 2")) << Describe();
    EXPECT_TRUE(m_session.Sent("0:2", "00 01 00 02 C3 10 01 03")) << "the refusal, damaged";
    // Only the real offer was accepted, and the refused archive left the
    // groups folder as it was.
    EXPECT_EQ(m_session.SentCount("0:2", "00 01 00 02 C2 08 00"), 1U);
    EXPECT_EQ(ConfigurationFiles(Groups(m_receiver)), before);
}

}  // namespace
