/*
 * Replays, edits and records the macro that theRunMacroMap holds under the key's caption. A short
 * press runs its steps; a long press opens the list, which ends either in a save or in a
 * recording. While recording, OnOtherKey collects the touched keys, and this key's own release
 * leads back to OnLongPress, so the new steps can be inserted. The map owns the macro and may
 * replace it, so each press looks it up anew.
 */
#include "runtime/keys/macro/CMacroRunModeHndlr.h"

#include <filesystem>
#include <memory>

#include "model/FunctionTypeIds.h"
#include "model/MacroMaps.h"
#include "model/macros/CMacroRunModeItem.h"
#include "model/macros/MacroFiles.h"
#include "platform/Log.h"
#include "runtime/keys/core/CKeyView.h"
#include "runtime/keys/core/CMainFrameHost.h"
#include "runtime/keys/core/COperatorDialogHost.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/HandlerRegistries.h"
#include "runtime/keys/core/MacroRunner.h"
#include "runtime/keys/core/MacroStepHandlers.h"
#include "runtime/keys/macro/CMacroRecording.h"

IMPLEMENT_SERIAL_CLASS(CMacroRunModeHndlr, CSustainKeyPressHndlr, 0)

namespace {

CMacroRecording& Recording(CPositionRuntime& runtime) {
    return runtime.Part<CMacroRecording>();
}

void SaveRunMacros() {
    const std::filesystem::path path = CurrentGroupFilePath(CMacroRunModeHndlr::kFileName);
    for (const CMacroFile& file : MacroFiles()) {
        // The file is recognised by the address of its map. A failed save is only logged, so the
        // edited macros stay in memory.
        if (file.map == &theRunMacroMap) {
            if (path.empty() || SaveMacroFile(file, path.parent_path()) == 0) {
                LogLine("Macro Run Mode: the run-mode macros could not be saved");
            }
            return;
        }
    }
}

}  // namespace

CMacroRunModeHndlr::CMacroRunModeHndlr() = default;

std::string CMacroRunModeHndlr::Caption() const {
    return GetKeyCaptionText();
}

CMacroRunModeItem* CMacroRunModeHndlr::FindItem() const {
    const std::string caption = Caption();
    return caption.empty() ? nullptr : dynamic_cast<CMacroRunModeItem*>(theRunMacroMap.Lookup(caption));
}

void CMacroRunModeHndlr::RegisterHandler() {
    if (const std::string caption = Caption(); !caption.empty()) {
        NamedMacroRegistry().Set(caption, this);
    }
    CSustainKeyPressHndlr::RegisterHandler();
}

void CMacroRunModeHndlr::InitHandler() {
    CSustainKeyPressHndlr::InitHandler();
    m_pItem = FindItem();
}

int CMacroRunModeHndlr::OnShortPress(CKeyView* /*view*/, int /*event*/, CCanvas* /*dc*/, int /*viewResult*/) {
    // Looked up again: the list may have been replaced since.
    m_pItem = FindItem();
    if (m_pItem == nullptr || m_bReplaying) {
        return 1;
    }
    // The steps may wait, and what is served meanwhile may drop the macro
    // (a group change, the exit) or this key.
    const std::weak_ptr<void> key = m_alive;
    const std::weak_ptr<void> macro = m_pItem->AliveToken();
    // A press of this key served while the steps run would start a nested replay or open the list
    // on the running macro; both press methods return early on this flag.
    m_bReplaying = true;
    RunSteps(*m_pItem, nullptr, &macro);
    // An expired token means the handler was destroyed during the run, so its members must not be
    // written.
    if (!key.expired()) {
        m_bReplaying = false;
    }
    return 1;
}

void CMacroRunModeHndlr::OnLongPress() {
    if (m_bReplaying) {
        return;
    }
    // Looked up again: the group's macros may have been loaded anew.
    m_pItem = FindItem();
    if (m_pItem == nullptr) {
        const std::string caption = Caption();
        if (caption.empty()) {
            return;
        }
        // A caption without a macro gets an empty one for the list to fill. The raw pointer is
        // taken before the map receives ownership.
        auto item = std::make_unique<CMacroRunModeItem>();
        m_pItem = item.get();
        theRunMacroMap.SetAt(caption, std::move(item));
    }
    if (OperatorDialogHost().RunMacroList(*m_pItem, Recording(Runtime()).Steps()) ==
        COperatorDialogHost::kStartList) {
        Recording(Runtime()).SetRecording(true);
        SetKeyState(1, nullptr, 1);
        BeginChannelKeyMode(kFunctionType, 1);
        return;
    }
    SaveRunMacros();
    EndMode(kFunctionType, 0, this);
}

int CMacroRunModeHndlr::OnOtherKey(CRtFunction* other, int event, CCanvas* dc, int /*value*/) {
    if (event == 3 || other == nullptr) {
        return 1;
    }
    if (other == m_pRtFunction) {
        if (CKeyView* view = GetKeyView()) {
            view->HandlePointer(event, dc);
        }
        // Event 0 is the release. The mode ends first, so recording is off before the list opens
        // again.
        if (event == 0) {
            EndMode(kFunctionType, 0, this);
            OnLongPress();
        }
        return 1;
    }
    // Each event that gets here and is not a release adds steps. Only the screen-changing types
    // are also passed to their handler, so other keys are recorded without acting.
    if (event != 0) {
        AddKeySteps(Recording(Runtime()).Steps(), other);
        const int type = FunctionTypeOf(other);
        CKeyPressHndlr* handler = other->GetHandler();
        if (handler != nullptr &&
            (type == FunctionTypeId::ChangeScreen || type == FunctionTypeId::ChangeScreenPrevious ||
             type == FunctionTypeId::WindowDone)) {
            handler->OnKey(other->GetKeyView(), 1, dc, 0);
        }
    }
    return 1;
}

void CMacroRunModeHndlr::EndMode(int functionType, int state, CKeyPressHndlr* source) {
    Recording(Runtime()).SetRecording(false);
    CSustainKeyPressHndlr::EndMode(functionType, state, source);
    SetKeyState(0, nullptr, 1);
}
