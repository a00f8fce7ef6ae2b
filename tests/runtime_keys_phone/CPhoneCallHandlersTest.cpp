#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "model/cards/CPodInfo.h"
#include "platform/CTime.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/audio/CMemoryAudioDevice.h"
#include "runtime/core/cards/CPhoneLine.h"
#include "runtime/core/cards/CRtQtiInfo.h"
#include "runtime/core/device/CPacketSender.h"
#include "runtime/core/recorder/CInternalRecorder.h"
#include "runtime/core/recorder/CInternalRecorderHost.h"
#include "runtime/core/recorder/CRecallRecorderHost.h"
#include "runtime/core/recorder/CRecorderSettings.h"
#include "runtime/keys/frame/CPhoneCallHandlers.h"
#include "runtime/keys/lines/CLineCallFields.h"
#include "runtime/keys/server/CallDatagrams.h"
#include "runtime/keys/server/ServerDatagram.h"
#include "tests/runtime_keys_phone/CPhoneLineTest.h"
#include "tests/support/CCallLog.h"
#include "tests/support/CRecordingNetworkManager.h"
#include "tests/support/CRecordingRecorders.h"
#include "tests/support/CRootFolderGuard.h"
#include "tests/support/CTempDir.h"

namespace {

// Datagram bytes as a test writes them: hex bytes, little-endian 32-bit
// integers, texts in zero-padded fields.
class CBytes {
public:
    CBytes& Hex(std::string_view hex) {
        for (size_t i = 0; i + 1 < hex.size() + 1; ++i) {
            if (hex[i] == ' ') {
                continue;
            }
            m_bytes.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
            ++i;
        }
        return *this;
    }
    CBytes& Int32(uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            m_bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
        }
        return *this;
    }
    CBytes& Text(std::string_view text, size_t width) {
        for (size_t i = 0; i < width; ++i) {
            m_bytes.push_back(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
        }
        return *this;
    }
    CBytes& Zeros(size_t count) {
        m_bytes.insert(m_bytes.end(), count, 0);
        return *this;
    }
    std::vector<uint8_t> Done() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

// What the internal recorder's dialogs hear: "recording 1" when the
// telephone recording starts, "idle 1" when it ends.
class CCallRecorderDialogs : public CInternalRecorderHost, public CCallLog {
public:
    void ShowRecording(int kind) override { Record("recording " + std::to_string(kind)); }
    void ShowIdle(int kind) override { Record("idle " + std::to_string(kind)); }
};

// A telephone internal recorder on a sound card in memory.
class CCallTestRecorder {
public:
    CCallTestRecorder()
        : recorder(false, true, false, Settings(folder), {device, dialogs, nullptr, sender, calls}) {}
    static CRecorderSettings Settings(const CTempDir& dir) {
        CRecorderSettings settings;
        settings.folder = dir.Path();
        return settings;
    }

    CTempDir folder;
    CMemoryAudioDevice device;
    CCallRecorderDialogs dialogs;
    CTransmitQueueSender sender;
    CRecallRecorderHost calls;
    CInternalRecorder recorder;
};

// Hands the handlers the recorder and printer ring, and keeps the line
// status reports ("server 293") and ringing refreshes. The test's server
// link is handed through the line controller's services.
class CRecordingCallHost : public CPhoneCallHost {
public:
    CInternalRecorder* GetInternalRecorder() override { return hasRecorder ? &recording.recorder : nullptr; }
    CDiagTextRing* GetLogPrinterRing() override { return &printer; }
    void SendLineStatusToServer(uint16_t lineKey) override {
        calls.push_back("server " + std::to_string(lineKey));
    }
    void RefreshRinging() override { calls.push_back("ringing"); }

    bool hasRecorder = true;
    CRecordingNetworkManager link;
    CCallTestRecorder recording;
    CRecordingTextRing printer;
    std::vector<std::string> calls;
};

class CPhoneCallHandlersTest : public CPhoneLineTest {
protected:
    static constexpr uint16_t kE1 = 0x0100 | kQti;  // 293
    static constexpr uint16_t kP2 = 0x0200 | kQpl;  // 550
    static constexpr uint8_t kOther = 0x35;

    CPhoneCallHandlersTest() {
        Own().m_nE911LineLogging = 1;
        Own().m_nEnableNetwork = 1;
        Own().m_strE911AliPosId = "AB";
        m_services.m_link = &m_parts.link;
    }
    void SetLink(bool present) { m_services.m_link = present ? &m_parts.link : nullptr; }

    static CPodInfo& Own() { return *ThePositionState().GetOwnPicInfo(); }

    static intptr_t Param(uint16_t key, uint8_t state, uint8_t position = kOwnAddress) {
        return static_cast<intptr_t>(static_cast<uint32_t>(position) << 24 |
                                     static_cast<uint32_t>(state) << 16 | key);
    }
    // "H125:2,<param>" as the recording services write it.
    static std::string H(int type, intptr_t a, intptr_t b) {
        return "H" + std::to_string(type) + ":" + std::to_string(a) + "," + std::to_string(b);
    }

    void Status(uint16_t key, uint8_t state, uint8_t position = kOwnAddress) {
        m_handlers.OnLineStatus(Param(key, state, position));
    }

    CRtQtiInfo& Qti() { return *dynamic_cast<CRtQtiInfo*>(Card(kQti)); }

    CRecordingCallHost m_parts;
    CPhoneCallHandlers m_handlers{m_parts, ThePositionRuntime().Part<CPhoneLineManager>()};
};

// The keys hear of a line's new state in a fixed order: the answer keys
// first, then the screens, the cells, every telephone key's refresh, and
// for an E911 line here the ALI, TDD and call queue keys.
TEST_F(CPhoneCallHandlersTest, LineStatusTellsTheKeysInOrder) {
    const intptr_t onHere = Param(kE1, 1);
    const std::vector<std::string> refresh = {H(124, 1, kE1), H(126, 0, kE1), H(125, 0, kE1), H(107, 0, kE1),
                                              H(133, 0, kE1), H(129, 0, kE1), H(78, 0, kE1)};
    auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };

    Status(kE1, 1);
    EXPECT_EQ(TakeNotifications(),
              join(join({H(125, 2, onHere), H(12, 0, 176), H(103, 2, kE1)}, refresh),
                   {H(133, 2, kE1), H(155, 2, kE1), H(134, 2, kE1), H(141, 2, kE1), H(144, 26, kE1),
                    H(145, 26, kE1), H(143, 26, kE1), H(142, 26, kE1), H(129, 2, kE1)}));

    Status(kE1, 2);
    EXPECT_EQ(TakeNotifications(),
              join(join({H(125, 4, Param(kE1, 2)), H(12, 0, 176), H(103, 4, kE1)}, refresh),
                   {H(133, 4, kE1), H(149, 3, 0), H(134, 4, kE1), H(144, 27, kE1), H(145, 27, kE1),
                    H(143, 27, kE1), H(142, 27, kE1), H(149, 3, 0), H(129, 4, kE1)}));

    Status(kE1, 0);
    EXPECT_EQ(TakeNotifications(),
              join(join({H(125, 3, Param(kE1, 0)), H(12, 0, 176), H(103, 3, kE1)}, refresh),
                   {H(133, 3, kE1), H(149, 3, 0), H(134, 3, kE1), H(144, 27, kE1), H(145, 27, kE1),
                    H(143, 27, kE1), H(142, 27, kE1), H(149, 3, 0), H(129, 3, kE1)}));

    // Taken by another position: value 5, none of this position's keys.
    Status(kE1, 1, kOther);
    const std::vector<std::string> elsewhere = TakeNotifications();
    EXPECT_EQ(elsewhere.front(), H(125, 2, Param(kE1, 1, kOther)));
    EXPECT_EQ(elsewhere.back(), H(129, 5, kE1));
    EXPECT_EQ(elsewhere.size(), 12U);
    EXPECT_EQ(Line("E1")->GetOwnerPosition(), kOther);

    // Other states do nothing.
    Status(kE1, 3);
    EXPECT_TRUE(TakeNotifications().empty());
}

TEST_F(CPhoneCallHandlersTest, LineStatusReachesTheControlPeerAndTheServer) {
    Status(kP2, 1);
    Status(kP2, 2);
    Status(kP2, 1, kOther);
    Status(kP2, 0, kOther);
    EXPECT_EQ(m_services.m_calls,
              (std::vector<std::string>{"answered P2@52", "state P2=1", "answered P2@53", "state P2=0"}));
    EXPECT_EQ(m_parts.calls, (std::vector<std::string>{"ringing", "server 550", "server 550", "ringing",
                                                       "server 550", "server 550"}));
    // A line that is not there does nothing.
    Status(0x0700 | kQpl, 1);
    EXPECT_EQ(m_parts.calls.size(), 6U);
}

// A position that is not the SCP tells every position the answer and
// release times of its calls (key low byte first, 1 / 0, the time); the
// SCP sends the call summary itself, and the call data goes on once.
TEST_F(CPhoneCallHandlersTest, AnswerAndReleaseAreRecorded) {
    m_clock.SetTime(0x12345678);
    Status(kP2, 1);
    m_clock.SetTime(0x12345699);
    Status(kP2, 0);
    EXPECT_EQ(TakePackets(50),
              (std::vector<Bytes>{CBytes().Hex("80 00 00 34 32 80 07 26 02 01 78 56 34 12").Done(),
                                  CBytes().Hex("80 00 00 34 32 80 07 26 02 00 99 56 34 12").Done()}));
    EXPECT_EQ(Line("P2")->GetAnswerTime().GetTime(), 0x12345678);
    EXPECT_EQ(Line("P2")->GetReleaseTime().GetTime(), 0x12345699);
    EXPECT_TRUE(m_parts.link.callInfos.empty());
    // A repeated idle report hands no second call on.
    Status(kP2, 0);
    EXPECT_EQ(std::count(m_services.m_calls.begin(), m_services.m_calls.end(), "call P2"), 1);

    // At the SCP: no packet, the call summary on release.
    ThePositionState().SetScp();
    TakePackets();
    Status(kE1, 1);
    Status(kE1, 0);
    EXPECT_TRUE(TakePackets(50).empty());
    ASSERT_EQ(m_parts.link.callInfos.size(), 1U);
    EXPECT_EQ(m_parts.link.callInfos[0], CBytes()
                                             .Hex("09 00 00 00 24 00 00 00")
                                             .Text("E1", 24)
                                             .Hex("00 00 00 00 99 56 34 12 99 56 34 12")
                                             .Done());

    // Taken at another position: nothing recorded here.
    Status(kP2, 1, kOther);
    EXPECT_TRUE(TakePackets(50).empty());
    EXPECT_EQ(m_parts.recording.dialogs.Calls(),
              (std::vector<std::string>{"recording 1", "idle 1", "recording 1", "idle 1"}));
}

TEST_F(CPhoneCallHandlersTest, DemoModeTellsTheKeysButSendsNoPacket) {
    ThePositionState().SetState(PS_DEMO_MODE);
    Status(kP2, 1);
    Status(kP2, 0);
    EXPECT_TRUE(TakePackets().empty());
    EXPECT_EQ(TakeNotifications().size(), 2 * 12U);
}

TEST_F(CPhoneCallHandlersTest, CallSummaryNeedsRecordingNetworkAndLink) {
    ThePositionState().SetTemporaryScp();
    m_handlers.OnPhoneEventTimeSet(Param(kP2, 0));
    EXPECT_EQ(m_parts.link.callInfos.size(), 1U);
    m_handlers.OnPhoneEventTimeSet(Param(kP2, 1));  // an answer time: no summary
    Own().m_nEnableNetwork = 0;
    m_handlers.OnPhoneEventTimeSet(Param(kP2, 0));
    Own().m_nEnableNetwork = 1;
    SetLink(false);
    m_handlers.OnPhoneEventTimeSet(Param(kP2, 0));
    EXPECT_EQ(m_parts.link.callInfos.size(), 1U);
    // Not the SCP: the SCP sends it.
    SetLink(true);
    ThePositionState().ClearTemporaryScp();
    m_handlers.OnPhoneEventTimeSet(Param(kP2, 0));
    EXPECT_EQ(m_parts.link.callInfos.size(), 1U);
}

TEST_F(CPhoneCallHandlersTest, RecordingFollowsTheLinesTakenAndReleasedHere) {
    CCallRecorderDialogs& dialogs = m_parts.recording.dialogs;
    const CInternalRecorder& recorder = m_parts.recording.recorder;
    Status(kP2, 1);
    EXPECT_EQ(m_handlers.GetRecordedLine(), Line("P2"));
    EXPECT_TRUE(recorder.IsTelephoneRecording());
    // A second line taken here moves the recording to it.
    Status(kE1, 1);
    EXPECT_EQ(dialogs.Calls(), (std::vector<std::string>{"recording 1", "idle 1", "recording 1"}));
    EXPECT_EQ(m_handlers.GetRecordedLine(), Line("E1"));
    // Releasing a line that is not recorded leaves the recording running.
    Status(kP2, 0);
    EXPECT_EQ(dialogs.Calls().size(), 3U);
    EXPECT_TRUE(recorder.IsTelephoneRecording());
    // Holding the recorded line stops it.
    Status(kE1, 2);
    EXPECT_EQ(dialogs.Calls().back(), "idle 1");
    EXPECT_FALSE(recorder.IsTelephoneRecording());
    EXPECT_EQ(m_handlers.GetRecordedLine(), nullptr);

    // A conference with other lines still on line here keeps its recording.
    dialogs.Clear();
    Status(kE1, 1);
    Status(kP2, 1);
    Manager().Conference().AddConferenceLine(Line("E1"));
    Manager().Conference().AddConferenceLine(Line("P2"));
    ASSERT_TRUE(Manager().Conference().IsConferenceActive());
    EXPECT_EQ(dialogs.Calls(), (std::vector<std::string>{"recording 1", "idle 1", "recording 1"}));
    Status(kP2, 0);
    EXPECT_TRUE(recorder.IsTelephoneRecording());

    // Without line logging, or without a recorder, nothing is decided.
    Own().m_nE911LineLogging = 0;
    dialogs.Clear();
    Status(kE1, 0);
    Status(kE1, 1);
    EXPECT_TRUE(dialogs.Calls().empty());
    Own().m_nAdminLineLogging = 1;
    m_parts.hasRecorder = false;
    Status(kE1, 0);
    EXPECT_TRUE(dialogs.Calls().empty());
}

// The ALI data: the position's two-character id in place of characters 2
// and 3, then the XOR of every character after the first.
TEST_F(CPhoneCallHandlersTest, AliDataCarriesThePositionIdAndCheckByte) {
    auto check = [](const std::string& text) {
        uint8_t x = 0;
        for (size_t i = 1; i < text.size(); ++i) {
            x ^= static_cast<uint8_t>(text[i]);
        }
        return text + static_cast<char>(x);
    };
    struct Case {
        const char* name;
        std::string ali;
        std::string id;
        std::string sent;
    };
    const std::vector<Case> cases = {
        {"two-character id", "0123456789", "AB", check("01AB456789")},
        {"three-character id", "0123456789", "ABC", check("0123456789")},
        {"no id", "0123456789", "", check("0123456789")},
        {"text of four", "wxyz", "AB", check("wxAB")},
        {"text of three", "xyz", "AB", check("xyz")},
        {"empty text", "", "AB", std::string(1, '\0')},
    };
    PutOnLine(Line("E1"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Own().m_strE911AliPosId = c.id;
        Line("E1")->ClearAliText();
        Line("E1")->AppendAliText(c.ali);
        Line("E1")->SetCallInfoSent(0);
        m_services.m_callInfos.clear();
        m_parts.link.sent.clear();
        m_handlers.OnAliDataReceived(kE1);
        EXPECT_EQ(m_services.m_callInfos, std::vector<std::string>{c.sent});
        ASSERT_EQ(m_parts.link.sent.size(), 1U);
        const std::vector<uint8_t> expected = CBytes()
                                                  .Hex("0B 00 00 00 F0 03 00 00 00 00 00 00")
                                                  .Int32(static_cast<uint32_t>(c.sent.size()))
                                                  .Text(c.sent, 1000)
                                                  .Done();
        EXPECT_EQ(m_parts.link.sent[0], expected);
        EXPECT_EQ(Line("E1")->IsCallInfoSent(), 1);
    }
}

TEST_F(CPhoneCallHandlersTest, AliDataGoesOnlyForALineOnLineHere) {
    Line("E1")->AppendAliText("0123456789");
    Qti().SetAniData(1, CBytes().Hex("10 00 00 04 00 06 05 05 05 01 02 01 02 00 00 00").Done());
    // Not on line: only the call details (the check byte of "123456789"
    // is '1'), and the keys.
    m_handlers.OnAliDataReceived(kE1);
    EXPECT_TRUE(m_services.m_callInfos.empty());
    EXPECT_EQ(m_services.m_callDetails, (std::vector<std::string>{"01234567891|4065551212||E1"}));
    EXPECT_EQ(TakeNotifications(), (std::vector<std::string>{H(134, 13, kE1), H(129, 13, kE1)}));
    // Not logged in: the control peer has it, the server not, and the line
    // stays unsent.
    PutOnLine(Line("E1"));
    m_parts.link.loggedIn = false;
    m_handlers.OnAliDataReceived(kE1);
    EXPECT_EQ(m_services.m_callInfos.size(), 1U);
    EXPECT_TRUE(m_parts.link.sent.empty());
    EXPECT_EQ(Line("E1")->IsCallInfoSent(), 0);
    // -1 tells only the ALI displays.
    m_handlers.OnAliDataReceived(-1);
    EXPECT_EQ(TakeNotifications(),
              (std::vector<std::string>{H(134, 13, kE1), H(129, 13, kE1), H(134, 13, -1)}));
}

TEST_F(CPhoneCallHandlersTest, CallDetailsKeepAtMost767Characters) {
    const std::string ali(900, 'x');
    Line("E1")->AppendAliText(ali);
    m_handlers.OnAliDataReceived(kE1);
    ASSERT_EQ(m_services.m_callDetails.size(), 1U);
    // 767 characters and the check byte (766 'x' after the first: 0).
    EXPECT_EQ(m_services.m_callDetails[0], std::string(767, 'x') + '\0' + "|||E1");
}

// An E911 call ends with its end record; the ALI data of a line taken
// with complete ALI goes with it once.
TEST_F(CPhoneCallHandlersTest, EndRecordAndAliDataOnTheLineStatus) {
    Line("E1")->AppendAliText("0123456789");
    Line("E1")->SetAliComplete(1);
    Status(kE1, 1);
    ASSERT_EQ(m_parts.link.SentTypes(), (std::vector<int32_t>{11}));
    EXPECT_EQ(Line("E1")->IsCallInfoSent(), 1);
    Status(kE1, 0);
    ASSERT_EQ(m_parts.link.sent.size(), 2U);
    const std::vector<uint8_t> expected = CBytes()
                                              .Hex("0B 00 00 00 F0 03 00 00 01 00 00 00 06 00 00 00")
                                              .Hex("02 45 41 42 03")
                                              .Hex("45")
                                              .Zeros(994)
                                              .Done();
    EXPECT_EQ(m_parts.link.sent[1], expected);

    // The next call on the line, with its ALI complete while it rang,
    // sends its ALI data when it is taken.
    Line("E1")->SetAliComplete(1);
    Status(kE1, 1);
    EXPECT_EQ(m_parts.link.SentTypes(), (std::vector<int32_t>{11, 11, 11}));
    EXPECT_EQ(ServerDatagram::TypeOf(m_parts.link.sent[2]), 11);
    EXPECT_EQ(m_parts.link.sent[2][8], CallDatagrams::kAliRecord);
    Status(kE1, 0);
    m_parts.link.sent.resize(2);

    // Without a two-character id the id bytes are zero.
    Own().m_strE911AliPosId = "ABC";
    Status(kE1, 1);
    Status(kE1, 2);
    EXPECT_EQ(
        (std::vector<uint8_t>(m_parts.link.sent.back().begin() + 16, m_parts.link.sent.back().begin() + 22)),
        (std::vector<uint8_t>{2, 'E', 0, 0, 3, 'E' ^ 3}));
    // Not logged in: no end record.
    m_parts.link.loggedIn = false;
    const size_t count = m_parts.link.sent.size();
    Status(kE1, 1);
    Status(kE1, 0);
    EXPECT_EQ(m_parts.link.sent.size(), count);
}

// A call's record goes to the server once: a call released here with the
// Release key has it from the controller already, so the card's idle
// report adds none; a call the caller ended has it from the idle report,
// marked released by the caller.
TEST_F(CPhoneCallHandlersTest, ACallRecordGoesOnceAndNamesWhoReleased) {
    auto records = [this] {
        return std::count(m_services.m_calls.begin(), m_services.m_calls.end(), "call P2");
    };
    Status(kP2, 1);
    Manager().Lines().OnLineTaken("P2");
    Manager().Lines().ReleaseLines();
    ASSERT_EQ(records(), 1);
    Status(kP2, 0);
    EXPECT_EQ(records(), 1);
    EXPECT_FALSE(CLineCallFields::IsReleasedByCaller(*Line("P2")));

    Status(kP2, 1);
    Manager().Lines().OnLineTaken("P2");
    Status(kP2, 0);
    EXPECT_EQ(records(), 2);
    EXPECT_TRUE(CLineCallFields::IsReleasedByCaller(*Line("P2")));

    // A call taken without a phone cell (from a queue) after one the
    // position released: the caller ending it still gives its record.
    Status(kP2, 1);
    Manager().Lines().OnLineTaken("P2");
    Manager().Lines().ReleaseLines();
    Status(kP2, 0);
    ASSERT_EQ(records(), 3);
    Status(kP2, 1);
    Status(kP2, 0);
    EXPECT_EQ(records(), 4);
    EXPECT_TRUE(CLineCallFields::IsReleasedByCaller(*Line("P2")));
}

class CAbandonedCallTest : public CPhoneCallHandlersTest {
protected:
    CAbandonedCallTest() {
        ThePositionState().SetScp();
        m_clock.SetTime(0x01020304);
        Qti().StampCallTime(1);
        Qti().SetAniData(1, CBytes().Hex("10 00 00 04 00 06 05 05 05 01 02 01 02 00 00 00").Done());
        Line("E1")->SetRinging(1);
        TakeNotifications();
    }
    std::vector<uint8_t> Record() const {
        const CPhoneLine& line = *Line("E1");
        return CBytes()
            .Hex("0C 00 00 00 5C 02 00 00")
            .Text("E1", 24)
            .Text("4065551212", 32)
            .Hex("04 03 02 01 04 03 02 01")
            .Int32(static_cast<uint32_t>(line.GetStateTime().GetTime()))
            .Text("", 24)
            .Text("", 512)
            .Done();
    }

    CTempDir m_root;
    CRootFolderGuard m_rootGuard{m_root.Path()};
};

TEST_F(CAbandonedCallTest, GoesToTheServerWhenLoggedIn) {
    m_handlers.OnAbandonedCall(kE1);
    EXPECT_EQ(Line("E1")->IsRinging(), 0);
    EXPECT_EQ(TakeNotifications(),
              (std::vector<std::string>{H(129, 17, kE1), H(103, 3, kE1), H(125, 17, kE1)}));
    ASSERT_EQ(m_parts.link.sent.size(), 1U);
    EXPECT_EQ(m_parts.link.sent[0], Record());
    EXPECT_EQ(m_parts.calls, (std::vector<std::string>{"server 293"}));
    EXPECT_EQ(m_services.m_calls.back(), "stopped E1");
}

TEST_F(CAbandonedCallTest, CarriesTheAliTextAsTheServerShowsIt) {
    const std::string ali =
        "\x02"
        "ABC(406) 555-1212\r\nMAIN ST\r\n" +
        std::string(900, 'x') + "12345";
    Line("E1")->AppendAliText(ali);
    std::array<char, 512> formatted{};
    const size_t n = CPhoneCallRecords::FormatAliText(formatted, ali, formatted.size());
    ASSERT_GT(n, 0U);
    m_handlers.OnAbandonedCall(kE1);
    ASSERT_EQ(m_parts.link.sent.size(), 1U);
    const std::vector<uint8_t>& sent = m_parts.link.sent[0];
    EXPECT_EQ(std::string(sent.begin() + 100, sent.begin() + 100 + static_cast<std::ptrdiff_t>(n)),
              std::string(formatted.data(), n));
    EXPECT_EQ(sent[100 + n], 0);
    EXPECT_EQ(sent.back(), 0);
}

TEST_F(CAbandonedCallTest, IsAppendedToTheFileWhileNotLoggedIn) {
    m_parts.link.loggedIn = false;
    m_handlers.OnAbandonedCall(kE1);
    m_handlers.OnAbandonedCall(kE1);
    EXPECT_TRUE(m_parts.link.sent.empty());
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(m_root.Path() / "PROGRAM" / "AbandonedCallInfo.dat", bytes));
    std::vector<uint8_t> twice = Record();
    const std::vector<uint8_t> once = twice;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(bytes, twice);
}

TEST_F(CAbandonedCallTest, IsAppendedToTheRecordsAlreadyThere) {
    // A file copied from the original drive keeps its case; what it holds
    // stays as it was, the new record after it, and no other file is left.
    std::filesystem::create_directories(m_root.Path() / "program");
    const std::filesystem::path file = m_root.Path() / "program" / "ABANDONEDCALLINFO.DAT";
    const std::vector<uint8_t> old(700, 0x5A);
    ASSERT_TRUE(SaveFileAtomically(file, old));
    m_parts.link.loggedIn = false;
    m_handlers.OnAbandonedCall(kE1);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(file, bytes));
    std::vector<uint8_t> expected = old;
    const std::vector<uint8_t> record = Record();
    expected.insert(expected.end(), record.begin(), record.end());
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_root.Path() / "program"),
                            std::filesystem::directory_iterator()),
              1);
}

// A record that cannot be kept is said so in the log, not lost in silence.
TEST_F(CAbandonedCallTest, ARecordFileThatCannotBeWrittenIsLogged) {
    ASSERT_TRUE(SaveFileAtomically(m_root.Path() / "PROGRAM", std::vector<uint8_t>{1}));
    std::vector<std::string> lines;
    SetLogSink([&lines](std::string_view line) { lines.emplace_back(line); });
    m_parts.link.loggedIn = false;
    m_handlers.OnAbandonedCall(kE1);
    SetLogSink(nullptr);
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_NE(lines[0].find("abandoned call on E1 not kept"), std::string::npos) << lines[0];
}

TEST_F(CAbandonedCallTest, NeedsTheScpAndALink) {
    ThePositionState().ClearScp();
    m_handlers.OnAbandonedCall(kE1);
    ThePositionState().SetScp();
    SetLink(false);
    m_handlers.OnAbandonedCall(kE1);
    EXPECT_TRUE(m_parts.link.sent.empty());
    EXPECT_TRUE(m_services.m_calls.empty());
    EXPECT_FALSE(std::filesystem::exists(m_root.Path() / "PROGRAM" / "AbandonedCallInfo.dat"));
    // An unknown line still clears the call queue and the cells.
    TakeNotifications();
    m_handlers.OnAbandonedCall(0x0700 | kQti);
    EXPECT_EQ(TakeNotifications().size(), 3U);
}

}  // namespace

namespace {

// E911 calls printed on the log printer at the SCP: a call taken here at
// 09:06:00 that came in at 09:05:07 and ended at 09:07:30.
class CE911CallPrintTest : public CAbandonedCallTest {
protected:
    CE911CallPrintTest() {
        m_clock.SetTime(At(9, 5, 7));
        Qti().StampCallTime(1);
        TheCardTable().m_qelInfo.m_nPrintE911CallInfo = 1;
        TheCardTable().m_qelInfo.m_nE911PrintMode = kAlways;
    }
    static int64_t At(int hour, int minute, int second) {
        return CTime(2026, 3, 14, hour, minute, second).GetTime();
    }
    void CallTakenAndReleased() {
        m_clock.SetTime(At(9, 6, 0));
        Status(kE1, 1);
        m_clock.SetTime(At(9, 7, 30));
        Status(kE1, 0);
    }

    static constexpr int kOnlyIfServerDown = 0;
    static constexpr int kAlways = 1;
};

TEST_F(CE911CallPrintTest, AReleasedCallPrintsTwoLines) {
    CallTakenAndReleased();
    EXPECT_EQ(
        m_parts.printer.lines,
        (std::vector<std::string>{"E911 Call: 03/14/26 SZ=09:05:07 ANI=(406)555-1212 AT=09:06:00 PN=Console",
                                  "           LN=E1 RT=09:07:30  \r"}));
    // A call transferred on prints the number and its time.
    m_parts.printer.lines.clear();
    CLineCallFields::SetTransfer(*Line("E1"), "5551234", At(9, 6, 30));
    CallTakenAndReleased();
    ASSERT_EQ(m_parts.printer.lines.size(), 2U);
    EXPECT_EQ(m_parts.printer.lines[1], "           LN=E1 RT=09:07:30 TT=09:06:30 TN=5551234\r");
}

TEST_F(CE911CallPrintTest, ADroppedCallPrintsTwoLines) {
    Line("E1")->SetReleaseTime(CTime(At(9, 5, 30)));
    m_clock.SetTime(At(9, 5, 40));
    m_handlers.OnAbandonedCall(kE1);
    EXPECT_EQ(m_parts.printer.lines,
              (std::vector<std::string>{"Dropped E911: 03/14/26 SZ=09:05:07 ANI=(406)555-1212 RT=09:05:30",
                                        "              LN=E1\r"}));
}

TEST_F(CE911CallPrintTest, PrintsOnlyWhenDue) {
    struct Case {
        const char* name;
        int print;
        int mode;
        bool loggedIn;
        bool link;
        bool scp;
        size_t lines;
    };
    const std::vector<Case> cases = {
        {"always, logged in", 1, kAlways, true, true, true, 2},
        {"only if down, logged in", 1, kOnlyIfServerDown, true, true, true, 0},
        {"only if down, not logged in", 1, kOnlyIfServerDown, false, true, true, 2},
        {"only if down, no link", 1, kOnlyIfServerDown, true, false, true, 2},
        {"printing off", 0, kAlways, true, true, true, 0},
        {"not the SCP", 1, kAlways, true, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TheCardTable().m_qelInfo.m_nPrintE911CallInfo = c.print;
        TheCardTable().m_qelInfo.m_nE911PrintMode = c.mode;
        m_parts.link.loggedIn = c.loggedIn;
        SetLink(c.link);
        if (c.scp) {
            ThePositionState().SetScp();
        } else {
            ThePositionState().ClearScp();
        }
        m_parts.printer.lines.clear();
        CallTakenAndReleased();
        EXPECT_EQ(m_parts.printer.lines.size(), c.lines);
    }
    // A line that is not an E911 line is never printed.
    ThePositionState().SetScp();
    m_parts.printer.lines.clear();
    Status(kP2, 1);
    Status(kP2, 0);
    EXPECT_TRUE(m_parts.printer.lines.empty());
}

TEST_F(CE911CallPrintTest, LinesAreCutTo79Characters) {
    const std::string name(70, 'N');
    dynamic_cast<CQtiInfo&>(*Card(kQti)).GetLineInfo(2)->m_strName = name;
    Build();
    for (const auto& [index, card] : TheCardTable().CardsByIndex()) {
        card->SetCardState(0);
    }
    Qti().StampCallTime(1);
    CallTakenAndReleased();
    ASSERT_EQ(m_parts.printer.lines.size(), 2U);
    EXPECT_EQ(m_parts.printer.lines[1], ("           LN=" + name).substr(0, 79));
}

}  // namespace
