/*
 * Plays the transfer of the program archive between two positions, from the sending and the
 * receiving end, with the expansion, restart, settings and file status packets around it. The test
 * acts as the peer: it feeds in one packet and takes the answer, since a transfer moves on packet
 * by packet. Opcode 194 carries offer (0), offer taken (1), block (2), block taken (3), end (4)
 * and check values (5); 195 asks for an expansion and 196 for a restart. Files live in a temporary
 * root folder, and results for the dialog show up as window calls.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <QObject>
#include <fstream>
#include <iterator>

#include "platform/ConfigZip.h"
#include "tests/runtime_bkgnd/BkGndDiagFixture.h"
#include "tests/support/CRootFolderGuard.h"
#include "tests/support/CTempDir.h"

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Creates the parent folders and replaces a file already there. An empty vector leaves an empty
// file, which the size limit test then stretches with resize_file.
void WriteExchangeFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> ReadExchangeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct SExchangeEntry {
    std::string name;
    std::string data;
    bool link = false;
};

// Returns nothing because the ASSERT macros need a void function. A failed one leaves only this
// helper; the calling test runs on. ZIP_TRUNCATE drops the entries of an archive already at the
// path, so one name can serve several cases in turn.
void MakeExchangeArchive(const fs::path& path, const std::vector<SExchangeEntry>& entries) {
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
    ASSERT_NE(zip, nullptr);
    for (const SExchangeEntry& e : entries) {
        // The 0 tells libzip not to free the buffer. It does not copy it either and reads it only
        // in zip_close, so the entries must live until then.
        zip_source_t* source = zip_source_buffer(zip, e.data.data(), e.data.size(), 0);
        const zip_int64_t index = zip_file_add(zip, e.name.c_str(), source, ZIP_FL_ENC_RAW);
        ASSERT_GE(index, 0) << e.name;
        if (e.link) {
            // For a Unix entry the file mode sits in the upper 16 bits of the attributes. This
            // marks the entry as a symbolic link, with its data as the link's target.
            zip_file_set_external_attributes(zip, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
        }
    }
    ASSERT_EQ(zip_close(zip), 0);
}

// The offer payload: size, then the path in 128 bytes.
std::vector<uint8_t> Offer(uint32_t size, const std::string& path) {
    // 4 size bytes and 128 path bytes. The rest stays zero and so ends a shorter path; the copy
    // below has no bound, so the path must not exceed 128 characters.
    std::vector<uint8_t> payload(132, 0);
    for (size_t i = 0; i < 4; ++i) {
        // Lowest byte first: 300, or 0x12C, becomes 2C 01 00 00.
        payload[i] = static_cast<uint8_t>(size >> (8 * i));
    }
    std::copy(path.begin(), path.end(), payload.begin() + 4);
    return payload;
}

// Starts each test with a processor whose exchange window is set but whose supervision has not
// been resumed. The transfers, expansions and restarts here therefore work without it; only the
// settings test resumes it.
class BkGndDiagExchangeTest : public BkGndDiagFixture {
protected:
    void SetUp() override {
        AddCards();
        MakeDiag();
        diag->Exchange().SetExchangeWindow(&window);
    }

    // A packet with any payload from `source`.
    void ReceiveBytes(uint16_t source, uint8_t opcode, uint8_t subtype, const std::vector<uint8_t>& payload) {
        CCardPacket packet(kOwn, source, opcode, subtype, static_cast<uint16_t>(payload.size()));
        packet.PutBytes(0, payload);
        diag->DispatchPacket(packet.Bytes());
    }

    CTempDir root;
    // Declared after root because it is built from root's path; it is also destroyed before the
    // folder is.
    CRootFolderGuard rootGuard{root.Path()};
    QObject window;
};

TEST_F(BkGndDiagExchangeTest, A493ByteFileGoesIn246246And1ByteBlocksAndIsVerified) {
    // 493 is two full blocks of 246 and one byte left over, so the test covers both full blocks
    // and a short last one.
    std::vector<uint8_t> bytes(493);
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<uint8_t>(i * 7);
    }
    WriteExchangeFile(root / "PgmFiles.zip", bytes);
    diag->Exchange().StartFileSend(root / "PgmFiles.zip", kPrinter, &window);
    const std::vector<std::string> offer = sender.Take();
    ASSERT_EQ(offer.size(), 1U);
    // The offer's payload has 0x84, or 132, bytes and starts with the size: 493 is 0x1ED, sent as
    // ED 01 00 00.
    EXPECT_EQ(offer[0].substr(0, 32), "00 12 00 15 C2 00 84 ED 01 00 00");
    // Each answer from the peer releases one block: offer taken brings the first, the two block
    // acknowledgements the second and third.
    Receive(kPrinter, 194, 1);
    Receive(kPrinter, 194, 3);
    Receive(kPrinter, 194, 3);
    EXPECT_EQ(diag->Exchange().GetFileSendState(), 2);
    std::vector<std::string> blocks = sender.Take();
    ASSERT_EQ(blocks.size(), 3U);
    // A block's payload is a count byte and 246 data bytes, 0xF7 in all. The last block keeps that
    // length and only its count, 01, says how much of it is valid.
    EXPECT_EQ(blocks[0].substr(0, 23), "00 12 00 15 C2 10 F7 F6");
    EXPECT_EQ(blocks[1].substr(0, 23), "00 12 00 15 C2 10 F7 F6");
    EXPECT_EQ(blocks[2].substr(0, 26),
              "00 12 00 15 C2 10 F7 01 " + HexText(std::vector<uint8_t>{bytes[492]}));
    // Acknowledging the last block brings the end packet, sub-type 4, which has no payload.
    Receive(kPrinter, 194, 3);
    EXPECT_THAT(sender.Take(), ElementsAre("00 12 00 15 C2 20 00"));
    uint32_t sum = 0;
    for (uint8_t b : bytes) {
        // The check value adds the bytes as signed numbers, so 0xFF counts as -1 and not as 255.
        // The cast to int8_t does this; without it the sum would differ for bytes from 0x80 up.
        sum += static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(b)));
    }
    // The peer's check values are the size and then the sum, both lowest byte first. They match
    // the file sent, so the transfer ends with 1051 and the state returns to 0.
    ReceiveBytes(kPrinter, 194, 5,
                 {0xED, 0x01, 0, 0, static_cast<uint8_t>(sum), static_cast<uint8_t>(sum >> 8),
                  static_cast<uint8_t>(sum >> 16), static_cast<uint8_t>(sum >> 24)});
    // Progress is a percentage rounded down: 246 of 493 gives 49, 492 gives 99 and 493 gives 100.
    // The last number is the peer's address, 0x12.
    EXPECT_THAT(host.Calls(), ElementsAre("window:1050:49:18", "window:1050:99:18", "window:1050:100:18",
                                          "window:1051:0:18"));
    EXPECT_EQ(diag->Exchange().GetFileSendState(), 0);
}

TEST_F(BkGndDiagExchangeTest, AMissingFileIsOfferedEmptyAndFailsAfterThreeSeconds) {
    diag->Exchange().StartFileSend(root / "missing.zip", kPrinter, &window);
    EXPECT_EQ(sender.Take()[0].substr(0, 32), "00 12 00 15 C2 00 84 00 00 00 00");
    // The peer takes the empty offer, but there is no block to send, so the transfer stays open
    // until its time runs out: 3000 ms are still allowed, 3001 are not.
    Receive(kPrinter, 194, 1);
    EXPECT_THAT(sender.Take(), IsEmpty());
    Step(3000);
    EXPECT_THAT(host.Calls(), IsEmpty());
    Step(1);
    EXPECT_THAT(host.Calls(), ElementsAre("window:1052:0:18"));
}

// A file larger than a position takes is never offered, since every
// position would leave the offer unanswered: the transfer fails at once. A
// file of exactly that size is offered. (Sparse files: nothing is read.)
TEST_F(BkGndDiagExchangeTest, AFileLargerThanAPositionTakesIsNotOffered) {
    const fs::path archive = root / "PgmFiles.zip";
    WriteExchangeFile(archive, {});
    fs::resize_file(archive, CBkGndFileExchange::kMaxArchiveBytes);
    diag->Exchange().StartFileSend(archive, kPrinter, &window);
    // The limit reads 00 00 00 10 lowest byte first, which is 0x10000000 or 256 MiB.
    EXPECT_EQ(sender.Take()[0].substr(0, 32), "00 12 00 15 C2 00 84 00 00 00 10");
    EXPECT_EQ(diag->Exchange().GetFileSendState(), 1);
    // Ends the open send without a window call: the only failure listed further down belongs to
    // the larger file.
    diag->Exchange().ResetFileSend();
    // A position takes an offer of that size.
    ReceiveBytes(kPrinter, 194, 0,
                 Offer(static_cast<uint32_t>(CBkGndFileExchange::kMaxArchiveBytes), "PgmFiles.zip"));
    EXPECT_THAT(sender.Take(), ElementsAre("00 12 00 15 C2 08 00"));

    fs::resize_file(archive, CBkGndFileExchange::kMaxArchiveBytes + 1);
    diag->Exchange().StartFileSend(archive, kPrinter, &window);
    EXPECT_THAT(sender.Take(), IsEmpty());
    EXPECT_EQ(diag->Exchange().GetFileSendState(), 0);
    EXPECT_THAT(host.Calls(), ElementsAre("window:1052:0:18"));
    // A late acceptance must not start a transfer that has already failed.
    Receive(kPrinter, 194, 1);
    EXPECT_THAT(sender.Take(), IsEmpty());
}

TEST_F(BkGndDiagExchangeTest, AReceivedArchiveIsWrittenUnderTheRootAndItsCheckValuesAnswered) {
    // The folder in the offered path belongs to the sender. Only the file name counts here, and
    // the archive lands under the local root.
    ReceiveBytes(kPrinter, 194, 0, Offer(3, "c:\\vexl\\PgmFiles.zip"));
    EXPECT_THAT(sender.Take(), ElementsAre("00 12 00 15 C2 08 00"));
    ReceiveBytes(kPrinter, 194, 2, {3, 0x01, 0xFF, 0x80});
    EXPECT_THAT(sender.Take(), ElementsAre("00 12 00 15 C2 18 00"));
    // Until the end packet arrives the archive does not exist under its final name, so nobody can
    // open a half-received one.
    EXPECT_FALSE(fs::exists(root / "PgmFiles.zip"));
    Receive(kPrinter, 194, 4);
    // Size 3, then the signed sum: 1 - 1 - 128 = -128, or 0xFFFFFF80, sent as 80 FF FF FF.
    EXPECT_THAT(sender.Take(), ElementsAre("00 12 00 15 C2 28 08 03 00 00 00 80 FF FF FF"));
    EXPECT_EQ(ReadExchangeFile(root / "PgmFiles.zip"), (std::vector<uint8_t>{0x01, 0xFF, 0x80}));
    EXPECT_FALSE(fs::exists(root / "PgmFiles.zip.part"));
}

TEST_F(BkGndDiagExchangeTest, OffersOfOtherFilesOrFromOtherThanAPositionAreIgnored) {
    const struct {
        uint16_t source;
        std::string path;
    } cases[] = {
        {kPrinter, "c:\\vexl\\groups\\QELMAP.DAT"}, {kPrinter, "../../etc/passwd"},
        {kPrinter, "/tmp/PgmFiles.zip.evil"},       {kPrinter, ""},
        {kTrc, "c:\\vexl\\PgmFiles.zip"},           {0xFFFE, "c:\\vexl\\PgmFiles.zip"},
    };
    for (const auto& c : cases) {
        ReceiveBytes(c.source, 194, 0, Offer(3, c.path));
        // The block after each refused offer must go unanswered too, as no transfer was opened for
        // it.
        ReceiveBytes(c.source, 194, 2, {1, 0x41});
        EXPECT_THAT(sender.Take(), IsEmpty()) << c.path;
    }
    // Neither an archive nor a partial file may be left behind by any of the cases.
    EXPECT_TRUE(fs::is_empty(root.Path()));
}

TEST_F(BkGndDiagExchangeTest, ABlockWithABadCountIsDroppedUnanswered) {
    ReceiveBytes(kPrinter, 194, 0, Offer(246, "PgmFiles.zip"));
    sender.Take();
    // In turn: a count of zero, a count of 5 with only 2 bytes behind it, and a count of 247, one
    // above the 246 a block can hold.
    ReceiveBytes(kPrinter, 194, 2, {0, 0x41});
    ReceiveBytes(kPrinter, 194, 2, {5, 0x41, 0x42});
    std::vector<uint8_t> tooMany(248, 0x41);
    tooMany[0] = 247;
    ReceiveBytes(kPrinter, 194, 2, tooMany);
    ReceiveBytes(kOwn, 194, 2, {1, 0x41});  // not the sender
    EXPECT_THAT(sender.Take(), IsEmpty());
    std::vector<uint8_t> full(247, 0x42);
    full[0] = 246;
    // The transfer is still open after the bad blocks, and none of their bytes were counted: the
    // full 246 bytes offered still fit.
    ReceiveBytes(kPrinter, 194, 2, full);
    EXPECT_THAT(sender.Take(), ElementsAre("00 12 00 15 C2 18 00"));
}

// The offer's size bounds what is taken: an offer larger than an archive
// may be goes unanswered, and a block beyond the size offered ends the
// transfer, throwing away what came; the archive there stays as it was.
TEST_F(BkGndDiagExchangeTest, NothingBeyondTheOfferOrTheArchiveLimitIsTaken) {
    WriteExchangeFile(root / "PgmFiles.zip", {0x50, 0x4B});
    std::vector<uint8_t> block(247, 0x41);
    block[0] = 246;

    // One byte over the limit. The offer gets no answer, and the block that follows finds no
    // transfer to join.
    ReceiveBytes(kPrinter, 194, 0,
                 Offer(static_cast<uint32_t>(CBkGndFileExchange::kMaxArchiveBytes + 1), "PgmFiles.zip"));
    ReceiveBytes(kPrinter, 194, 2, block);
    EXPECT_THAT(sender.Take(), IsEmpty());
    EXPECT_FALSE(fs::exists(root / "PgmFiles.zip.part"));

    ReceiveBytes(kPrinter, 194, 0, Offer(300, "PgmFiles.zip"));
    ReceiveBytes(kPrinter, 194, 2, block);
    EXPECT_THAT(sender.Take(), ElementsAre("00 12 00 15 C2 08 00", "00 12 00 15 C2 18 00"));
    // The transfer ends here, so the next block and the end packet go unanswered, although a
    // single byte would still have fitted after the first 246.
    ReceiveBytes(kPrinter, 194, 2, block);  // 492 of 300 bytes
    ReceiveBytes(kPrinter, 194, 2, {1, 0x41});
    Receive(kPrinter, 194, 4);
    EXPECT_THAT(sender.Take(), IsEmpty());
    EXPECT_FALSE(fs::exists(root / "PgmFiles.zip.part"));
    EXPECT_EQ(ReadExchangeFile(root / "PgmFiles.zip"), (std::vector<uint8_t>{0x50, 0x4B}));

    // Exactly the size offered is taken whole.
    ReceiveBytes(kPrinter, 194, 0, Offer(247, "PgmFiles.zip"));
    ReceiveBytes(kPrinter, 194, 2, block);
    ReceiveBytes(kPrinter, 194, 2, {1, 0x42});
    Receive(kPrinter, 194, 4);
    // Four answers: the offer, the two blocks of 246 and 1 bytes, and the check values. The
    // finished file replaces the two-byte archive.
    EXPECT_EQ(sender.Take().size(), 4U);
    EXPECT_EQ(fs::file_size(root / "PgmFiles.zip"), 247U);
}

TEST_F(BkGndDiagExchangeTest, TheArchiveExpandsOnlyIntoTheGroupsFolder) {
    fs::create_directories(root / "GROUPS");
    MakeExchangeArchive(root / "PgmFiles.zip",
                        {{"vexl/groups/QELMAP.DAT", "map"}, {"VEXL/groups/G1/s.scn", "s"}});
    // The payload is the archive's name with a closing zero. Sub-type 1 in the answer means the
    // expansion worked.
    ReceiveBytes(kPrinter, 195, 0, {'P', 'g', 'm', 'F', 'i', 'l', 'e', 's', '.', 'z', 'i', 'p', 0});
    EXPECT_THAT(sender.Take(), ElementsAre("00 12 00 15 C3 08 00"));
    // The vexl/groups prefix inside the archive stands for the GROUPS folder under the root.
    EXPECT_TRUE(fs::exists(root / "GROUPS" / "QELMAP.DAT"));
}

TEST_F(BkGndDiagExchangeTest, AHostileArchiveOrAnotherFileWritesNothing) {
    fs::create_directories(root / "GROUPS");
    // The failure carries the reason: 02 no configuration file, 09 too
    // deep, 01 no archive to expand.
    const std::vector<std::pair<std::vector<SExchangeEntry>, const char*>> archives = {
        {{{"vexl/groups/../../evil.dat", "x"}}, "02"},
        {{{"/vexl/groups/abs.dat", "x"}}, "02"},
        {{{"vexl/groups/run.exe", "x"}}, "02"},
        {{{"vexl/groups/link.dat", "/etc/passwd", true}}, "02"},
        {{{"vexl/groups/ok.dat", "x"}, {"c:/evil.dat", "x"}}, "02"},
        {{{"vexl/groups/a/b/c/d/deep.scn", "x"}}, "09"},
    };
    for (const auto& [entries, reason] : archives) {
        MakeExchangeArchive(root / "PgmFiles.zip", entries);
        ReceiveBytes(kPrinter, 195, 0, {'P', 'g', 'm', 'F', 'i', 'l', 'e', 's', '.', 'z', 'i', 'p', 0});
        // A failure is answered with sub-type 2 and one payload byte, the reason.
        EXPECT_THAT(sender.Take(), ElementsAre(std::string("00 12 00 15 C3 10 01 ") + reason))
            << entries[0].name;
    }
    // Another archive named by the peer is not expanded.
    MakeExchangeArchive(root / "other.zip", {{"vexl/groups/ok.dat", "x"}});
    ReceiveBytes(kPrinter, 195, 0, {'o', 't', 'h', 'e', 'r', '.', 'z', 'i', 'p', 0});
    EXPECT_THAT(sender.Take(), ElementsAre("00 12 00 15 C3 10 01 01"));
    EXPECT_TRUE(fs::is_empty(root / "GROUPS"));
    // From GROUPS, ../../evil.dat would lead to the folder above the root, so that is where a
    // stray file would turn up.
    EXPECT_FALSE(fs::exists(root.Path().parent_path() / "evil.dat"));
}

// The answer to an expansion reaches the dialog with the reason a failure
// carries, 0 when the position gave none.
TEST_F(BkGndDiagExchangeTest, AnExpansionFailureTellsTheDialogItsReason) {
    Receive(kPrinter, 195, 1);
    // The reason byte becomes the first number of the window call, here 6. The packet without a
    // payload after it gives 0.
    ReceiveBytes(kPrinter, 195, 2, {kZipTooMany});
    Receive(kPrinter, 195, 2);
    EXPECT_THAT(host.Calls(), ElementsAre("window:1053:0:18", "window:1054:6:18", "window:1054:0:18"));
}

TEST_F(BkGndDiagExchangeTest, ARestartIsTakenOnlyFromAPositionAndAcknowledged) {
    Receive(kTrc, 196, 0);
    EXPECT_THAT(host.Calls(), IsEmpty());
    Receive(kPrinter, 196, 0);
    // This is the only acknowledgement sent, so the TRC's request before it was not answered
    // either. The 18 in the host call is the address of the position that asked.
    EXPECT_THAT(sender.Take(), ElementsAre("00 12 00 15 C4 08 00"));
    EXPECT_THAT(host.Calls(), ElementsAre("program:18"));
    Receive(kPrinter, 196, 1);
    // Sub-type 1 is the other position's acknowledgement. It is passed to the window and restarts
    // nothing here.
    EXPECT_THAT(host.Calls(), ElementsAre("program:18", "window:1056:0:18"));
}

TEST_F(BkGndDiagExchangeTest, TheSettingsAreBroadcastOnceWhenAsked) {
    MakeScp();
    diag->ResumeSupervision();
    SetDiagSetting(0, 0);
    SetDiagSetting(3, 1);
    // Supervising alone sends no settings; the broadcast waits for Request().
    Step();
    EXPECT_THAT(sender.Take(), IsEmpty());
    diag->SettingsBroadcast().Request();
    Step();
    const std::vector<std::string> sent = sender.Take();
    // One request is served within one step: 36 bytes (0x24) to each of the PICs 0x12 and 0x15,
    // then one packet to FF FF and one to 80 00. The request is used up by this, so the next step
    // sends nothing.
    ASSERT_EQ(sent.size(), 4U);
    EXPECT_EQ(sent[0].substr(0, 20), "00 12 00 15 81 00 24");
    EXPECT_EQ(sent[1].substr(0, 20), "00 15 00 15 81 00 24");
    EXPECT_EQ(sent[2], "FF FF 00 15 81 08 01 01");
    EXPECT_EQ(sent[3], "80 00 00 15 81 10 01 03");
    Step();
    EXPECT_THAT(sender.Take(), IsEmpty());
}

TEST_F(BkGndDiagExchangeTest, AProgramFileStatusRequestIsAnsweredAndAReplyStored) {
    Receive(kPrinter, 146, 2);
    const std::vector<std::string> sent = sender.Take();
    ASSERT_EQ(sent.size(), 1U);
    // Sub-type 2 asks and sub-type 3 answers with 46 bytes (0x2E), the same layout as the reply
    // built below.
    EXPECT_EQ(sent[0].substr(0, 20), "00 12 00 15 92 18 2E");
    std::vector<uint8_t> info(46, 0);
    // The fields checked start at byte 0 (mapTime), 40 (status1) and 42 (screenTime). Setting just
    // their first byte is enough, as the lowest byte comes first.
    info[0] = 0x44;
    info[40] = 1;
    info[42] = 0x55;
    ReceiveBytes(kPrinter, 146, 3, info);
    EXPECT_THAT(host.Calls(), ElementsAre("window:1049:0:18"));
    uint32_t mapTime = 0, status1 = 0, status2 = 0, screenTime = 0;
    // The values are kept with the card that sent them, so they are read back from the printer's
    // entry and not from the own one.
    dynamic_cast<CRtPicInfo*>(TheCardTable().GetCard(kPrinter))
        ->GetProgramFileInfo(mapTime, status1, status2, screenTime);
    EXPECT_EQ(mapTime, 0x44U);
    EXPECT_EQ(status1, 1U);
    EXPECT_EQ(screenTime, 0x55U);
}

}  // namespace
