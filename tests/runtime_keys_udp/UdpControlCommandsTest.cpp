/*
 * Checks how each UDP command from the companion turns into key handling. A handler factory
 * installed on the socket makes recording handlers, which write each step they are put through
 * into one shared log; Run sends a datagram, waits until it is read and returns the log as a
 * single string. An empty string therefore means that no handler was made or used. The function
 * data of the last key event is kept as a copy, so the tests can also check how the datagram's
 * values were converted. Commands that work without a handler are checked through the recorded
 * posts, notifications and frame calls.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/FunctionFactory.h"
#include "model/functions/CAlert.h"
#include "model/functions/CAllMute.h"
#include "model/functions/CAuxiliaryOutput.h"
#include "model/functions/CChangeScreen.h"
#include "model/functions/CEncoderClear.h"
#include "model/functions/CTransmit.h"
#include "runtime/keys/core/CKeyPressHndlr.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/CSustainKeyPressHndlr.h"
#include "runtime/keys/core/ChannelChecks.h"
#include "runtime/keys/core/HandlerRegistries.h"
#include "tests/runtime_keys_udp/CUdpControlTestFixture.h"
#include "tests/support/CRecordingServices.h"
#include "tests/support/CTestKeyView.h"

namespace {

// Every step a handler made by the recording factory takes, as short texts
// in one log: "+59" made for function type 59, "R" registered, "I"
// initialised, "C1" asked CanPress with event 1, "K1" OnKey with event 1.
class CRecordingHandler : public CKeyPressHndlr {
public:
    // The handler keeps references to the fixture's members, so a change of m_accept also reaches
    // handlers made earlier, such as the one the socket keeps for All Mute.
    CRecordingHandler(std::vector<std::string>& log, std::unique_ptr<CData>& pressed, const int& accept)
        : m_log(log), m_pressed(pressed), m_accept(accept) {}
    void RegisterHandler() override {
        m_log.push_back("R");
        // The base call keeps the real registration going; InitHandler below only logs.
        CKeyPressHndlr::RegisterHandler();
    }
    void InitHandler() override { m_log.push_back("I"); }
    // Leaves the event as it came, so the event logged by OnKey is the one the command asked for.
    int CanPress(int& event) override {
        m_log.push_back("C" + std::to_string(event));
        return m_accept;
    }
    int OnKey(CKeyView* /*view*/, int event, CCanvas* /*dc*/, int /*viewResult*/) override {
        m_log.push_back("K" + std::to_string(event));
        // A copy is taken because the handler and its data may be gone when the test looks; a key
        // without data leaves null.
        m_pressed = m_pFunctionData != nullptr ? m_pFunctionData->Clone() : nullptr;
        return 1;
    }

private:
    std::vector<std::string>& m_log;
    std::unique_ptr<CData>& m_pressed;
    const int& m_accept;
};

// Puts the recording factory in place of the real handlers. The base constructor has started the
// socket already, but datagrams are read only while Send processes events, so the factory is set
// in time.
class CUdpCommandTest : public CUdpControlTest {
protected:
    CUdpCommandTest() {
        m_socket->SetHandlerFactory([this](uint16_t type) -> std::unique_ptr<CKeyPressHndlr> {
            m_log.push_back("+" + std::to_string(type));
            return std::make_unique<CRecordingHandler>(m_log, m_pressed, m_accept);
        });
    }

    // Sends the datagram and returns what the factory's handlers did.
    std::string Run(const std::vector<uint8_t>& datagram) {
        // Both are emptied first, so an ignored command yields "" and a null Pressed() and not
        // what the command before it left behind.
        m_log.clear();
        m_pressed.reset();
        Send(datagram);
        std::string steps;
        for (const std::string& step : m_log) {
            steps += (steps.empty() ? "" : " ") + step;
        }
        return steps;
    }

    // The function data the last OnKey saw.
    template <class D>
    const D* Pressed() const {
        // Null when nothing was pressed or the data is of another type, hence the ASSERT_NE before
        // its use. The pointer holds only until the next Run.
        return dynamic_cast<const D*>(m_pressed.get());
    }

    std::vector<std::string> m_log;
    std::unique_ptr<CData> m_pressed;
    int m_accept = 1;
    CRecordingServices m_posts;
};

// NaN compares false with every bound, so a range check that only asks "too low or too high" would
// let it through.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Command 6 in full: 8 bytes of header, 14 of name, two integers of 4, a real of 8 and 7 of digits
// make 45 bytes, its minimum in the table below.
CDatagramBuilder Transmit(std::string_view name, int frequency, int burstType, double hz,
                          std::string_view digits) {
    CDatagramBuilder d(6);
    d.Text(name).Int(frequency).Int(burstType).Real(hz).Text(digits, 7);
    return d;
}

// Command 9, with the closing integer fixed at 0: 8 + 14 + 8 + 4 + 8 + 4 + 4 + 8 + 4 = 62 bytes.
CDatagramBuilder Alert(std::string_view name, double firstHz, int firstSeconds, double secondHz,
                       int secondSeconds, int cycles, double level) {
    CDatagramBuilder d(9);
    d.Text(name)
        .Real(firstHz)
        .Int(firstSeconds)
        .Real(secondHz)
        .Int(secondSeconds)
        .Int(cycles)
        .Real(level)
        .Int(0);
    return d;
}

// Command 10; the closing 1 arrives in the key data as m_nMuteAuxSpeakers.
CDatagramBuilder AllMute(double level, int duration) {
    CDatagramBuilder d(10);
    d.Real(level).Int(duration).Int(1);
    return d;
}

// The default width of 14 is that of a channel name; captions, groups and screens use 24. A text
// as long as its field leaves no room for the closing NUL, which the tests use to make
// unterminated names.
CDatagramBuilder Named(int32_t type, std::string_view name, size_t width = 14) {
    CDatagramBuilder d(type);
    d.Text(name, width);
    return d;
}

// A command of 12 bytes: the header and one integer.
CDatagramBuilder WithInt(int32_t type, int value) {
    CDatagramBuilder d(type);
    d.Int(value);
    return d;
}

TEST_F(CUdpCommandTest, ACommandShorterThanItsMinimumDoesNothing) {
    // The least size of commands 1 to 32.
    static constexpr std::array<size_t, 32> kMinimum = {8,  22, 8,  12, 8,  45, 8,  26, 62, 24, 8,
                                                        34, 12, 8,  32, 8,  32, 32, 8,  8,  12, 12,
                                                        72, 8,  32, 22, 12, 32, 22, 22, 8,  22};
    for (int32_t type = 1; type <= 32; ++type) {
        const size_t minimum = kMinimum[static_cast<size_t>(type - 1)];
        if (minimum == 8) {
            continue;  // a header alone: shorter is no datagram the socket hears
        }
        // The payload is filled up first and then cut one byte short of the minimum, so command 2
        // goes out with 21 bytes instead of 22.
        EXPECT_EQ(Run(CDatagramBuilder(type).Bytes(80).Cut(minimum - 1)), "") << type;
    }
    // An empty log is not enough here, since commands such as 5, 7 and 27 act without a handler;
    // their traces would show in these three lists.
    EXPECT_TRUE(m_posts.Calls().empty());
    EXPECT_TRUE(m_notifications.Calls().empty());
    EXPECT_TRUE(m_frame.m_calls.empty());
    // Types outside the table.
    for (const int32_t type : {0, 33, 1000, -1}) {
        // The payload is longer than the largest minimum, 72, so only the type can be the reason
        // for ignoring the datagram.
        EXPECT_EQ(Run(CDatagramBuilder(type).Bytes(80).Done()), "") << type;
    }
}

TEST_F(CUdpCommandTest, SelectsAndDeselectsNamedChannels) {
    // A new handler for type 47 is made and registered, asked whether it can be pressed and then
    // pressed, each with event 1.
    EXPECT_EQ(Run(Named(2, "TAC1").Done()), "+47 R C1 K1");
    ASSERT_NE(m_pressed, nullptr);
    EXPECT_EQ(m_pressed->m_wBindingKind, BIND_TRC);
    EXPECT_EQ(m_pressed->m_card.CardIndex(), kTac1);

    // RX3 has no card of its own: the name is found among the receivers of RX1, so the binding
    // names the receivers and the sub index tells which one.
    EXPECT_EQ(Run(Named(2, "RX3").Done()), "+47 R C1 K1");
    ASSERT_NE(m_pressed, nullptr);
    EXPECT_EQ(m_pressed->m_wBindingKind, BIND_TRI_RECEIVERS);
    EXPECT_EQ(m_pressed->m_wSubIndex, 3);

    EXPECT_EQ(Run(Named(2, "ABCDEFGHIJKLMN").Done()), "") << "byte 21 is not 0";
    EXPECT_EQ(Run(Named(2, "POS2").Done()), "") << "not a channel";
    EXPECT_EQ(Run(Named(2, "NONE").Done()), "");

    // Deselect only in simultaneous select mode.
    EXPECT_EQ(Run(Named(32, "TAC1").Done()), "");
    SetSimulSelectMode(true);
    // The same command that was ignored just above now releases the select key, with event 0.
    EXPECT_EQ(Run(Named(32, "TAC1").Done()), "+47 R C0 K0");
    // Value 1 switches the key of type 53 on and 2 switches it off, so the integer is not the
    // event itself. The handler is neither registered nor asked.
    EXPECT_EQ(Run(WithInt(4, 1).Done()), "+53 K1");
    EXPECT_EQ(Run(WithInt(4, 2).Done()), "+53 K0");

    // Unselect all leaves the mode and tells the keys.
    EXPECT_EQ(Run(CDatagramBuilder(3).Done()), "");
    EXPECT_FALSE(IsSimulSelectMode());
    // The vectors are compared element by element, so the order of the notifications counts too.
    EXPECT_EQ(m_notifications.Calls(),
              (std::vector<std::string>{"H53:16384,0", "H47:32,3473408", "H68:2,0"}));
}

TEST_F(CUdpCommandTest, AChannelNameNotEndedInsideItsFieldIsIgnored) {
    // Each command names "TAC1", which it finds; with the field's last byte
    // (offset 21) not 0 the command is dropped, though the name before the
    // first NUL still names the channel.
    const struct {
        const char* label;
        std::vector<uint8_t> datagram;
        const char* carriedOut;
    } commands[] = {
        {"select", Named(2, "TAC1").Done(), "+47 R C1 K1"},
        {"transmit", Transmit("TAC1", 1, 0, 0.0, "").Done(), "+59 R C1 K1"},
        {"frequency", Named(8, "TAC1").Int(3).Done(), "+16 R C1 K1 C0 K0"},
        {"transmit off", Named(29, "TAC1").Done(), "+59 R C0 K0"},
        {"alert off", Named(30, "TAC1").Done(), "+1 R C0 K0"},
    };
    for (const auto& c : commands) {
        // The intact datagram runs first, so the empty result further down can only come from the
        // one changed byte.
        EXPECT_EQ(Run(c.datagram), c.carriedOut) << c.label;
        std::vector<uint8_t> unterminated = c.datagram;
        // Offset 21 is the last name byte: 8 of header plus 14 of name, less 1. The NUL after
        // "TAC1" at offset 12 stays in place.
        unterminated[21] = 'X';
        EXPECT_EQ(Run(unterminated), "") << c.label;
    }
}

TEST_F(CUdpCommandTest, TransmitsOnlyValuesThatFitTheirFields) {
    // Frequency 16, burst type 2 and 3000 Hz are the highest values taken; the rows below go just
    // past them. The empty name stands for the selected channel.
    EXPECT_EQ(Run(Transmit("", 16, 2, 3000.0, "12*#").Done()), "+59 R C1 K1");
    const auto* transmit = Pressed<CTransmit>();
    ASSERT_NE(transmit, nullptr);
    EXPECT_EQ(transmit->m_wBindingKind, BIND_SELECTED_CHANNEL);
    EXPECT_EQ(transmit->m_wTransmitFrequency, 16);
    EXPECT_EQ(transmit->m_wBurstType, 2);
    EXPECT_EQ(transmit->m_fBurstFrequency, 3000.0F);
    EXPECT_EQ(transmit->m_strBurstDigits, "12*#");

    // The seventh digit byte is never read.
    EXPECT_EQ(Run(Transmit("TAC1", 1, 0, 0.0, "1234567").Done()), "+59 R C1 K1");
    ASSERT_NE(Pressed<CTransmit>(), nullptr);
    EXPECT_EQ(Pressed<CTransmit>()->m_strBurstDigits, "123456");
    EXPECT_EQ(Pressed<CTransmit>()->m_wBindingKind, BIND_TRC);
    // A transmit that names its channel also leaves that name with the socket.
    EXPECT_EQ(m_socket->GetLastChannelName(), "TAC1");

    const struct {
        const char* label;
        std::vector<uint8_t> datagram;
    } ignored[] = {
        {"frequency 17", Transmit("", 17, 0, 0.0, "").Done()},
        {"frequency 0x10000 + 1", Transmit("", 0x10001 + 16, 0, 0.0, "").Done()},
        {"burst type 3", Transmit("", 1, 3, 0.0, "").Done()},
        {"burst NaN", Transmit("", 1, 0, kNaN, "").Done()},
        {"burst 3000.5 Hz", Transmit("", 1, 0, 3000.5, "").Done()},
        {"burst -1 Hz", Transmit("", 1, 0, -1.0, "").Done()},
        {"digit X", Transmit("", 1, 0, 0.0, "12X").Done()},
        {"a receiver", Transmit("RX2", 1, 0, 0.0, "").Done()},
        {"unterminated name", Transmit("ABCDEFGHIJKLMN", 1, 0, 0.0, "").Done()},
    };
    for (const auto& c : ignored) {
        // Not even "+59" appears, so the values are checked before a handler is made.
        EXPECT_EQ(Run(c.datagram), "") << c.label;
    }

    EXPECT_EQ(Run(Named(29, "TAC1").Done()), "+59 R C0 K0");
    // RX1 is a TRI, and transmit off does not take it, though select found a receiver on that
    // card.
    EXPECT_EQ(Run(Named(29, "RX1").Done()), "");
}

TEST_F(CUdpCommandTest, ChangesFrequencyByAPressAndAReleaseWhenThePressIsAccepted) {
    CDatagramBuilder change(8);
    change.Text("TAC1").Int(16);
    // One datagram makes a whole keystroke: the release follows the press on the same handler.
    EXPECT_EQ(Run(change.Done()), "+16 R C1 K1 C0 K0");
    m_accept = 0;
    // A refused press ends the command: there is no OnKey, and no release follows for a press that
    // did not happen.
    EXPECT_EQ(Run(change.Done()), "+16 R C1");
    m_accept = 1;
    for (const int number : {0, 17}) {
        CDatagramBuilder out(8);
        out.Text("TAC1").Int(number);
        EXPECT_EQ(Run(out.Done()), "") << number;
    }
}

TEST_F(CUdpCommandTest, AlertsOnlyWithEveryValueInRange) {
    // Values at the edge: 300 Hz, 60 seconds, 255 cycles and level -35 all pass. The second tone
    // may be 0 Hz for 0 seconds, while the first needs a duration.
    EXPECT_EQ(Run(Alert("TAC1", 300.0, 60, 0.0, 0, 255, -35.0).Done()), "+1 R C1 K1");
    const auto* alert = Pressed<CAlert>();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->m_fFirstToneFrequency, 300.0F);
    EXPECT_EQ(alert->m_fFirstToneDuration, 60.0F);
    EXPECT_EQ(alert->m_wCycles, 255);
    EXPECT_EQ(alert->m_fLevel, -35.0F);

    const struct {
        const char* label;
        std::vector<uint8_t> datagram;
    } ignored[] = {
        {"first 299.9 Hz", Alert("TAC1", 299.9, 1, 0.0, 0, 1, 0.0).Done()},
        {"first NaN", Alert("TAC1", kNaN, 1, 0.0, 0, 1, 0.0).Done()},
        {"first 0 s", Alert("TAC1", 1000.0, 0, 0.0, 0, 1, 0.0).Done()},
        {"second 3001 Hz", Alert("TAC1", 1000.0, 1, 3001.0, 0, 1, 0.0).Done()},
        {"second infinite", Alert("TAC1", 1000.0, 1, HUGE_VAL, 0, 1, 0.0).Done()},
        {"second 61 s", Alert("TAC1", 1000.0, 1, 0.0, 61, 1, 0.0).Done()},
        {"0 cycles", Alert("TAC1", 1000.0, 1, 0.0, 0, 0, 0.0).Done()},
        {"256 cycles", Alert("TAC1", 1000.0, 1, 0.0, 0, 256, 0.0).Done()},
        {"level 0.1", Alert("TAC1", 1000.0, 1, 0.0, 0, 1, 0.1).Done()},
        {"level NaN", Alert("TAC1", 1000.0, 1, 0.0, 0, 1, kNaN).Done()},
        {"a position", Alert("POS2", 1000.0, 1, 0.0, 0, 1, 0.0).Done()},
    };
    for (const auto& c : ignored) {
        EXPECT_EQ(Run(c.datagram), "") << c.label;
    }
    // Alert off also works with an empty name.
    EXPECT_EQ(Run(Named(30, "").Done()), "+1 R C0 K0");
}

TEST_F(CUdpCommandTest, KeepsOneAllMuteKeyForItsOnAndOffCommands) {
    // The off command comes first here and makes the key; the on command after it shows no "+2",
    // so it uses the same handler.
    EXPECT_EQ(Run(CDatagramBuilder(11).Done()), "+2 C0 K0");
    EXPECT_EQ(Run(AllMute(-60.0, 300).Done()), "C1 K1");
    const auto* mute = Pressed<CAllMute>();
    ASSERT_NE(mute, nullptr);
    EXPECT_EQ(mute->m_fMuteLevel, -60.0F);
    EXPECT_EQ(mute->m_wDuration, 300);
    EXPECT_EQ(mute->m_nMuteAuxSpeakers, 1);
    for (const auto& datagram : {AllMute(-60.5, 10).Done(), AllMute(0.5, 10).Done(), AllMute(kNaN, 10).Done(),
                                 AllMute(-10.0, 301).Done()}) {
        // The accepted -60.0 and 300 above are the limits: -60.5 and 301 fall just outside.
        EXPECT_EQ(Run(datagram), "");
    }
    // The stored values stay for the off command.
    EXPECT_EQ(Run(CDatagramBuilder(11).Done()), "C0 K0");
    ASSERT_NE(Pressed<CAllMute>(), nullptr);
    // The refused datagrams carried 10 and 301; 300 shows that they were turned away before
    // anything was written into the kept key.
    EXPECT_EQ(Pressed<CAllMute>()->m_wDuration, 300);
}

TEST_F(CUdpCommandTest, SwitchesOwnAndChannelOutputsInTheirRanges) {
    CDatagramBuilder own(12);
    // Output 14 becomes port 13, counted from 0, and the code 0x12345 keeps only its low 16 bits,
    // 0x2345.
    own.Text("").Int(14).Int(0x12345).Int(1);
    EXPECT_EQ(Run(own.Done()), "+9 R C1 K1");
    const auto* output = Pressed<CAuxiliaryOutput>();
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->m_wBindingKind, BIND_LOCAL_POSITION);
    EXPECT_EQ(output->m_wIoPort, 13);
    EXPECT_EQ(output->m_wInterlockCode, 0x2345);
    EXPECT_EQ(output->m_wOutputType, 2);

    CDatagramBuilder channel(12);
    channel.Text("TAC1").Int(6).Int(0).Int(0);
    EXPECT_EQ(Run(channel.Done()), "+9 R C1 K1");
    ASSERT_NE(Pressed<CAuxiliaryOutput>(), nullptr);
    EXPECT_EQ(Pressed<CAuxiliaryOutput>()->m_wOutputType, 3);

    // The upper limit depends on the name: 14 passes for the own position and 6 for a channel, so
    // 15 and 7 are the first numbers too high; 0 is refused for both.
    for (const auto& [name, number] : {std::pair{"", 0}, {"", 15}, {"TAC1", 7}, {"TAC1", 0}}) {
        CDatagramBuilder out(12);
        out.Text(name).Int(number).Int(0).Int(1);
        EXPECT_EQ(Run(out.Done()), "") << name << " " << number;
    }
}

TEST_F(CUdpCommandTest, RunsTheEncoderAndTelephoneKeysTheirWay) {
    // Values 0 and 1 become clear types 2 and 3; 2 has no counterpart and makes no handler.
    EXPECT_EQ(Run(WithInt(13, 0).Done()), "+24 C1 K1");
    ASSERT_NE(Pressed<CEncoderClear>(), nullptr);
    EXPECT_EQ(Pressed<CEncoderClear>()->m_wClearType, 2);
    EXPECT_EQ(Run(WithInt(13, 1).Done()), "+24 C1 K1");
    EXPECT_EQ(Pressed<CEncoderClear>()->m_wClearType, 3);
    EXPECT_EQ(Run(WithInt(13, 2).Done()), "");

    // Commands 14 and 16 are the press and the release of the same function type, 29.
    EXPECT_EQ(Run(CDatagramBuilder(14).Done()), "+29 C1 K1");
    EXPECT_EQ(Run(CDatagramBuilder(16).Done()), "+29 C0 K0");
    EXPECT_EQ(Run(Named(18, "GROUP A", 24).Done()), "+125 I C1 K1");
    // 24 letters fill the field to its last byte, so the name has no end and is ignored.
    EXPECT_EQ(Run(Named(18, std::string(24, 'G'), 24).Done()), "");
    EXPECT_EQ(Run(CDatagramBuilder(19).Done()), "+104 C1 K1");
    EXPECT_EQ(Run(CDatagramBuilder(20).Done()), "+39 C1 K1");
    // The handler is made and initialised only; no key event follows.
    EXPECT_EQ(Run(WithInt(21, 1).Done()), "+124 I");
    EXPECT_EQ(Run(CDatagramBuilder(24).Done()), "+109 C1 K1");
    EXPECT_EQ(Run(Named(25, "", 24).Done()), "+126 I C1 K1");

    // Mic mute: the keys of the mute hear the change only when it was accepted.
    EXPECT_EQ(Run(WithInt(22, 1).Done()), "+149 I C1 K1");
    m_accept = 0;
    EXPECT_EQ(Run(WithInt(22, 0).Done()), "+149 I C0");
    // Two mute commands ran but one entry is listed: the refused one added none.
    EXPECT_EQ(m_notifications.Calls(), (std::vector<std::string>{"H149:34,0"}));
    m_accept = 1;

    // Speed dial keeps its pair; unterminated texts are ignored.
    CDatagramBuilder dial(23);
    dial.Text("5551234", 32).Int(1).Text("LINES", 24).Int(0);
    EXPECT_EQ(Run(dial.Done()), "+107 I R C1 K1");
    // The second dial shows neither "+107" nor "I R", since the handler from the first is used
    // again.
    EXPECT_EQ(Run(dial.Done()), "C1 K1");
    CDatagramBuilder longNumber(23);
    longNumber.Text(std::string(32, '5'), 32).Int(1).Text("LINES", 24).Int(0);
    EXPECT_EQ(Run(longNumber.Done()), "");

    EXPECT_EQ(Run(WithInt(27, 1).Done()), "");
    EXPECT_EQ(Run(WithInt(27, 0).Done()), "");
    // Command 27 goes straight to the frame, with the integer passed on in the call.
    EXPECT_EQ(m_frame.m_calls, (std::vector<std::string>{"S1", "S0"}));
}

TEST_F(CUdpCommandTest, ChangesScreenOnlyToAPlainScreenName) {
    EXPECT_EQ(Run(Named(28, "DISPATCH 1", 24).Done()), "+12 C1 K1");
    ASSERT_NE(Pressed<CChangeScreen>(), nullptr);
    EXPECT_EQ(Pressed<CChangeScreen>()->m_strScreenName, "DISPATCH 1");
    EXPECT_TRUE(Pressed<CChangeScreen>()->m_strPassword.empty());
    // Refused are the empty name, the dot names and names with a slash, a backslash or a colon,
    // which could be read as a path and not as a plain screen name.
    for (const char* name : {"", ".", "..", "../GROUPS/X", "A/B", "A\\B", "C:X"}) {
        EXPECT_EQ(Run(Named(28, name, 24).Done()), "") << name;
    }
}

TEST_F(CUdpCommandTest, PostsPushToTalkAndTheSelectionReport) {
    Run(CDatagramBuilder(5).Done());
    Run(CDatagramBuilder(7).Done());
    Run(CDatagramBuilder(31).Done());
    // Commands 5 and 7 post the same message with 1 and 0, as press and release; 31 posts another
    // one.
    EXPECT_EQ(m_posts.Calls(), (std::vector<std::string>{"P32805:1", "P32805:0", "P32939:0"}));
    EXPECT_TRUE(m_log.empty());
}

// A press-and-hold key that logs its short presses and key events, with the view they came with.
class CLoggingSustainHandler : public CSustainKeyPressHndlr {
public:
    explicit CLoggingSustainHandler(std::vector<std::string>& log) : m_log(log) {}
    int OnShortPress(CKeyView* view, int event, CCanvas* /*dc*/, int /*viewResult*/) override {
        // The "v" is added only when the view handed in is that of the handler's own key.
        m_log.push_back("S" + std::to_string(event) + (view == GetKeyView() ? "v" : ""));
        return 1;
    }

private:
    std::vector<std::string>& m_log;
};

TEST_F(CUdpCommandTest, PressesKeysRegisteredUnderTheirCaption) {
    // The keys are declared before the handlers attached to them, so they are destroyed after
    // them.
    CRtFunction runMacro(std::make_unique<CTestKeyView>(CreateFunctionObject(34)));
    CRtFunction designMacro(std::make_unique<CTestKeyView>(CreateFunctionObject(33)));
    CRtFunction select(std::make_unique<CTestKeyView>(CreateFunctionObject(47)));
    CRtFunction singleButton(std::make_unique<CTestKeyView>(CreateFunctionObject(30)));
    CRtFunction noView;
    CLoggingSustainHandler runHandler(m_log);
    CRecordingHandler designHandler(m_log, m_pressed, m_accept);
    CRecordingHandler selectHandler(m_log, m_pressed, m_accept);
    CRecordingHandler buttonHandler(m_log, m_pressed, m_accept);
    CRecordingHandler viewlessHandler(m_log, m_pressed, m_accept);
    runHandler.Attach(&runMacro);
    designHandler.Attach(&designMacro);
    selectHandler.Attach(&select);
    buttonHandler.Attach(&singleButton);
    viewlessHandler.Attach(&noView);
    // This handler gets the function data of a run macro, so the missing view is all that sets it
    // apart from "RUN".
    viewlessHandler.m_pFunctionData = runMacro.GetKeyView()->GetFunctionData();
    NamedMacroRegistry().Set("RUN", &runHandler);
    NamedMacroRegistry().Set("DESIGN", &designHandler);
    NamedMacroRegistry().Set("SELECT", &selectHandler);
    NamedMacroRegistry().Set("NO VIEW", &viewlessHandler);
    SingleButtonRegistry().Set("UNIT 12", &buttonHandler);

    // The run macro gets a short press with its own view, while the design macro below gets press
    // and release directly, without being asked.
    EXPECT_EQ(Run(Named(17, "RUN", 24).Done()), "S1v");
    EXPECT_EQ(Run(Named(17, "DESIGN", 24).Done()), "K1 K0");
    // Being in the macro registry is not enough: the key's function is of type 47, not a macro.
    EXPECT_EQ(Run(Named(17, "SELECT", 24).Done()), "");
    EXPECT_EQ(Run(Named(17, "NO VIEW", 24).Done()), "");
    EXPECT_EQ(Run(Named(17, "UNIT 12", 24).Done()), "") << "not a macro key";
    // A single-button key is asked first, and a refusal ends the command before OnKey.
    EXPECT_EQ(Run(Named(15, "UNIT 12", 24).Done()), "C1 K1");
    m_accept = 0;
    EXPECT_EQ(Run(Named(15, "UNIT 12", 24).Done()), "C1");
    EXPECT_EQ(Run(Named(15, "RUN", 24).Done()), "") << "not a single-button key";
}

}  // namespace
