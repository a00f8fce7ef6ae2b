#include "runtime/keys/efj/CEFJAssignableGroupHndlr.h"

#include <cstdint>

#include "model/functions/CEFJAssignableGroup.h"
#include "platform/CMessageBoxHost.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/keys/core/CKeyView.h"
#include "runtime/keys/core/COperatorDialogHost.h"
#include "runtime/keys/efj/CEFJGroupCellHndlr.h"
#include "runtime/keys/efj/EfjKeyTexts.h"

IMPLEMENT_SERIAL_CLASS(CEFJAssignableGroupHndlr, CKeyPressHndlr, 0)

CEFJAssignableGroupHndlr::CEFJAssignableGroupHndlr() = default;

CEFJAssignableGroup* CEFJAssignableGroupHndlr::Data() const {
    return dynamic_cast<CEFJAssignableGroup*>(m_pFunctionData);
}

void CEFJAssignableGroupHndlr::InitHandler() {
    const CEFJAssignableGroup* data = Data();
    if (CKeyView* view = GetKeyView(); view != nullptr && data != nullptr) {
        EfjKeyTexts::ShowGroupName(*view, data->m_wGroupId);
    }
}

int CEFJAssignableGroupHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    CEFJAssignableGroup* data = Data();
    CKeyView* own = GetKeyView();
    if (event == 0 || own == nullptr || data == nullptr) {
        return 1;
    }
    // The dialog works on a copy, so a cancelled choice leaves the stored group as it was.
    uint16_t group = data->m_wGroupId;
    if (OperatorDialogHost().RunGroupSelect(group) != IDOK) {
        return 1;
    }
    data->m_wGroupId = group;
    EfjKeyTexts::ShowGroupName(*own, group);
    // Slot 2 with group 300 is sent as 0x0002012C, the layout CEFJGroupCellHndlr::OnNotify takes
    // apart.
    NotifyHandlers(CEFJGroupCellHndlr::kFunctionType, 0,
                   static_cast<intptr_t>(static_cast<uint32_t>(data->m_wAssignableGroup) << 16 | group),
                   this);
    return 1;
}
