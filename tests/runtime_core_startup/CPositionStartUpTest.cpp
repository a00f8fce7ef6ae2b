// The position's start-up and screens-ready handling on a sample root, with
// the main window, the later parts and the error log recorded.
#include "runtime/core/app/CPositionStartUp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "model/MacroMaps.h"
#include "model/NotificationIds.h"
#include "model/cards/CAdcInfo.h"
#include "model/cards/CPicInfo.h"
#include "model/macros/CVolumeMacroItem.h"
#include "model/macros/MacroFiles.h"
#include "model/screens/CGroupInfo.h"
#include "platform/CMessageBox.h"
#include "platform/CardPacket.h"
#include "runtime/core/app/CKelvoNTApp.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/app/RuntimeGlobals.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CRtLocalCicInfo.h"
#include "tests/runtime_core_startup/StartUpFakes.h"
#include "tests/support/CFakeScreenWindows.h"
#include "tests/support/CPositionRuntimeGuard.h"
#include "tests/support/CRecordingKeyHost.h"
#include "tests/support/CRecordingProcessLauncher.h"
#include "tests/support/CRecordingServices.h"
#include "tests/support/CRootFolderGuard.h"
#include "tests/support/CTempDir.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/WaitFor.h"
#include "tests/support/driver/CCicDevTestDaemon.h"
#include "tools/SampleConfig.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kAppExit = 57665;
const std::string kNoGroupText = "Cannot access Screen Group!\nGo to Program Mode.";
const std::string kNoQelText = "Cannot read QEL information";

bool Contains(const std::vector<std::string>& calls, const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// Where a call stands in a log; the log's size when it is not there.
size_t IndexOf(const std::vector<std::string>& calls, const std::string& call) {
    return static_cast<size_t>(std::find(calls.begin(), calls.end(), call) - calls.begin());
}

// The sample root (group "SAMPLE" titled "Sample Dispatch" with the screens
// DISPATCH, PHONES, E911, PAGING and TOOLS; PICs "POS 1" and "POS 2" at
// cards 1 and 2)
// and a start-up over it, with everything around it recorded.
class CStartUpRig {
public:
    CStartUpRig() {
        std::string error;
        EXPECT_TRUE(WriteSampleRoot(m_root.Path(), error)) << error;
    }
    ~CStartUpRig() {
        if (m_app) {
            m_app->ShutDown();
        }
    }
    CStartUpRig(const CStartUpRig&) = delete;
    CStartUpRig& operator=(const CStartUpRig&) = delete;

    fs::path Groups() const { return SampleGroupsFolder(m_root.Path()); }

    // Changes the sample's system map before the start-up reads it.
    template <class F>
    void EditSystemMap(F edit) {
        CQelMap map;
        ASSERT_TRUE(map.Load(Groups() / "QELMAP.DAT"));
        edit(map.m_qelInfo);
        ASSERT_TRUE(map.Save(Groups() / "QELMAP.DAT"));
    }

    // The application over a card device, and the start-up over it.
    void MakeStartUp(std::unique_ptr<CCICard> device = std::make_unique<CAbsentDevice>()) {
        m_app = std::make_unique<CKelvoNTApp>(m_launcher, std::move(device));
        m_app->SetScreenWindows(&m_windows);
        m_app->SetPacketLogPath((m_root.Path() / "Messages.txt").string());
        m_startUp = std::make_unique<CPositionStartUp>(*m_app, m_host, m_parts.Services());
        m_startUp->SetPrioritySetter([this](EThreadPriority p) { m_host.SetPriority(p); });
        m_startUp->SetCamFactory([this] {
            ++m_camsMade;
            return std::make_unique<CAbsentDevice>();
        });
    }

    std::vector<int> DialogsAsked() const {
        std::vector<int> ids;
        for (const auto& request : m_messages->Asked()) {
            if (request.dialogId != 0) {
                ids.push_back(request.dialogId);
            }
        }
        return ids;
    }
    std::vector<std::string> MessagesShown() const {
        std::vector<std::string> texts;
        for (const auto& request : m_messages->Asked()) {
            if (request.dialogId == 0) {
                texts.push_back(request.text);
            }
        }
        return texts;
    }

    CTempDir m_root;
    CRootFolderGuard m_rootGuard{m_root.Path()};
    CPositionRuntimeGuard m_globals;
    CRecordingServices m_services;
    CRecordingKeyHost m_keys;
    CKeyHandlerHostGuard m_keysGuard{&m_keys};
    std::shared_ptr<CScriptedMessageBoxHost> m_messages = MakeScriptedMessageBoxHost();
    CMessageBox::Scope m_messageScope{m_messages};
    CRecordingProcessLauncher m_launcher;
    CFakeScreenWindows m_windows;
    CRecordingStartUpHost m_host;
    CRecordingStartUpServices m_parts;
    int m_camsMade = 0;
    std::unique_ptr<CKelvoNTApp> m_app;
    std::unique_ptr<CPositionStartUp> m_startUp;
};

}  // namespace

// Neither the interface card nor the USB module opens: error 130 at the
// local interface, dialog 138, and its "Demo Mode" runs the screens-ready
// handling at once with the worker threads suspended.
TEST(StartUpTest, DemoModeFromTheDialogRunsScreensReadyAtOnce) {
    CStartUpRig rig;
    rig.m_messages->SetNextAnswer(IDOK);
    rig.MakeStartUp();
    rig.m_startUp->StartUp();

    EXPECT_EQ(rig.m_camsMade, 1);
    EXPECT_EQ(rig.DialogsAsked(), (std::vector<int>{CPositionStartUp::kCicNotRespondingDialog}));
    EXPECT_EQ(rig.m_services.Calls(), (std::vector<std::string>{"R130@65534"}));
    EXPECT_EQ(ThePositionRuntime().LocalCicInfo().GetCardState(), 1);
    EXPECT_EQ(ThePositionRuntime().LocalCicInfo().GetCardType(), 4);
    EXPECT_EQ(ThePositionState().GetState(), PS_DEMO_MODE);
    EXPECT_TRUE(rig.m_startUp->IsScreensReadyDone());

    // The card table came from the system map; the first screen in name
    // order is the home screen.
    EXPECT_NE(TheCardTable().GetCard(1), nullptr);
    EXPECT_EQ(rig.m_windows.GetDocuments().size(), 5u);
    EXPECT_EQ(rig.m_app->GetCurrentScreen(), "DISPATCH");

    // The workers were started and suspended again.
    CWorkerThreads& threads = rig.m_app->WorkerThreads();
    ASSERT_TRUE(threads.IsStarted());
    for (CKelvoThread* thread :
         {static_cast<CKelvoThread*>(threads.FirstTransmit()), threads.StartUp(), threads.Diagnostics(),
          threads.Status(), static_cast<CKelvoThread*>(threads.SecondTransmit()),
          static_cast<CKelvoThread*>(threads.Receive())}) {
        EXPECT_TRUE(WaitFor([thread] { return thread->IsWaitingSuspended(); }));
    }

    // The main window: Demo Mode in the bottom bar before the threads, the
    // priority raised before them and normal again before the focus.
    const auto host = rig.m_host.Calls();
    EXPECT_EQ(host.front(), "Caption");
    EXPECT_LT(IndexOf(host, "Bottom"), IndexOf(host, "Priority:1"));
    EXPECT_LT(IndexOf(host, "Priority:1"), IndexOf(host, "Redraw:0"));
    EXPECT_LT(IndexOf(host, "Redraw:1"), IndexOf(host, "Post:" + std::to_string(NotifyId::RefreshPopUps)));
    EXPECT_EQ(IndexOf(host, "Priority:0") + 1, IndexOf(host, "Focus"));
    EXPECT_EQ(IndexOf(host, "Focus") + 1, IndexOf(host, "Post:" + std::to_string(NotifyId::Login)));
    EXPECT_EQ(host.back(), "KeepAlive");

    // Demo Mode opens no serial port, makes the recorder in its demo form,
    // sets up no screen saver and leaves the supervision alone.
    EXPECT_EQ(rig.m_parts.Calls(),
              (std::vector<std::string>{"ErrorLog", "EncoderHistory", "SaverStop", "PosVolStore",
                                        "LinesShown", "Recorder:111", "SerialPause", "PhoneInit",
                                        "Assignable", "SerialResume", "Socket"}));
}

// "Exit" ends the start-up there: the exit command, no threads, no screens.
TEST(StartUpTest, ExitFromTheDialogStartsNoThreads) {
    CStartUpRig rig;
    rig.m_messages->SetNextAnswer(IDCANCEL);
    rig.MakeStartUp();
    rig.m_startUp->StartUp();

    EXPECT_EQ(rig.m_host.Calls().back(), "Post:" + std::to_string(kAppExit));
    EXPECT_FALSE(rig.m_app->WorkerThreads().IsStarted());
    EXPECT_FALSE(rig.m_startUp->IsScreensReadyDone());
    EXPECT_EQ(rig.m_windows.GetDocuments().size(), 0u);
    EXPECT_NE(ThePositionState().GetState(), PS_DEMO_MODE);
}

// The dialog's other answers: Diagnostics (its hidden button) opens the
// Diagnostics Control dialog and runs in Demo Mode; any other answer goes on
// as if a device had opened.
TEST(StartUpTest, OtherDialogAnswers) {
    const struct {
        int answer;
        bool demo;
        std::vector<std::string> posts;
    } cases[] = {
        {1002, true, {"Post:" + std::to_string(NotifyId::IDC_ERROR_BUTTON)}},
        {0, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        CStartUpRig rig;
        rig.m_messages->SetNextAnswer(c.answer);
        rig.MakeStartUp();
        rig.m_startUp->StartUp();

        EXPECT_EQ(ThePositionState().GetState() == PS_DEMO_MODE, c.demo);
        EXPECT_EQ(rig.m_startUp->IsScreensReadyDone(), c.demo);
        EXPECT_TRUE(rig.m_app->WorkerThreads().IsStarted());
        std::vector<std::string> posts;
        for (const std::string& call : rig.m_host.Calls()) {
            if (call.rfind("Post:", 0) == 0 && call != "Post:" + std::to_string(NotifyId::RefreshPopUps) &&
                call != "Post:" + std::to_string(NotifyId::Login)) {
                posts.push_back(call);
            }
        }
        EXPECT_EQ(posts, c.posts);
        EXPECT_FALSE(Contains(rig.m_host.Calls(), "Bottom"));
    }
}

// A group that cannot be opened stops the start-up before anything is
// loaded and asks for program mode; a system map that cannot be read is
// reported and the position runs on with an empty card table.
TEST(StartUpTest, MissingGroupOrSystemMapIsReported) {
    const struct {
        const char* removed;
        std::vector<std::string> messages;
        bool threads;
    } cases[] = {
        {"GROUPS.DAT", {kNoGroupText}, false},
        {"QELMAP.DAT", {kNoQelText}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.removed);
        CStartUpRig rig;
        ASSERT_TRUE(fs::remove(rig.Groups() / c.removed));
        rig.m_messages->SetNextAnswer(IDOK);  // the message
        if (c.threads) {
            rig.m_messages->SetNextAnswer(IDOK);  // dialog 138: Demo Mode
        }
        rig.MakeStartUp();
        rig.m_startUp->StartUp();

        EXPECT_EQ(rig.MessagesShown(), c.messages);
        EXPECT_EQ(TheCardTable().GetCard(1), nullptr);
        EXPECT_EQ(rig.m_app->WorkerThreads().IsStarted(), c.threads);
        const auto host = rig.m_host.Calls();
        EXPECT_EQ(Contains(host, "Post:" + std::to_string(NotifyId::ProgramMode)), !c.threads);
        EXPECT_EQ(rig.DialogsAsked().size(), c.threads ? 1u : 0u);
        EXPECT_EQ(rig.m_startUp->IsScreensReadyDone(), c.threads);
    }
}

namespace {

// Writes the volume macro file of a folder with `count` entries.
void WriteVolumeMacros(const fs::path& folder, int count) {
    theVolumeMacroMap.RemoveAll();
    for (int i = 0; i < count; ++i) {
        theVolumeMacroMap.SetAt("VOLUMES " + std::to_string(i), std::make_unique<CVolumeMacroItem>());
    }
    const CMacroFile& volumes = MacroFiles()[3];
    ASSERT_EQ(volumes.map, &theVolumeMacroMap);
    ASSERT_EQ(SaveMacroFile(volumes, folder), 1);
    theVolumeMacroMap.RemoveAll();
}

}  // namespace

// A re-initialisation (a second 1041) re-applies the local volumes with
// their selections, refreshes the handlers and the caption and asks for a
// login while nobody is logged on, and sets the telephone line controller
// up again; it loads no macros, opens no screens,
// makes no recorder and raises no channel status events again.
TEST(StartUpTest, SecondScreensReadyRunsOnlyTheEveryRunPart) {
    CStartUpRig rig;
    WriteVolumeMacros(rig.Groups() / "SAMPLE", 1);
    ThePositionState().SetOwnAddress(1);  // "POS 1"
    rig.m_messages->SetNextAnswer(IDOK);  // dialog 138: Demo Mode
    rig.MakeStartUp();
    int hookRuns = 0;
    rig.m_startUp->SetScreensReadyHook([&hookRuns] { ++hookRuns; });
    rig.m_startUp->StartUp();
    ASSERT_TRUE(rig.m_startUp->IsScreensReadyDone());
    EXPECT_EQ(hookRuns, 1);
    EXPECT_EQ(theVolumeMacroMap.GetCount(), 1u);
    EXPECT_TRUE(Contains(rig.m_host.Calls(), "Title:Sample Dispatch - POS 1"));

    WriteVolumeMacros(rig.Groups() / "SAMPLE", 2);
    rig.m_host.Clear();
    rig.m_parts.Clear();
    rig.m_keys.Clear();
    rig.m_startUp->OnScreensReady();

    EXPECT_EQ(hookRuns, 2);  // told at the end of every run
    EXPECT_EQ(theVolumeMacroMap.GetCount(), 0u);
    EXPECT_EQ(rig.m_windows.GetDocuments().size(), 5u);
    EXPECT_EQ(rig.m_parts.Calls(), (std::vector<std::string>{"SaverStop", "SerialPause", "PhoneReinit",
                                                             "Assignable", "SerialResume", "Socket"}));
    // The assignment map's rebuild notifies type 6; the sample's QPL at
    // card 5 and QTI at card 8 have four lines each: keys 5 and 8, 261 and
    // 264, 517 and 520, 773 and 776.
    EXPECT_EQ(rig.m_keys.Calls(),
              (std::vector<std::string>{"VDefaults", "VApply:0", "VSelections", "H114:0,0", "H116:0,0",
                                        "H6:0,0", "H103:1,5", "H103:1,8", "H103:1,261", "H103:1,264",
                                        "H103:1,517", "H103:1,520", "H103:1,773", "H103:1,776"}));
    EXPECT_EQ(rig.m_host.Calls(),
              (std::vector<std::string>{"Redraw:0", "Title:Sample Dispatch - POS 1", "Clock:0", "Redraw:1",
                                        "RedrawAll", "Post:" + std::to_string(NotifyId::RefreshPopUps),
                                        "Priority:0", "Focus", "Post:" + std::to_string(NotifyId::Login),
                                        "KeepAlive"}));

    // Somebody logged on: no login is asked for.
    rig.m_parts.m_loginName = "OPERATOR";
    rig.m_host.Clear();
    rig.m_startUp->OnScreensReady();
    EXPECT_FALSE(Contains(rig.m_host.Calls(), "Post:" + std::to_string(NotifyId::Login)));
}

// The own position's screen group: its screens are shown, the macros still
// come from the current group, and the caption takes its title from the
// registry when the registry has the group (cut to the caption's room).
TEST(StartUpTest, OwnScreenGroupShowsItsScreens) {
    const struct {
        const char* registeredTitle;  // null: the group is not in the registry
        std::string caption;
    } cases[] = {
        {nullptr, "Sample Dispatch - POS 1"},
        {"Other Desk", "Other Desk - POS 1"},
        {"Regional Emergency Operations", "Regional Emergency Operations -"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        CStartUpRig rig;
        rig.EditSystemMap([](CQelInfo& info) {
            auto* pos1 = dynamic_cast<CPicInfo*>(info.Cards().at("POS 1").get());
            ASSERT_NE(pos1, nullptr);
            pos1->m_podInfo.m_strScreenGroup = "other";
        });
        const fs::path other = rig.Groups() / "OTHER";
        fs::create_directory(other);
        fs::copy_file(rig.Groups() / "SAMPLE" / "PHONES.SCN", other / "ALPHA.SCN");
        if (c.registeredTitle != nullptr) {
            CGroupInfo registry;
            ASSERT_TRUE(registry.Load(rig.Groups() / "GROUPS.DAT"));
            auto record = std::make_unique<CGroupData>();
            record->m_strUserName = c.registeredTitle;
            registry.SetGroup("OTHER", std::move(record));
            ASSERT_TRUE(registry.Save(rig.Groups() / "GROUPS.DAT"));
        }
        WriteVolumeMacros(rig.Groups() / "SAMPLE", 1);
        ThePositionState().SetOwnAddress(1);
        rig.m_messages->SetNextAnswer(IDOK);  // dialog 138: Demo Mode
        rig.MakeStartUp();
        rig.m_startUp->StartUp();

        EXPECT_EQ(rig.m_windows.GetDocuments().size(), 1u);
        EXPECT_EQ(rig.m_app->GetCurrentScreen(), "ALPHA");
        EXPECT_EQ(theVolumeMacroMap.GetCount(), 1u);
        EXPECT_TRUE(Contains(rig.m_host.Calls(), "Title:" + c.caption));
    }
}

// With the driver daemon serving the card device: the device opens, no
// dialog is asked, and the start-up threads run (the receive thread too)
// while the position waits for its start-up to report it ready. The
// screens-ready handling then resets the audio distribution card with
// 73/1 packets, 1 then 0.
TEST(StartUpTest, WithTheDriverDaemonTheStartUpThreadsRun) {
    CCicDevTestDaemon daemon;
    ASSERT_TRUE(daemon.Started());
    CStartUpRig rig;
    rig.EditSystemMap([](CQelInfo& info) {
        auto adc = std::make_unique<CAdcInfo>();
        adc->m_card.m_wCage = 0;
        adc->m_card.m_wSlot = 6;
        info.SetCard("AUDIO", std::move(adc));
    });
    auto device = std::make_unique<CCICard>();
    device->SetDevicePath(daemon.SocketPath());
    rig.MakeStartUp(std::move(device));
    std::atomic<bool> startUpRan{false};
    std::atomic<bool> diagnosticsRan{false};
    std::atomic<bool> statusRan{false};
    rig.m_app->SetThreadFactories({
        [&](CCICard* d) { return MakeWorker<CNotingWorker>(d, &startUpRan); },
        [&](CCICard* d) { return MakeWorker<CNotingWorker>(d, &diagnosticsRan); },
        [&](CCICard* d) { return MakeWorker<CNotingWorker>(d, &statusRan); },
        {&ThePositionState(), {}},
    });
    rig.m_startUp->StartUp();

    EXPECT_EQ(rig.m_app->GetCardDevice()->IsOpen(), 1);
    EXPECT_EQ(rig.m_camsMade, 0);
    EXPECT_TRUE(rig.m_messages->Asked().empty());
    EXPECT_TRUE(rig.m_services.Calls().empty());
    EXPECT_NE(ThePositionState().GetState(), PS_DEMO_MODE);
    EXPECT_FALSE(rig.m_startUp->IsScreensReadyDone());
    EXPECT_TRUE(WaitFor([&] { return startUpRan.load() && diagnosticsRan.load(); }));
    // The status thread runs when a packet is posted to it.
    EXPECT_FALSE(statusRan.load());
    const auto host = rig.m_host.Calls();
    EXPECT_EQ(host, (std::vector<std::string>{"Caption", "Priority:1"}));

    rig.m_startUp->OnScreensReady();
    const std::vector<uint8_t> header{0x00, 0x06, 0x00, 0x00, 73, 1 << 3, 1};
    for (uint8_t value : {1, 0}) {
        const auto packet = daemon.FarSide().Receive();
        ASSERT_TRUE(packet.has_value());
        std::vector<uint8_t> expected = header;
        expected.push_back(value);
        EXPECT_EQ(*packet, expected);
    }
    // Out of Demo Mode the serial ports open, the recorder is made only as
    // the own settings ask (none here: no own card, so the demo form), the
    // screen saver is set up as for a position without settings and the
    // supervision resumed.
    const auto parts = rig.m_parts.Calls();
    EXPECT_TRUE(Contains(parts, "SerialOpen"));
    EXPECT_TRUE(Contains(parts, "SaverSetUp:0,0,0,0"));
    EXPECT_TRUE(Contains(parts, "Supervision"));
}

// A running position (the start-up thread reported it ready) makes the
// recorder only as its own settings ask, drops one whose audio fails, and
// links to the network server only when its settings enable it.
TEST(StartUpTest, OwnSettingsChooseRecorderAndNetworkLink) {
    const struct {
        int select;
        int telephone;
        bool audioWorks;
        int network;
        std::vector<std::string> calls;  // recorder and network calls, in order
    } cases[] = {
        {0, 0, true, 0, {}},
        {1, 0, true, 0, {"Recorder:100"}},
        {0, 1, false, 1, {"Recorder:010", "RecorderDiscard", "Network:POS 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.calls.size());
        CStartUpRig rig;
        rig.EditSystemMap([&c](CQelInfo& info) {
            auto* pos1 = dynamic_cast<CPicInfo*>(info.Cards().at("POS 1").get());
            ASSERT_NE(pos1, nullptr);
            pos1->m_podInfo.m_nSelectRecorderEnabled = c.select;
            pos1->m_podInfo.m_nTelRecorderEnabled = c.telephone;
            pos1->m_podInfo.m_nEnableNetwork = c.network;
            // The dimmer goes with the select recorder here.
            pos1->m_podInfo.m_nEnableScreenDimmer = c.select;
            pos1->m_podInfo.m_nDimmerDelay = 3;
            pos1->m_podInfo.m_nDimmerLevel = 2;
        });
        rig.MakeStartUp();
        rig.m_parts.m_recorderAudioWorks = c.audioWorks;
        ASSERT_TRUE(rig.m_app->OpenCurrentGroup());
        ASSERT_TRUE(TheCardTable().Load(rig.Groups() / "QELMAP.DAT"));
        TheCardTable().BuildCardTable(&TheCardTable());
        ThePositionState().SetOwnAddress(1);
        ThePositionState().SetState(PS_RUNNING);
        rig.m_startUp->OnScreensReady();

        std::vector<std::string> calls;
        for (const std::string& call : rig.m_parts.Calls()) {
            if (call.rfind("Recorder", 0) == 0 || call.rfind("Network", 0) == 0) {
                calls.push_back(call);
            }
        }
        EXPECT_EQ(calls, c.calls);
        // Own settings, the dimmer on or off: the saver tells them from none.
        EXPECT_TRUE(Contains(rig.m_parts.Calls(), "SaverSetUp:1," + std::to_string(c.select) + ",3,2"));
        EXPECT_TRUE(Contains(rig.m_parts.Calls(), "Supervision"));
    }
}
