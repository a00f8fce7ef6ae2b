/*
 * Gives a talk group cell its name and colours during set-up. The name is looked up in
 * theEfjDatabase by the group id of the key's function and goes to both looks, so it reads the
 * same pressed or not. Without a CEFJGroupCell function the captions stay as they are.
 */
#include "runtime/ui/keys/CEFJGroupCellKey.h"

#include <string>

#include "model/functions/CEFJGroupCell.h"
#include "model/sidefiles/CEFJDatabase.h"

CEFJGroupCellKey::CEFJGroupCellKey(CKelvoKey& key, CKeyDocument* document) : CScreenKey(key, document) {}

int CEFJGroupCellKey::Setup(int initialValue, QWidget* parentView) {
    const int ready = CScreenKey::Setup(initialValue, parentView);
    for (size_t n = 1; n < m_lines.size(); ++n) {
        m_lines[n].textColour = m_up.textColour;
        m_lines[n].backColour = m_up.faceColour;
    }
    if (const auto* data = dynamic_cast<const CEFJGroupCell*>(Function()); data != nullptr) {
        const std::string name = theEfjDatabase.GetGroupName(data->m_wGroupId);
        m_up.SetCaption(name);
        m_down.SetCaption(name);
    }
    return ready;
}
