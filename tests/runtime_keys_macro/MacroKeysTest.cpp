/*
 * Checks how macro keys run their steps, from a single step up to a whole key press. RunStep is
 * first driven alone with a recording handler; then design-mode keys are built from step lists and
 * pressed through RunKeyPressFlow, and last the time delay runs on a simulated clock. The pending
 * mode function ties these together: it names the macro key whose last step is still held, and
 * must be null again once that key is released or destroyed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/functions/CMacroDesignMode.h"
#include "model/functions/CMacroTimeDelay.h"
#include "model/functions/COpfnMacro.h"
#include "platform/TickCount.h"
#include "runtime/keys/core/CKeyPressHndlr.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/KeyPressFlow.h"
#include "runtime/keys/core/MacroRunner.h"
#include "runtime/keys/core/MacroStepContext.h"
#include "runtime/keys/core/MacroStepHandlers.h"
#include "runtime/keys/core/PendingModeFunction.h"
#include "runtime/keys/macro/CMacroDesignModeHndlr.h"
#include "runtime/keys/macro/CMacroTimeDelayHndlr.h"
#include "tests/runtime_keys/CKeyHandlerTestFixture.h"
#include "tests/support/CTestKeyView.h"

namespace {

constexpr uint16_t kPlainType = 200;  // a type without a handler class of its own

// A step handler that records what the runner does to it: "C1" CanPress
// with code 1, "K-1" OnKey with event -1, ...
class CMacroTestStep : public CKeyPressHndlr {
public:
    int IsEnabled() override { return m_latching ? 1 : 0; }
    // Logs before it answers, so a refused press still leaves its "C" entry and a test can see
    // that no "K" followed.
    int CanPress(int& event) override {
        m_log.push_back("C" + std::to_string(event));
        return m_refuse ? 0 : 1;
    }
    int OnKey(CKeyView*, int event, CCanvas*, int) override {
        m_log.push_back("K" + std::to_string(event));
        return 1;
    }
    bool m_latching = false;
    bool m_refuse = false;
    std::vector<std::string> m_log;
};

// The step gets function data but no handler; that is made later, when the macro key creates its
// own handler.
std::unique_ptr<COpfnMacro> Step(uint16_t type, const std::string& caption = "") {
    auto step = std::make_unique<COpfnMacro>();
    step->m_pFunction = std::make_unique<CData>(type, nullptr, 0xFFFF);
    step->m_strCaption = caption;
    return step;
}

class MacroKeysTest : public CKeyHandlerTest {
protected:
    // The pending function is shared by the whole process, so a test that ends with a step still
    // held must not pass it on to the next one.
    ~MacroKeysTest() override { SetPendingModeFunction(nullptr); }

    // Builds a key that owns its view, which in turn owns the macro data. CreateHandler also
    // flattens the step list and gives the steps their handlers, so steps must be added before
    // this call and read back through Data() after it.
    static std::unique_ptr<CRtFunction> DesignKey(std::unique_ptr<CMacroDesignMode> data) {
        data->m_wBindingKind = BIND_NOT_BOUND;
        auto key = std::make_unique<CRtFunction>(std::make_unique<CTestKeyView>(std::move(data), 1));
        key->CreateHandler(0);
        return key;
    }
    static CMacroDesignMode& Data(const CRtFunction& key) {
        return dynamic_cast<CMacroDesignMode&>(*key.GetKeyView()->GetFunctionData());
    }
    CMacroTestStep m_step;
    COpfnMacro m_stepData;
};

TEST_F(MacroKeysTest, StepIsPressedAndReleasedLikeAKey) {
    struct Case {
        const char* name;
        bool latching;
        bool withMacroKey;
        int result;
        std::vector<std::string> log;
    };
    // The result is 1 when the step was pressed and released, and 0 when no release was sent. A
    // held last step is still asked CanPress with 0, hence "C0", but gets no "K0": its release
    // waits for the macro key.
    const Case cases[] = {
        {"plain", false, false, 1, {"C1", "K1", "C0", "K0"}},
        {"latching: one press with -1, no release", true, false, 0, {"C-1", "K-1"}},
        {"last step of a macro stays pressed", false, true, 0, {"C1", "K1", "C0"}},
    };
    CMacroTestStep macroKey;
    CRtFunction macroFunction;
    // A held step makes the macro key's function pending, so the key handler needs a function
    // attached for the check below to find.
    macroKey.Attach(&macroFunction);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_step.m_log.clear();
        m_step.m_latching = c.latching;
        auto data = std::make_unique<CData>(kPlainType, nullptr, 0xFFFF);
        m_step.m_pFunctionData = data.get();
        EXPECT_EQ(RunStep(m_step, c.withMacroKey ? &macroKey : nullptr, m_stepData), c.result);
        EXPECT_EQ(m_step.m_log, c.log);
        EXPECT_EQ(GetPendingModeFunction(), c.withMacroKey ? &macroFunction : nullptr);
        SetPendingModeFunction(nullptr);
        // The handler is shared by the cases while the data belongs to this one, so the pointer is
        // cleared before the data is freed.
        m_step.m_pFunctionData = nullptr;
    }
}

TEST_F(MacroKeysTest, RefusedStepStopsTheRun) {
    auto data = std::make_unique<CData>(kPlainType, nullptr, 0xFFFF);
    m_step.m_pFunctionData = data.get();
    m_step.m_refuse = true;
    // A refusal gives -1, apart from the 0 of a step that is merely not released, and OnKey is
    // never reached.
    EXPECT_EQ(RunStep(m_step, nullptr, m_stepData), -1);
    EXPECT_EQ(m_step.m_log, (std::vector<std::string>{"C1"}));
    m_step.m_pFunctionData = nullptr;
}

TEST_F(MacroKeysTest, NestedDesignMacrosRunInPlaceAndRunModeStepsAreDropped) {
    auto inner = std::make_unique<CMacroDesignMode>();
    inner->m_macro.Add(Step(kPlainType, "B"));
    inner->m_macro.Add(Step(CMacroDesignModeHndlr::kTypeRunMode, "recorded"));
    inner->m_macro.Add(Step(kPlainType, "C"));
    auto outer = std::make_unique<CMacroDesignMode>();
    outer->m_macro.Add(Step(kPlainType, "A"));
    auto nested = std::make_unique<COpfnMacro>();
    // The nested macro is replaced by its own steps at the same place: A, [B, recorded, C], an
    // empty step and D come out as A, B, C, D.
    nested->m_pFunction = std::move(inner);
    outer->m_macro.Add(std::move(nested));
    outer->m_macro.Add(std::make_unique<COpfnMacro>());  // no function data
    outer->m_macro.Add(Step(kPlainType, "D"));

    auto key = DesignKey(std::move(outer));
    std::vector<std::string> captions;
    for (const auto& step : Data(*key).m_macro.m_steps) {
        captions.push_back(step->m_strCaption);
        EXPECT_NE(GetStepHandler(*step), nullptr) << step->m_strCaption;
    }
    EXPECT_EQ(captions, (std::vector<std::string>{"A", "B", "C", "D"}));
}

TEST_F(MacroKeysTest, LastStepIsHeldUntilTheMacroKeyIsLetGo) {
    auto data = std::make_unique<CMacroDesignMode>();
    data->m_macro.Add(Step(kPlainType, "A"));
    data->m_macro.Add(Step(kPlainType, "B"));
    auto key = DesignKey(std::move(data));
    auto* handler = dynamic_cast<CMacroDesignModeHndlr*>(key->GetHandler());
    ASSERT_NE(handler, nullptr);

    RunKeyPressFlow({.key = key.get(), .event = 1});
    // Steps count from 0: A has been pressed and released, and B at index 1 is the current one,
    // still down.
    EXPECT_EQ(handler->GetCurrentStep(), 1);
    EXPECT_EQ(GetPendingModeFunction(), key.get()) << "the last step is still pressed";
    // The handler belongs to the step inside the key, so this pointer is good only while the key
    // lives.
    CKeyPressHndlr* last = GetStepHandler(*Data(*key).m_macro.GetAt(1));
    EXPECT_EQ(last->GetOnFlag(), 1);

    RunKeyPressFlow({.key = key.get(), .event = 0});
    EXPECT_EQ(handler->GetCurrentStep(), -1);
    EXPECT_EQ(GetPendingModeFunction(), nullptr);
    EXPECT_EQ(last->GetOnFlag(), 0) << "the key's release lets the step go";
}

TEST_F(MacroKeysTest, MacroKeyThatGoesLetsItsPressedStepGo) {
    auto data = std::make_unique<CMacroDesignMode>();
    data->m_macro.Add(Step(kPlainType, "A"));
    auto key = DesignKey(std::move(data));
    RunKeyPressFlow({.key = key.get(), .event = 1});
    // Without a pending key here, the null check after the reset would pass without showing
    // anything.
    ASSERT_EQ(GetPendingModeFunction(), key.get());
    // The key is destroyed with no release event, so its destruction alone has to clear the
    // pending function.
    key.reset();
    EXPECT_EQ(GetPendingModeFunction(), nullptr);
}

TEST_F(MacroKeysTest, TimeDelayWaitsAtLeastOnePass) {
    // Every read of the clock moves it on one pass.
    uint32_t now = 0;
    // The source refers to the local variable now, so it must be removed before the test returns.
    // Moving the clock on at each read also lets the wait end without real time passing.
    SetTickSource([&now] {
        const uint32_t read = now;
        now += CMacroTimeDelayHndlr::kPassMs;
        return read;
    });
    struct Case {
        float seconds;
        uint32_t passes;
    };
    for (const Case& c : {Case{0.0F, 1}, Case{0.25F, 3}}) {
        now = 0;
        CMacroTimeDelay delay;
        delay.m_fDelay = c.seconds;
        CMacroTimeDelayHndlr handler;
        handler.m_pFunctionData = &delay;
        COpfnMacro step;
        const CMacroStepScope scope(&step);
        handler.OnKey(nullptr, 1, nullptr, 0);
        // The clock divided by the pass length gives the number of reads, and the first read only
        // marks the start. No delay takes 2 reads, so 2 - 1 = 1 pass; 0.25 seconds takes 4, so 3
        // passes.
        EXPECT_EQ(now / CMacroTimeDelayHndlr::kPassMs - 1, c.passes) << c.seconds;
        handler.m_pFunctionData = nullptr;
    }
    SetTickSource(nullptr);
}

}  // namespace
