/*
 * Drives the serial keys end to end, with pseudo-terminal pairs in place of the COM devices, and
 * compares the bytes that go in with those that come out. A test maps COM numbers to devices,
 * builds its keys and then opens the ports, in that order. Bytes sent on the CAD line are
 * collected by the CAD handler and matched against its strings, and a match runs a step that can
 * write to the output line. Time-outs are moved on by hand-driven ticks. The first two tests check
 * the escape decoder and the line settings without a port.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "model/cards/CPicInfo.h"
#include "model/functions/CEncoderSingleButton.h"
#include "model/functions/CSerialCADInterface.h"
#include "model/functions/CSerialOutput.h"
#include "model/functions/EncoderFormats.h"
#include "platform/CardPacket.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/keys/core/CChainedKeyFamilyHost.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/serial/CSerialCADInterfaceHndlr.h"
#include "runtime/keys/serial/CSerialOutputHndlr.h"
#include "runtime/keys/serial/SerialEscapes.h"
#include "tests/runtime_core_serial/CPtyPair.h"
#include "tests/runtime_keys/CKeyHandlerTestFixture.h"
#include "tests/support/CLogCapture.h"
#include "tests/support/CRootFolderGuard.h"
#include "tests/support/CTempDir.h"
#include "tests/support/CTestKeyView.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Of(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// Counts the CAD line's clears of the call stack.
class CStackClearCounter : public CChainedKeyFamilyHost {
public:
    // The initialiser saves the current host before the body installs this one, so the destructor
    // can put it back. Nested counters must go in reverse order of creation.
    CStackClearCounter() : m_previous(&KeyFamilyHost()) { InstallKeyFamilyHost(this); }
    ~CStackClearCounter() override { InstallKeyFamilyHost(m_previous); }
    // A copy would put the previous host back when destroyed, while the original is still in use.
    CStackClearCounter(const CStackClearCounter&) = delete;
    CStackClearCounter& operator=(const CStackClearCounter&) = delete;
    void ClearEncoderStack() override { ++m_clears; }
    int m_clears = 0;

private:
    CKeyFamilyHost* m_previous;
};

class SerialKeysTest : public CKeyHandlerTest {
protected:
    // Rewrites the profile from the mappings made so far, so a second call keeps the first.
    void MapCom(int com, const std::string& device) {
        m_devices[com] = device;
        WriteSerialProfile(m_root.Path(), m_devices);
    }
    static void Pump(int ms = 30) { PumpEvents(ms); }
    // A key as the screen document makes it: view, handler registered and
    // initialised.
    static std::unique_ptr<CRtFunction> Key(std::unique_ptr<CData> data) {
        data->m_wBindingKind = BIND_NOT_BOUND;
        auto key = std::make_unique<CRtFunction>(std::make_unique<CTestKeyView>(std::move(data), 1));
        key->CreateHandler(0);
        return key;
    }
    // The port counts from zero while MapCom() counts from one: port 1 writes to the device mapped
    // as COM2.
    static std::unique_ptr<CSerialOutput> Output(const std::string& text, uint16_t port) {
        auto data = std::make_unique<CSerialOutput>();
        data->m_strOutput = text;
        data->m_wComPort = port;
        data->m_wBaudRate = 3;
        return data;
    }
    // The length is the exact number of characters in a string, and the time-out is in seconds.
    static std::unique_ptr<CSerialCADInterface> Cad(uint16_t port, uint16_t length, uint16_t timeout,
                                                    bool echo) {
        auto data = std::make_unique<CSerialCADInterface>();
        data->m_wComPort = port;
        data->m_wStringLength = length;
        data->m_wTimeout = timeout;
        data->m_bEchoCharacters = echo ? 1 : 0;
        data->m_wBaudRate = 3;
        return data;
    }
    // Takes over the function. Call it before Key(), which moves the data away.
    static void Translate(CSerialCADInterface& cad, const std::string& received,
                          std::unique_ptr<CData> function) {
        auto entry = std::make_unique<CSerialCADMacro>();
        entry->m_strReceived = received;
        entry->m_pFunction = std::move(function);
        cad.m_translations.push_back(std::move(entry));
    }
    // The cast is to a reference, so a key with another kind of handler throws std::bad_cast. The
    // result is valid as long as the key's handler.
    static CSerialCADInterfaceHndlr& CadHandler(CRtFunction& key) {
        return dynamic_cast<CSerialCADInterfaceHndlr&>(*key.GetHandler());
    }
    static void OpenPorts() { ThePositionRuntime().Part<CSerialPortTable>().OpenConfigured(); }
    // Ten ticks stand for one second: 2 gives 20 calls of TickAll() without a real wait.
    static void TickSeconds(int seconds) {
        for (int i = 0; i < seconds * 10; ++i) {
            ThePositionRuntime().TimedObjList().TickAll();
        }
    }

    std::map<int, std::string> m_devices;
    // Must stay ahead of m_guard, whose initialiser reads its path. Destruction runs the other
    // way, so the guard goes before the folder.
    CTempDir m_root;
    CRootFolderGuard m_guard{m_root.Path()};
    CPtyPair m_cadLine;     // COM1: the CAD system
    CPtyPair m_outputLine;  // COM2: the device a step writes to
};

}  // namespace

TEST(SerialEscapes, DecodeFromTheRight) {
    struct Case {
        const char* text;
        Bytes bytes;
    };
    // {1234} keeps its last three digits, 234 or 0xEA, while 300 is over 255 and gives 0, not 300
    // modulo 256. The x in {1x2} counts as a zero digit: 100 + 0 + 2. An opening brace without its
    // end stays as text, but a closing brace without a start drops what is left of it.
    const Case cases[] = {
        {"AB{13}", {0x41, 0x42, 0x0D}},
        {"{255}", {0xFF}},
        {"{300}", {0x00}},
        {"{1234}", {0xEA}},
        {"{1x2}", {102}},
        {"A{B", Of("A{B")},
        {"lost}AB", Of("AB")},
        {"", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeSerialEscapes(c.text), c.bytes) << c.text;
    }
}

TEST(SerialEscapes, KeyChoicesGiveTheLineSettings) {
    SSerialLineSettings line;
    // The first argument is the port from zero, the second an index into the rates: 0 and 0 give
    // COM1 at 300 baud, 3 and 4 below give COM4 at 19200.
    ASSERT_TRUE(SerialLineSettingsOf(0, 0, 0, 1, 1, line));
    EXPECT_EQ(line.com, 1);
    EXPECT_EQ(line.baud, 300);
    EXPECT_EQ(line.dataBits, 7);
    EXPECT_EQ(line.parity, CSerialPort::kParityEven);
    EXPECT_EQ(line.stopBits, CSerialPort::kTwoStopBits);
    ASSERT_TRUE(SerialLineSettingsOf(3, 4, 1, 2, 0, line));
    EXPECT_EQ(line.com, 4);
    EXPECT_EQ(line.baud, 19200);
    EXPECT_EQ(line.dataBits, 8);
    EXPECT_EQ(line.parity, CSerialPort::kParityOdd);
    EXPECT_EQ(line.stopBits, CSerialPort::kOneStopBit);
    EXPECT_FALSE(SerialLineSettingsOf(0, 5, 1, 0, 0, line)) << "past the rate table";
}

// A Serial Output key sends its decoded string when pressed; a string past
// 255 bytes sends nothing.
TEST_F(SerialKeysTest, OutputKeySendsItsStringWhenPressed) {
    ASSERT_TRUE(m_outputLine.IsValid());
    MapCom(2, m_outputLine.SlavePath());
    auto key = Key(Output("GO{13}", 1));
    auto tooLong = Key(Output(std::string(256, 'x'), 1));
    OpenPorts();
    auto& output = dynamic_cast<CSerialOutputHndlr&>(*key->GetHandler());
    ASSERT_NE(output.Port(), nullptr);
    EXPECT_TRUE(output.Port()->IsOpen());
    EXPECT_TRUE(dynamic_cast<CSerialOutputHndlr&>(*tooLong->GetHandler()).Bytes().empty());

    // The second argument is 1 for the press and 0 for the release. Both come before the read, so
    // a stray byte from the release would follow the three expected ones.
    output.OnKey(nullptr, 1, nullptr, 0);
    output.OnKey(nullptr, 0, nullptr, 0);
    EXPECT_EQ(m_outputLine.Receive(3), (Bytes{'G', 'O', 0x0D}));
    EXPECT_TRUE(m_outputLine.Receive(1, 100).empty()) << "the release sends nothing";
}

// With string length 4 and a 2 s time-out, "12" and a 2 s pause are
// dropped; "3456" runs its step (a Serial Output key writing "M").
TEST_F(SerialKeysTest, CadStringRunsItsStepAndAPartialStringTimesOut) {
    ASSERT_TRUE(m_cadLine.IsValid() && m_outputLine.IsValid());
    MapCom(1, m_cadLine.SlavePath());
    MapCom(2, m_outputLine.SlavePath());
    auto data = Cad(0, 4, 2, false);
    Translate(*data, "3456", Output("M", 1));
    Translate(*data, "34{53}6", Output("N", 1));  // "3456" as well
    Translate(*data, "345", Output("X", 1));      // wrong length: dropped
    auto key = Key(std::move(data));
    OpenPorts();
    CSerialCADInterfaceHndlr& cad = CadHandler(*key);
    // {53} decodes to the character 5, so the second string is 3456 too and has the right length;
    // 345 has three characters and is not counted.
    EXPECT_EQ(cad.TranslationCount(), 2U);

    m_cadLine.Send(Of("12"));
    Pump(50);
    EXPECT_EQ(cad.ReceivePosition(), 2);
    // Without the time-out, 12 and the first half of 3456 would complete the string 1234, which
    // matches no step.
    TickSeconds(2);
    EXPECT_EQ(cad.ReceivePosition(), 0);
    m_cadLine.Send(Of("3456"));
    EXPECT_EQ(m_outputLine.Receive(2), Of("MN")) << "every matching string runs";
    EXPECT_TRUE(m_cadLine.Receive(1, 50).empty()) << "no echo, no answer";
}

// "*" clears the paging call stack and stores nothing.
TEST_F(SerialKeysTest, AsteriskClearsTheCallStack) {
    ASSERT_TRUE(m_cadLine.IsValid());
    MapCom(1, m_cadLine.SlavePath());
    // Declared before the key, so it is in place when the key is made and goes after it.
    CStackClearCounter stack;
    auto key = Key(Cad(0, 4, 0, false));
    OpenPorts();
    m_cadLine.Send(Of("*123"));
    Pump(50);
    EXPECT_EQ(stack.m_clears, 1);
    // Keeping the 123 behind the asterisk as a partial string would leave the position at 3.
    EXPECT_EQ(CadHandler(*key).ReceivePosition(), 0);
}

// Echo on: each byte comes back; a string is answered with ACK after an
// Encoder Single Button matched, NAK when only other keys or none matched.
TEST_F(SerialKeysTest, EchoAnswersAckOrNak) {
    ASSERT_TRUE(m_cadLine.IsValid() && m_outputLine.IsValid());
    MapCom(1, m_cadLine.SlavePath());
    MapCom(2, m_outputLine.SlavePath());
    auto page = std::make_unique<CEncoderSingleButton>();
    page->m_pFormat = std::make_unique<CEncoderFormat56>();
    auto data = Cad(0, 2, 0, true);
    Translate(*data, "PG", std::move(page));
    Translate(*data, "OT", Output("M", 1));
    auto key = Key(std::move(data));
    OpenPorts();

    struct Case {
        const char* sent;
        Bytes answer;
    };
    const Case cases[] = {
        {"PG", {'P', 'G', 0x06}},
        {"OT", {'O', 'T', 0x15}},
        {"ZZ", {'Z', 'Z', 0x15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent);
        m_cadLine.Send(Of(c.sent));
        // Reads the two echoed bytes and the answer byte together. OT matches a step, yet gets
        // 0x15 because that step is an output key.
        EXPECT_EQ(m_cadLine.Receive(c.answer.size()), c.answer);
    }
}

// A COM number serves one kind; keys on it share its port and the last
// one gone closes it.
TEST_F(SerialKeysTest, KeysShareAPortByKind) {
    ASSERT_TRUE(m_cadLine.IsValid());
    MapCom(1, m_cadLine.SlavePath());
    auto first = Key(Cad(0, 4, 0, false));
    auto second = Key(Cad(0, 4, 0, false));
    // Port 0 is COM1, which the two CAD keys created before have already claimed.
    auto output = Key(Output("x", 0));
    OpenPorts();
    CSerialPort* port = CadHandler(*first).Port();
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(CadHandler(*second).Port(), port);
    EXPECT_EQ(dynamic_cast<CSerialOutputHndlr&>(*output->GetHandler()).Port(), nullptr)
        << "COM1 is a CAD line";
    EXPECT_TRUE(port->IsOpen());
    first.reset();
    EXPECT_TRUE(port->IsOpen());
    m_cadLine.Send(Of("12"));
    Pump(50);  // the second key has no receive routine; nothing reaches the gone one
    second.reset();
    // The port is still read after both CAD keys are gone, so the port object has to outlive them.
    EXPECT_FALSE(port->IsOpen());
}

// Settings outside what the key can take: no strings, or no port; one log
// line each.
TEST_F(SerialKeysTest, ImpossibleSettingsAreRefused) {
    // Has to exist before the keys, since refusals are logged while they are created; this test
    // opens no ports.
    CLogCapture log;
    auto longStrings = Cad(0, 100, 0, false);
    // The text has exactly the configured 100 characters, so the length itself is refused, not a
    // mismatch.
    Translate(*longStrings, std::string(100, 'A'), Output("M", 1));
    auto key = Key(std::move(longStrings));
    EXPECT_EQ(CadHandler(*key).TranslationCount(), 0U);
    auto badBaud = Cad(1, 4, 0, false);
    badBaud->m_wBaudRate = 9;
    auto noPort = Key(std::move(badBaud));
    EXPECT_EQ(CadHandler(*noPort).Port(), nullptr);
    EXPECT_EQ(log.Take().size(), 2U);
}

// The position card's CAD messages: the own CAD name and a text of the
// string length run the step; another name or length nothing; no byte past
// the packet's payload is read.
TEST_F(SerialKeysTest, QelMessagesRunStepsForTheOwnName) {
    ASSERT_TRUE(m_outputLine.IsValid());
    MapCom(2, m_outputLine.SlavePath());
    auto* pic = AddCard<CPicInfo>("POS1", kOwnAddress >> 4, kOwnAddress & 0x0F);
    pic->m_podInfo.m_strQelCadPositionName = "PS1";
    Build();
    // With this port the text comes from the message queue, so COM1 needs no mapping.
    auto data = Cad(CSerialCADInterfaceHndlr::kQelPort, 4, 0, false);
    Translate(*data, "1234", Output("M", 1));
    auto key = Key(std::move(data));
    OpenPorts();

    // The payload is a zero byte, the name and the text: 1 + 3 + 4 = 8 bytes for PS1 and 1234. It
    // must fit behind the header, as the copy does not check.
    const auto message = [](std::string_view name, std::string_view text, size_t payloadLength) {
        CardPacket::Buffer packet{};
        Bytes payload{0};
        payload.insert(payload.end(), name.begin(), name.end());
        payload.insert(payload.end(), text.begin(), text.end());
        // Pads with zeros up to a longer stated length but never cuts, so bytes past a short
        // length stay in the packet.
        payload.resize(std::max(payload.size(), payloadLength));
        std::copy(payload.begin(), payload.end(), packet.begin() + CardPacket::kHeaderSize);
        packet[4] = 0xE1;
        packet[6] = static_cast<uint8_t>(payloadLength);
        ThePositionState().m_cadMessageQueue.Enqueue(
            std::span<const uint8_t>(packet.data(), CardPacket::kHeaderSize + payload.size()));
    };
    struct Case {
        const char* name;
        std::string_view cadName;
        std::string_view text;
        size_t payloadLength;
        Bytes written;
    };
    // A payload length of 6 covers the zero byte, PS1 and 12. The 34 still follows in the packet,
    // so a handler reading on would find 1234 and write M.
    const Case cases[] = {
        {"own name, four characters", "PS1", "1234", 8, Of("M")},
        {"ended by CR", "PS1", "1234\r99", 11, Of("M")},
        {"another position", "PS2", "1234", 8, {}},
        {"another length", "PS1", "12345", 9, {}},
        {"text past the payload", "PS1", "1234", 6, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        message(c.cadName, c.text, c.payloadLength);
        // The notification carries no data, so the message must be queued first.
        CadHandler(*key).OnNotify(51, 0, 0, nullptr);
        // Silence gets a short wait and output a long one. Reading the M also empties the line for
        // the next case.
        EXPECT_EQ(m_outputLine.Receive(1, c.written.empty() ? 60 : 1000), c.written);
    }
}
