/*
 * Checks the order of steps on the three ways out of the program: exit, restart and program mode.
 * CFrameShutDown calls a host for each outside action, and the recording host turns these calls
 * into words that the tests compare as one list. The SCP's resignation is real and adds its own
 * word from its wait callback, so its place among the host's steps is visible. The global macro
 * map and the position state are shared with the code under test, which is why the fixture fills
 * them before each test and empties the map afterwards.
 */
#include "runtime/core/app/CFrameShutDown.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/MacroMaps.h"
#include "model/macros/CMacroRunModeItem.h"
#include "runtime/core/app/CFrameShutDownHost.h"
#include "runtime/core/app/CScpResignation.h"
#include "runtime/core/cards/CCardTable.h"
#include "tests/runtime_core_frame/FramePacketFixture.h"
#include "tests/support/CTempDir.h"

namespace {

using Steps = std::vector<std::string>;

// Every step as a word, in order; the SCP's announcement shows as
// "scp:<packets sent>" through its wait, the saves by the group files asked
// for (and the files they leave).
class CRecordingShutDownHost : public CFrameShutDownHost {
public:
    explicit CRecordingShutDownHost(const std::filesystem::path& group) : m_group(group) {}

    void ShowExitWarning() override { m_steps.push_back("warning"); }
    void ShutDownApplication() override {
        // The macros must still be there when the threads stop.
        m_steps.push_back(theRunMacroMap.IsEmpty() ? "shutdown(no macros)" : "shutdown");
    }
    // Records the request and points into the test's temporary directory, so files are really
    // written there and can be checked.
    std::filesystem::path MakeGroupPath(std::string_view fileName) override {
        m_steps.push_back("path:" + std::string(fileName));
        return m_group / fileName;
    }
    void StartEditor() override { m_steps.push_back("editor"); }
    void SetRestartFlag() override { m_steps.push_back("restart-flag"); }
    void SetShutDownFlag() override { m_steps.push_back("shutdown-flag"); }
    void PostAppExit() override { m_steps.push_back("app-exit"); }
    // Leaves no word behind: the query itself is not a step, only StopTone is.
    bool IsTonePlaying() override { return m_tonePlaying; }
    void StopTone() override { m_steps.push_back("stop-tone"); }
    void StopAlertSound() override { m_steps.push_back("stop-sound"); }
    void DeleteInternalRecorder() override { m_steps.push_back("recorder"); }
    void DeletePositionVolumeStore() override { m_steps.push_back("volume-store"); }
    void DestroyTddAndDimmerWindows() override { m_steps.push_back("tdd-dimmer"); }
    // Marks the step when the macro map is already empty, so a clean-up that removes the macros
    // too early makes the list differ.
    void SaveEncoderHistory() override {
        m_steps.push_back(theRunMacroMap.IsEmpty() ? "encoder-history(no macros)" : "encoder-history");
    }
    void SaveErrorLog() override { m_steps.push_back("error-log"); }
    void CloseOutsideUtilities() override { m_steps.push_back("utilities"); }
    void DeleteLocalControlSocket() override { m_steps.push_back("control-socket"); }
    // Notes the duration without waiting, which keeps the tests fast and the delay checkable.
    void Sleep(std::chrono::milliseconds duration) override {
        m_steps.push_back("sleep:" + std::to_string(duration.count()));
    }

    std::filesystem::path m_group;
    bool m_tonePlaying = false;
    Steps m_steps;
};

class FrameShutDownTest : public FramePacketTest {
protected:
    FrameShutDownTest()
        : m_hooks(m_group.Path()),
          m_scp(Position(), m_cards,
                [this](std::chrono::milliseconds) {
                    // Called in place of a real wait. The number of packets at this moment proves
                    // that the announcement went out before the wait began.
                    m_hooks.m_steps.push_back("scp:" + std::to_string(Sent().size()));
                }),
          m_shutDown(m_hooks, Position(), m_scp) {
        // The map is global, so leftovers go first. One macro is enough for the host to tell a
        // filled map from an emptied one.
        theRunMacroMap.RemoveAll();
        theRunMacroMap.SetAt("MACRO 1", std::make_unique<CMacroRunModeItem>());
        // The active SCP of a running position, alone in the system.
        Position().SetState(PS_RUNNING);
        Position().SetScp();
        Position().m_nScpActive = 1;
        Position().m_nVolumeSavingEnabled = 1;
    }
    ~FrameShutDownTest() override { theRunMacroMap.RemoveAll(); }

    const Steps& StepsTaken() const { return m_hooks.m_steps; }

    // The order matters: the host is built from m_group's path, and m_shutDown from the host and
    // m_scp, so each must be declared after what it uses.
    CTempDir m_group;
    CCardTable m_cards;
    CRecordingShutDownHost m_hooks;
    CScpResignation m_scp;
    CFrameShutDown m_shutDown;
};

// The middle part that exit and restart share. The SCP announces itself before "shutdown", and the
// plain "shutdown" and "encoder-history" words mean the macros were still there at both steps.
const Steps kExitCleanUp = {
    "stop-sound", "recorder",  "volume-store",     "tdd-dimmer",       "scp:1",
    "shutdown",   "error-log", "path:VULOCAL.SET", "path:lassign.set", "encoder-history",
};

Steps Concat(std::initializer_list<Steps> parts) {
    Steps all;
    for (const Steps& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// The macro map is empty at the end although the recorded steps still saw it filled, so it is
// cleared only after the encoder history is saved.
TEST_F(FrameShutDownTest, ExitClosesTheOutsideThenCleansUpThenLeaves) {
    EXPECT_TRUE(m_shutDown.Exit());
    EXPECT_EQ(StepsTaken(),
              Concat({{"utilities", "control-socket"}, kExitCleanUp, {"shutdown-flag", "app-exit"}}));
    EXPECT_TRUE(theRunMacroMap.IsEmpty());
    EXPECT_TRUE(std::filesystem::exists(m_group / "VULOCAL.SET"));
    EXPECT_EQ(Position().IsScpResigned(), 1);
    EXPECT_EQ(Sent().size(), 1U);  // 136/2: nobody else to take over
}

// A playing tone adds two steps, the stop and a 200 ms pause, between closing the outside
// connections and the shared clean-up. Exit without a tone has neither.
TEST_F(FrameShutDownTest, RestartSetsTheRestartFlagJustBeforeTheShutDownFlag) {
    m_hooks.m_tonePlaying = true;
    EXPECT_TRUE(m_shutDown.Restart());
    EXPECT_EQ(StepsTaken(), Concat({{"utilities", "control-socket", "stop-tone", "sleep:200"},
                                    kExitCleanUp,
                                    {"restart-flag", "shutdown-flag", "app-exit"}}));
}

// Not the exit order with an editor added: the encoder history is saved before the shutdown, the
// outside utilities close only after the shutdown flag is set, and the TDD and dimmer windows get
// no step. The missing "path:" words show that no group files are asked for.
TEST_F(FrameShutDownTest, ProgramModeWarnsStopsAndStartsTheEditor) {
    EXPECT_TRUE(m_shutDown.ProgramMode());
    EXPECT_EQ(StepsTaken(), (Steps{"warning", "stop-sound", "recorder", "volume-store", "scp:1",
                                   "encoder-history", "shutdown", "error-log", "editor", "shutdown-flag",
                                   "utilities", "control-socket", "app-exit"}));
    EXPECT_TRUE(theRunMacroMap.IsEmpty());
    // Program mode saves no volumes.
    EXPECT_FALSE(std::filesystem::exists(m_group / "VULOCAL.SET"));
}

// The first word would be "warning" outside demo mode, and the active SCP set up by the fixture
// would have sent its packet.
TEST_F(FrameShutDownTest, ProgramModeInDemoModeSkipsTheWarningAndTheScp) {
    Position().SetState(PS_DEMO_MODE);
    EXPECT_TRUE(m_shutDown.ProgramMode());
    EXPECT_EQ(StepsTaken().front(), "stop-sound");
    EXPECT_TRUE(Sent().empty());
}

TEST_F(FrameShutDownTest, OnlyTheFirstWayOutRuns) {
    EXPECT_TRUE(m_shutDown.Exit());
    // Has to be a copy. StepsTaken returns a reference to the live list, which would compare equal
    // to itself even if the later calls added steps.
    const Steps once = StepsTaken();
    EXPECT_FALSE(m_shutDown.Exit());
    EXPECT_FALSE(m_shutDown.Restart());
    EXPECT_FALSE(m_shutDown.ProgramMode());
    EXPECT_EQ(StepsTaken(), once);
    EXPECT_TRUE(m_shutDown.HasBegun());
}

}  // namespace
