/*
 * Posts the command that opens one of two recorder dialogs, chosen by the recorder type in the
 * function data; a type other than Telephone gives the select one. The key is put up again right
 * after posting.
 */
#include "runtime/keys/console/CRecorderInternalHndlr.h"

#include "model/NotificationIds.h"
#include "model/functions/CRecorderInternal.h"
#include "model/functions/RecorderKind.h"
#include "runtime/keys/core/CKeyFamilyHost.h"

IMPLEMENT_SERIAL_CLASS(CRecorderInternalHndlr, CKeyPressHndlr, 0)

CRecorderInternalHndlr::CRecorderInternalHndlr() = default;

int CRecorderInternalHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    const auto* data = dynamic_cast<const CRecorderInternal*>(m_pFunctionData);
    // Checked before the base call, so a key without its data keeps its state.
    if (data == nullptr) {
        return 0;
    }
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    if (event == 0) {
        return 1;
    }
    KeyFamilyHost().PostCommand(data->m_wRecorderType == RecorderKind::Telephone
                                    ? NotifyId::DisplayTelRecorder
                                    : NotifyId::DisplaySelectRecorder,
                                0);
    SetKeyState(0, dc, 1);
    return 1;
}
