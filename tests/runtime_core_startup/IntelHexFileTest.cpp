/*
 * Feeds small hex files from a temporary folder to ReadIntelHexFile and checks its return value,
 * the image buffer and the log. Record builds a valid line, Write puts lines into a file, and the
 * tests order or damage those lines to suit their case. The buffer starts out as 0xAA bytes, so a
 * cleared byte differs from one never touched.
 */
#include "runtime/core/startup/IntelHexFile.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/CLogCapture.h"
#include "tests/support/CTempDir.h"

namespace {

constexpr size_t kImageSize = 0x8000;

// One record line with its checksum.
std::string Record(uint8_t type, uint16_t address, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> bytes{static_cast<uint8_t>(data.size()), static_cast<uint8_t>(address >> 8),
                               static_cast<uint8_t>(address & 0xFF), type};
    bytes.insert(bytes.end(), data.begin(), data.end());
    uint8_t sum = 0;
    std::string line = ":";
    char hex[3];
    for (uint8_t b : bytes) {
        sum = static_cast<uint8_t>(sum + b);
        std::snprintf(hex, sizeof hex, "%02X", b);
        line += hex;
    }
    // The checksum is the two's complement of the byte sum, so all bytes add up to 0 modulo 256:
    // Record(0, 0x7FFF, {0x44}) sums 01+7F+FF+00+44 to C3 and ends in 3D.
    std::snprintf(hex, sizeof hex, "%02X", static_cast<uint8_t>(-sum));
    return line + hex;
}

class IntelHexFileTest : public ::testing::Test {
protected:
    std::filesystem::path Write(const std::vector<std::string>& lines, const char* lineEnd = "\n") {
        const auto path = m_dir / "160034p1.hex";
        // Binary mode keeps lineEnd as given on any platform; the stream closes on return, before
        // the reader opens the file.
        std::ofstream out(path, std::ios::binary);
        for (const auto& line : lines) {
            out << line << lineEnd;
        }
        return path;
    }

    CTempDir m_dir;
    std::vector<uint8_t> m_image = std::vector<uint8_t>(kImageSize, 0xAA);
};

TEST_F(IntelHexFileTest, StoresDataRecordsUntilTheEndRecordOverAClearedBuffer) {
    for (const char* lineEnd : {"\n", "\r\n"}) {
        m_image.assign(kImageSize, 0xAA);
        // The empty line, the short line and the type 5 record are passed over without failing the
        // read, and data addresses need not ascend.
        const auto path = Write(
            {"", ":short", Record(0, 0x0000, {0x01, 0x02, 0x03}), Record(5, 0, {0, 0, 0, 0}),
             Record(0, 0x7FFF, {0x44}), Record(0, 0x0010, {0x55}), ":00000001FF", Record(0, 0x0020, {0x66})},
            lineEnd);

        ASSERT_EQ(ReadIntelHexFile(path, m_image), 1) << "line end " << (lineEnd[0] == '\r' ? "CRLF" : "LF");
        EXPECT_EQ(m_image[0], 0x01);
        EXPECT_EQ(m_image[2], 0x03);
        EXPECT_EQ(m_image[0x10], 0x55);
        EXPECT_EQ(m_image[0x7FFF], 0x44);
        EXPECT_EQ(m_image[3], 0x00) << "the buffer is cleared first";
        EXPECT_EQ(m_image[0x20], 0x00) << "nothing after the end record";
    }
}

TEST_F(IntelHexFileTest, StopsAtTheFirstBytePastTheBufferAndKeepsWhatCameBefore) {
    // The third byte of the first record would land at 0x8000, one past the image; the read still
    // returns 1.
    const auto path = Write({Record(0, 0x7FFE, {0x11, 0x22, 0x33, 0x44}), Record(0, 0x0000, {0x99})});

    ASSERT_EQ(ReadIntelHexFile(path, m_image), 1);
    EXPECT_EQ(m_image[0x7FFE], 0x11);
    EXPECT_EQ(m_image[0x7FFF], 0x22);
    EXPECT_EQ(m_image[0], 0x00) << "reading ended at the byte past the end";
}

TEST_F(IntelHexFileTest, AnExtendedAddressOf0001PutsLaterDataOutOfTheImage) {
    // The type 4 record supplies the upper 16 address bits, so the later address 0x0000 means
    // 0x10000, beyond the 0x8000-byte image.
    const auto path = Write({Record(0, 0x0100, {0x5A}), Record(4, 0, {0x00, 0x01}), Record(0, 0x0000, {0x77}),
                             Record(0, 0x0200, {0x78})});

    ASSERT_EQ(ReadIntelHexFile(path, m_image), 1);
    EXPECT_EQ(m_image[0x100], 0x5A);
    EXPECT_EQ(m_image[0], 0x00);
    EXPECT_EQ(m_image[0x200], 0x00);
}

TEST_F(IntelHexFileTest, ABadRecordFailsTheReadWithALogLine) {
    std::string badChecksum = Record(0, 0x0000, {0x01, 0x02});
    badChecksum.back() = badChecksum.back() == '0' ? '1' : '0';
    // Removes the checksum and half of the last data byte, while the length field still promises
    // four bytes.
    std::string cutShort = Record(0, 0x0000, {0x01, 0x02, 0x03, 0x04});
    cutShort.resize(cutShort.size() - 3);
    std::string notHex = Record(0, 0x0000, {0x01, 0x02});
    // Index 10 is the second digit of the first data byte, after the mark and eight header digits.
    notHex[10] = 'G';
    struct Case {
        const char* name;
        std::string line;
    };
    for (const Case& c : {Case{"checksum", badChecksum}, Case{"cut short", cutShort}, Case{"not hex", notHex},
                          Case{"no mark", "X" + Record(0, 0, {1, 2}).substr(1)}}) {
        CLogCapture log;
        const auto path = Write({Record(0, 0x0000, {0x01}), c.line});

        EXPECT_EQ(ReadIntelHexFile(path, m_image), 0) << c.name;
        const auto lines = log.Take();
        ASSERT_EQ(lines.size(), 1u) << c.name;
        EXPECT_NE(lines[0].find("line 2"), std::string::npos) << lines[0];
    }
}

TEST_F(IntelHexFileTest, AMissingFileIsNotRead) {
    EXPECT_EQ(ReadIntelHexFile(m_dir / "absent.hex", m_image), 0);
    EXPECT_EQ(m_image[0], 0xAA) << "the buffer is left alone";
}

}  // namespace
