#include "runtime/keys/console/CChangeScreenGroupHndlr.h"

#include <filesystem>
#include <system_error>

#include "model/NotificationIds.h"
#include "model/OperatorMessageIds.h"
#include "model/functions/CChangeScreenGroup.h"
#include "model/screens/GroupPaths.h"
#include "platform/Log.h"
#include "runtime/keys/core/CKeyFamilyHost.h"
#include "runtime/keys/core/OperatorMessages.h"

IMPLEMENT_SERIAL_CLASS(CChangeScreenGroupHndlr, CKeyPressHndlr, 0)

CChangeScreenGroupHndlr::CChangeScreenGroupHndlr() = default;

const CChangeScreenGroup* CChangeScreenGroupHndlr::Data() const {
    return dynamic_cast<const CChangeScreenGroup*>(m_pFunctionData);
}

bool CChangeScreenGroupHndlr::GroupExists() const {
    const CChangeScreenGroup* data = Data();
    if (data == nullptr || data->m_strScreenGroup.empty()) {
        return false;
    }
    // Only one plain name under the groups folder: a name with a separator
    // or ".." gives no path and so never reaches outside it.
    const std::optional<std::filesystem::path> folder = GroupFolderPath(data->m_strScreenGroup);
    std::error_code error;
    return folder.has_value() && std::filesystem::is_directory(*folder, error);
}

int CChangeScreenGroupHndlr::CanPress(int& event) {
    if (CKeyPressHndlr::CanPress(event) == 0) {
        return 0;
    }
    if (!GroupExists()) {
        if (event == 1) {
            ShowOperatorMessage(OperatorMessageId::ScreenGroupNotFound);
        }
        return 0;
    }
    return 1;
}

int CChangeScreenGroupHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    const CChangeScreenGroup* data = Data();
    // The press changes the group; its release would only ask for the same
    // start again.
    if (event == 0 || data == nullptr) {
        return 1;
    }
    CKeyFamilyHost& host = KeyFamilyHost();
    if (!host.SetCurrentGroup(data->m_strScreenGroup)) {
        LogLine("Change Screen Group: the group \"" + data->m_strScreenGroup +
                "\" could not be made current");
        return 1;
    }
    host.PostCommand(NotifyId::ChangeScreenGroup, 0);
    return 1;
}
