/*
 * Runs the console keys for screens, screen groups, window timers, key help, clock and statistics
 * against fake application hosts and compares what they asked for. Keys are built from model data
 * with a test view, pressed through RunKeyPressFlow, and their handlers reach the screens and
 * dialogs through installed hosts that log each request as text. The logs grow until a test clears
 * them, so tests with several cases empty them at the start of each round. The fakes have to stay
 * installed for as long as keys are pressed or notified.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "model/NotificationIds.h"
#include "model/OperatorMessageIds.h"
#include "model/functions/CChangeScreen.h"
#include "model/functions/CChangeScreenGroup.h"
#include "model/functions/COnKeyHelp.h"
#include "model/functions/COpfnMacro.h"
#include "model/functions/CWindowTimer.h"
#include "model/functions/OneFieldPhoneFunctions.h"
#include "model/functions/PlainScreenFunctions.h"
#include "platform/CMessageBoxHost.h"
#include "runtime/keys/console/CChangeScreenHndlr.h"
#include "runtime/keys/console/CStatisticsClearHndlr.h"
#include "runtime/keys/console/CStatisticsPrintHndlr.h"
#include "runtime/keys/console/CWindowTimerHndlr.h"
#include "runtime/keys/core/CKeyFamilyHost.h"
#include "runtime/keys/core/COperatorDialogHost.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/KeyPressFlow.h"
#include "runtime/keys/core/MacroStepContext.h"
#include "runtime/keys/core/MacroStepHandlers.h"
#include "runtime/keys/core/PendingModeFunction.h"
#include "runtime/keys/frame/CRegistryKeyHost.h"
#include "tests/runtime_keys/CKeyHandlerTestFixture.h"
#include "tests/support/CFakeBackgroundDiagnostics.h"
#include "tests/support/CRootFolderGuard.h"
#include "tests/support/CTempDir.h"
#include "tests/support/CTestKeyView.h"

namespace {

// The application's side of the console keys, kept as short texts.
class CConsoleTestScreens : public CKeyFamilyHost {
public:
    // The object is the installed host for as long as it lives. It cannot be copied, because the
    // end of a copy would uninstall the host the test still uses.
    CConsoleTestScreens() { InstallKeyFamilyHost(this); }
    ~CConsoleTestScreens() override { InstallKeyFamilyHost(nullptr); }
    CConsoleTestScreens(const CConsoleTestScreens&) = delete;
    CConsoleTestScreens& operator=(const CConsoleTestScreens&) = delete;

    void ShowScreen(const std::string& name) override { m_calls.push_back("show " + name); }
    void ShowPreviousScreen() override { m_calls.emplace_back("previous"); }
    void HidePopupScreen(CRtFunction* /*key*/) override { m_calls.emplace_back("hide own"); }
    // Logs the request before answering, so an attempt to hide a screen other than Alarm shows up
    // as well, although the answer is false.
    bool HideScreen(const std::string& name) override {
        m_calls.push_back("hide " + name);
        return name == "Alarm";
    }
    // Gives the same name for every key, in upper case, while the window timer in the tests names
    // its screen "Alarm". An exact comparison of the two names would not match them.
    std::string ScreenNameOf(const CRtFunction* /*key*/) override { return "ALARM"; }
    bool IsPopupScreen(std::string_view name) override { return name == "Alarm"; }
    void RedrawPopupScreens() override { m_calls.emplace_back("redraw"); }
    void PostCommand(unsigned id, long value) override {
        m_calls.push_back("post " + std::to_string(id) + ":" + std::to_string(value));
    }
    // Takes any name, so a refusal in the group test has to come from the key before it gets here.
    bool SetCurrentGroup(const std::string& name) override {
        m_calls.push_back("group " + name);
        return true;
    }
    // Only "Phones" has keys. The pointers are not owned: the test that sets them also has to drop
    // them before it destroys the keys.
    std::vector<CRtFunction*> ScreenKeys(const std::string& name) override {
        return name == "Phones" ? m_screenKeys : std::vector<CRtFunction*>{};
    }
    // At most one line name rings at a time, and a test changes it before it sends the ringing
    // notification.
    bool IsLineRingingHere(std::string_view lineName) override { return lineName == m_ringing; }
    // The diagnostics stay a member of this host; the caller gets only a pointer to them.
    CBackgroundDiagnostics* BackgroundDiagnostics() override { return &m_diagnostics; }

    std::vector<std::string> m_calls;
    std::vector<CRtFunction*> m_screenKeys;
    std::string m_ringing;
    CFakeBackgroundDiagnostics m_diagnostics;
};

// The operator dialogs: each answer is set by the test; the texts asked
// for are kept.
class CConsoleTestDialogs : public COperatorDialogHost {
public:
    CConsoleTestDialogs() { InstallOperatorDialogHost(this); }
    ~CConsoleTestDialogs() override { InstallOperatorDialogHost(nullptr); }
    CConsoleTestDialogs(const CConsoleTestDialogs&) = delete;
    CConsoleTestDialogs& operator=(const CConsoleTestDialogs&) = delete;

    // The text is written only for IDOK, so after a cancel the caller's string is as it was. The
    // password flag goes into the log, which lets a test tell a hidden prompt from a plain one.
    int RunTouchKeyboard(std::string_view prompt, bool password, std::string& text) override {
        m_asked.push_back(std::string(prompt) + (password ? " (password)" : ""));
        if (m_answer == IDOK) {
            text = m_typed;
        }
        return m_answer;
    }
    int RunMessageText(std::string_view label, std::string_view text) override {
        m_asked.push_back("help " + std::string(label) + " / " + std::string(text));
        return IDOK;
    }
    int RunSetDateTime() override {
        m_asked.emplace_back("date and time");
        return IDOK;
    }

    // Both answers stay in force until a test changes them, so one setting serves every dialog
    // call that follows.
    int m_answer = IDOK;
    std::string m_typed;
    std::vector<std::string> m_asked;
};

class ConsoleKeysTest : public CKeyHandlerTest {
protected:
    // The binding is overwritten here, whatever the data held, because these keys belong to no
    // card or line. The behaviour goes to the test view; the help key is the one that passes 1
    // instead of the default.
    static std::unique_ptr<CRtFunction> Key(std::unique_ptr<CData> data, int behaviour = 2) {
        data->m_wBindingKind = BIND_NOT_BOUND;
        auto key = std::make_unique<CRtFunction>(std::make_unique<CTestKeyView>(std::move(data), behaviour));
        key->CreateHandler(0);
        return key;
    }
    static std::unique_ptr<CRtFunction> ChangeScreenKey(const std::string& screen,
                                                        const std::string& password) {
        auto data = std::make_unique<CChangeScreen>();
        data->m_strScreenName = screen;
        data->SetPassword(password);
        return Key(std::move(data));
    }
    // Throws std::bad_cast if the key has another kind of view, so a wrong setup fails at once.
    static CTestKeyView& View(const CRtFunction& key) {
        return dynamic_cast<CTestKeyView&>(*key.GetKeyView());
    }
    // Sends the key down and up again. Tests that look at the effect of the down event alone call
    // RunKeyPressFlow themselves.
    static void Press(CRtFunction& key) {
        RunKeyPressFlow({.key = &key, .event = 1});
        RunKeyPressFlow({.key = &key, .event = 0});
    }

    // The registry is declared before the guard that takes its address. Keys are locals of the
    // tests, so they are destroyed while the registry and both fake hosts are still there.
    CRegistryKeyHost m_registry;
    CKeyHandlerHostGuard m_routing{&m_registry};
    CConsoleTestScreens m_screens;
    CConsoleTestDialogs m_dialogs;
};

TEST_F(ConsoleKeysTest, ChangeScreenAsksItsPasswordAndShowsTheScreenOnlyForTheRightOne) {
    struct Case {
        const char* password;
        int answer;
        const char* typed;
        bool shown;
        bool incorrect;
    };
    const Case cases[] = {
        {"", IDOK, "", true, false},              // no password: at once
        {"Secret", IDCANCEL, "", false, false},   // cancelled: nothing
        {"Secret", IDOK, "secret", false, true},  // case matters
        {"Secret", IDOK, "Secret", true, false},
    };
    // Cancelling and typing the wrong text end differently: neither shows the screen, but only the
    // wrong text gives the IncorrectPassword message. "secret" against "Secret" is such a case, so
    // the comparison must not fold case.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.password) + " / " + c.typed);
        m_screens.m_calls.clear();
        m_dialogs.m_asked.clear();
        m_messages.m_codes.clear();
        m_dialogs.m_answer = c.answer;
        m_dialogs.m_typed = c.typed;
        auto key = ChangeScreenKey("Radio", c.password);
        // The lamp is switched on by hand, so finding it at 0 later proves that the handler put
        // the key up.
        View(*key).m_nState = 1;
        RunKeyPressFlow({.key = key.get(), .event = 1});

        EXPECT_EQ(m_dialogs.m_asked.size(), std::string(c.password).empty() ? 0U : 1U);
        if (!m_dialogs.m_asked.empty()) {
            EXPECT_EQ(m_dialogs.m_asked.front(), "Enter Password (password)");
        }
        EXPECT_EQ(m_screens.m_calls,
                  c.shown ? std::vector<std::string>{"show Radio"} : std::vector<std::string>{});
        EXPECT_EQ(m_messages.m_codes,
                  c.incorrect ? std::vector<int>{OperatorMessageId::IncorrectPassword} : std::vector<int>{});
        if (c.shown) {
            EXPECT_EQ(View(*key).m_nState, 0) << "the key goes up once the screen changed";
        }
    }
}

TEST_F(ConsoleKeysTest, ChangeScreenFlashesWhileAPhoneOnItsScreenRings) {
    auto data = std::make_unique<CPhoneCell>();
    data->m_strLineName = "Line 1";
    auto phone = Key(std::move(data));
    // A key that is neither a phone nor a channel cell; the collection has to pass over it, which
    // is why one phone cell is expected from two keys.
    auto other = Key(std::make_unique<CStatisticsSet>());
    m_screens.m_screenKeys = {phone.get(), other.get()};
    auto key = ChangeScreenKey("Phones", "");
    auto elsewhere = ChangeScreenKey("Radio", "");
    auto& handler = dynamic_cast<CChangeScreenHndlr&>(*key->GetHandler());
    // Collecting comes after m_screenKeys is filled, because the handler gets the keys of its
    // screen from the host at this point. The key for "Radio" is not asked to collect, and its
    // screen has no keys anyway.
    handler.CollectCellHandlers();
    EXPECT_EQ(handler.PhoneCells().size(), 1U);
    EXPECT_TRUE(handler.ChannelCells().empty());

    // The notification says only that ringing changed, so the host's state has to be set first;
    // the key then asks about the lines of its collected phones.
    m_screens.m_ringing = "Line 1";
    NotifyHandlers(CChangeScreenHndlr::kFunctionType, 0, CChangeScreenHndlr::kRingingChanged, nullptr);
    EXPECT_EQ(View(*key).m_nFlashing, 1);
    EXPECT_EQ(View(*elsewhere).m_nFlashing, 0) << "a screen not open never flashes";

    // A call light report with no channel cell on the screen leaves it.
    NotifyHandlers(CChangeScreenHndlr::kFunctionType, 0, CChangeScreenHndlr::kCallLightChanged, nullptr);
    // Still 1 because the line goes on ringing: a call light report must not clear the flashing
    // that ringing has set.
    EXPECT_EQ(View(*key).m_nFlashing, 1);

    m_screens.m_ringing.clear();
    NotifyHandlers(CChangeScreenHndlr::kFunctionType, 0, CChangeScreenHndlr::kRingingChanged, nullptr);
    EXPECT_EQ(View(*key).m_nFlashing, 0);

    // The phone key goes: the next report does not ask it.
    m_screens.m_screenKeys.clear();
    phone.reset();
    m_screens.m_ringing = "Line 1";
    NotifyHandlers(CChangeScreenHndlr::kFunctionType, 0, CChangeScreenHndlr::kRingingChanged, nullptr);
    EXPECT_EQ(View(*key).m_nFlashing, 0);
}

TEST_F(ConsoleKeysTest, ChangeScreenGroupTakesOnlyAnExistingGroupFolder) {
    CTempDir root;
    // Declared after the temporary folder and so destroyed before it: the guard ends while the
    // folder it points to still exists.
    CRootFolderGuard rootGuard(root.Path());
    std::filesystem::create_directories(root / "GROUPS" / "Night");
    // This folder exists but lies outside GROUPS. "../Elsewhere" therefore names a real directory,
    // and "Night/.." leads back to GROUPS itself, so checking that the path exists is not enough
    // to refuse them.
    std::filesystem::create_directories(root / "Elsewhere");
    struct Case {
        const char* group;
        bool taken;
    };
    const Case cases[] = {
        {"Night", true}, {"Day", false}, {"", false}, {"../Elsewhere", false}, {"Night/..", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        m_screens.m_calls.clear();
        m_messages.m_codes.clear();
        auto data = std::make_unique<CChangeScreenGroup>();
        data->m_strScreenGroup = c.group;
        auto key = Key(std::move(data));
        RunKeyPressFlow({.key = key.get(), .event = 1});
        if (c.taken) {
            // The group has to be set before the command is posted; the comparison of the whole
            // list fixes that order.
            EXPECT_EQ(m_screens.m_calls, (std::vector<std::string>{"group Night", "post 32888:0"}));
            EXPECT_TRUE(m_messages.m_codes.empty());
        } else {
            EXPECT_TRUE(m_screens.m_calls.empty());
            EXPECT_EQ(m_messages.m_codes, std::vector<int>{OperatorMessageId::ScreenGroupNotFound});
        }
    }
}

TEST_F(ConsoleKeysTest, WindowDoneHidesItsScreenAndStopsItsTimersSound) {
    auto timerData = std::make_unique<CWindowTimer>();
    // The interval is far below the ten ticks that follow, so the timer has run out by the end of
    // the loop.
    timerData->m_dwInterval = 1;
    timerData->m_strScreenName = "Alarm";
    auto timer = Key(std::move(timerData));
    RunKeyPressFlow({.key = timer.get(), .event = 1});
    for (int i = 0; i < 10; ++i) {
        TickWindowTimers();
    }
    auto& timerHandler = dynamic_cast<CWindowTimerHndlr&>(*timer->GetHandler());
    // The sound has to be on at this point, or the check that the done key stops it would pass
    // without proving anything.
    ASSERT_TRUE(timerHandler.IsSounding());

    auto done = Key(std::make_unique<CWindowDone>());
    // Drops whatever the timer has logged so far, so the list below holds only the requests of the
    // done key.
    m_screens.m_calls.clear();
    RunKeyPressFlow({.key = done.get(), .event = 1});
    EXPECT_EQ(m_screens.m_calls, std::vector<std::string>{"hide own"});
    EXPECT_FALSE(timerHandler.IsSounding());
    EXPECT_EQ(View(*done).m_nState, 0);
}

TEST_F(ConsoleKeysTest, WindowDoneRunByAMacroStepHidesTheScreenTheStepNames) {
    auto stepData = std::make_unique<CWindowDone>();
    // Set by hand because the data goes into a macro step and not through the Key helper.
    stepData->m_wBindingKind = BIND_NOT_BOUND;
    COpfnMacro step;
    step.m_pFunction = std::move(stepData);
    // The handler exists only once the step has built it, so this comes before GetStepHandler.
    // Both checks stop the test, as the loop uses the pointer.
    ASSERT_TRUE(step.BuildHandler());
    CKeyPressHndlr* handler = GetStepHandler(step);
    ASSERT_NE(handler, nullptr);

    struct Case {
        const char* screen;
        int result;
        std::vector<std::string> calls;
    };
    const Case cases[] = {{"Alarm", 1, {"hide Alarm"}}, {"Gone", 1, {"hide Gone"}}, {"", 0, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        m_screens.m_calls.clear();
        step.m_strScreenText = c.screen;
        // Makes the step current for this round. OnKey is given no key, so the handler can take
        // the screen name only from the current step.
        CMacroStepScope scope(&step);
        // "Gone" still returns 1 although the fake answers false for it: the step counts as done
        // once the hide was requested, whether or not the screen was up.
        EXPECT_EQ(handler->OnKey(nullptr, 1, nullptr, 0), c.result);
        EXPECT_EQ(m_screens.m_calls, c.calls);
    }
}

TEST_F(ConsoleKeysTest, OnKeyHelpShowsTheTouchedKeysTextsAndStillChangesScreens) {
    auto help = Key(std::make_unique<COnKeyHelp>(), 1);
    auto change = ChangeScreenKey("Radio", "");
    // Each control character becomes one space in the help label, so the \r\n turns into the two
    // spaces of "Radio  Screen".
    View(*change).m_strCaption = "Radio\r\nScreen";
    View(*change).m_strKeyName = "Shows the radio screen";
    auto statistics = Key(std::make_unique<CStatisticsSet>());
    View(*statistics).m_strCaption = "Stats";

    // The down event makes the help key the pending mode function, and from then on presses of
    // other keys are diverted to it.
    RunKeyPressFlow({.key = help.get(), .event = 1});
    ASSERT_EQ(GetPendingModeFunction(), help.get());
    // Press sends both a down and an up event, yet each key gives a single help entry, so only one
    // of the two events may ask for the text.
    Press(*change);
    Press(*statistics);
    EXPECT_EQ(m_dialogs.m_asked,
              (std::vector<std::string>{"help Radio  Screen / Shows the radio screen", "help Stats / "}));
    EXPECT_EQ(m_screens.m_calls, std::vector<std::string>{"show Radio"})
        << "the screen key acts, the statistics key does not";

    // The help key touched again ends the mode; keys act again.
    RunKeyPressFlow({.key = help.get(), .event = 0});
    EXPECT_EQ(GetPendingModeFunction(), nullptr);
    Press(*statistics);
    EXPECT_EQ(m_screens.m_calls.back(), "post 32903:0");
}

TEST_F(ConsoleKeysTest, ClockStatisticsAndPreviousScreenKeys) {
    auto clock = Key(std::make_unique<CDateTimeSet>());
    // Starts lit, so the 0 checked below shows that the key went up again after the dialog.
    View(*clock).m_nState = 1;
    RunKeyPressFlow({.key = clock.get(), .event = 1});
    EXPECT_EQ(m_dialogs.m_asked, std::vector<std::string>{"date and time"});
    EXPECT_EQ(View(*clock).m_nState, 0);

    auto previous = Key(std::make_unique<CChangeScreenPrevious>());
    Press(*previous);
    auto interval = Key(std::make_unique<CStatisticsSet>());
    Press(*interval);
    // The log is not cleared between the three presses, so this comparison also fixes the order of
    // their requests.
    EXPECT_EQ(m_screens.m_calls, (std::vector<std::string>{"redraw", "previous", "post 32903:0"}));

    auto clear = Key(std::make_unique<CStatisticsClear>());
    auto print = Key(std::make_unique<CStatisticsPrint>());
    // The long press is called directly on the handlers, without the press flow or any waiting. A
    // handler that is not a CSustainKeyPressHndlr would make the cast throw.
    dynamic_cast<CSustainKeyPressHndlr&>(*clear->GetHandler()).OnLongPress();
    dynamic_cast<CSustainKeyPressHndlr&>(*print->GetHandler()).OnLongPress();
    EXPECT_EQ(m_screens.m_diagnostics.Calls(), (std::vector<std::string>{"clear", "print"}));
}

TEST_F(ConsoleKeysTest, DialogsWithoutTheProgramAreAskedByIdAndCancelled) {
    // With no host installed, OperatorDialogHost still returns an object that can be called. It
    // answers IDCANCEL and leaves the caller's values alone, so "kept" and 7 have to come back
    // unchanged and a key needs no null check.
    InstallOperatorDialogHost(nullptr);
    std::string text = "kept";
    EXPECT_EQ(OperatorDialogHost().RunTouchKeyboard("Enter Password", true, text), IDCANCEL);
    EXPECT_EQ(text, "kept");
    uint16_t group = 7;
    EXPECT_EQ(OperatorDialogHost().RunGroupSelect(group), IDCANCEL);
    EXPECT_EQ(group, 7);
    // Puts the fixture's dialogs back, so the state matches what the fixture set up when its
    // members are destroyed.
    InstallOperatorDialogHost(&m_dialogs);
}

}  // namespace
