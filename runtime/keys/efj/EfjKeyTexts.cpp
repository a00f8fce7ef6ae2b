#include "runtime/keys/efj/EfjKeyTexts.h"

#include "model/sidefiles/CEFJDatabase.h"
#include "platform/CMessageBoxHost.h"
#include "runtime/keys/core/CKeyView.h"
#include "runtime/keys/core/COperatorDialogHost.h"

namespace EfjKeyTexts {

std::string GroupName(uint16_t groupId) {
    return theEfjDatabase.GetGroupName(groupId);
}

std::string UnitName(uint16_t unitId) {
    return theEfjDatabase.GetUnitName(unitId);
}

void UnitSiteAndHome(uint16_t unitId, uint16_t& site, uint16_t& home) {
    const CEFJ_UIDEntry* unit = theEfjDatabase.FindUnit(unitId);
    site = unit != nullptr ? unit->m_wSite : 1;
    home = unit != nullptr ? unit->m_wHome : 1;
}

void Show(CKeyView& view, const SLine& line) {
    view.SetStatusLine(line.line, line.text, line.textColour, line.backColour);
}

void ShowGroupName(CKeyView& view, uint16_t groupId) {
    view.SetStatusLine(1, GroupName(groupId), kNameText, kGroupNameBack);
}

void ShowUnitName(CKeyView& view, uint16_t unitId) {
    view.SetStatusLine(1, UnitName(unitId), kNameText, kUnitNameBack);
}

bool ChooseUnit(CKeyView& view, uint16_t& unitId, const SLine& state) {
    // The dialog works on copies, so the caller's unit changes only after OK. Site and home serve
    // the dialog alone and are dropped afterwards.
    uint16_t unit = unitId;
    uint16_t site = 1;
    uint16_t home = 1;
    UnitSiteAndHome(unit, site, home);
    if (OperatorDialogHost().RunUnitSelect(unit, site, home) != IDOK) {
        view.SetState(0, nullptr, 1);
        return false;
    }
    unitId = unit;
    view.SetState(1, nullptr, 1);
    ShowUnitName(view, unit);
    Show(view, state);
    return true;
}

}  // namespace EfjKeyTexts
