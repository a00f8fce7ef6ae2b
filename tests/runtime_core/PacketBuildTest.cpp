/*
 * Checks the bytes of card packets from building to sending. Packets are made by CFunctionHndlr,
 * by CCardPacket or by free helper functions, and the CardPacket accessors read the same layout
 * back. The header takes seven bytes: destination and source as big-endian words, the opcode, a
 * byte with the sub-type in its upper five bits and the length's high three bits below, then the
 * low length byte. The last test follows finished packets to the transmit queues or to an
 * installed sender. The source address comes from the position state, so tests set it before
 * building.
 */
#include <gtest/gtest.h>

#include <span>
#include <utility>
#include <vector>

#include "model/CCardData.h"
#include "model/cards/CTrcInfo.h"
#include "platform/CardPacket.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/device/CFunctionHndlr.h"
#include "runtime/core/device/CPacketSender.h"
#include "tests/support/CCapturingTxThread.h"
#include "tests/support/CPositionRuntimeGuard.h"
#include "tests/support/CardTableTestUtil.h"

namespace {

// One call of NewPacketTo with the seven header bytes it must give. The sub-type and length are as
// the caller passes them and may be wider than the 5 and 11 bits the header has for them.
struct HeaderCase {
    uint16_t destination;
    uint16_t own;
    uint8_t opcode;
    uint8_t subtype;
    uint16_t length;
    std::vector<uint8_t> header;
};

}  // namespace

TEST(PacketBuildTest, HeaderBytes) {
    const std::vector<HeaderCase> cases = {
        {0x0023, 0x0011, 0x0A, 1, 15, {0x00, 0x23, 0x00, 0x11, 0x0A, 0x08, 0x0F}},
        {0xFFFE, 0x0011, 0x80, 0, 0, {0xFF, 0xFE, 0x00, 0x11, 0x80, 0x00, 0x00}},
        {0x8000, 0x00F3, 0x94, 31, 248, {0x80, 0x00, 0x00, 0xF3, 0x94, 0xF8, 0xF8}},
        {0x1215, 0x0102, 0x5E, 33, 0x2FF, {0x12, 0x15, 0x01, 0x02, 0x5E, 0x0A, 0xFF}},  // sub-type cut to 5
                                                                                        // bits
        {0xFFFD, 0x0000, 0x07, 5, 0x700, {0xFF, 0xFD, 0x00, 0x00, 0x07, 0x2F, 0x00}},
    };
    CPositionRuntimeGuard globals;
    for (const auto& c : cases) {
        // NewPacketTo has no parameter for the source and takes it from the position state, so the
        // address must be set before the packet is made.
        ThePositionState().SetOwnAddress(c.own);
        CFunctionHndlr h;
        uint8_t* p = h.NewPacketTo(c.destination, c.opcode, c.subtype, c.length);
        EXPECT_EQ(std::vector<uint8_t>(p, p + 7), c.header);
        // Payload bytes the caller does not fill in stay zero.
        EXPECT_TRUE(std::all_of(p + 7, p + 255, [](uint8_t b) { return b == 0; }));
        // The accessors read back what the header holds.
        const std::span<const uint8_t> packet(p, CardPacket::kMaxSize);
        EXPECT_EQ(CardPacket::Destination(packet), c.destination);
        EXPECT_EQ(CardPacket::Source(packet), c.own);
        EXPECT_EQ(CardPacket::Opcode(packet), c.opcode);
        // For the row with sub-type 33 and length 0x2FF, 33 is cut to 1 and byte 5 becomes 1 * 8 +
        // 2 = 0x0A, where the 2 is the high part of the length.
        EXPECT_EQ(CardPacket::SubType(packet), c.subtype & 0x1F);
        EXPECT_EQ(CardPacket::Length(packet), c.length & 0x7FF);
        // The total size counts just the low length byte: length 0x2FF gives 7 + 255 = 262, and
        // length 0x700 gives 7.
        EXPECT_EQ(CardPacket::TotalSize(packet), CardPacket::kHeaderSize + (c.length & 0xFF));
    }
    // NewPacket addresses the card index of a card reference.
    ThePositionState().SetOwnAddress(0x0011);
    CFunctionHndlr h;
    // The card index is the second number in the high nibble and the third in the low one, so 2
    // and 3 give 0x23. The first number, the card type, is not part of it.
    CCardData card(1, 2, 3);
    uint8_t* p = h.NewPacket(0x0A, 1, 15, &card);
    EXPECT_EQ(std::vector<uint8_t>(p, p + 7),
              (std::vector<uint8_t>{0x00, 0x23, 0x00, 0x11, 0x0A, 0x08, 0x0F}));

    uint8_t buffer[7] = {};
    // The source comes before the destination here, the reverse of their order in the header. The
    // length is written as 0.
    WritePacketHeader(buffer, 0x0011, 0x0023, 0x94, 2);
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 7),
              (std::vector<uint8_t>{0x00, 0x23, 0x00, 0x11, 0x94, 0x10, 0x00}));
}

TEST(PacketBuildTest, SendWithoutPacketAndSourceChecks) {
    CPositionRuntimeGuard globals;
    CFunctionHndlr h;
    EXPECT_EQ(h.SendCommands(), 0);
    h.NewPacketTo(1, 2, 3, 0);
    // PrepareCommand(0, 0) gives up the packet made above, so there is no current packet and
    // sending returns 0 again.
    h.PrepareCommand(0, 0);
    EXPECT_EQ(h.GetCurrentPacket(), nullptr);
    EXPECT_EQ(h.SendCommands(), 0);

    // The source word is 0x8123, and GetPacketSource drops its top bit to give 0x0123. The
    // sub-type byte 0x28 is 5 * 8.
    uint8_t fromCard[7] = {0, 0, 0x81, 0x23, 0x20, 0x28, 0};
    EXPECT_EQ(GetPacketSource(fromCard), 0x123);
    // 0xFFFE also has its top bit set but must come back whole, or it would no longer match the
    // address.
    uint8_t fromCic[7] = {0, 0, 0xFF, 0xFE, 0, 0, 0};
    EXPECT_EQ(GetPacketSource(fromCic), 0xFFFE);
    EXPECT_EQ(CardPacket::SubType(fromCard), 5);
    // Returns the sub-type and also keeps the packet's opcode, which GetRxOpcode gives afterwards.
    EXPECT_EQ(h.TakeRxPacketType(fromCard), 5);
    EXPECT_EQ(h.GetRxOpcode(), 0x20);

    // Puts a card at index 0x23. That makes 0x0023 a valid source, while 0x0024 has no card and is
    // refused. 0x1FFE and 0xFFFD pass without a definition of their own.
    AddCardDefinition<CTrcInfo>("TRC", 2, 3);
    TheCardTable().BuildCardTable(&TheCardTable());
    EXPECT_EQ(IsValidPacketSource(0x1FFE), 1);
    EXPECT_EQ(IsValidPacketSource(0xFFFD), 1);
    EXPECT_EQ(IsValidPacketSource(0x0023), 1);
    EXPECT_EQ(IsValidPacketSource(0x0024), 0);
}

TEST(PacketBuildTest, AddressesAndEncodings) {
    // Pairs of card type and hardware id. The mapping cannot be reversed, since types 4 and 5 both
    // give 4, and types 2 and 3 change places.
    const std::pair<int, int> ids[] = {{0, 0}, {1, 1}, {2, 3}, {3, 2}, {4, 4},  {5, 4},
                                       {6, 6}, {7, 7}, {8, 5}, {9, 8}, {10, 9}, {11, 11}};
    for (auto [type, id] : ids) {
        EXPECT_EQ(CardTypeToHardwareId(type), id) << type;
    }
    // The top nibble receives the hardware id and not the type: type 3 has id 2, so 0x0215 becomes
    // 0x2215.
    EXPECT_EQ(PutCardIdInAddress(3, 0x0215), 0x2215);
    // The sub-address goes into the high byte and the card index 0x15 into the low byte.
    EXPECT_EQ(CardSubAddress(CCardData(3, 1, 5), 2), 0x0215);

    // The scale puts 65535 at 8000 Hz and drops the fraction: 1000 * 65535 / 8000 = 8191.875 gives
    // 8191.
    EXPECT_EQ(HzToToneCode(1000.0f), 8191);
    EXPECT_EQ(HzToToneCode(4000.0f), 32767);
    EXPECT_EQ(HzToToneCode(8000.0f), 65535);
    EXPECT_EQ(HzToToneCode(400.0f), 3276);
    // Full scale, 32767, is reached at 1.9 here and at 3.9 in LevelToAmplitude39. A level 20 lower
    // is a tenth of the amplitude with the fraction dropped, so 26329 at 0 becomes 2632 at -20.
    EXPECT_EQ(LevelToAmplitude19(1.9f), 32767);
    EXPECT_EQ(LevelToAmplitude19(-20.0f), 2632);
    EXPECT_EQ(LevelToAmplitude19(0.0f), 26329);
    EXPECT_EQ(LevelToAmplitude39(-20.0f), 2091);
    EXPECT_EQ(LevelToAmplitude39(0.0f), 20913);
    EXPECT_EQ(LevelToAmplitude39(3.9f), 32767);
    EXPECT_EQ(SecondsToMs(1.5f), 1500);

    uint8_t words[10] = {};
    // The words are not stored in argument order: the third argument is written before the second,
    // giving 1, 3, 2, 4, 5.
    PutWordPairsBE(words, 1, 2, 3, 4, 5);
    EXPECT_EQ(std::vector<uint8_t>(words, words + 10), (std::vector<uint8_t>{0, 1, 0, 3, 0, 2, 0, 4, 0, 5}));
    uint8_t tone[6] = {};
    // Three big-endian words: tone code 8191 (0x1FFF), amplitude 26329 (0x66D9) for level 0, and
    // 250 ms (0x00FA).
    PutToneRecord(tone, 1000.0f, 0.0f, 0.25f);
    EXPECT_EQ(std::vector<uint8_t>(tone, tone + 6),
              (std::vector<uint8_t>{0x1F, 0xFF, 0x66, 0xD9, 0x00, 0xFA}));
}

TEST(PacketBuildTest, ToneAndDtmfFields) {
    // The low bits, 0x05, belong to the caller and must survive. Four digits give 4 in the top
    // three bits plus bit 4, so 0x80 + 0x10 + 0x05 = 0x95. The digits follow two to a byte, high
    // nibble first.
    uint8_t field[4] = {0x05, 0, 0, 0};
    PutDtmfField(field, "123#");
    EXPECT_EQ(std::vector<uint8_t>(field, field + 4), (std::vector<uint8_t>{0x95, 0x12, 0x3F, 0x00}));
    // The three digit bytes have room for six digits, so the count stops at 6 and the 7 and 8 are
    // lost.
    PutDtmfField(field, "12345678");
    EXPECT_EQ(field[0] >> 5, 6);
    EXPECT_EQ(std::vector<uint8_t>(field + 1, field + 4), (std::vector<uint8_t>{0x12, 0x34, 0x56}));
    // The count of 6 from the previous call stays in the top bits: 0xD5 becomes 0xC5.
    PutDtmfField(field, "");
    EXPECT_EQ(field[0], 0xC5);  // only bit 4 cleared

    // The top three bits are cleared and the low ones kept, so 0xE7 becomes 0x07, and bit 4 then
    // marks the tone as present, giving 0x17.
    uint8_t tf[4] = {0xE7, 0, 0, 0};
    PutToneField(std::span(tf).first<3>(), 1000.0f);
    EXPECT_EQ(std::vector<uint8_t>(tf, tf + 3), (std::vector<uint8_t>{0x17, 0x1F, 0xFF}));
    // A frequency of 0 means no tone, so bit 4 is cleared again.
    PutToneField(std::span(tf).first<3>(), 0.0f);
    EXPECT_EQ(tf[0], 0x07);

    // Lower-case letters are accepted. A character that is no DTMF digit, such as E, gives 0.
    EXPECT_EQ(DtmfDigitCode('b'), 11);
    EXPECT_EQ(DtmfDigitCode('E'), 0);
    EXPECT_EQ(DtmfDigitCode('*'), 14);
    EXPECT_EQ(DtmfDigitCode('#'), 15);
}

TEST(PacketBuildTest, CardPacketFields) {
    // Header and payload fields; payload offsets count from byte 7.
    CCardPacket packet(0x0023, 0x0011, 0x51, 2, 9);
    // The four fields take 1 + 2 + 2 + 4 bytes and so fill the length of 9 exactly. PutWord stores
    // the high byte first, the LE calls the low byte first.
    packet.PutByte(0, 0xAA).PutWord(1, 0x1234).PutWordLE(3, 0x1234).PutDwordLE(5, 0x01020304);
    EXPECT_EQ(std::vector<uint8_t>(packet.Bytes().begin(), packet.Bytes().end()),
              (std::vector<uint8_t>{0x00, 0x23, 0x00, 0x11, 0x51, 0x10, 0x09, 0xAA, 0x12, 0x34, 0x34, 0x12,
                                    0x04, 0x03, 0x02, 0x01}));
    EXPECT_EQ(packet.Destination(), 0x0023);
    EXPECT_EQ(packet.Source(), 0x0011);
    EXPECT_EQ(packet.Opcode(), 0x51);
    EXPECT_EQ(packet.SubType(), 2);
    EXPECT_EQ(packet.Word(1), 0x1234);

    // A payload given whole sets the length; a shorter length later keeps
    // the sub-type and drops the high length bits.
    CCardPacket listed(0xFFFD, 0x0011, 0x07, 1, {5, 6});
    EXPECT_EQ(listed.Length(), 2);
    EXPECT_EQ(listed.Bytes().size(), 9U);
    CCardPacket wide(0xFFFD, 0x0011, 0x07, 31, 0x2FF);
    wide.SetLength(4);
    EXPECT_EQ(wide.SubType(), 31);
    EXPECT_EQ(wide.Length(), 4);

    // Writes past the largest payload are dropped, reads there give 0, and
    // the bytes sent never pass the 255-byte packet.
    CCardPacket full(1, 2, 3, 0, 0xFF);
    // The word starts on the last payload byte, so its high byte 0xBE is stored and 0xEF is
    // dropped. A write across the end is cut and not refused as a whole.
    full.PutWord(CardPacket::kMaxPayload - 1, 0xBEEF).PutBytes(CardPacket::kMaxPayload, {1, 2, 3});
    EXPECT_EQ(full.Byte(CardPacket::kMaxPayload - 1), 0xBE);
    EXPECT_EQ(full.Byte(CardPacket::kMaxPayload), 0);
    EXPECT_EQ(full.Bytes().size(), CardPacket::kMaxSize);
}

TEST(PacketBuildTest, ReceivedPacketFields) {
    // A busy report: type, source position, frequency; and the status,
    // revision and restart fields read the same payload bytes.
    const std::vector<uint8_t> report{0x00, 0x23, 0x00, 0x11, 0x21, 0x08, 0x06,
                                      0x05, 0x80, 0x12, 0x07, 0xA1, 0xB2};
    EXPECT_EQ(CardPacket::ReportKind(report), 0x05);
    EXPECT_EQ(CardPacket::ReportSource(report), 0x8012);
    EXPECT_EQ(CardPacket::ReportDetail(report), 0x07);
    EXPECT_EQ(CardPacket::StatusA(report), 0x05);
    EXPECT_EQ(CardPacket::StatusB(report), 0x80);
    EXPECT_EQ(CardPacket::RestartSequence(report), 0x12);
    EXPECT_EQ(std::vector<uint8_t>(CardPacket::SoftwareRevision(report).begin(),
                                   CardPacket::SoftwareRevision(report).end()),
              (std::vector<uint8_t>{0x05, 0x80, 0x12}));
    EXPECT_EQ(CardPacket::HardwareRevision(report), 0x07);
    EXPECT_EQ(CardPacket::SelfTest1(report), 0xA1);
    EXPECT_EQ(CardPacket::SelfTest2(report), 0xB2);
    EXPECT_EQ(CardPacket::PayloadWord(report, 4), 0xA1B2);

    // A report cut short reads 0 where its bytes are missing.
    const std::span<const uint8_t> cut = std::span(report).first(9);
    // Nine bytes leave two of payload, 0x05 and 0x80. The source word keeps the high byte that
    // arrived and reads 0 for the other, giving 0x8000.
    EXPECT_EQ(CardPacket::StatusB(cut), 0x80);
    EXPECT_EQ(CardPacket::ReportSource(cut), 0x8000);
    EXPECT_EQ(CardPacket::ReportDetail(cut), 0);
    // The revision needs three bytes and is given whole or not at all.
    EXPECT_TRUE(CardPacket::SoftwareRevision(cut).empty());
    EXPECT_EQ(CardPacket::SelfTest2(cut), 0);

    // The bytes that are really the packet's: the length byte, bounded by
    // what arrived; nothing without a whole header.
    EXPECT_EQ(CardPacket::ReceivedSize(report), 13U);
    // The header promises 7 + 6 = 13 bytes but 9 arrived, and the smaller number counts.
    EXPECT_EQ(CardPacket::ReceivedSize(cut), 9U);
    EXPECT_EQ(CardPacket::ReceivedSize(std::span(report).first(6)), 0U);
    CardPacket::Buffer longest{};
    longest[CardPacket::kLengthByte] = 0xFF;
    // TotalSize is the plain sum 7 + 255. FramedSize limits it to the largest packet, so that is
    // the one to use for a byte count within a buffer.
    EXPECT_EQ(CardPacket::TotalSize(longest), 262U);
    EXPECT_EQ(CardPacket::FramedSize(longest), CardPacket::kMaxSize);
    EXPECT_EQ(CardPacket::ReceivedSize(longest), CardPacket::kMaxSize);
}

namespace {

// Stands in for the transmit queues. It copies the bytes, so they can be compared after the packet
// is gone, and its result of 1 is what the send calls return.
class CKeepingSender : public CPacketSender {
public:
    int Send(const CCardPacket& packet, CKelvoThread*) override {
        m_sent.emplace_back(packet.Bytes().begin(), packet.Bytes().end());
        return 1;
    }
    std::vector<std::vector<uint8_t>> m_sent;
};

}  // namespace

TEST(PacketBuildTest, PacketsGoThroughTheProgramsSender) {
    CPositionRuntimeGuard globals;
    ThePositionState().SetOwnAddress(0x0011);
    // The payload is 0x1234 with its low byte first, so the three ways of filling it below must
    // all give the same nine bytes.
    const std::vector<uint8_t> expected{0xFF, 0xFE, 0x00, 0x11, 0x21, 0x00, 0x02, 0x34, 0x12};
    // No transmit thread: nothing takes it.
    EXPECT_EQ(SendCardPacket(OwnCardPacket(kAddrLocalCic, 0x21, 0, 2).PutWordLE(0, 0x1234)), 0);
    {
        // The transmit queues by default, for a handler's packet as for a
        // packet built alone.
        CCapturingTxThread tx;
        EXPECT_EQ(SendCardPacket(OwnCardPacket(kAddrLocalCic, 0x21, 0, {0x34, 0x12})), 1);
        CFunctionHndlr handler;
        // The returned pointer is to the start of the packet, so index 7 is the first payload
        // byte. GetPacketBuffer reaches the same packet.
        handler.NewPacketTo(kAddrLocalCic, 0x21, 0, 2)[7] = 0x34;
        handler.GetPacketBuffer()[8] = 0x12;
        EXPECT_EQ(handler.SendCommands(), 1);
        EXPECT_EQ(tx.m_packets, (std::vector<std::vector<uint8_t>>{expected, expected}));
    }
    // An installed sender takes every packet in place of the queues.
    CKeepingSender keeping;
    globals.SetPacketSender(&keeping);
    // A transmit thread is present on purpose: its list staying empty shows that the installed
    // sender replaced the queues.
    CCapturingTxThread tx;
    CFunctionHndlr handler;
    handler.NewPacketTo(kAddrLocalCic, 0x21, 0, 0);
    EXPECT_EQ(handler.SendCommands(), 1);
    EXPECT_EQ(SendCardPacket(OwnCardPacket(kAddrLocalCic, 0x21, 0, {0x34, 0x12})), 1);
    // Taken out while keeping still exists. It is declared after the guard and so destroyed first.
    globals.SetPacketSender(nullptr);
    EXPECT_TRUE(tx.m_packets.empty());
    ASSERT_EQ(keeping.m_sent.size(), 2U);
    EXPECT_EQ(keeping.m_sent[1], expected);
}
