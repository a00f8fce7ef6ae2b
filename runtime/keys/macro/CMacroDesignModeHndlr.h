#pragma once

#include <memory>

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

class CMacroDesignMode;

// The Macro Design Mode key: replays the steps designed in the editor as if
// their keys were touched one after the other. Nested design-mode macros
// run in place (flattened when the key is set up); run-mode macros inside
// are dropped. The last step stays pressed while the key is held: the key
// holds the pending mode, and its own release (or any next touch) lets the
// step go, so a Transmit step never stays keyed. A step refused ends the
// run.
class CMacroDesignModeHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CMacroDesignModeHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::MacroDesignMode;
    static constexpr int kTypeRunMode = FunctionTypeId::MacroRunMode;

    CMacroDesignModeHndlr();
    // Lets go of a step still pressed, then frees the step handlers.
    ~CMacroDesignModeHndlr() override;

    void RegisterHandler() override;
    // Flattens the steps and gives each its handler (a step whose handler
    // cannot be built is dropped).
    void InitHandler() override;
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
    // With no step current the macro runs; with the last step left pressed
    // that step is released and the mode ends.
    int OnOtherKey(CRtFunction* other, int event, CCanvas* dc, int value) override;
    // Lets go of a step still pressed; key off.
    void EndMode(int functionType, int state, CKeyPressHndlr* source) override;

    int GetCurrentStep() const { return m_nCurrent; }

private:
    CMacroDesignMode* Data() const;
    void ReleaseCurrentStep();

    int m_nCurrent = -1;
    // Expires when the key goes, so a run that waits in a time delay step
    // ends without touching the freed steps.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
