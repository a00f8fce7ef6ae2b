/*
 * Presses recorder and message box keys built from model data and checks what they give off. Each
 * key gets a recording view and a handler and is driven through RunKeyPressFlow; the result is
 * then read from the pseudo-terminal line, the posted command ids, the captured card packets or
 * the view. The serial tests write the COM mapping before OpenConfigured opens the line, and read
 * off the bytes sent at opening before they compare a key's own bytes. The fixture's hosts are
 * installed for one test at a time.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/CMessageBoxText.h"
#include "model/MacroMaps.h"
#include "model/functions/CMessageBoxReceive.h"
#include "model/functions/CMessageBoxSend.h"
#include "model/functions/CRecorder.h"
#include "model/functions/CRecorderInternal.h"
#include "model/functions/CRecorderPlayLast.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/serial/CSerialPortTable.h"
#include "runtime/keys/console/CMessageBoxView.h"
#include "runtime/keys/console/CRecorderHndlr.h"
#include "runtime/keys/console/CRecorderTextView.h"
#include "runtime/keys/core/CKeyFamilyHost.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/KeyPressFlow.h"
#include "runtime/keys/frame/CRegistryKeyHost.h"
#include "tests/runtime_core_serial/CPtyPair.h"
#include "tests/runtime_keys/CKeyHandlerTestFixture.h"
#include "tests/support/CCapturingTxThread.h"
#include "tests/support/CRootFolderGuard.h"
#include "tests/support/CTempDir.h"
#include "tests/support/CTestKeyView.h"

namespace {

using RecorderBytes = std::vector<uint8_t>;

// Maps COM numbers to pseudo-terminal slaves through the program's profile
// under a root of its own; the master side plays the recorder.
class CRecorderTestRoot {
public:
    // Members are set up before this body runs, so the guard is already active. The folder has to
    // exist before MapCom writes into it, since an ofstream creates no folders.
    CRecorderTestRoot() { std::filesystem::create_directories(m_root.Path() / "WINDOWS"); }
    void MapCom(int com, const std::string& device) {
        // Truncation makes each call replace the whole profile, so only the COM number mapped last
        // is in it.
        std::ofstream ini(m_root.Path() / "WINDOWS" / "kelvont.ini", std::ios::trunc);
        ini << "[serial]\nCOM" << com << "=" << device << "\n";
    }

private:
    // Must stay ahead of m_guard: the guard is built from this path and is destroyed first, while
    // the folder object still exists.
    CTempDir m_root;
    CRootFolderGuard m_guard{m_root.Path()};
};

// Keeps the ids of posted commands in order and drops their values. The host is installed as a
// pointer to this very object, so copying is ruled out and the destructor uninstalls it.
class CRecorderTestPosts : public CKeyFamilyHost {
public:
    CRecorderTestPosts() { InstallKeyFamilyHost(this); }
    ~CRecorderTestPosts() override { InstallKeyFamilyHost(nullptr); }
    CRecorderTestPosts(const CRecorderTestPosts&) = delete;
    CRecorderTestPosts& operator=(const CRecorderTestPosts&) = delete;
    void PostCommand(unsigned id, long /*value*/) override { m_posted.push_back(id); }
    std::vector<unsigned> m_posted;
};

// Joins the recorder text and the message box interfaces in one view, so that Key can build every
// key of these tests with the same class.
class CRecorderTestView : public CTestKeyView, public CRecorderTextView, public CMessageBoxView {
public:
    using CTestKeyView::CTestKeyView;
    void SetText(std::string_view text, int length, int /*redraw*/) override {
        // substr stops at the end of a shorter text, so a length beyond it copies just what is
        // there.
        m_text = std::string(text.substr(0, static_cast<size_t>(length)));
    }
    void SetMessageBoxKey(std::string_view key) override { m_boxKey = key; }
    std::string m_text;
    std::string m_boxKey;
};

class RecorderKeysTest : public CKeyHandlerTest {
protected:
    // The binding kind has to be set before the data is moved into the view, and the handler is
    // created last, when the key already has its view.
    static std::unique_ptr<CRtFunction> Key(std::unique_ptr<CData> data) {
        data->m_wBindingKind = BIND_NOT_BOUND;
        auto key = std::make_unique<CRtFunction>(std::make_unique<CRecorderTestView>(std::move(data), 2));
        key->CreateHandler(0);
        return key;
    }
    // The port value is one below the COM number: the default 1 is the recorder on COM 2, which
    // the tests map and look up.
    static std::unique_ptr<CRtFunction> RecorderKey(uint16_t maker, uint16_t function, uint16_t port = 1) {
        auto data = std::make_unique<CRecorder>();
        data->m_wManufacturer = maker;
        data->m_wCommand = function;
        data->m_wComPort = port;
        return Key(std::move(data));
    }
    // A cast to a reference throws std::bad_cast on a mismatch, so a key with another view fails
    // its test here.
    static CRecorderTestView& View(const CRtFunction& key) {
        return dynamic_cast<CRecorderTestView&>(*key.GetKeyView());
    }
    static void Touch(CRtFunction& key) {
        RunKeyPressFlow({.key = &key, .event = 1});
        RunKeyPressFlow({.key = &key, .event = 0});
    }
    static CSerialPortTable& Ports() { return ThePositionRuntime().Part<CSerialPortTable>(); }
    // What the recorder on COM 2 received.
    RecorderBytes Line(size_t count, int limitMs = 1000) const { return m_line.Receive(count, limitMs); }

    // Declared first and so destroyed last: the profile root outlasts the line and the hosts below
    // it.
    CRecorderTestRoot m_root;
    CPtyPair m_line;
    // m_routing is given this object's address, so the registry has to be declared before it.
    CRegistryKeyHost m_registry;
    CKeyHandlerHostGuard m_routing{&m_registry};
    CRecorderTestPosts m_posts;
    CCapturingTxThread m_tx;
};

TEST(RecorderCommandTest, TableByMakerAndFunction) {
    struct Case {
        int maker;
        int function;
        uint8_t byte;
        int length;
    };
    const Case cases[] = {
        {0, 0, 0x3F, 1}, {0, 1, 0x14, 2}, {0, 2, 0x13, 2}, {0, 5, 0x15, 2}, {0, 7, 0x17, 2}, {1, 0, 0x25, 1},
        {1, 1, 0x0E, 1}, {1, 4, 0x18, 2}, {1, 5, 0x0F, 1}, {1, 6, 0x16, 2}, {2, 1, 0, 0},    {0, 8, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.maker) + "/" + std::to_string(c.function));
        const CRecorderHndlr::SCommand command = CRecorderHndlr::Command(c.maker, c.function);
        EXPECT_EQ(command.length, c.length);
        // Length 0 stands for a pair without a command, such as maker 2 or function 8 of maker 0;
        // the byte is then not compared.
        if (c.length != 0) {
            EXPECT_EQ(command.byte, c.byte);
        }
    }
}

// A two-byte command ends in the key state: maker 0, function 2 sends 0x13 '1' at the press and
// 0x13 '0' at the release. A one-byte command such as 0x0E of maker 1, function 1 is the same both
// times, so one touch sends it twice.
TEST_F(RecorderKeysTest, CommandsGoOutOnTheLineAtPressAndReleaseByTheMakersRules) {
    ASSERT_TRUE(m_line.IsValid());
    m_root.MapCom(2, m_line.SlavePath());
    auto fastForward = RecorderKey(0, 2);
    auto playPause = RecorderKey(1, 1);
    auto unknownMaker = RecorderKey(2, 1);
    Ports().OpenConfigured();
    Line(15, 300);  // the time and date the recorder gets when its line opens

    Touch(*fastForward);
    EXPECT_EQ(Line(4), (RecorderBytes{0x13, '1', 0x13, '0'}));
    Touch(*playPause);
    EXPECT_EQ(Line(2), (RecorderBytes{0x0E, 0x0E}));
    Touch(*unknownMaker);
    // Silence shows only by waiting: Line comes back with what has arrived in 200 ms, here
    // nothing.
    EXPECT_TRUE(Line(1, 200).empty());
    EXPECT_TRUE(m_tx.m_packets.empty()) << "no card packet for a recorder";
}

TEST_F(RecorderKeysTest, DisplayKeyShowsTheRecordersTextsAndTheLastKeyClosesTheLine) {
    ASSERT_TRUE(m_line.IsValid());
    m_root.MapCom(2, m_line.SlavePath());
    auto command = RecorderKey(0, 3);
    auto display = RecorderKey(0, 0);
    auto second = RecorderKey(0, 0);
    CSerialPortTable::SEntry* entry = Ports().FindSerialPort(CSerialPort::kRecorder, 2);
    ASSERT_NE(entry, nullptr);
    // The three keys share this one entry, and its count of users decides below when the port
    // closes.
    EXPECT_EQ(entry->count, 3);
    EXPECT_EQ(entry->port->BaudRate(), 2400);
    EXPECT_TRUE(entry->port->HasReceiveHandler());
    Ports().OpenConfigured();
    const size_t timeAndDate = Line(15).size();
    EXPECT_EQ(timeAndDate, 15U) << "the recorder gets the time and date when its line opens";

    // An ATIS display key sends the time and date at a press, nothing at
    // its release.
    Touch(*display);
    // Asks for one byte more than expected, so that anything sent by the release would show up in
    // the size check.
    const RecorderBytes sent = Line(16, 300);
    ASSERT_EQ(sent.size(), 15U);
    EXPECT_EQ(sent.front(), 0x18);

    // The recorder's display reaches the display keys only.
    m_line.Send({0x02, 'C', 'H', '3', 0x0D, 0x0A, 'P', 'L', 'A', 'Y', 0x0D, 0x0A});
    // The received text reaches the views while Qt events are processed, so they are pumped here.
    // The loop ends at the first text and gives up after 50 rounds, leaving a failure to the
    // expectations below instead of hanging.
    for (int i = 0; i < 50 && View(*display).m_text.empty(); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // The leading 0x02 is not part of the text. Three characters, CR LF and four more make the 9
    // that are compared; what follows PLAY is left open.
    EXPECT_EQ(View(*display).m_text.substr(0, 9), "CH3\r\nPLAY");
    EXPECT_EQ(View(*second).m_text, View(*display).m_text);
    EXPECT_TRUE(View(*command).m_text.empty());

    // Two of the three users go and the port stays open; only the last one closes it. The entry is
    // still read after that, so the table has to keep it when its keys are gone.
    display.reset();
    command.reset();
    EXPECT_TRUE(entry->port->IsOpen());
    second.reset();
    EXPECT_FALSE(entry->port->IsOpen()) << "the last key closes the line";
    EXPECT_FALSE(entry->configured);
}

TEST_F(RecorderKeysTest, InternalAndPlayLastKeysAskTheMainFrame) {
    auto selectData = std::make_unique<CRecorderInternal>();
    auto telData = std::make_unique<CRecorderInternal>();
    // The recorder type picks the command: 32857 with the type left at its default, 32859 with
    // type 1.
    telData->m_wRecorderType = 1;
    auto select = Key(std::move(selectData));
    auto telephone = Key(std::move(telData));
    Touch(*select);
    Touch(*telephone);
    EXPECT_EQ(m_posts.m_posted, (std::vector<unsigned>{32857, 32859}));

    m_posts.m_posted.clear();
    auto playData = std::make_unique<CRecorderPlayLast>();
    playData->m_wRecorderType = 1;
    auto play = Key(std::move(playData));
    auto otherData = std::make_unique<CRecorderPlayLast>();
    otherData->m_wRecorderType = 1;
    auto other = Key(std::move(otherData));
    // Raised by hand, so that the drop to 0 checked below can come only from the first key's
    // events.
    View(*other).m_nState = 1;
    RunKeyPressFlow({.key = play.get(), .event = 1});
    RunKeyPressFlow({.key = play.get(), .event = -1});
    RunKeyPressFlow({.key = play.get(), .event = 0});
    EXPECT_EQ(m_posts.m_posted, (std::vector<unsigned>{32868, 32869}));
    EXPECT_EQ(View(*other).m_nState, 0) << "the other telephone Play Last key goes up";
}

TEST_F(RecorderKeysTest, MessageBoxTextIsStoredShownHereAndSentCut) {
    auto receive = std::make_unique<CMessageBoxReceive>();
    receive->m_wBoxId = 7;
    auto receiver = Key(std::move(receive));
    EXPECT_EQ(View(*receiver).m_boxKey, "7");
    // Raised by hand as well: the send key finds this view through the shared box id 7 and resets
    // it.
    View(*receiver).m_nState = 1;

    auto send = std::make_unique<CMessageBoxSend>();
    send->m_wBoxId = 7;
    send->m_nCrossIndicate = 1;
    send->m_strMessageText = std::string(300, 'x');
    auto sender = Key(std::move(send));
    RunKeyPressFlow({.key = sender.get(), .event = 1});

    EXPECT_EQ(View(*receiver).m_nState, 0) << "the receive key of the box is drawn again";
    CMessageBoxText stored;
    ASSERT_EQ(theMessageBoxTexts.GetText("7", stored), 1);
    ASSERT_EQ(m_tx.m_packets.size(), 1U);
    const RecorderBytes& packet = m_tx.m_packets[0];
    // Seven header bytes are followed by 241 (0xF1) bytes: four in front of the text, 236
    // characters and a closing zero. 0xED is 237, the characters with that zero, so 64 of the 300
    // were cut.
    ASSERT_EQ(packet.size(), 7U + 241U);
    EXPECT_EQ(RecorderBytes(packet.begin(), packet.begin() + 11),
              (RecorderBytes{0x80, 0x00, 0x00, 0x34, 0x2F, 0x00, 0xF1, 0x00, 0x07, 0x02, 0xED}));
    EXPECT_EQ(std::string(packet.begin() + 11, packet.end() - 1), std::string(236, 'x'));
    EXPECT_EQ(packet.back(), 0);

    // Without cross-indication the text stays here.
    auto local = std::make_unique<CMessageBoxSend>();
    local->m_wBoxId = 8;
    local->m_strMessageText = "Shift change";
    auto localKey = Key(std::move(local));
    Touch(*localKey);
    // Still the one packet of the first key: box 8 was stored without sending.
    EXPECT_EQ(m_tx.m_packets.size(), 1U);
    ASSERT_EQ(theMessageBoxTexts.GetText("8", stored), 1);
}

}  // namespace
