#pragma once

#include <memory>
#include <string>

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CSustainKeyPressHndlr.h"

class CMacroRunModeItem;

// The Macro Run Mode key: a short press replays the macro recorded under
// the key's caption ("RTMACRO.MAC"); a long press opens the macro list,
// whose "Start List" records the keys the operator touches next (screen
// change keys still act) until the key is touched again, when the list
// opens once more. Closing the list saves the group's run-mode macros.
class CMacroRunModeHndlr : public CSustainKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CMacroRunModeHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::MacroRunMode;
    static constexpr const char* kFileName = "RTMACRO.MAC";

    CMacroRunModeHndlr();

    void RegisterHandler() override;
    // Finds the macro recorded under the caption.
    void InitHandler() override;
    int OnShortPress(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
    void OnLongPress() override;
    // While recording: another key's press is recorded; this key's release
    // ends the recording.
    int OnOtherKey(CRtFunction* other, int event, CCanvas* dc, int value) override;
    void EndMode(int functionType, int state, CKeyPressHndlr* source) override;

    CMacroRunModeItem* GetItem() const { return m_pItem; }

private:
    std::string Caption() const;
    CMacroRunModeItem* FindItem() const;

    CMacroRunModeItem* m_pItem = nullptr;  // held by the run-mode macro map
    bool m_bReplaying = false;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);  // expires with the handler
};
