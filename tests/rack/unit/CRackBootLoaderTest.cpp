/*
 * Tests how a simulated card takes a program download: erase, batches of records, and the answers
 * to good and bad ones. Download passes a packet to the rack as if the position had sent it, and
 * the rack's sender callback collects the replies as hexadecimal text in m_answers. The tests
 * compare that text and look at the card's flash image through Loader. Time moves only when a test
 * calls SetTime, so delayed answers are checked without waiting.
 */
#include "tests/rack/sim/CRackBootLoader.h"

#include <gtest/gtest.h>

#include <fstream>

#include "model/sysmap/CQelInfo.h"
#include "tests/rack/sim/CRack.h"
#include "tests/rack/sim/CRackTranscript.h"
#include "tests/support/CTempDir.h"

namespace {

using BootBytes = std::vector<uint8_t>;

// A 19-byte record at an address: 16 bytes of `fill`, the right checksum.
BootBytes BootRecord(uint16_t address, uint8_t fill) {
    BootBytes record{static_cast<uint8_t>(address >> 8), static_cast<uint8_t>(address)};
    record.insert(record.end(), 16, fill);
    // The sum starts with the length byte 0x10, which counts in a HEX record's checksum but is not
    // in this record. For address 0x0100 and fill 0x11 the sum is 0x10 + 0x01 + 0x00 + 0x110, or
    // 0x21 in one byte, so the checksum is 0xDF and all of it adds up to zero.
    uint8_t sum = 0x10;
    for (const uint8_t byte : record) {
        sum = static_cast<uint8_t>(sum + byte);
    }
    record.push_back(static_cast<uint8_t>(-sum));
    return record;
}

// A record packet's payload: count, end flag, the records (banked ones with
// their bank byte), zeros to the fixed length.
BootBytes BootBatch(const std::vector<BootBytes>& records, bool end, std::optional<uint8_t> bank = {}) {
    BootBytes payload{static_cast<uint8_t>(records.size()), static_cast<uint8_t>(end ? 1 : 0)};
    for (const BootBytes& record : records) {
        if (bank) {
            payload.push_back(*bank);
        }
        payload.insert(payload.end(), record.begin(), record.end());
    }
    // Both lengths are two leading bytes and room for twelve records: 2 + 12 * 19 = 230, or 2 + 12
    // * 20 = 242 with a bank byte before each. More than twelve would be cut off here.
    payload.resize(bank ? 242 : 230, 0);
    return payload;
}

// A rack with the TRC "FIRE" at 0:5 and one position (PIC at 0:2).
class RackBootLoaderTest : public ::testing::Test {
protected:
    RackBootLoaderTest() {
        for (const auto& [name, type, slot] : {std::tuple{"POS A", 2, 2}, std::tuple{"FIRE", 1, 5}}) {
            auto card = std::make_unique<CCardDef>(type);
            card->m_card.m_nCardType = type;
            card->m_card.m_wSlot = static_cast<uint16_t>(slot);
            m_info.SetCard(name, std::move(card));
        }
        m_rack = std::make_unique<CRack>(m_info);
        m_rack->AddPosition(2);
        m_rack->SetSender([this](int, std::span<const uint8_t> packet) {
            m_answers.push_back(CRackTranscript::HexBytes(packet));
        });
    }

    // Sends 192/sub to the destination; what came back at once.
    std::vector<std::string> Download(uint16_t destination, uint8_t sub, const BootBytes& payload = {}) {
        // Old answers are dropped first, and the exchange leaves the list empty. An answer that
        // comes later, after SetTime, therefore stands alone in m_answers.
        m_answers.clear();
        m_rack->FromPosition(0, RackPacket(destination, 0x0002, 0xC0, sub, payload));
        return std::exchange(m_answers, {});
    }
    void Script(const char* line) {
        std::string error;
        // A failed ASSERT leaves only this helper, so the calling test goes on after it.
        ASSERT_TRUE(m_rack->RunLine(line, &error)) << line << ": " << error;
    }
    const CRackBootLoader& Loader() const { return m_rack->Card(5)->m_bootLoader; }

    CQelInfo m_info;
    std::unique_ptr<CRack> m_rack;
    std::vector<std::string> m_answers;
};

// Follows a download from the delayed erase to the finished image, then checks the flash notes in
// the transcript. A batch without the end flag is answered with 18, the last one with 28.
TEST_F(RackBootLoaderTest, EraseTakesItsTimeThenBatchesAreProgrammedPerBank) {
    CTempDir dir;
    CRackTranscript transcript;
    ASSERT_TRUE(transcript.Open(dir / "rack.txt"));
    m_rack->SetTranscript(&transcript);
    Script("erase-time FIRE 40000");
    EXPECT_TRUE(Download(0x0005, 0).empty());
    // One millisecond before the erase time is up there must be no answer yet.
    m_rack->SetTime(39999);
    EXPECT_TRUE(m_answers.empty());
    m_rack->SetTime(40000);
    EXPECT_EQ(m_answers, std::vector<std::string>{"00 02 10 05 C0 08 00"});
    m_answers.clear();

    EXPECT_EQ(Download(0x0005, 10, BootBatch({BootRecord(0x0100, 0x11), BootRecord(0x0110, 0x22)}, false, 1)),
              std::vector<std::string>{"00 02 10 05 C0 18 00"});
    // Programming only clears bits: 0x0F over 0x22 leaves 0x02.
    EXPECT_EQ(Download(0x0005, 10, BootBatch({BootRecord(0x0110, 0x0F)}, false, 1)),
              std::vector<std::string>{"00 02 10 05 C0 18 00"});
    EXPECT_EQ(Download(0x0005, 10, BootBatch({BootRecord(0x0000, 0xA5)}, true, 0)),
              std::vector<std::string>{"00 02 10 05 C0 28 00"});
    EXPECT_TRUE(Loader().Complete());
    // Two records of 16 bytes; programming 0x0110 a second time adds no bytes.
    EXPECT_EQ(Loader().Image(1).size(), 32U);
    EXPECT_EQ(Loader().Image(1).at(0x0110), 0x02);
    // 0x000F is the last byte of the record at 0x0000, so the whole record was stored.
    EXPECT_EQ(Loader().Image(0).at(0x000F), 0xA5);
    // The transcript is a local object and is destroyed before the fixture's rack, so the rack
    // must let go of its pointer here.
    m_rack->SetTranscript(nullptr);

    std::ifstream in(dir / "rack.txt");
    std::vector<std::string> notes;
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("# flash")) {
            // 36 characters reach just past the fourth data byte, enough to tell the bank, the
            // address and the fill.
            notes.push_back(line.substr(0, 36));
        }
    }
    // The notes come in order of banks, though bank 1 was programmed first, and the adjoining
    // records at 0100 and 0110 share one note.
    EXPECT_EQ(notes, (std::vector<std::string>{"# flash 0:5 bank 0 0000: A5 A5 A5 A5",
                                               "# flash 0:5 bank 1 0100: 11 11 11 11"}));

    // A new erase starts a new image.
    Script("erase-time FIRE 0");
    EXPECT_EQ(Download(0x0005, 0), std::vector<std::string>{"00 02 10 05 C0 08 00"});
    EXPECT_TRUE(Loader().Image(1).empty());
    EXPECT_FALSE(Loader().Complete());
}

// Goes through the refusals one after another on the same card; a new erase before most steps
// clears what the step before left behind.
TEST_F(RackBootLoaderTest, RefusedRecordsAndErasesAreAnsweredAsTheCardWould) {
    const std::string nak = "00 02 10 05 C0 20 00";
    // Nothing is programmed before an erase.
    EXPECT_EQ(Download(0x0005, 9, BootBatch({BootRecord(0, 1)}, false)), std::vector<std::string>{nak});
    Download(0x0005, 0);
    BootBytes bad = BootRecord(0, 1);
    // One flipped bit in the checksum byte is enough to have the record refused.
    bad.back() ^= 1;
    EXPECT_EQ(Download(0x0005, 9, BootBatch({bad}, false)), std::vector<std::string>{nak});
    BootBytes thirteen = BootBatch({BootRecord(0, 1)}, false);
    // Only the count is raised: 13 is one more than the payload has room for.
    thirteen[0] = 13;
    EXPECT_EQ(Download(0x0005, 9, thirteen), std::vector<std::string>{nak});
    // The script refuses the third record after the erase.
    Script("nak FIRE 3");
    Download(0x0005, 0);
    // Records one and two pass in this batch and the third is refused in the next, so the count
    // runs on across batches.
    EXPECT_EQ(Download(0x0005, 9, BootBatch({BootRecord(0, 1), BootRecord(16, 1)}, false)),
              std::vector<std::string>{"00 02 10 05 C0 18 00"});
    EXPECT_EQ(Download(0x0005, 9, BootBatch({BootRecord(32, 1)}, false)), std::vector<std::string>{nak});
    // Text lines are checked as HEX records.
    Script("nak FIRE 0");
    Download(0x0005, 0);
    const std::string line = ":10010000214601360121470136007EFE09D2190140\n";
    // One line with the end flag set, followed by the HEX text itself. Its data goes to address
    // 0x0100 of bank 1.
    BootBytes text{1, 1};
    text.insert(text.end(), line.begin(), line.end());
    EXPECT_EQ(Download(0x0005, 2, text), std::vector<std::string>{"00 02 10 05 C0 28 00"});
    EXPECT_EQ(Loader().Image(1).at(0x0100), 0x21);
    Download(0x0005, 0);
    // The character before the newline is the checksum's last digit, so 40 becomes 41.
    text[text.size() - 2] = '1';
    EXPECT_EQ(Download(0x0005, 2, text), std::vector<std::string>{nak});

    Script("erase-fail FIRE main");
    EXPECT_EQ(Download(0x0005, 0), std::vector<std::string>{"00 02 10 05 C0 30 00"});
    // After a failed erase the card takes no records.
    EXPECT_EQ(Download(0x0005, 9, BootBatch({BootRecord(0, 1)}, false)), std::vector<std::string>{nak});
    Script("erase-fail FIRE boot");
    EXPECT_EQ(Download(0x0005, 0), std::vector<std::string>{"00 02 10 05 C0 38 00"});
    Script("erase-fail FIRE none");
    EXPECT_EQ(Download(0x0005, 0), std::vector<std::string>{"00 02 10 05 C0 08 00"});
    // The own CIC and PIC have boot loaders too.
    EXPECT_EQ(Download(0xFFFE, 0), std::vector<std::string>{"00 02 FF FE C0 08 00"});
    EXPECT_EQ(Download(0xFFFD, 0), std::vector<std::string>{"00 02 30 02 C0 08 00"});
    // A silent card erases but says nothing.
    Script("silent FIRE");
    EXPECT_TRUE(Download(0x0005, 0).empty());
}

TEST_F(RackBootLoaderTest, ScriptLinesAreChecked) {
    // A word for a number, an unknown part, a negative count and a missing count.
    for (const char* line : {"erase-time FIRE soon", "erase-fail FIRE all", "nak FIRE -1", "nak FIRE"}) {
        std::string error;
        EXPECT_FALSE(m_rack->RunLine(line, &error)) << line;
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
