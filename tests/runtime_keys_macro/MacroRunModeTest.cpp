#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/FunctionFactory.h"
#include "model/MacroMaps.h"
#include "model/functions/CChangeScreen.h"
#include "model/functions/CMacroTimeDelay.h"
#include "model/functions/COpfnMacro.h"
#include "model/functions/PlainScreenFunctions.h"
#include "model/macros/CMacroRunModeItem.h"
#include "platform/CMessageBoxHost.h"
#include "runtime/keys/core/CKeyFamilyHost.h"
#include "runtime/keys/core/COperatorDialogHost.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/KeyPressFlow.h"
#include "runtime/keys/core/PendingModeFunction.h"
#include "runtime/keys/frame/CRegistryKeyHost.h"
#include "runtime/keys/macro/CMacroRecording.h"
#include "runtime/keys/macro/CMacroRunModeHndlr.h"
#include "tests/runtime_keys/CKeyHandlerTestFixture.h"
#include "tests/support/CTempDir.h"
#include "tests/support/CTestKeyView.h"

namespace {

// What the keys run by the macros ask of the program, as short texts.
class CRunModeTestScreens : public CKeyFamilyHost {
public:
    CRunModeTestScreens() { InstallKeyFamilyHost(this); }
    ~CRunModeTestScreens() override { InstallKeyFamilyHost(nullptr); }
    CRunModeTestScreens(const CRunModeTestScreens&) = delete;
    CRunModeTestScreens& operator=(const CRunModeTestScreens&) = delete;
    void ShowScreen(const std::string& name) override { m_calls.push_back("show " + name); }
    void PostCommand(unsigned id, long /*value*/) override {
        m_calls.push_back("post " + std::to_string(id));
    }
    std::vector<std::string> m_calls;
};

// The macro list: answers in turn; "insert" copies the recorded steps into
// the key's macro, as its Insert Below does, and every close empties the
// recorder.
class CRunModeTestList : public COperatorDialogHost {
public:
    CRunModeTestList() { InstallOperatorDialogHost(this); }
    ~CRunModeTestList() override { InstallOperatorDialogHost(nullptr); }
    CRunModeTestList(const CRunModeTestList&) = delete;
    CRunModeTestList& operator=(const CRunModeTestList&) = delete;
    int RunMacroList(COpfnMacroArray& steps, COpfnMacroArray& recorder) override {
        ++m_opened;
        for (const auto& recorded : recorder.m_steps) {
            auto copy = std::make_unique<COpfnMacro>();
            copy->CopyFrom(*recorded);
            if (copy->BuildHandler()) {
                steps.m_steps.push_back(std::move(copy));
            }
        }
        recorder.DeleteAll();
        const int answer = m_answers.empty() ? IDOK : m_answers.front();
        if (!m_answers.empty()) {
            m_answers.erase(m_answers.begin());
        }
        return answer;
    }
    std::vector<int> m_answers;
    int m_opened = 0;
};

class MacroRunModeTest : public CKeyHandlerTest {
protected:
    MacroRunModeTest() {
        theRunMacroMap.RemoveAll();
        m_frame.m_groupFolder = m_group.Path();
    }
    ~MacroRunModeTest() override { theRunMacroMap.RemoveAll(); }

    static std::unique_ptr<CRtFunction> Key(std::unique_ptr<CData> data, const std::string& caption) {
        data->m_wBindingKind = BIND_NOT_BOUND;
        auto view = std::make_unique<CTestKeyView>(std::move(data), 2);
        view->m_strCaption = caption;
        auto key = std::make_unique<CRtFunction>(std::move(view));
        key->CreateHandler(0);
        return key;
    }
    static CMacroRunModeHndlr& RunMode(const CRtFunction& key) {
        return dynamic_cast<CMacroRunModeHndlr&>(*key.GetHandler());
    }
    static void Touch(CRtFunction& key) {
        RunKeyPressFlow({.key = &key, .event = 1});
        RunKeyPressFlow({.key = &key, .event = 0});
    }

    CTempDir m_group;
    CRegistryKeyHost m_registry;
    CKeyHandlerHostGuard m_routing{&m_registry};
    CRunModeTestScreens m_screens;
    CRunModeTestList m_list;
    CStatisticsSet m_stats;
};

TEST_F(MacroRunModeTest, RecordsTheKeysTouchedAndReplaysThemOnAShortPress) {
    auto macro = Key(CreateFunctionObject(CMacroRunModeHndlr::kFunctionType), "Night");
    auto interval = Key(std::make_unique<CStatisticsSet>(), "Stats");
    auto change = std::make_unique<CChangeScreen>();
    change->m_strScreenName = "Radio";
    auto screen = Key(std::move(change), "Radio");

    // Nothing recorded yet: a short press does nothing.
    RunMode(*macro).OnShortPress(nullptr, 0, nullptr, 0);
    EXPECT_TRUE(m_screens.m_calls.empty());

    // "Start List": the keys touched now are recorded, not acted on; a
    // screen key still changes the screen.
    m_list.m_answers = {COperatorDialogHost::kStartList, IDOK};
    RunMode(*macro).OnLongPress();
    ASSERT_TRUE(ThePositionRuntime().Part<CMacroRecording>().IsRecording());
    ASSERT_EQ(GetPendingModeFunction(), macro.get());
    Touch(*interval);
    Touch(*screen);
    EXPECT_EQ(m_screens.m_calls, std::vector<std::string>{"show Radio"});

    // The key itself ends the recording; the list opens again and takes the
    // recorded steps; closing it saves the group's run-mode macros.
    RunKeyPressFlow({.key = macro.get(), .event = 1});
    RunKeyPressFlow({.key = macro.get(), .event = 0});
    EXPECT_FALSE(ThePositionRuntime().Part<CMacroRecording>().IsRecording());
    EXPECT_EQ(GetPendingModeFunction(), nullptr);
    EXPECT_EQ(m_list.m_opened, 2);
    ASSERT_NE(RunMode(*macro).GetItem(), nullptr);
    EXPECT_EQ(RunMode(*macro).GetItem()->m_steps.size(), 2U);
    EXPECT_TRUE(std::filesystem::exists(m_group / CMacroRunModeHndlr::kFileName));

    m_screens.m_calls.clear();
    RunMode(*macro).OnShortPress(nullptr, 0, nullptr, 0);
    EXPECT_EQ(m_screens.m_calls, (std::vector<std::string>{"post 32903", "show Radio"}));
}

// A replay whose time delay step waits: what is served meanwhile ends the
// program, drops the group's macros or long-presses the key. The replay
// stops after the delay (the screen step never runs, nothing freed is
// touched), and the list does not open over the steps being run.
TEST_F(MacroRunModeTest, WhatHappensDuringADelayStopsTheReplaySafely) {
    struct Case {
        const char* name;
        std::function<void(CMacroRunModeHndlr&)> meanwhile;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"exit", [](CMacroRunModeHndlr&) { QCoreApplication::exit(0); }, {"post 32903"}},
        {"dropped", [](CMacroRunModeHndlr&) { theRunMacroMap.RemoveAll(); }, {"post 32903"}},
        {"long press", [](CMacroRunModeHndlr& key) { key.OnLongPress(); }, {"post 32903", "show Radio"}},
    };
    for (const Case& c : cases) {
        auto item = std::make_unique<CMacroRunModeItem>();
        CMacroTimeDelay wait;
        wait.m_fDelay = 0.3F;
        CChangeScreen change;
        change.m_strScreenName = "Radio";
        for (const CData* function : {static_cast<const CData*>(&m_stats), static_cast<const CData*>(&wait),
                                      static_cast<const CData*>(&change)}) {
            auto step = std::make_unique<COpfnMacro>();
            ASSERT_TRUE(step->BuildHandler(function));
            item->Add(std::move(step));
        }
        theRunMacroMap.SetAt("Night", std::move(item));
        auto macro = Key(CreateFunctionObject(CMacroRunModeHndlr::kFunctionType), "Night");
        m_screens.m_calls.clear();
        m_list.m_opened = 0;

        QTimer::singleShot(50, [&c, &macro] { c.meanwhile(RunMode(*macro)); });
        const auto start = std::chrono::steady_clock::now();
        RunMode(*macro).OnShortPress(nullptr, 0, nullptr, 0);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << c.name;
        EXPECT_EQ(m_screens.m_calls, c.calls) << c.name;
        EXPECT_EQ(m_list.m_opened, 0) << c.name;
        // The exit asked of the event loops is spent, as the program's main
        // loop would spend it.
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
        theRunMacroMap.RemoveAll();
    }
}

}  // namespace
