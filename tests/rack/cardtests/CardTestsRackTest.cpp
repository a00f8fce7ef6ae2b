// The technician's card tests against the simulated rack: this test is the
// position (the test dialogs sending through a card device, every answer
// handed to the background diagnostics' dispatch, which fills the reply
// slots and tells the dialogs), the driver daemon and the rack are the
// programs. The CAM's tests run on a CCam over the in-process module.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "model/cards/CPicInfo.h"
#include "model/cards/CQplInfo.h"
#include "model/cards/CQtiInfo.h"
#include "model/cards/CTrcInfo.h"
#include "runtime/core/device/CCICard.h"
#include "runtime/core/device/CCam.h"
#include "runtime/core/threads/CDiagReplySlot.h"
#include "runtime/diag/bkgnd/CBkGndDiagProcessHndlr.h"
#include "runtime/diag/dialogs/CCamAudioTestDlg.h"
#include "runtime/diag/dialogs/CDamAudioTestDlg.h"
#include "runtime/diag/dialogs/CIndicatedFailuresDlg.h"
#include "runtime/diag/dialogs/CQtiLoopTestDlg.h"
#include "runtime/diag/dialogs/CReplyTestDlg.h"
#include "runtime/diag/dialogs/CSideToneTestDlg.h"
#include "runtime/diag/dialogs/CToneTestDlg.h"
#include "runtime/diag/dialogs/CTriAudioTestDlg.h"
#include "tests/rack/integration/CRackSession.h"
#include "tests/rack/sim/CRackCam.h"
#include "tests/runtime_diagdlg/DiagDialogFixture.h"

namespace {

// The background diagnostics as the dialogs' answers need them: the error
// log, and the dialogs' windows told of each answer.
CBkGndDiagServices CardRackDispatchServices(CErrorLog& log, CBkGndDiagHost& windows) {
    CBkGndDiagServices services;
    services.errorLog = &log;
    services.host = &windows;
    return services;
}

// The background diagnostics' windows, counting the messages handed to
// the dialogs.
class CCardRackWindows final : public CBkGndDiagHost {
public:
    void PostWindowMessage(QObject* window, uint32_t message, uintptr_t wParam, intptr_t lParam) override {
        CBkGndDiagHost::PostWindowMessage(window, message, wParam, lParam);
        ++m_posted;
    }
    int Posted() const { return m_posted; }

private:
    std::atomic<int> m_posted{0};
};

// How long a test waits for the rack's answers or a dialog to finish: long
// enough for the sanitizer builds on a machine whose processors are all
// taken by other builds. A wait ends as soon as its condition holds.
constexpr int kCardRackWaitMs = 60000;

// The timer with which a card test dialog waits for its answer. The wait
// above is far longer than the dialogs' own time-outs, so a test reads a
// time-out from the timer rather than timing it.
QTimer* CardRackReplyTimer(const QObject& dialog) {
    return dialog.findChild<QTimer*>(QLatin1String(CReplyTestDlg::kReplyTimerName),
                                     Qt::FindDirectChildrenOnly);
}

// The time-out of the wait a card test dialog has running; 0 when none runs.
int CardRackReplyWaitMs(const QObject& dialog) {
    const QTimer* timer = CardRackReplyTimer(dialog);
    return timer != nullptr && timer->isActive() ? timer->interval() : 0;
}

constexpr uint16_t kCardRackOwn = 0x15;
constexpr uint16_t kCardRackTrc = 0x23;
constexpr uint16_t kCardRackQpl = 0x24;
constexpr uint16_t kCardRackQti = 0x25;

// Sends the dialogs' packets to a card device.
template <class TDevice>
class CCardRackSender final : public CPacketSender {
public:
    explicit CCardRackSender(TDevice& device) : m_device(device) {}
    int Send(const CCardPacket& packet, CKelvoThread*) override {
        return m_device.SendPacket(packet.Data(), 0);
    }

private:
    TDevice& m_device;
};

// Reads the card device and hands every packet to the background
// diagnostics' dispatch, as the receive thread does. `waiting` says when a
// packet waits (a CCam counts a read that times out as the module lost, so
// it is read only then).
template <class TDevice>
class CCardRackReader {
public:
    CCardRackReader(TDevice& device, CBkGndDiagProcessHndlr& diagnostics, std::function<bool()> waiting = {})
        : m_thread([this, &device, &diagnostics, waiting = std::move(waiting)] {
              std::array<uint8_t, 256> packet{};
              while (!m_stop) {
                  if (waiting && !waiting()) {
                      std::this_thread::sleep_for(std::chrono::milliseconds(10));
                      continue;
                  }
                  if (device.ReadPacket(packet.data(), waiting ? 2000 : 50) == 1) {
                      diagnostics.DispatchPacket(std::span(packet).first(CardPacket::TotalSize(packet)));
                      ++m_read;
                  }
              }
          }) {}
    ~CCardRackReader() {
        m_stop = true;
        m_thread.join();
    }
    CCardRackReader(const CCardRackReader&) = delete;
    CCardRackReader& operator=(const CCardRackReader&) = delete;

    int Read() const { return m_read; }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_read{0};
    std::thread m_thread;
};

// The position of this test (PIC "POS 1" at 1:5, own address 0x15) with the
// TRC "CH1 DISPATCH" at 2:3, the QPL "LINES" at 2:4 and the QTI "TRUNKS" at
// 2:5, and its collaborators recorded.
class CardTestsRackTest : public ::testing::Test {
protected:
    CardTestsRackTest()
        : m_session({{"POS 1", kCardTypePic, 1, 5},
                     {"CH1 DISPATCH", kCardTypeTrc, 2, 3},
                     {"LINES", kCardTypeQpl, 2, 4},
                     {"TRUNKS", kCardTypeQti, 2, 5}},
                    "POS 1") {
        AddCardDefinition<CPicInfo>("POS 1", 1, 5);
        AddCardDefinition<CTrcInfo>("CH1 DISPATCH", 2, 3);
        AddCardDefinition<CQplInfo>("LINES", 2, 4);
        AddCardDefinition<CQtiInfo>("TRUNKS", 2, 5);
        TheCardTable().BuildCardTable(&TheCardTable());
        ThePositionState().SetOwnAddress(kCardRackOwn);
        ThePositionState().SetState(PS_RUNNING);
        ThePositionState().SetDamPresent(0, 1);
        m_services.errorLog = &m_log;
        m_services.diagnostics = &m_diag;
        m_services.host = &m_host;
    }
    ~CardTestsRackTest() override {
        m_reader.reset();
        m_device.Close();
        EXPECT_EQ(DamAudioReplySlot.GetWindow(), nullptr);
        EXPECT_EQ(LoopTestReplySlot.GetWindow(), nullptr);
        EXPECT_EQ(LineTestReplySlot.GetWindow(), nullptr);
        EXPECT_EQ(ToneTestReplySlot.GetWindow(), nullptr);
        const std::vector<std::string> calls = m_diag.Calls();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "suspend"),
                  std::count(calls.begin(), calls.end(), "resume"));
    }

    void StartRack(const std::vector<std::string>& script) {
        ASSERT_TRUE(m_session.Ready()) << m_session.Error();
        ASSERT_TRUE(m_session.StartRack({"1:5"}, script)) << m_session.Describe();
        m_device.SetDevicePath(m_session.DevicePath(0).string());
        ASSERT_EQ(m_device.Open(), 1) << m_session.Describe();
        m_guard.SetPacketSender(&m_sender);
        m_reader = std::make_unique<CCardRackReader<CCICard>>(m_device, m_dispatch);
        // The link is through once the CIC's answer to a logon request came
        // back: the tests' waits count from there.
        const uint8_t logon[] = {0xFF, 0xFE, 0x00, 0x15, 0x8E, 0x00, 0x00};
        ASSERT_EQ(m_device.SendPacket(logon, 0), 1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_reader->Read() > 0; }, kCardRackWaitMs))
            << m_session.Describe();
    }
    bool Sent(const std::string& bytes) const { return m_session.Sent("1:5", bytes); }

    CRackSession m_session;
    CRootFolderGuard m_root{m_session.Root()};
    CPositionRuntimeGuard m_guard;
    CCICard m_device;
    CCardRackSender<CCICard> m_sender{m_device};
    CErrorLog m_log;
    CCardRackWindows m_windows;
    CBkGndDiagProcessHndlr m_dispatch{nullptr, CardRackDispatchServices(m_log, m_windows)};
    std::unique_ptr<CCardRackReader<CCICard>> m_reader;
    CRecordingDiagAccess m_diag;
    CRecordingDiagHost m_host;
    CDiagDialogServices m_services;
    std::shared_ptr<CDialogScript> m_scriptHost = std::make_shared<CDialogScript>();
    CDialogScript& m_script = *m_scriptHost;
    CMessageBox::Scope m_scope{m_scriptHost};
};

TEST_F(CardTestsRackTest, TheCicPlaysTheToneAndTestsTheDamPaths) {
    StartRack({"dam-result 1FFFD FFFFFF FFFFFF"});
    {
        CToneTestDlg tones(nullptr, m_services);
        Control<QRadioButton>(tones, "1067").click();
        Click(tones, "1082");
        Click(tones, "1082");
    }
    EXPECT_TRUE(Sent("FF FE 00 15 95 18 02 01 04")) << m_session.Describe();
    EXPECT_TRUE(Sent("FF FE 00 15 95 18 02 00 04"));

    CDamAudioTestDlg dam(nullptr, m_services);
    dam.show();
    Click(dam, "1013");
    ASSERT_TRUE(QTest::qWaitFor([&] { return dam.IsIdle(); }, kCardRackWaitMs)) << m_session.Describe();
    EXPECT_TRUE(Sent("FF FE 00 15 95 00 09 FF FF 01 00 00 00 00 00 00"));
    EXPECT_EQ(dam.Result(0, 1), CDialogBase::ResultFail);
    EXPECT_EQ(dam.Result(0, 2), CDialogBase::ResultPass);
    m_script.Answer(CIndicatedFailuresDlg::IDD, IDOK);
    Click(dam, "1014");
    EXPECT_EQ(m_script.Pending(), 0U);  // row 5: "U26"

    // Paths 1 and 15 fail: no row isolates them.
    ASSERT_EQ(m_session.Command("dam-result 17FFD FFFFFF FFFFFF"), "ok");
    Click(dam, "1013");
    ASSERT_TRUE(QTest::qWaitFor([&] { return dam.IsIdle(); }, kCardRackWaitMs));
    m_script.Box(IDOK);
    Click(dam, "1014");
    EXPECT_EQ(m_script.Boxes().back(),
              "Can not isolate the failure, try Static Mode tests and probe the signal paths");

    // A CIC that does not answer: after 4 s the selected paths are red.
    ASSERT_EQ(m_session.Command("silent cic"), "ok");
    Click(dam, "1013");
    EXPECT_EQ(CardRackReplyWaitMs(dam), 4000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dam.IsIdle(); }, kCardRackWaitMs));
    EXPECT_EQ(dam.Result(0, 2), CDialogBase::ResultFail);
    Click(dam, "1");
}

TEST_F(CardTestsRackTest, OnlyTheTestedTrcsAnswerCounts) {
    StartRack({"loop-result 2:3 08"});
    CTriAudioTestDlg loops(nullptr, m_services, false);
    loops.show();
    for (const char* row : {"1153", "1154"}) {
        Control<QCheckBox>(loops, row).setChecked(false);
    }
    Click(loops, "1149");
    ASSERT_TRUE(QTest::qWaitFor([&] { return loops.IsIdle(); }, kCardRackWaitMs)) << m_session.Describe();
    EXPECT_TRUE(Sent("00 23 00 15 96 00 01 0A"));
    EXPECT_EQ(loops.Result(2), CDialogBase::ResultPass);

    // The TRC is silent and another card answers in its place: the dialog
    // waits on, and its 4 s wait fails the loop. The test holds the wait
    // until the other card's answer is in.
    ASSERT_EQ(m_session.Command("silent 2:3\non 2:3 96/0 inject 00 15 10 26 96 08 01 08"), "ok");
    const int posted = m_windows.Posted();
    Click(loops, "1149");
    EXPECT_EQ(CardRackReplyWaitMs(loops), 4000);
    QTimer* wait = CardRackReplyTimer(loops);
    ASSERT_NE(wait, nullptr);
    wait->stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_windows.Posted() > posted; }, kCardRackWaitMs))
        << m_session.Describe();
    QCoreApplication::sendPostedEvents(&loops);
    EXPECT_FALSE(loops.IsIdle());
    wait->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return loops.IsIdle(); }, kCardRackWaitMs));
    EXPECT_EQ(loops.Result(2), CDialogBase::ResultFail);
    Click(loops, "1");
}

TEST_F(CardTestsRackTest, TheLineCardsTestTheirLinesInTurn) {
    StartRack({"line-result 2:4 3 silent", "line-result 2:4 4 fail"});
    CSideToneTestDlg sideTone(nullptr, m_services, *TheCardTable().GetCard(kCardRackQpl), false);
    sideTone.show();
    auto& lines = Control<QTreeWidget>(sideTone, "1004");
    for (int line : {0, 2, 3}) {
        lines.topLevelItem(line)->setSelected(true);
    }
    Click(sideTone, "1008");
    // Each line has 2 s to answer.
    EXPECT_EQ(CardRackReplyWaitMs(sideTone), 2000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sideTone.IsRunning(); }, kCardRackWaitMs))
        << m_session.Describe();
    EXPECT_EQ(sideTone.Status(0), QStringLiteral("Passed"));
    EXPECT_EQ(sideTone.Status(2), QStringLiteral("Timed out"));
    EXPECT_EQ(sideTone.Status(3), QStringLiteral("Failed"));
    EXPECT_TRUE(Sent("00 24 00 15 9D 00 05 01 02 02 00 01"));
    EXPECT_TRUE(Sent("00 24 00 15 9D 00 05 01 03 03 00 01"));
    Click(sideTone, "1");

    CQtiLoopTestDlg loop(nullptr, m_services, *TheCardTable().GetCard(kCardRackQti));
    loop.show();
    Click(loop, "1325");
    // The card has one second to answer. The road through the daemon and
    // the rack can take longer on a loaded machine, so the test holds the
    // wait once it has read it.
    EXPECT_EQ(CardRackReplyWaitMs(loop), 1000);
    CardRackReplyTimer(loop)->start(kCardRackWaitMs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !loop.IsTesting(); }, kCardRackWaitMs)) << m_session.Describe();
    EXPECT_TRUE(Sent("00 25 00 15 9D 10 01 00"));
    EXPECT_EQ(loop.Status(0), QStringLiteral("Passed"));
    Click(loop, "1");
}

TEST(CardTestsCamTest, TheCamsAnswerLightsThePathsAndNamesTheCircuits) {
    CPositionRuntimeGuard guard;
    CRackCam cam;
    std::array<bool, CRackCam::kAudioPaths> passed{};
    passed.fill(true);
    passed[0] = false;
    passed[4] = false;
    cam.SetAudioResults(passed);
    CCam device(cam.MakeTransport(), CCamUsbSettings{});
    ASSERT_EQ(device.Open(), 1);
    CCardRackSender<CCam> sender(device);
    guard.SetPacketSender(&sender);
    ThePositionState().SetOwnAddress(kCardRackOwn);
    ThePositionRuntime().LocalCicInfo().SetCam(1);
    CErrorLog log;
    CBkGndDiagHost windows;
    CBkGndDiagProcessHndlr dispatch(nullptr, CardRackDispatchServices(log, windows));
    auto script = std::make_shared<CDialogScript>();
    CMessageBox::Scope scope(script);
    CRecordingDiagAccess diag;
    CDiagDialogServices services;
    services.errorLog = &log;
    services.diagnostics = &diag;
    {
        CCardRackReader<CCam> reader(device, dispatch, [&cam] { return cam.PendingToHost() > 0; });
        CCamAudioTestDlg dialog(nullptr, services);
        dialog.show();
        Click(dialog, "1385");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.IsRunning(); }, kCardRackWaitMs));
        EXPECT_FALSE(dialog.IsPassed(0));
        EXPECT_TRUE(dialog.IsPassed(1));
        script->Box(IDOK);
        Click(dialog, "1389");
        EXPECT_EQ(script->Boxes().back(), "Indicated IC Failure(s) = U9");
        Click(dialog, "1");
    }
    EXPECT_EQ(diag.Calls(), (std::vector<std::string>{"suspend", "stopbus", "resume"}));
    EXPECT_EQ(DamAudioReplySlot.GetWindow(), nullptr);
    ThePositionRuntime().LocalCicInfo().SetCam(0);
    device.Close();
}

}  // namespace
