/*
 * Checks how the position chooses its pair of ALI controllers, announces it, hands it over on
 * failure and uses it to ask for caller data. The fixture builds a small card table, and a
 * capturing send thread turns every outgoing packet into hex text that is compared byte for byte.
 * Most tests first call ResolveAliControllers, which turns the configured line names into an
 * active and a secondary address; requests, switches and restores then work on that pair. The last
 * tests cover the number helpers, which take plain strings and, for some, the system settings.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "model/cards/CPicInfo.h"
#include "model/cards/CQtiInfo.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/cards/CRtQtiInfo.h"
#include "runtime/keys/lines/AliNumbers.h"
#include "runtime/keys/lines/CPhoneLineManager.h"
#include "runtime/keys/udp/CUdpControlService.h"
#include "tests/runtime_keys/CKeyHandlerTestFixture.h"
#include "tests/support/CCapturingTxThread.h"
#include "tests/support/CInstalledService.h"
#include "tests/support/CPhoneLineManagerGuard.h"
#include "tests/support/HexText.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Keeps raised and cleared errors as "+235@25" and "-235@25".
class CRecordingErrorLog : public CErrorReportHost {
public:
    void RaiseError(int code, uint8_t, uint16_t location, CTime) override { Add('+', code, location); }
    void ClearError(int code, uint8_t, uint16_t location) override { Add('-', code, location); }
    void ClearLocationErrors(uint16_t, bool) override {}
    void ClearAllErrors() override {}
    std::vector<std::string> m_calls;

private:
    void Add(char sign, int code, uint16_t location) {
        // The longest entry is a sign, 11 characters of number, '@', four hex digits and the
        // closing zero, 18 in all, so nothing is cut.
        char text[32];
        std::snprintf(text, sizeof text, "%c%d@%X", sign, code, location);
        m_calls.emplace_back(text);
    }
};

}  // namespace

// The own position 0x34 (ALI POS ID "01") and another at 0x35; the primary
// ALI controller's QTI at 0x25 (lines "A0" to "A3") with its redundant
// partner at 0x26, the secondary's QTI at 0x28 (lines "B0" to "B3"), a
// TRC at 0x07; all ready, the position Running and the SCP, 10-digit requests.
class CAliControllerTest : public CKeyHandlerTest {
protected:
    static constexpr uint16_t kPrimary = 0x25;
    static constexpr uint16_t kPartner = 0x26;
    static constexpr uint16_t kSecondary = 0x28;
    static constexpr uint16_t kOtherPosition = 0x35;

    CAliControllerTest() {
        // The last two arguments make up the card address: 3 and 4 give 0x34, 2 and 5 give 0x25.
        AddCard<CPicInfo>("Console", 3, 4)->m_podInfo.m_strE911AliPosId = "01";
        AddCard<CPicInfo>("Console 2", 3, 5);
        auto* primary = AddCard<CQtiInfo>("QTI A", 2, 5);
        auto* partner = AddCard<CQtiInfo>("QTI P", 2, 6);
        auto* secondary = AddCard<CQtiInfo>("QTI B", 2, 8);
        AddCard<CTrcInfo>("TRC 7", 0, 7);
        // The partners are both marked redundant and name each other, which lets the pair move to
        // 0x26 when 0x25 is in standby.
        primary->m_nRedundant = partner->m_nRedundant = 1;
        primary->m_strBackupName = "QTI P";
        partner->m_strBackupName = "QTI A";
        for (int i = 0; i < 4; ++i) {
            primary->GetLineInfo(i + 1)->m_strName = "A" + std::to_string(i);
            partner->GetLineInfo(i + 1)->m_strName = "P" + std::to_string(i);
            secondary->GetLineInfo(i + 1)->m_strName = "B" + std::to_string(i);
        }
        Build();
        // Runs after Build, when the index holds the cards; state 0 is the ready state.
        for (const auto& [index, card] : TheCardTable().CardsByIndex()) {
            card->SetCardState(0);
        }
        CQelInfo& system = TheCardTable().m_qelInfo;
        // The settings name lines, not cards: "A0" leads to the QTI at 0x25 and "B2" to the one at
        // 0x28.
        system.m_strAliPrimary = "A0";
        system.m_strAliSecondary = "B2";
        system.m_nAliRequestMode = 1;
        ThePositionState().SetState(PS_RUNNING);
        ThePositionState().SetScp();
    }

    static CPhoneLineManager& Manager() { return ThePositionRuntime().Part<CPhoneLineManager>(); }
    // Gives null for a card that is not a QTI, and the callers use the result unchecked, so pass
    // QTI addresses only.
    static CRtQtiInfo* Qti(uint16_t index) {
        return dynamic_cast<CRtQtiInfo*>(TheCardTable().GetCard(index));
    }
    static CQelInfo& System() { return TheCardTable().m_qelInfo; }

    // Empties the capture as it reads, so each check sees just the packets sent since the call
    // before.
    std::vector<std::string> TakePackets() {
        std::vector<std::string> texts;
        for (const Bytes& packet : m_tx.m_packets) {
            texts.push_back(HexText(packet));
        }
        m_tx.m_packets.clear();
        return texts;
    }
    // Active controller first, secondary second, the same order as in the announcement packets.
    std::pair<uint16_t, uint16_t> Pair() const {
        return {Manager().AliControllers().GetActiveAliController(),
                Manager().AliControllers().GetSecondaryAliController()};
    }

    CCapturingTxThread m_tx;
    CPhoneLineManagerGuard m_manager;
};

TEST_F(CAliControllerTest, TenDigitRequestSendsTheNumberPositionIdAndCheckCharacter) {
    Manager().AliControllers().ResolveAliControllers();

    Manager().AliControllers().RequestAliData("4065551212");

    // After target 0x25 and sender 0x34, 0x17 announces 23 bytes. 0x10 is the length of the text:
    // ten digits, position id "01", "95", the check character '2' and a carriage return, 16 bytes
    // together.
    EXPECT_EQ(TakePackets(),
              std::vector<std::string>{"00 25 00 34 5E 50 17 00 00 01 00 34 00 10 34 30 36 35 35 35 "
                                       "31 32 31 32 30 31 39 35 32 0D"});
    EXPECT_TRUE(m_messages.m_codes.empty());
}

TEST_F(CAliControllerTest, SevenDigitRequestSendsTheAreaCodesNpdDigitAndTheSevenDigits) {
    Manager().AliControllers().ResolveAliControllers();
    // Changed after the pair was resolved, so the request has to read the mode and the area codes
    // at the time it is made.
    System().m_nAliRequestMode = 0;
    // The index of the area code becomes the digit that replaces it: 406 stands at index 2, so the
    // text starts with "2".
    System().m_strNpd = {"212", "", "406", "718"};

    // The text is two bytes shorter than with ten digits, 14 (0x0E), and two zeros at the end keep
    // the payload at 23 bytes.
    Manager().AliControllers().RequestAliData("4065551212");

    // "2" + "5551212" + "01" + "95": the values sum to 38, so '8' - 6.
    EXPECT_EQ(TakePackets(),
              std::vector<std::string>{"00 25 00 34 5E 50 17 00 00 01 00 34 00 0E 32 35 35 35 31 32 "
                                       "31 32 30 31 39 35 32 0D 00 00"});
}

// The codes tell the causes apart: 1600 for a number that is too short, 1601 for no usable
// controller, 1602 for an area code without a digit. A position id of one character stops the
// request without a message. "406" has no digit in the list either and still gives 1600, so the
// length is checked first.
TEST_F(CAliControllerTest, RequestsThatCannotBeAnsweredSendNothing) {
    struct Case {
        const char* name;
        int mode;
        std::string number;
        std::string posId;
        int32_t controllerState;
        bool resolved;
        std::vector<int> messages;
    };
    const std::vector<Case> cases = {
        {"no NPD for the area code", 0, "4065551212", "01", 0, true, {1602}},
        {"controller not ready", 1, "4065551212", "01", 1, true, {1601}},
        {"no ALI controllers", 1, "4065551212", "01", 0, false, {1601}},
        {"number shorter than ten digits", 1, "40655512", "01", 0, true, {1600}},
        {"short number in 7-digit mode", 0, "406", "01", 0, true, {1600}},
        {"position id of one character", 1, "4065551212", "1", 0, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the pair of the case before; otherwise the case that skips resolving would still
        // have controllers.
        Manager().Reset();
        m_messages.m_codes.clear();
        System().m_nAliRequestMode = c.mode;
        System().m_strNpd = {"212", "", "", ""};
        dynamic_cast<CPicInfo*>(Card(kOwnAddress))->m_podInfo.m_strE911AliPosId = c.posId;
        // Only the primary's state changes. The secondary stays ready, and yet the request is
        // refused rather than sent there.
        Card(kPrimary)->SetCardState(c.controllerState);
        if (c.resolved) {
            Manager().AliControllers().ResolveAliControllers();
        }

        Manager().AliControllers().RequestAliData(c.number);

        EXPECT_TRUE(TakePackets().empty());
        EXPECT_EQ(m_messages.m_codes, c.messages);
        // Puts the primary back to ready, so that a case leaves nothing behind for the next test
        // step.
        Card(kPrimary)->SetCardState(0);
    }
}

TEST_F(CAliControllerTest, ResolvedPairIsAnnouncedToEveryQtiAndEveryOtherPosition) {
    Manager().AliControllers().ResolveAliControllers();
    Manager().AliControllers().BroadcastAliControllers();

    EXPECT_EQ(Manager().AliControllers().HasAliControllers(), 1);
    EXPECT_EQ(Pair(), std::make_pair(kPrimary, kSecondary));
    // The packets go to the three QTI cards and to position 0x35, not to the TRC at 0x07 or to the
    // sender 0x34 itself. The four payload bytes are the active and the secondary address, high
    // byte first.
    EXPECT_EQ(TakePackets(), (std::vector<std::string>{
                                 "00 25 00 34 9E 10 04 00 25 00 28", "00 26 00 34 9E 10 04 00 25 00 28",
                                 "00 28 00 34 9E 10 04 00 25 00 28", "00 35 00 34 9E 10 04 00 25 00 28"}));
}

TEST_F(CAliControllerTest, ResolvingFollowsTheSettingsAndTheServingCard) {
    struct Case {
        const char* name;
        std::string primary;
        std::string secondary;
        bool primaryInStandby;
        int available;
        std::pair<uint16_t, uint16_t> pair;
    };
    // Without a usable primary the pair is 0/0 and nothing is announced, even though "B0" is
    // valid. Without a secondary the primary fills both places. A primary in standby is replaced
    // by its partner, so the pair names the card that serves and not the one configured.
    const std::vector<Case> cases = {
        {"no primary", "", "B0", false, 0, {0, 0}},
        {"primary not a telephone line", "TRC 7", "B0", false, 0, {0, 0}},
        {"no secondary", "A1", "", false, 1, {kPrimary, kPrimary}},
        {"primary in standby", "A1", "B0", true, 1, {kPartner, kSecondary}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        System().m_strAliPrimary = c.primary;
        System().m_strAliSecondary = c.secondary;
        Qti(kPrimary)->SetStandby(c.primaryInStandby ? 1 : 0);

        Manager().AliControllers().ResolveAliControllers();
        Manager().AliControllers().BroadcastAliControllers();

        EXPECT_EQ(Manager().AliControllers().HasAliControllers(), c.available);
        EXPECT_EQ(Pair(), c.pair);
        EXPECT_EQ(TakePackets().empty(), c.available == 0);
    }
}

TEST_F(CAliControllerTest, FailedActiveControllerHandsOverOnlyWhereSomeoneCanServe) {
    struct Case {
        const char* name;
        uint16_t failed;
        bool primaryInStandby;
        int32_t secondaryState;
        bool scp;
        std::pair<uint16_t, uint16_t> pair;
    };
    // The partner comes first: a failed primary in standby gives way to 0x26, and the secondary
    // keeps its place. If the primary is not in standby, a ready secondary takes both places. The
    // pair stays as it is when the secondary is not ready, when this position is not the SCP, or
    // when the failed card is not the active one.
    const std::vector<Case> cases = {
        {"to the redundant partner", kPrimary, true, 0, true, {kPartner, kSecondary}},
        {"to the ready secondary alone", kPrimary, false, 0, true, {kSecondary, kSecondary}},
        {"secondary not ready", kPrimary, false, 1, true, {kPrimary, kSecondary}},
        {"not the system controller", kPrimary, true, 0, false, {kPrimary, kSecondary}},
        {"not the active controller", kSecondary, false, 0, true, {kPrimary, kSecondary}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ThePositionState().SetState(PS_RUNNING);
        if (c.scp) {
            ThePositionState().SetScp();
        } else {
            ThePositionState().ClearScp();
        }
        // Resolving needs the primary out of standby, so that each case starts from 0x25/0x28; the
        // failure conditions are set only afterwards.
        Qti(kPrimary)->SetStandby(0);
        Manager().AliControllers().ResolveAliControllers();
        // Leaves only the packets of the switch itself to be counted.
        TakePackets();
        Qti(kPrimary)->SetStandby(c.primaryInStandby ? 1 : 0);
        Card(kSecondary)->SetCardState(c.secondaryState);

        Manager().AliControllers().SwitchAliController(c.failed);

        EXPECT_EQ(Pair(), c.pair);
        // A hand-over is announced to the three QTI cards and the other position.
        EXPECT_EQ(TakePackets().size(), c.pair == std::make_pair(kPrimary, kSecondary) ? 0U : 4U);
        Card(kSecondary)->SetCardState(0);
    }
}

TEST_F(CAliControllerTest, ReturningControllersTakeTheirRolesBack) {
    Manager().AliControllers().ResolveAliControllers();
    // The primary is not in standby, so the secondary ends up in both places; this collapsed pair
    // is what a returning controller can split again.
    Manager().AliControllers().SwitchAliController(kPrimary);
    ASSERT_EQ(Pair(), std::make_pair(kSecondary, kSecondary));
    TakePackets();

    Manager().AliControllers().RestoreAliController(kPrimary);
    EXPECT_EQ(Pair(), std::make_pair(kPrimary, kSecondary));
    EXPECT_EQ(TakePackets().front(), "00 25 00 34 9E 10 04 00 25 00 28");

    // A pair that is not collapsed stays as it is.
    Manager().AliControllers().RestoreAliController(kPrimary);
    EXPECT_TRUE(TakePackets().empty());

    // The other way round: the primary holds both places, and the returning secondary takes back
    // the second one.
    Manager().AliControllers().SetAliControllers(kPrimary, kPrimary);
    Manager().AliControllers().RestoreAliController(kSecondary);
    EXPECT_EQ(Pair(), std::make_pair(kPrimary, kSecondary));

    Manager().AliControllers().SendAliControllersTo(kOtherPosition);
    // Restoring has sent announcements too, so the packet for the single card is the last in the
    // list.
    EXPECT_EQ(TakePackets().back(), "00 35 00 34 9E 10 04 00 25 00 28");
}

TEST_F(CAliControllerTest, LinkErrorsAreRaisedAndClearedOncePerChangeForEachController) {
    CRecordingErrorLog log;
    CErrorReportHostGuard guard(&log);
    Manager().AliControllers().ResolveAliControllers();

    // Each step gives the full set of flags, and only differences from the same controller's last
    // set are reported, in the order 235, 236, 237. In the third step overflow falls while the
    // other two rise, which gives one clear and two raises. The steps for 0x28 in between leave
    // the state of 0x25 alone, as the fifth step shows.
    const struct {
        uint16_t address;
        int overflow, notResponding, carrierLost;
        std::vector<std::string> calls;
    } steps[] = {
        {kPrimary, 1, 0, 0, {"+235@25"}},
        {kPrimary, 1, 0, 0, {}},
        {kPrimary, 0, 1, 1, {"-235@25", "+236@25", "+237@25"}},
        {kSecondary, 1, 1, 0, {"+235@28", "+236@28"}},
        {kPrimary, 0, 0, 0, {"-236@25", "-237@25"}},
        {kPrimary, 0, 0, 0, {}},
        {kSecondary, 0, 0, 0, {"-235@28", "-236@28"}},
    };
    for (const auto& step : steps) {
        log.m_calls.clear();
        Manager().AliControllers().UpdateAliLinkErrors(step.address, step.overflow, step.notResponding,
                                                       step.carrierLost);
        EXPECT_EQ(log.m_calls, step.calls);
    }
}

TEST_F(CAliControllerTest, MainFrameNotificationsReachTheController) {
    // Declared before the guard that points to it, so the log is destroyed after the guard.
    CRecordingErrorLog log;
    CErrorReportHostGuard guard(&log);
    CUdpControlService service;
    // The calls go through the interface, the way they reach the service from outside.
    CDispatchTargetHost& targets = service;

    // 32923: active << 16 | secondary, as another position announced it.
    targets.SetAliControllers(kPartner, (intptr_t{kPartner} << 16) | kSecondary);
    EXPECT_EQ(Pair(), std::make_pair(kPartner, kSecondary));
    // 32924: the pair to a card that became ready.
    targets.SendAliControllersTo(kOtherPosition);
    EXPECT_EQ(TakePackets(), std::vector<std::string>{"00 35 00 34 9E 10 04 00 26 00 28"});
    // 32925: address, overflow, not responding, carrier lost.
    targets.UpdateAliLinkErrors(kPartner, 0, 1, 0);
    EXPECT_EQ(log.m_calls, std::vector<std::string>{"+236@26"});
    // 32922: the active controller failed.
    targets.SwitchAliController(kPartner);
    EXPECT_EQ(Pair(), std::make_pair(kSecondary, kSecondary));
}

TEST(AliNumbersTest, OnlyTenDigitAnisWithoutPlaceholdersOrEmergencyDigitsAreAskedFor) {
    // An area code of 000 is refused but 004 passes, so leading zeros alone do no harm. In
    // "4069115555" it is the 911 after the area code that rules the number out.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"4065551212", true}, {"406555121", false},  {"40655512123", false}, {"0005551212", false},
        {"0045551212", true}, {"406???1212", false}, {"4069115555", false},  {"", false},
    };
    for (const auto& [ani, valid] : cases) {
        EXPECT_EQ(IsValidAniForAli(ani), valid) << ani;
    }
}

TEST(AliNumbersTest, FormatsAndChecksNumbers) {
    EXPECT_EQ(FormatPhoneNumber("4065551212"), "(406)555-1212");
    EXPECT_EQ(FormatPhoneNumber(""), "");
    // The digits add up to 46, and 46 % 8 is 6, so the check character is '8' - 6, which is '2'.
    EXPECT_EQ(AliCheckDigit("40655512120195"), '2');
    // A sum below zero keeps its sign in the remainder: -15 % 8 is -7.
    EXPECT_EQ(AliCheckDigit("!"), '8' + 7);
}

TEST_F(CAliControllerTest, DialBackNumberDependsOnThePsapAreaCode) {
    const struct {
        const char* psap;
        const char* number;
        size_t size;
        const char* expected;
    } cases[] = {
        {"406", "(406)555-1212", 32, "555-1212"},    {"212", "(406)555-1212", 32, "1406555-1212"},
        {"", "(406)555-1212", 32, "1(406)555-1212"}, {"406", "4065551212", 32, "5551212"},
        {"212", "4065551212", 32, "14065551212"},    {"406", "(406)555-1212", 15, ""},
        {"406", "(406)555-1212", 16, "555-1212"},    {"212", "(40", 32, "140"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        System().m_strPsapAreaCode = c.psap;
        EXPECT_EQ(CAliControllers::MakeDialBackNumber(c.number, c.size), c.expected);
    }
}

// The result is the list index as a character, and the value 0, not '0', when nothing matches.
// "40" matches neither "406" nor the empty entry, so a part of an area code is not enough.
TEST_F(CAliControllerTest, NpdDigitComparesTheAreaCodeExactly) {
    System().m_strNpd = {"212", "", "406", "718"};
    EXPECT_EQ(CAliControllers::GetNpdDigit("2125551212"), '0');
    EXPECT_EQ(CAliControllers::GetNpdDigit("4065551212"), '2');
    EXPECT_EQ(CAliControllers::GetNpdDigit("7185551212"), '3');
    EXPECT_EQ(CAliControllers::GetNpdDigit("5555551212"), 0);
    EXPECT_EQ(CAliControllers::GetNpdDigit("40"), 0);
}
