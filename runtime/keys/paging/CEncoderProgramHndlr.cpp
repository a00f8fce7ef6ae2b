/*
 * Gives a single-button key a new page in two touches. Pressing this key begins a mode, and
 * OnOtherKey then sees the next touch, hands a captioned single-button key to Program and ends the
 * mode whatever the result. Program checks the key and the displayed code, changes the key's data
 * and the shared program map, then writes that map to disk. The caption is the map's key, and
 * single-button keys look their page up under it again.
 */
#include "runtime/keys/paging/CEncoderProgramHndlr.h"

#include <chrono>
#include <memory>
#include <thread>

#include "model/MacroMaps.h"
#include "model/OperatorMessageIds.h"
#include "model/functions/CEncoderSingleButton.h"
#include "model/macros/CEncoderProgramItem.h"
#include "model/macros/MacroFiles.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/keys/core/CMainFrameHost.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/OperatorMessages.h"
#include "runtime/keys/paging/CEncoderEntryDisplayHndlr.h"
#include "runtime/keys/paging/CEncoderFormatHndlr.h"
#include "runtime/keys/paging/CEncoderSingleButtonHndlr.h"

IMPLEMENT_SERIAL_CLASS(CEncoderProgramHndlr, CKeyPressHndlr, 0)

namespace {
constexpr auto kFlash = std::chrono::milliseconds(10);

// Finds the macro file by the address of its map and writes the whole map, not just the changed
// page. It returns false when the group has no file path, when no macro file uses the map or when
// the write fails.
bool SaveProgrammedPages() {
    const std::filesystem::path path = CurrentGroupFilePath(CEncoderProgramHndlr::kFileName);
    if (path.empty()) {
        return false;
    }
    for (const CMacroFile& file : MacroFiles()) {
        if (file.map == &theEncoderProgramMap) {
            return SaveMacroFile(file, path.parent_path()) != 0;
        }
    }
    return false;
}

}  // namespace

int CEncoderProgramHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    if (event == 1) {
        BeginChannelKeyMode(kFunctionType, 1);
    } else if (event == 0) {
        NotifyHandlers(kFunctionType, GetBindingKind(), 0, this);
    }
    return 1;
}

// Releasing the program key itself also ends the mode. For that key the result is 0, for every
// other one 1, and other keys act on the press only.
int CEncoderProgramHndlr::OnOtherKey(CRtFunction* other, int event, CCanvas* /*dc*/, int /*value*/) {
    if (other == m_pRtFunction) {
        if (event == 0) {
            EndMode(kFunctionType, 0, this);
        }
        return 0;  // the key itself follows the touch
    }
    if (event != 1) {
        return 1;
    }
    int result = 0;
    auto* key = other != nullptr ? dynamic_cast<CEncoderSingleButtonHndlr*>(other->GetHandler()) : nullptr;
    if (key != nullptr) {
        const std::string name = key->GetKeyCaptionText();
        // A page without a caption could not be found again in the map, so it is turned down
        // before anything changes.
        result = name.empty() ? OperatorMessageId::PageNotSaved : Program(*key, name);
    }
    EndMode(kFunctionType, 0, this);
    if (result != 0) {
        ShowOperatorMessage(result);
    }
    return 1;
}

int CEncoderProgramHndlr::Program(CEncoderSingleButtonHndlr& key, const std::string& name) {
    CEncoderSingleButton* data = key.EditableData();
    if (data == nullptr || data->m_bProgrammable == 0) {
        return OperatorMessageId::PageNotProgrammable;
    }
    CEncoderEntryDisplayHndlr* display = CEncoderEntryDisplayHndlr::Find();
    if (display == nullptr) {
        return OperatorMessageId::PageEntryInvalid;
    }
    std::string code = display->GetCode();
    if (code.empty() || data->m_pFormat == nullptr || !data->m_pFormat->IsValidCode(code)) {
        return OperatorMessageId::PageEntryInvalid;
    }
    if (code == data->m_strCallNumber) {
        return 0;
    }
    data->m_strCallNumber = code;
    // An item already under this name is updated in place; otherwise a new one is put there, owned
    // by the map.
    if (auto* item = dynamic_cast<CEncoderProgramItem*>(theEncoderProgramMap.Lookup(name)); item != nullptr) {
        item->SetText(code);
    } else {
        theEncoderProgramMap.SetAt(name, std::make_unique<CEncoderProgramItem>(code));
    }
    if (!SaveProgrammedPages()) {
        return OperatorMessageId::PageNotSaved;
    }
    // A 10 ms flash confirms the saved page; the calling thread sleeps through it.
    key.SetKeyState(1, nullptr, 1);
    std::this_thread::sleep_for(kFlash);
    key.SetKeyState(0, nullptr, 1);
    return 0;
}
