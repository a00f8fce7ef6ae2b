#include "runtime/keys/core/MacroStepHandlers.h"

#include <memory>
#include <string>

#include "model/RuntimeServices.h"
#include "model/functions/COpfnMacro.h"
#include "model/functions/COpfnMacroArray.h"
#include "platform/Log.h"
#include "runtime/keys/core/CKeyPressHndlr.h"
#include "runtime/keys/core/CKeyView.h"
#include "runtime/keys/core/CLoadedService.h"
#include "runtime/keys/core/CRtFunction.h"

CKeyPressHndlr* GetStepHandler(const COpfnMacro& step) {
    const auto* owner = DynamicDowncast<CRtFunction>(step.GetHandlerOwner());
    return owner != nullptr ? owner->GetHandler() : nullptr;
}

int AddKeySteps(COpfnMacroArray& macro, const CRtFunction* key) {
    const CKeyView* view = key != nullptr ? key->GetKeyView() : nullptr;
    if (view == nullptr || view->GetFunctionData() == nullptr) {
        return -1;
    }
    return macro.AddKeySteps(
        {view->GetFunctionData(), view->GetCaption(), view->GetKeyName(), view->GetScreenTitle()});
}

namespace {

// Builds a step's handler as a key without a view: a runtime function
// creates the handler of the step's function type; the handler then takes
// the step's function object, registers, leaves the registries by function
// type, by resource and by assignable channel again, and sets itself up. A step thus runs with a
// handler that is initialised but hears no notification.
class CMacroStepBuilder : public CMacroHandlerBuilder {
public:
    std::unique_ptr<CObject> BuildStepHandler(CData& function) override {
        // A step from a macro file bound to a kind of target its type cannot
        // have would hand its handler the wrong kind of object: as on a
        // screen, such a step is left unbound.
        if (!function.HasPossibleBinding()) {
            LogLine("macro step (function type " + std::to_string(function.FunctionTypeId()) +
                    ") is bound to a kind of target its type cannot have (" +
                    std::to_string(function.m_wBindingKind) + "); it is left unbound");
            function.m_wBindingKind = BIND_NOT_BOUND;
        }
        auto owner = std::make_unique<CRtFunction>();
        owner->CreateHandler(function.FunctionTypeId());
        CKeyPressHndlr* handler = owner->GetHandler();
        if (handler == nullptr) {
            return nullptr;
        }
        handler->m_pFunctionData = &function;
        handler->RegisterHandler();
        handler->UnregisterType();
        handler->UnregisterResource();
        handler->UnregisterAssignable();
        handler->InitHandler();
        return owner;
    }
};

// Every program that links the key runtime builds macro steps while it runs.
const CLoadedService<CMacroHandlerBuilder, CMacroStepBuilder, &TheMacroHandlerBuilder,
                     &InstallMacroHandlerBuilder>
    g_macroStepRuntime;

}  // namespace
