/*
 * Checks the runtime telephone cards: the single-line CRtTrcTelInfo and the four-line CRtQplInfo
 * and CRtQtiInfo. Status packets go in through TakeStatus, after which CheckSelfTest turns missing
 * test bits into errors; CheckStatusChange raises and clears errors from live status bits. Other
 * tests compare setup packets and packed states byte by byte, or build a card table to see how two
 * cards find each other as backup partners. Errors appear as strings such as R109@18, raised, or
 * C233@18, cleared. Setup packets hold numbers high byte first, packed states low byte first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CRtQplInfo.h"
#include "runtime/core/cards/CRtQtiInfo.h"
#include "runtime/core/cards/CRtTrcTelInfo.h"
#include "runtime/core/cards/ChannelStatus.h"
#include "runtime/core/cards/RtCardFactory.h"
#include "tests/runtime_cards/RadioCardTestUtil.h"
#include "tests/support/CCardLockProbe.h"
#include "tests/support/CPositionRuntimeGuard.h"
#include "tests/support/CRecordingServices.h"

namespace {

// This is 18 in decimal, the number after the @ in the expected errors.
constexpr uint16_t kTelLocation = 0x12;  // cage 1, slot 2

// A status report with the base tests passed, self-test byte 2 and the
// three test bytes of a four-line card.
std::vector<uint8_t> StatusReport(uint8_t selfTest2, uint8_t test1 = 0x0F, uint8_t test2 = 0xFF,
                                  uint8_t test3 = 0x0F) {
    // The fifth data byte, 0x1F, is self-test byte 1; selfTest2 and the three test bytes follow
    // it.
    return CardPacketOf(0x20, 0, {'1', '0', '0', 0, 0x1F, selfTest2, test1, test2, test3});
}

}  // namespace

TEST(CRtTrcTelInfoTest, SelfTestRaisesTheLoopErrorsAndSetsTheLoopBits) {
    struct Case {
        uint8_t selfTest2;
        std::vector<std::string> errors;
        uint8_t loopBits;
    };
    // A set bit means a passed test, and each has its own error and loop bit: 0x08 goes with error
    // 109 and loop bit 0x01, 0x10 with 110 and 0x02, 0x20 with 111 and 0x08. So 0x30 lacks only
    // 0x08, raises 109 and leaves 0x02 + 0x08 = 0x0A.
    const Case cases[] = {
        {0x38, {}, 0x0B},
        {0x00, {"R109@18", "R110@18", "R111@18"}, 0x00},
        {0x30, {"R109@18"}, 0x0A},
        {0x18, {"R111@18"}, 0x03},
    };
    for (const auto& c : cases) {
        CRecordingServices services;
        auto card = MakeResetCard<CRtTrcTelInfo>(1, 2);
        // The old value has bits that no case expects, so the check fails if the result is merged
        // into it instead of replacing it.
        card->SetLoopTestBits(0x55);
        card->TakeStatus(StatusReport(c.selfTest2));
        card->CheckSelfTest(&services, kTelLocation, kCardTypeTrTel);
        EXPECT_EQ(Errors(services), c.errors) << int(c.selfTest2);
        EXPECT_EQ(card->GetLoopTestBits(), c.loopBits) << int(c.selfTest2);
    }
}

TEST(CRtTrcTelInfoTest, SetupPacketOfTheDefaultsAndALongPrefix) {
    CPositionRuntimeGuard globals;
    ThePositionState().SetOwnAddress(0x0123);
    auto card = MakeResetCard<CRtTrcTelInfo>(1, 2);
    // Eighteen digits are too many for the 16-byte prefix field, which keeps 15 and a closing
    // zero.
    card->m_strDialingPrefix = "123456789012345678";
    std::array<uint8_t, 40> packet{};
    packet.fill(0xEE);
    ASSERT_EQ(card->BuildSetupPacket(packet, 0x0412), 35U);
    // The packet opens with the address passed in and the own address. The seventh byte is the
    // length of what follows the header: 35 - 7 = 28 = 0x1C.
    EXPECT_EQ(HexBytes(std::span(packet).first(7)), "04 12 01 23 89 28 1C");
    EXPECT_EQ(std::string(packet.begin() + 7, packet.begin() + 22), "123456789012345");
    EXPECT_EQ(packet[22], 0);
    // These are 150 and 50, two bytes each.
    EXPECT_EQ(HexBytes(std::span(packet).subspan(23, 4)), "00 96 00 32");
    EXPECT_EQ(packet[35], 0xEE);  // nothing past the packet

    // One byte too few: the call must return 0 and leave the buffer as it was, not send a cut
    // packet.
    std::array<uint8_t, 34> tooShort{};
    EXPECT_EQ(card->BuildSetupPacket(tooShort, 0x0412), 0U);
    EXPECT_TRUE(std::all_of(tooShort.begin(), tooShort.end(), [](uint8_t b) { return b == 0; }));
}

TEST(CRtTrcTelInfoTest, PackedStateLayoutAndShortBuffers) {
    auto card = MakeResetCard<CRtTrcTelInfo>(1, 2);
    // Going on line sets the line state to 1 and stores the owner position, both of which are read
    // back from the copy below.
    card->SetOnLine(0x0234);
    card->SetRinging(1);
    card->SetPatch(1, 0x0456);
    card->SetConferenced(3);
    card->SetLoopTestBits(0x09);

    std::array<uint8_t, 24> shortBuffer{};
    // The filler shows that a refused save writes nothing at all.
    shortBuffer.fill(0xAA);
    EXPECT_EQ(card->SaveState(shortBuffer), 0U);
    EXPECT_TRUE(std::all_of(shortBuffer.begin(), shortBuffer.end(), [](uint8_t b) { return b == 0xAA; }));

    std::array<uint8_t, 25> state{};
    ASSERT_EQ(card->SaveState(state), 25U);
    // After the two leading ones come the owner 0x0234 as 34 02, the patch flag, the patch channel
    // 0x0456 as 56 04 and the conference value 3. The loop bits close the row at byte 10.
    EXPECT_EQ(HexBytes(std::span(state).first(11)), "01 01 34 02 01 56 04 03 00 00 09");

    auto copy = MakeResetCard<CRtTrcTelInfo>(1, 3);
    // One byte short is refused as a whole, so the line state stays at its reset value.
    EXPECT_EQ(copy->RestoreState(std::span(state).first(24)), 0);
    EXPECT_EQ(copy->GetLineState(), 0);
    EXPECT_EQ(copy->RestoreState(state), 1);
    EXPECT_EQ(copy->GetLineState(), 1);
    EXPECT_EQ(copy->GetOwnerPosition(), 0x0234);
    uint8_t flag = 0;
    uint16_t channel = 0;
    copy->GetPatch(flag, channel);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(channel, 0x0456);
    EXPECT_EQ(copy->GetLoopTestBits(), 0x09);
}

TEST(CRtQplInfoTest, SelfTestRaisesSideToneAndLinePathErrors) {
    struct Case {
        uint8_t test1, test2, test3;
        std::vector<std::string> errors;
    };
    // Each cleared bit raises one error, numbered from a base per byte: 142 for byte 1, 150 for
    // byte 2 and 158 for byte 3, plus the bit number. So 0x7E in byte 2 lacks bits 7 and 0 and
    // gives 157 and 150. Within a byte the highest bit is reported first, and the expected order
    // depends on that.
    const Case cases[] = {
        {0x0F, 0xFF, 0x0F, {}},
        {0x0E, 0xFF, 0x0F, {"R142@18"}},
        {0x07, 0xFF, 0x0F, {"R145@18"}},
        {0x0F, 0x7E, 0x0F, {"R157@18", "R150@18"}},
        {0x0F, 0xFF, 0x06, {"R161@18", "R158@18"}},
        {0xFF, 0xFF, 0xF0, {"R161@18", "R160@18", "R159@18", "R158@18"}},  // high bits of byte 3 do not count
    };
    for (const auto& c : cases) {
        CRecordingServices services;
        auto card = MakeResetCard<CRtQplInfo>(1, 2);
        card->TakeStatus(StatusReport(0, c.test1, c.test2, c.test3));
        card->CheckSelfTest(&services, kTelLocation, kCardTypeQpl);
        EXPECT_EQ(Errors(services), c.errors) << int(c.test1) << " " << int(c.test2) << " " << int(c.test3);
    }
}

TEST(CRtQtiInfoTest, SelfTestRaisesBatteryAndDspErrors) {
    CRecordingServices services;
    auto card = MakeResetCard<CRtQtiInfo>(1, 2);
    // On a QPL card a zero in test byte 1 would raise 142 to 145; here only the two errors from
    // self-test byte 2 may appear.
    card->TakeStatus(StatusReport(0x08, 0x00));  // test byte 1 is no QTI test
    card->CheckSelfTest(&services, kTelLocation, kCardTypeQti);
    EXPECT_EQ(Errors(services), (std::vector<std::string>{"R162@18", "R164@18"}));
}

TEST(CRtQtiInfoTest, BatteryAndDspStatusBitsRaiseAndClear) {
    CRecordingServices services;
    auto card = MakeResetCard<CRtQtiInfo>(1, 2);
    const auto batteryA = CardPacketOf(0x20, 0, {0x00, 0x01});
    EXPECT_EQ(card->StatusChanged(batteryA), 1);
    card->CheckStatusChange(&services, kTelLocation, kCardTypeQti, batteryA);
    EXPECT_EQ(Errors(services), std::vector<std::string>{"R233@18"});
    // CheckStatusChange has remembered the bit, so the same packet is no longer news.
    EXPECT_EQ(card->StatusChanged(batteryA), 0);  // already raised

    services.Clear();
    // Three things change at once: bit 7 of the first byte raises 232, the dropped bit 0 of the
    // second clears 233, and its bit 1 raises 234. Their order is left open.
    const auto dspAndBatteryB = CardPacketOf(0x20, 0, {0x80, 0x02});
    EXPECT_EQ(card->StatusChanged(dspAndBatteryB), 1);
    card->CheckStatusChange(&services, kTelLocation, kCardTypeQti, dspAndBatteryB);
    const auto errors = Errors(services);
    EXPECT_NE(std::find(errors.begin(), errors.end(), "R232@18"), errors.end());
    EXPECT_NE(std::find(errors.begin(), errors.end(), "C233@18"), errors.end());
    EXPECT_NE(std::find(errors.begin(), errors.end(), "R234@18"), errors.end());

    // A report too short for the status bytes changes nothing.
    services.Clear();
    card->CheckStatusChange(&services, kTelLocation, kCardTypeQti, CardPacketOf(0x20, 0, {0x00}));
    EXPECT_TRUE(Errors(services).empty());
}

TEST(CRtQtiInfoTest, FaultNeedsTheDspTwoDownloadToo) {
    struct Case {
        uint8_t selfTest1, selfTest2;
        int fault;
    };
    // No fault needs bits 0x02, 0x04 and 0x08 of self-test byte 1 as well as bit 0x10 of byte 2.
    // The second case lacks only 0x10, the third only 0x02.
    const Case cases[] = {{0x0E, 0x10, 0}, {0x0E, 0x00, 1}, {0x0C, 0x10, 1}, {0x1F, 0xFF, 0}};
    for (const auto& c : cases) {
        auto card = MakeResetCard<CRtQtiInfo>(1, 2);
        card->TakeStatus(CardPacketOf(0x20, 0, {'1', '0', '0', 0, c.selfTest1, c.selfTest2, 0, 0, 0}));
        EXPECT_EQ(card->HasFault(), c.fault) << int(c.selfTest1) << " " << int(c.selfTest2);
    }
}

TEST(CRtQplInfoTest, CallerTextsKeepThirtyOneCharacters) {
    auto card = MakeResetCard<CRtQplInfo>(1, 2);
    const std::string forty(40, '7');
    card->SetCallerNumber(1, forty);
    card->SetCallerName(1, "SMITH JOHN");
    // Lines count from 0 to 3 in these calls, so 4 and -1 are both outside the card.
    card->SetCallerNumber(4, "ignored");
    card->SetCallerNumber(-1, "ignored");

    std::array<char, 64> buffer{};
    card->GetCallerNumber(1, buffer);
    EXPECT_EQ(std::string(buffer.data()), std::string(31, '7'));
    // Six characters leave room for five and the closing zero, so the name is cut to fit the
    // caller's buffer.
    std::array<char, 6> small{};
    card->GetCallerName(1, small);
    EXPECT_EQ(std::string(small.data()), "SMITH");
    // For a line outside the card the whole buffer is cleared, not just its first character, so no
    // old text is left behind.
    buffer.fill('x');
    card->GetCallerNumber(4, buffer);
    EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](char c) { return c == '\0'; }));
    card->GetCallerNumber(0, buffer);
    EXPECT_EQ(std::string(buffer.data()), "");

    card->ResetStatus();
    card->GetCallerNumber(1, buffer);
    EXPECT_EQ(std::string(buffer.data()), "");
}

TEST(CRtQplInfoTest, AnyLineFieldMakesTheCardBusy) {
    auto card = MakeResetCard<CRtQplInfo>(1, 2);
    EXPECT_EQ(card->AreAllLinesIdle(), 1);
    // The arguments are the flag, the channel and then the line; the other setters here also take
    // the line last.
    card->SetPatch(1, 0, 3);
    EXPECT_EQ(card->AreAllLinesIdle(), 0);
    card->SetPatch(0, 0x0456, 3);
    EXPECT_EQ(card->AreAllLinesIdle(), 1);  // the channel alone is no patch
    card->SetConferenced(1, 2);
    EXPECT_EQ(card->AreAllLinesIdle(), 0);
    card->SetConferenced(0, 2);
    card->SetRinging(1, 0);
    EXPECT_EQ(card->AreAllLinesIdle(), 0);
    card->SetRinging(0, 0);
    card->SetLineState(2, 1);
    EXPECT_EQ(card->AreAllLinesIdle(), 0);
    // A line outside the card changes nothing.
    card->SetLineState(0, 1);
    card->SetLineState(1, 4);
    card->SetOnLine(0x0201, -1);
    EXPECT_EQ(card->AreAllLinesIdle(), 1);
    EXPECT_EQ(card->GetLineState(4), 0);
}

TEST(CRtQtiInfoTest, AniAndAliTextsAreBounded) {
    auto card = MakeResetCard<CRtQtiInfo>(1, 2);
    // Each byte holds its own index, so the check of byte 35 also shows that the data was not
    // shifted.
    std::vector<uint8_t> spill(50);
    for (size_t i = 0; i < spill.size(); ++i) {
        spill[i] = static_cast<uint8_t>(i);
    }
    card->SetAniData(2, spill);
    std::array<uint8_t, 40> ani{};
    // A line keeps 36 bytes, so 50 are cut to 36. The result is the number copied, limited by the
    // buffer as well: 10 for the shorter one below.
    EXPECT_EQ(card->GetAniData(2, ani), 36U);
    EXPECT_EQ(ani[35], 35);
    EXPECT_EQ(ani[36], 0);
    std::array<uint8_t, 10> shortAni{};
    EXPECT_EQ(card->GetAniData(2, shortAni), 10U);
    card->SetAniData(4, spill);
    EXPECT_EQ(card->GetAniData(4, ani), 0U);

    card->AppendAliText(1, std::string(1000, 'a'));
    // The text stops at 1023 characters: after 1000 letters only 23 of the 40 fit, which puts the
    // last five a's at 995 to 999 and the b's behind them.
    card->AppendAliText(1, std::string(40, 'b'));
    std::vector<char> ali(2000, 'x');
    card->GetAliText(1, ali);
    const std::string text(ali.data());
    EXPECT_EQ(text.size(), 1023U);
    EXPECT_EQ(text.substr(995), std::string(5, 'a') + std::string(23, 'b'));
    card->AppendAliText(1, "more");
    card->GetAliText(1, ali);
    EXPECT_EQ(std::string(ali.data()).size(), 1023U);
    std::array<char, 4> small{};
    card->GetAliText(1, small);
    EXPECT_EQ(std::string(small.data()), "aaa");
    // Text is added to what is there, and a full line drops new text, so it has to be cleared
    // before the next one can be stored.
    card->ClearAliText(1);
    card->AppendAliText(1, "ALI");
    card->GetAliText(1, ali);
    EXPECT_EQ(std::string(ali.data()), "ALI");
    card->AppendAliText(7, "ignored");
}

TEST(CRtQtiInfoTest, SetupPacketLineAndAliFields) {
    CPositionRuntimeGuard globals;
    ThePositionState().SetOwnAddress(0x0123);
    CCardTable& table = TheCardTable();
    auto definition = std::make_unique<CQtiInfo>();
    definition->m_card.m_wCage = 1;
    definition->m_card.m_wSlot = 2;
    table.m_qelInfo.SetCard("QTI 1", std::move(definition));
    table.m_qelInfo.m_strAliPrimary = "QTI 1";
    // No card has this name, which is what puts FF FF in place of the second ALI address below.
    table.m_qelInfo.m_strAliSecondary = "nowhere";
    table.m_qelInfo.m_strNpd = {"301", "302", "303", "304"};
    table.BuildCardTable(&table);
    auto* card = dynamic_cast<CRtQtiInfo*>(table.GetCard(0x12));
    ASSERT_NE(card, nullptr);
    // GetLineInfo counts lines from 1, while the runtime calls and the packet count from 0. Mixing
    // the two shifts a setting to the neighbouring line.
    CQtiLineInfo& line0 = *card->GetLineInfo(1);
    line0.m_strAliTrunkId = "7";
    line0.m_strAliPosId = "31";
    CQtiLineInfo& line1 = *card->GetLineInfo(2);
    line1.m_strAliTrunkId = "12";
    line1.m_nUseSystemNpd = 0;
    line1.m_strNpd1 = "41";
    line1.m_strNpd2 = "5155";

    std::array<uint8_t, 150> packet{};
    ASSERT_EQ(card->BuildSetupPacket(packet, 0x0412), 150U);
    // 0x8F is 143, the 150 bytes less the 7-byte header.
    EXPECT_EQ(HexBytes(std::span(packet).first(7)), "04 12 01 23 9E 00 8F");
    EXPECT_EQ(HexBytes(std::span(packet).subspan(7, 2)), "00 96");  // digit duration of line 0
    // Receive -19 dBm: g = 10^0.5, int(g + 1) = 4, int(256 g / (g + 1)) = 194;
    // transmit -7 dBm: 32767 * 10^-0.35 = 14636.
    EXPECT_EQ(HexBytes(std::span(packet).subspan(31, 2)), "04 C2");
    EXPECT_EQ(HexBytes(std::span(packet).subspan(39, 2)), "39 2C");
    // Each line has two characters for its trunk id; an id that does not fill them is sent as
    // zeros.
    EXPECT_EQ(HexBytes(std::span(packet).subspan(67, 4)), "00 00 31 32");  // "7" is too short
    EXPECT_EQ(HexBytes(std::span(packet).subspan(75, 2)), "33 31");
    EXPECT_EQ(packet[83], 1);
    EXPECT_EQ(packet[84], 2);
    // The primary name resolves to this card in cage 1, slot 2, hence 00 12.
    EXPECT_EQ(HexBytes(std::span(packet).subspan(85, 4)), "00 12 FF FF");
    EXPECT_EQ(std::string(packet.begin() + 89, packet.begin() + 101), "301302303304");
    // A short code is filled with a zero, so "41" gives 34 31 00, and a long one is cut, so "5155"
    // gives 515. The two codes not set stay zero.
    EXPECT_EQ(HexBytes(std::span(packet).subspan(101, 12)), "34 31 00 35 31 35 00 00 00 00 00 00");
    // The block starts at 89 + 4 * 12 = 137, behind the codes of all four lines. Its first four
    // numbers are 120, 10, 500 and 6000.
    EXPECT_EQ(HexBytes(std::span(packet).subspan(137, 13)), "00 78 00 0A 01 F4 17 70 02 02 01 00 00");
}

TEST(CRtQplInfoTest, SetupPacketOfTheDefaultLines) {
    CPositionRuntimeGuard globals;
    auto card = MakeResetCard<CRtQplInfo>(1, 2);
    card->GetLineInfo(3)->m_strDialingPrefix = "9";
    card->GetLineInfo(4)->m_nStartMethod = 1;
    std::array<uint8_t, 127> packet{};
    ASSERT_EQ(card->BuildSetupPacket(packet, 0x0412), 127U);
    EXPECT_EQ(HexBytes(std::span(packet).subspan(4, 3)), "9C 00 78");
    // Each line's prefix takes 16 bytes, so the third one starts 2 * 16 = 32 bytes after the
    // header, and the fields after the four prefixes start at 7 + 64 = 71.
    EXPECT_EQ(packet[7 + 32], '9');
    EXPECT_EQ(HexBytes(std::span(packet).subspan(71, 8)), "00 96 00 96 00 96 00 96");
    EXPECT_EQ(HexBytes(std::span(packet).subspan(95, 2)), "04 C2");
    // The start method takes one byte per line, and only the fourth was changed.
    EXPECT_EQ(HexBytes(std::span(packet).subspan(119, 4)), "00 00 00 01");
    std::array<uint8_t, 126> tooShort{};
    EXPECT_EQ(card->BuildSetupPacket(tooShort, 0x0412), 0U);
}

TEST(CRtQplInfoTest, PackedStateLayoutAndRestore) {
    auto card = MakeResetCard<CRtQplInfo>(1, 2);
    // Each setter uses a different line, so a value stored under the wrong line or in the wrong
    // field shows up in the bytes below.
    card->SetOnLine(0x0234, 1);
    card->SetRinging(1, 3);
    card->SetPatch(1, 0x0456, 2);
    card->SetConferenced(5, 0);
    card->SetStandby(1);
    card->GetAuxIo().SetInputs(0x15);
    card->GetAuxIo().SetRelays(0x02);
    std::array<uint8_t, 63> shortBuffer{};
    EXPECT_EQ(card->SaveState(shortBuffer), 0U);
    std::array<uint8_t, 64> state{};
    ASSERT_EQ(card->SaveState(state), 64U);
    EXPECT_EQ(
        HexBytes(std::span(state).first(32)),
        "00 01 00 00 00 00 00 01 00 00 34 02 00 00 00 00 00 00 01 00 00 00 00 00 56 04 00 00 05 00 00 00");
    EXPECT_EQ(HexBytes(std::span(state).subspan(40, 4)), "01 00 00 00");
    EXPECT_EQ(HexBytes(std::span(state).subspan(48, 2)), "15 02");

    // The state of a QPL card is restored into a QTI card on purpose: both must keep the same
    // layout for the fields checked here.
    auto copy = MakeResetCard<CRtQtiInfo>(1, 3);
    EXPECT_EQ(copy->RestoreState(std::span(state).first(63)), 0);
    EXPECT_EQ(copy->IsStandby(), 0);
    EXPECT_EQ(copy->RestoreState(state), 1);
    EXPECT_EQ(copy->IsStandby(), 1);
    EXPECT_EQ(copy->GetOwnerPosition(1), 0x0234);
    EXPECT_EQ(copy->IsRinging(3), 1);
    EXPECT_EQ(copy->GetAuxIo().GetInputs(), 0x15);
    std::array<uint8_t, 64> again{};
    copy->SaveState(again);
    EXPECT_EQ(HexBytes(std::span(again).first(44)), HexBytes(std::span(state).first(44)));
}

namespace {

// A card table of QPL cards with the given backup names (redundancy on).
class CQplPairTest : public ::testing::Test {
protected:
    // Slots are given out from 4 in the order of the list, so the first card is Card(4) and the
    // second Card(5). The backup names are resolved by the runtime cards, so a card may name one
    // that comes later.
    void Build(const std::vector<std::pair<std::string, std::string>>& cards) {
        uint16_t slot = 4;
        for (const auto& [name, backup] : cards) {
            auto qpl = std::make_unique<CQplInfo>();
            qpl->m_card.m_wSlot = slot++;
            qpl->m_nRedundant = 1;
            qpl->m_strBackupName = backup;
            qpl->GetLineInfo(1)->m_strName = name + " line 1";
            m_table.m_qelInfo.SetCard(name, std::move(qpl));
        }
        m_table.BuildCardTable(&m_table);
    }
    // Gives null if the slot holds no QPL card.
    CRtQplInfo* Card(int slot) { return dynamic_cast<CRtQplInfo*>(m_table.GetCard(slot)); }

    CCardTable m_table;
};

}  // namespace

TEST_F(CQplPairTest, PartnersNameEachOther) {
    Build({{"A", "B"}, {"B", "A"}});
    CRtQplInfo* a = Card(4);
    CRtQplInfo* b = Card(5);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->GetBackupPartner(&m_table), b);
    EXPECT_EQ(b->GetBackupPartner(&m_table), a);

    EXPECT_EQ(a->GetLineCard(&m_table), a);
    a->SetStandby(1);
    // A card in standby hands its lines to its partner; otherwise it serves them itself.
    EXPECT_EQ(a->GetLineCard(&m_table), b);
    EXPECT_EQ(IsCardFailed(a), 1);
    EXPECT_EQ(IsCardFailed(b), 0);
    a->m_nRedundant = 0;
    // Without redundancy the card answers for its own lines even though it is still in standby.
    EXPECT_EQ(a->GetLineCard(&m_table), a);
    EXPECT_EQ(b->GetBackupPartner(&m_table), nullptr);  // a no longer has redundancy on
}

TEST_F(CQplPairTest, AChainIsNoPair) {
    Build({{"A", "B"}, {"B", "C"}, {"C", "A"}});
    EXPECT_EQ(Card(4)->GetBackupPartner(&m_table), nullptr);
    EXPECT_EQ(Card(5)->GetBackupPartner(&m_table), nullptr);
    Card(4)->SetStandby(1);
    // With no partner to take over, a card in standby remains its own line card.
    EXPECT_EQ(Card(4)->GetLineCard(&m_table), Card(4));
}

TEST_F(CQplPairTest, ALineNameIsNoCardName) {
    // B names A's first line: FindCard finds A by it, but A's name is not it.
    Build({{"A", "B"}, {"B", "A line 1"}});
    EXPECT_EQ(Card(4)->GetBackupPartner(&m_table), nullptr);
}

TEST_F(CQplPairTest, DemoModePutsOneCardOfThePairInStandby) {
    Build({{"A", "B"}, {"B", "A"}});
    m_table.SetDemoStandby();
    // Exactly one card of the pair may go to standby, otherwise nobody would serve the lines; here
    // it is the one in the higher slot.
    EXPECT_EQ(Card(4)->IsStandby(), 0);
    EXPECT_EQ(Card(5)->IsStandby(), 1);
}

TEST(CRtTelCardsTest, RegisteredWithTheCardTable) {
    CTrcTelInfo tel;
    tel.m_nDefaultSpeaker = 4;
    auto telCard = CreateRtCard(tel);
    auto* rtTel = dynamic_cast<CRtTrcTelInfo*>(telCard.get());
    ASSERT_NE(rtTel, nullptr);
    EXPECT_EQ(rtTel->GetDefaultSpeaker(), 4);
    // The result is the number of slots taken: one for the single-line card, four for the QTI
    // card.
    EXPECT_EQ(rtTel->SetAudioSlots(9, 8, 7, 6), 1);

    CQtiInfo qti;
    qti.GetLineInfo(2)->m_nFlashInterval = 700;
    auto qtiCard = CreateRtCard(qti);
    auto* rtQti = dynamic_cast<CRtQtiInfo*>(qtiCard.get());
    ASSERT_NE(rtQti, nullptr);
    // The runtime object still reports the class of its definition, so code that compares runtime
    // classes does not tell the two apart.
    EXPECT_EQ(qtiCard->GetRuntimeClass(), RUNTIME_CLASS(CQtiInfo));
    EXPECT_EQ(rtQti->GetFlashInterval(1), 700);
    EXPECT_EQ(rtQti->GetFlashInterval(4), 500);
    EXPECT_EQ(rtQti->GetDelayAfterFlash(-1), 1000);
    EXPECT_EQ(rtQti->GetRingSound(0), 1);
    EXPECT_EQ(rtQti->SetAudioSlots(9, 8, 7, 6), 4);
    EXPECT_EQ(rtQti->GetAudioSlots(), (std::array<uint8_t, 4>{9, 8, 7, 6}));

    CQplInfo qpl;
    EXPECT_NE(dynamic_cast<CRtQplInfo*>(CreateRtCard(qpl).get()), nullptr);
}

TEST(CRtTelCardsTest, CardLockIsFreeWhileCallingOut) {
    CRecordingServices services;
    auto tel = MakeResetCard<CRtTrcTelInfo>(1, 2);
    auto qpl = MakeResetCard<CRtQplInfo>(1, 3);
    auto qti = MakeResetCard<CRtQtiInfo>(1, 4);
    CCardLockProbe probe(services);
    const std::pair<CRtCardDef*, int> cards[] = {
        {tel.get(), kCardTypeTrTel}, {qpl.get(), kCardTypeQpl}, {qti.get(), kCardTypeQti}};
    for (const auto& [card, type] : cards) {
        probe.Watch(card);
        // All test bits are zero, which makes the self-test call out as often as it can; the two
        // status packets then raise bits and drop them again.
        card->TakeStatus(StatusReport(0x00, 0x00, 0x00, 0x00));
        card->CheckSelfTest(&services, kTelLocation, type);
        card->CheckStatusChange(&services, kTelLocation, type, CardPacketOf(0x20, 0, {0x81, 0x03}));
        card->CheckStatusChange(&services, kTelLocation, type, CardPacketOf(0x20, 0, {0x00, 0x00}));
    }
    // Without a minimum number of calls, the zero below could also come from cards that called
    // nothing.
    EXPECT_GT(services.Calls().size(), 40U);
    EXPECT_EQ(probe.LockedCalls(), 0);
}
