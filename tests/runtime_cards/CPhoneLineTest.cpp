/*
 * Drives phone lines the way card reports and operators do and checks the text, numbers, times and
 * addresses they give back. The fixture builds a small card table, and tests find lines in it by
 * name. Part of a line's state, such as ringing and the caller's number, is kept by the card that
 * serves it, so some tests write through the line and read from the card or the other way round.
 * Wall clock and tick count stand still until a test moves them, which allows times to be compared
 * exactly.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/TickCount.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CPhoneLine.h"
#include "runtime/core/cards/CRtQplInfo.h"
#include "runtime/core/cards/CRtQtiInfo.h"
#include "runtime/core/cards/CRtTrcTelInfo.h"
#include "tests/support/CRecordingKeyHost.h"
#include "tests/support/CardPacketBuilder.h"

namespace {

// A wall clock and tick count the test sets.
class CFakeClocks {
public:
    CFakeClocks() {
        CTime::SetClockSource([this] { return m_seconds; });
        SetTickSource([this] { return m_ticks; });
    }
    // Both sources are program-wide and hold a pointer to this object, so they must be cleared
    // before it goes. The same pointer is why it can't be copied.
    ~CFakeClocks() {
        CTime::SetClockSource(nullptr);
        SetTickSource(nullptr);
    }
    CFakeClocks(const CFakeClocks&) = delete;
    CFakeClocks& operator=(const CFakeClocks&) = delete;

    int64_t m_seconds = 1'700'000'000;
    uint32_t m_ticks = 0xFFFFFF00;  // the tick count wraps during the tests
};

// A rack of a TR-TEL (slot 1), a QTI (slot 2) and a pair of QPL cards
// (slots 3 and 4) naming each other as backups; the system NPDs 301-304.
class CPhoneLineTest : public ::testing::Test {
protected:
    // Settings go into the card definitions first, because the runtime cards the tests work with
    // come out of BuildCardTable. The pointers to them can therefore be fetched only after the
    // build.
    void SetUp() override {
        auto tel = std::make_unique<CTrcTelInfo>();
        tel->m_card.m_wSlot = 1;
        tel->m_nFlashInterval = 600;
        tel->m_nDelayAfterFlash = 3000;
        tel->m_nRingSound = 5;
        m_table.m_qelInfo.SetCard("Tel", std::move(tel));

        auto qti = std::make_unique<CQtiInfo>();
        qti->m_card.m_wSlot = 2;
        for (int n = 1; n <= 4; ++n) {
            qti->GetLineInfo(n)->m_strName = "911-" + std::to_string(n);
        }
        CQtiLineInfo& own = *qti->GetLineInfo(3);
        own.m_nUseSystemNpd = 0;
        own.m_strNpd1 = "410";
        own.m_strNpd2 = "443";
        m_table.m_qelInfo.SetCard("QTI", std::move(qti));

        AddQpl("QPL A", 3, "QPL B");
        AddQpl("QPL B", 4, "QPL A");
        m_table.m_qelInfo.m_strNpd = {"301", "302", "303", "304"};
        m_table.BuildCardTable(&m_table);
        for (int slot = 1; slot <= 4; ++slot) {
            m_table.GetCard(slot)->ResetStatus();
        }
        m_qti = dynamic_cast<CRtQtiInfo*>(m_table.GetCard(2));
        m_qplA = dynamic_cast<CRtQplInfo*>(m_table.GetCard(3));
        m_qplB = dynamic_cast<CRtQplInfo*>(m_table.GetCard(4));
        ASSERT_NE(m_qti, nullptr);
        ASSERT_NE(m_qplA, nullptr);
        ASSERT_NE(m_qplB, nullptr);
    }
    // The backup is given by name, so the first card of a pair can point at one that is added
    // after it.
    void AddQpl(const std::string& name, uint16_t slot, const std::string& backup) {
        auto qpl = std::make_unique<CQplInfo>();
        qpl->m_card.m_wSlot = slot;
        qpl->m_nRedundant = 1;
        qpl->m_strBackupName = backup;
        for (int n = 1; n <= 4; ++n) {
            qpl->GetLineInfo(n)->m_strName = name + " " + std::to_string(n);
        }
        m_table.m_qelInfo.SetCard(name, std::move(qpl));
    }
    CPhoneLine& Line(const std::string& name) {
        CPhoneLine* line = m_table.FindLineByName(name);
        EXPECT_NE(line, nullptr) << name;
        return *line;
    }
    // Gives only the text collected from blocks; the text from single characters is dropped here.
    static std::string Message(const CPhoneLine& line) {
        std::string characters;
        std::string message;
        line.GetTddText(characters, message);
        return message;
    }

    CFakeClocks m_clocks;
    CCardTable m_table;
    CRtQtiInfo* m_qti = nullptr;
    CRtQplInfo* m_qplA = nullptr;
    CRtQplInfo* m_qplB = nullptr;
};

// A TDD block report: the line in byte 7, the count in byte 8, the codes.
std::vector<uint8_t> TddBlock(uint8_t count, std::vector<uint8_t> codes) {
    // The count is passed apart from the codes so that a test can claim more codes than it sends.
    // The leading 0 stands where the line goes.
    codes.insert(codes.begin(), {0, count});
    return CardPacketOf(0x3A, 0, codes);
}

}  // namespace

TEST_F(CPhoneLineTest, BaudotBlocksDecodeWithTheirOwnShift) {
    CPhoneLine& line = Line("911-1");
    // 27 shifts to figures and 31 back to letters, so the same code 23 reads first as '1' and then
    // as 'Q'. Every block's text is preceded by a line break.
    line.OnTddBlock(TddBlock(4, {27, 23, 31, 23}));
    EXPECT_EQ(Message(line), "\n1Q");

    // A block starts in letters whatever the single-character shift is.
    EXPECT_EQ(line.DecodeTddChar(27), 0);
    // The single-character shift now stands at figures, yet the next block reads 23 as 'Q'.
    EXPECT_EQ(line.DecodeTddChar(23), '1');
    line.OnTddBlock(TddBlock(2, {23, 1}));
    EXPECT_EQ(Message(line), "\n1Q\nQE");
    // The figures row's character 0 (code 5) ends the block.
    line.OnTddBlock(TddBlock(4, {27, 19, 5, 19}));
    // After 27 the code 19 gives '2'; 5 then stops the decoding, and the second 19 adds nothing.
    EXPECT_EQ(Message(line), "\n1Q\nQE\n2");
}

TEST_F(CPhoneLineTest, TddBlocksAreBoundedByTheirPacket) {
    CPhoneLine& line = Line("911-1");
    // 100 codes of 'E': 79 characters are kept.
    line.OnTddBlock(TddBlock(100, std::vector<uint8_t>(100, 1)));
    EXPECT_EQ(Message(line), "\n" + std::string(79, 'E'));

    // A count past the payload drops the report.
    CPhoneLine& other = Line("911-2");
    other.OnTddBlock(TddBlock(20, {1, 1, 1}));
    // Here the count agrees with the codes, but the packet is cut off in the middle of them.
    auto truncated = TddBlock(3, {1, 1, 1});
    truncated.resize(10);  // fewer bytes than the header says
    other.OnTddBlock(truncated);
    // Seven bytes end before the line and count, which must not be read in that case.
    other.OnTddBlock(std::vector<uint8_t>{0, 0, 0, 0, 0x3A, 0, 1});
    EXPECT_EQ(Message(other), "");

    // ASCII: the text up to its first 0, at most 79 characters.
    other.SetTddMode(2, 0);
    std::vector<uint8_t> ascii = {'H', 'I', 0, 'X'};
    other.OnTddBlock(TddBlock(4, ascii));
    other.OnTddBlock(TddBlock(90, std::vector<uint8_t>(90, 'a')));
    EXPECT_EQ(Message(other), "\nHI\n" + std::string(79, 'a'));
}

TEST_F(CPhoneLineTest, SingleCharactersKeepTheShiftState) {
    CPhoneLine& line = Line("911-1");
    char c = 0;
    // The return value tells whether c received a character. A shift code gives 0 and only changes
    // how later codes read: 6 is '8' after 27 and 'I' after 31.
    EXPECT_EQ(line.AddTddChar(27, 1, c), 0);
    EXPECT_EQ(line.AddTddChar(6, 1, c), 1);
    EXPECT_EQ(c, '8');
    EXPECT_EQ(line.AddTddChar(31, 1, c), 0);
    EXPECT_EQ(line.AddTddChar(6, 1, c), 1);
    EXPECT_EQ(c, 'I');
    // Mode 2 takes the byte as it is, without any shift.
    EXPECT_EQ(line.AddTddChar('z', 2, c), 1);
    EXPECT_EQ(c, 'z');
    std::string characters;
    std::string message;
    line.GetTddText(characters, message);
    EXPECT_EQ(characters, "8Iz");
}

// A call that goes on and on keeps the newest text of each kind, the
// message text cut before a whole block.
TEST_F(CPhoneLineTest, TddTextsKeepTheirNewestText) {
    CPhoneLine& line = Line("911-1");
    constexpr size_t kMax = CPhoneLine::kTddTextMax;
    std::string sent;
    char c = 0;
    // Sends 1000 characters more than fit, so exactly the first 1000 must be gone.
    for (size_t i = 0; i < kMax + 1000; ++i) {
        sent.push_back(static_cast<char>('a' + i % 26));
        ASSERT_EQ(line.AddTddChar(static_cast<uint8_t>(sent.back()), 2, c), 1);
    }
    line.SetTddMode(2, 0);
    std::vector<std::string> blocks;
    // A block is about 40 characters long, so this sends roughly twice what the message text can
    // hold.
    for (int i = 0; blocks.size() * 40 < 2 * kMax; ++i) {
        blocks.push_back("block " + std::to_string(i) + std::string(30, '.'));
        line.OnTddBlock(TddBlock(static_cast<uint8_t>(blocks.back().size()),
                                 std::vector<uint8_t>(blocks.back().begin(), blocks.back().end())));
    }
    std::string characters;
    std::string message;
    line.GetTddText(characters, message);
    // Single characters are cut exactly at the limit, unlike the blocks below.
    EXPECT_EQ(characters, sent.substr(sent.size() - kMax));

    ASSERT_LE(message.size(), kMax);
    // Only whole blocks are dropped, so the space left unused stays smaller than one block with
    // its line break.
    EXPECT_GT(message.size(), kMax - 50);
    std::string whole;
    // Builds the expected text from the newest block backwards and stops at the first one that no
    // longer fits with its line break.
    for (auto block = blocks.rbegin(); block != blocks.rend() && whole.size() + block->size() + 1 <= kMax;
         ++block) {
        whole.insert(0, "\n" + *block);
    }
    EXPECT_EQ(message, whole);
}

TEST_F(CPhoneLineTest, TddSendTimeByMode) {
    CPhoneLine& line = Line("911-1");
    // A line that has sent nothing counts as done.
    EXPECT_EQ(line.IsTddSendDone(), 1);
    line.StartTddSend(10);
    // In the starting mode a character takes 200 ticks, so ten take 2000.
    EXPECT_EQ(line.GetTddSendDuration(), 2000U);
    // The count goes from 0xFFFFFF00 to 1744, below its starting value. The elapsed time comes out
    // as 2000 only as an unsigned difference.
    m_clocks.m_ticks += 2000;  // wraps past 0
    // Exactly 2000 ticks have passed, and the send is done only when more than its duration has.
    EXPECT_EQ(line.IsTddSendDone(), 0);
    m_clocks.m_ticks += 1;
    EXPECT_EQ(line.IsTddSendDone(), 1);

    line.SetTddMode(2, 0);
    line.StartTddSend(10);
    // Ten characters give 333 and not 330, so the fraction is dropped from the total and not from
    // each character.
    EXPECT_EQ(line.GetTddSendDuration(), 333U);
    EXPECT_EQ(line.IsTddSendDone(), 0);
    // A block from the card ends the send.
    line.OnTddBlock(TddBlock(1, {'k'}));
    EXPECT_EQ(line.IsTddSendDone(), 1);
}

TEST_F(CPhoneLineTest, AniNumbers) {
    struct Case {
        std::string line;
        std::vector<uint8_t> spill;
        std::string number;
        std::string second;
        int32_t emergency;
    };
    // The digits run in order, so the expected number shows which places of the spill it was read
    // from. In a spill of 16 the number starts at index 3: 4567890123.
    const std::vector<uint8_t> digits = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3,
                                         4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4, 5, 6};
    // The digits at index 1 and 2 decide the NPD or the emergency result, so each case sets them.
    // n must be from 3 to 26, as both places have to exist and the source has 26 digits.
    auto spill = [&](size_t n, uint8_t d1, uint8_t d2) {
        std::vector<uint8_t> d(digits.begin(), digits.begin() + static_cast<std::ptrdiff_t>(n));
        d[1] = d1;
        d[2] = d2;
        return d;
    };
    // In a spill of 10, index 1 picks the NPD and the seven digits from index 2 follow it: 5 gives
    // NPD 2 as an emergency, so 302 and 5456789. Longer spills carry all ten digits, and with 26 a
    // second number starts at index 15. There 4, 4 is an emergency and 4, 3 is not. Twelve digits
    // are too few for a number but still tell the emergency.
    const Case cases[] = {
        {"911-1", spill(10, 5, 5), "3025456789", "", 1},
        {"911-1", spill(10, 2, 5), "3035456789", "", 0},
        {"911-1", spill(10, 9, 5), "3015456789", "", 0},
        {"911-3", spill(10, 1, 5), "4435456789", "", 0},
        {"911-3", spill(10, 7, 5), "5456789", "", 1},  // the line's NPD 4 is empty
        {"911-1", spill(16, 4, 4), "4567890123", "", 1},
        {"911-1", spill(14, 4, 3), "4567890123", "", 0},
        {"911-1", spill(26, 4, 4), "4567890123", "6789012345", 1},
        {"911-1", spill(12, 4, 4), "", "", 1},
        {"911-1", {}, "", "", 0},
    };
    for (const auto& c : cases) {
        CPhoneLine& line = Line(c.line);
        m_qti->SetAniData(line.GetLineIndex(), c.spill);
        std::array<char, 16> number{};
        std::array<char, 16> second{};
        EXPECT_EQ(line.GetAniNumber(number, second), c.emergency) << c.line << " " << c.spill.size();
        EXPECT_EQ(std::string(number.data()), c.number) << c.line << " " << c.spill.size();
        EXPECT_EQ(std::string(second.data()), c.second) << c.line << " " << c.spill.size();
    }
    // A small buffer takes what fits; a QPL line has no ANI.
    m_qti->SetAniData(0, spill(16, 4, 4));
    // Four characters hold three digits and the closing 0; the emergency result does not suffer
    // from the cut.
    std::array<char, 4> small{};
    std::array<char, 4> none{};
    EXPECT_EQ(Line("911-1").GetAniNumber(small, none), 1);
    EXPECT_EQ(std::string(small.data()), "456");
    EXPECT_EQ(Line("QPL A 1").GetAniNumber(small, none), 0);
    // The line without ANI also empties the buffer, so the "456" from the call before does not
    // linger.
    EXPECT_EQ(std::string(small.data()), "");
}

TEST_F(CPhoneLineTest, RingingAnnouncesEachCallOnce) {
    CRecordingKeyHost keys;
    CPhoneLine& line = Line("911-2");
    line.SetRinging(1);
    const uint32_t firstTick = line.GetRingTick();
    // The second ring moves the ring tick on but must not announce the call again.
    m_clocks.m_ticks += 50;
    line.SetRinging(1);
    // 258 is 0x0102: line index 1 in the high byte, card 2 in the low byte.
    EXPECT_EQ(keys.Calls(), std::vector<std::string>{"H125:6,258+src"});  // line 1 of card 2
    EXPECT_EQ(line.GetRingTick(), firstTick + 50);
    EXPECT_EQ(line.IsRinging(), 1);

    // Going on line from ringing counts as answering an incoming call. It also ends the
    // announcement, so the next ring gives a second one.
    line.SetLineState(1);
    EXPECT_EQ(line.GetAnswerKind(), CPhoneLine::kAnswerIncoming);
    line.SetRinging(1);
    EXPECT_EQ(keys.Calls().size(), 2U);

    // Ringing that stops also ends the call's announcement.
    line.SetRinging(0);
    line.SetRinging(1);
    EXPECT_EQ(keys.Calls().size(), 3U);
}

TEST_F(CPhoneLineTest, HoldAndResumeKeepTheHoldTime) {
    CPhoneLine& line = Line("Tel");
    line.SetOnLine(0x0201);
    EXPECT_EQ(line.GetOwnerPosition(), 0x0201);
    // The line did not ring before, so going on line means that the position seized it.
    line.SetLineState(1);
    EXPECT_EQ(line.GetAnswerKind(), CPhoneLine::kAnswerSeized);

    line.SetLineState(2);
    line.StampHold(0x0202);
    // The clock stands still, so this is exactly the time StampHold has just used.
    const CTime held = CTime::GetCurrentTime();
    CTime time;
    uint16_t position = 0;
    EXPECT_EQ(line.GetHoldInfo(time, position), 1);
    EXPECT_EQ(time, held);
    EXPECT_EQ(position, 0x0202);

    m_clocks.m_seconds += 42;
    // Coming from hold, state 1 is a resume: the 42 seconds are kept as the hold duration, and the
    // hold information is no longer valid.
    line.SetLineState(1);
    EXPECT_EQ(line.GetAnswerKind(), CPhoneLine::kAnswerResumed);
    EXPECT_EQ(line.GetHoldDuration(), 42);
    EXPECT_EQ(line.GetStateTime(), CTime::GetCurrentTime());
    EXPECT_EQ(line.GetHoldInfo(time, position), 0);
}

TEST_F(CPhoneLineTest, GoingIdleResetsTheTddStateAndCallFlags) {
    CPhoneLine& line = Line("911-4");
    line.SetTddMode(3, 7);
    line.SetAliComplete(1);
    line.SetCallInfoSent(1);
    line.SetLineState(1);
    // The block has to follow SetLineState(1), because going on line clears the texts.
    line.OnTddBlock(TddBlock(1, {'x'}));
    line.SetLineState(0);
    EXPECT_EQ(line.GetTddMode(), CPhoneLine::kTddBaudot);
    EXPECT_EQ(line.IsTddDetected(), 0);
    EXPECT_EQ(line.IsAliComplete(), 0);
    EXPECT_EQ(line.IsCallInfoSent(), 0);
    EXPECT_EQ(line.GetIdleTime(), CTime::GetCurrentTime());
    // The texts stay until the next call goes on line.
    EXPECT_EQ(Message(line), "\nx");
    line.SetLineState(1);
    EXPECT_EQ(Message(line), "");
}

TEST_F(CPhoneLineTest, ARedundantLineTalksToTheServingCard) {
    CPhoneLine& a2 = Line("QPL A 2");
    CPhoneLine& b2 = Line("QPL B 2");
    EXPECT_EQ(a2.GetLineAddress(), 0x0103);
    // A partner is the same line on the backup card, so neither the line itself nor one of another
    // card qualifies.
    EXPECT_EQ(a2.IsBackupPartnerLine(b2), 1);
    EXPECT_EQ(a2.IsBackupPartnerLine(a2), 0);
    EXPECT_EQ(a2.IsBackupPartnerLine(Line("911-2")), 0);

    // With card A on standby, everything asked of its line goes to card B: the address becomes
    // 0x0104, and ringing is stored there and not on A.
    m_qplA->SetStandby(1);
    EXPECT_EQ(a2.GetServingCard(), m_qplB);
    EXPECT_EQ(a2.GetLineAddress(), 0x0104);
    EXPECT_EQ(a2.GetActiveLine(), &b2);
    EXPECT_EQ(b2.GetActiveLine(), &b2);
    a2.SetRinging(1);
    EXPECT_EQ(m_qplB->IsRinging(1), 1);
    EXPECT_EQ(m_qplA->IsRinging(1), 0);
    m_qplB->SetCallerNumber(1, "5551234");
    std::array<char, 32> number{};
    a2.GetCallerNumber(number);
    EXPECT_EQ(std::string(number.data()), "5551234");

    // Offline follows the serving card. B's failure counts against the line only until A takes
    // over again.
    m_qplB->SetCardState(CRtCardDef::kCardOffLine);
    EXPECT_EQ(a2.IsCardOffline(), 1);
    m_qplA->SetStandby(0);
    EXPECT_EQ(a2.IsCardOffline(), 0);
}

TEST_F(CPhoneLineTest, SettingsByLineType) {
    CPhoneLine& tel = Line("Tel");
    EXPECT_EQ(tel.GetFlashInterval(), 600);
    EXPECT_EQ(tel.GetDelayAfterFlash(), 1000);  // never the card's own
    EXPECT_EQ(tel.GetRingSound(), 5);
    EXPECT_EQ(tel.GetCardIndex(), 1);
    EXPECT_EQ(Line("911-3").GetRingSound(), 1);
    EXPECT_EQ(Line("QPL A 1").GetRingSound(), 0);

    // Made by hand with a null pointer instead of coming from the table, this line has to answer
    // with defaults. Its address is built from its own numbers, index 2 and card 0x35.
    CPhoneLine loose("Loose", 2, nullptr, kCardTypeQti, 0x35);
    EXPECT_EQ(loose.GetLineState(), 0);
    EXPECT_EQ(loose.IsCardOffline(), 1);
    EXPECT_EQ(loose.IsBargeInEnabled(), 1);
    EXPECT_EQ(loose.GetDelayAfterFlash(), 1000);
    EXPECT_EQ(loose.GetLineAddress(), 0x0235);
    loose.SetRinging(1);  // nothing to store it in
    EXPECT_EQ(loose.IsRinging(), 0);
}

TEST_F(CPhoneLineTest, AliTextThroughTheLine) {
    CPhoneLine& line = Line("911-2");
    line.AppendAliText("ALI ");
    line.AppendAliText(std::string(2000, 'z'));
    // The buffer is larger than the 1023 characters expected, so the limit seen is that of the
    // stored text.
    std::vector<char> text(1100);
    line.GetAliText(text);
    EXPECT_EQ(std::string(text.data()).size(), 1023U);
    line.ClearAliText();
    line.GetAliText(text);
    EXPECT_EQ(std::string(text.data()), "");
    // The card counts lines from 0, so 1 is "911-2".
    m_qti->StampCallTime(1);
    EXPECT_EQ(line.GetCallTime(), CTime::GetCurrentTime());
}

TEST_F(CPhoneLineTest, StatusThreadWritesWhileTheMainThreadReads) {
    CPhoneLine& line = Line("911-2");
    constexpr int kRounds = 500;
    // The second thread alone adds to both texts, in a fixed order, so their final content is
    // known however the threads interleave.
    std::thread status([&] {
        for (int i = 0; i < kRounds; ++i) {
            line.SetTddMode(1, i);
            line.OnTddBlock(TddBlock(1, {1}));
            line.AppendAliText("A");
            line.SetAnswerTime(CTime(i));
        }
    });
    // What is read here may be any intermediate state and is not checked. The loop also writes the
    // send time and the ringing, so both sides change the line at once.
    for (int i = 0; i < kRounds; ++i) {
        std::string characters;
        std::string message;
        line.GetTddText(characters, message);
        std::array<char, 16> ali{};
        line.GetAliText(ali);
        line.StartTddSend(1);
        line.IsTddSendDone();
        line.SetRinging(i % 2);
        line.GetAnswerTime();
    }
    status.join();
    // After the join every block must be there: 500 times a line break and 'E', code 1 in letters.
    EXPECT_EQ(Message(line), [] {
        std::string expected;
        for (int i = 0; i < kRounds; ++i) {
            expected += "\nE";
        }
        return expected;
    }());
    std::vector<char> ali(1024);
    line.GetAliText(ali);
    EXPECT_EQ(std::string(ali.data()), std::string(kRounds, 'A'));
}
