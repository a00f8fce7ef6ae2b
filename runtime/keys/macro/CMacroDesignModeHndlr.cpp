/*
 * Runs a list of macro steps from one key and remembers the step that is left pressed. InitHandler
 * turns the designed steps into a flat list with handlers, and a press runs that list through
 * OnOtherKey. The index of the current step, -1 for none, decides whether the next call runs the
 * macro or ends the mode. EndMode and the destructor both let the current step go through
 * ReleaseCurrentStep.
 */
#include "runtime/keys/macro/CMacroDesignModeHndlr.h"

#include <memory>
#include <utility>
#include <vector>

#include "model/FunctionTypeIds.h"
#include "model/functions/CMacroDesignMode.h"
#include "model/functions/COpfnMacro.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/HandlerRegistries.h"
#include "runtime/keys/core/MacroRunner.h"
#include "runtime/keys/core/MacroStepContext.h"
#include "runtime/keys/core/MacroStepHandlers.h"
#include "runtime/keys/core/PendingModeFunction.h"

IMPLEMENT_SERIAL_CLASS(CMacroDesignModeHndlr, CKeyPressHndlr, 0)

namespace {

// Appends copies of the steps, the steps of nested design-mode macros in
// their place; run-mode steps and steps without function data are left out.
void Flatten(const COpfnMacroArray& macro, std::vector<std::unique_ptr<COpfnMacro>>& out, int depth) {
    constexpr int kMaxDepth = 16;  // a macro that holds itself ends here
    for (const auto& step : macro.m_steps) {
        if (step == nullptr || step->m_pFunction == nullptr) {
            continue;
        }
        const int type = step->m_pFunction->FunctionTypeId();
        if (type == CMacroDesignModeHndlr::kFunctionType) {
            const auto* nested = dynamic_cast<const CMacroDesignMode*>(step->m_pFunction.get());
            // The top list has depth 0, so lists down to depth 16 are taken in and a macro nested
            // deeper is dropped.
            if (nested != nullptr && depth < kMaxDepth) {
                Flatten(nested->m_macro, out, depth + 1);
            }
            continue;
        }
        if (type == FunctionTypeId::MacroRunMode) {
            continue;
        }
        auto copy = std::make_unique<COpfnMacro>();
        copy->CopyFrom(*step);
        out.push_back(std::move(copy));
    }
}

}  // namespace

CMacroDesignModeHndlr::CMacroDesignModeHndlr() = default;

CMacroDesignModeHndlr::~CMacroDesignModeHndlr() {
    // The step must go first, as its release needs the handler freed below. The token expires
    // next, so a run still waiting can tell that the key is gone.
    ReleaseCurrentStep();
    m_alive.reset();
    if (CMacroDesignMode* data = Data(); data != nullptr) {
        for (auto& step : data->m_macro.m_steps) {
            if (step != nullptr) {
                step->FreeHandler();
            }
        }
    }
}

CMacroDesignMode* CMacroDesignModeHndlr::Data() const {
    return dynamic_cast<CMacroDesignMode*>(m_pFunctionData);
}

void CMacroDesignModeHndlr::RegisterHandler() {
    if (const std::string caption = GetKeyCaptionText(); !caption.empty()) {
        NamedMacroRegistry().Set(caption, this);
    }
    CKeyPressHndlr::RegisterHandler();
}

void CMacroDesignModeHndlr::InitHandler() {
    m_nCurrent = -1;
    CMacroDesignMode* data = Data();
    if (data == nullptr) {
        return;
    }
    std::vector<std::unique_ptr<COpfnMacro>> steps;
    // The copies must be complete before DeleteAll, which removes the steps they are taken from.
    Flatten(data->m_macro, steps, 0);
    data->m_macro.DeleteAll();
    for (auto& step : steps) {
        if (step->BuildHandler()) {
            data->m_macro.Add(std::move(step));
        }
    }
}

int CMacroDesignModeHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    if (CKeyPressHndlr::OnKey(view, event, dc, viewResult) == 0 || Data() == nullptr) {
        return 0;
    }
    if (event == 1) {
        // A press starts afresh: with -1 set, OnOtherKey takes its run branch and not the one that
        // ends the mode.
        m_nCurrent = -1;
        OnOtherKey(nullptr, event, dc, 0);
    } else if (event == 0 && m_nCurrent < 0 && GetPendingModeFunction() == m_pRtFunction) {
        // The pending mode is cleared only while this key holds it, so another key's mode is left
        // alone.
        SetPendingModeFunction(nullptr);
    }
    return 1;
}

int CMacroDesignModeHndlr::OnOtherKey(CRtFunction* /*other*/, int /*event*/, CCanvas* /*dc*/, int /*value*/) {
    CMacroDesignMode* data = Data();
    if (data == nullptr) {
        return 0;
    }
    if (m_nCurrent < 0) {
        // Held on the stack, because a step can destroy this object during the run and m_alive
        // with it.
        const std::weak_ptr<void> alive = m_alive;
        const int reached = RunSteps(data->m_macro, this, &alive);
        if (alive.expired()) {
            // No member may be touched from here on; OnKey likewise just returns after this call.
            return 1;  // the key went during the run
        }
        m_nCurrent = reached;
        if (reached < 0) {
            EndMode(kFunctionType, 0, this);
        } else if (GetPendingModeFunction() != m_pRtFunction) {
            // Forgetting the index keeps a later EndMode from releasing a step that is no longer
            // held.
            m_nCurrent = -1;  // nothing was left pressed
        }
        return 1;
    }
    EndMode(kFunctionType, 0, this);
    return 1;
}

void CMacroDesignModeHndlr::ReleaseCurrentStep() {
    CMacroDesignMode* data = Data();
    // The index is reset before the handler is called, so a nested call finds no current step and
    // the release is sent once.
    const int current = std::exchange(m_nCurrent, -1);
    if (data == nullptr || current < 0 || static_cast<size_t>(current) >= data->m_macro.GetSize()) {
        return;
    }
    COpfnMacro* step = data->m_macro.GetAt(static_cast<size_t>(current));
    CKeyPressHndlr* handler = step != nullptr ? GetStepHandler(*step) : nullptr;
    if (handler == nullptr) {
        return;
    }
    const CMacroStepScope scope(step);
    int code = 0;
    // The answer and the code are ignored: the release below is sent whatever CanPress returns.
    handler->CanPress(code);
    handler->OnKey(nullptr, 0, nullptr, 0);
}

void CMacroDesignModeHndlr::EndMode(int functionType, int state, CKeyPressHndlr* source) {
    // The held step is released while the mode is still on, before the base class ends it and the
    // key goes off.
    ReleaseCurrentStep();
    CKeyPressHndlr::EndMode(functionType, state, source);
    SetKeyState(0, nullptr, 1);
}
