/*
 * Opens the store's intercom dialog at the coordinates kept in the key's function data. Only event
 * 1 opens it; other events get just the base handling, and the result is 1 either way.
 */
#include "runtime/keys/audio/CPosIcSelectHndlr.h"

#include "model/functions/CPosIcSelect.h"
#include "runtime/keys/audio/CPosVolStore.h"

IMPLEMENT_SERIAL_CLASS(CPosIcSelectHndlr, CKeyPressHndlr, 0)

int CPosIcSelectHndlr::CanPress(int&) {
    return GetPosVolStore() != nullptr ? 1 : 0;
}

int CPosIcSelectHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    CPosVolStore* store = GetPosVolStore();
    const auto* data = dynamic_cast<const CPosIcSelect*>(m_pFunctionData);
    if (event == 1 && store != nullptr && data != nullptr) {
        store->ShowIntercomDlg(data->m_nDialogX, data->m_nDialogY);
    }
    return 1;
}
