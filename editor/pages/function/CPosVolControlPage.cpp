/*
 * Offers PIC cards as positions and refuses to save volumes that are out of order. The check runs
 * on the values in the function, not on the controls, and a refusal names the control to correct.
 */
#include "editor/pages/function/CPosVolControlPage.h"

#include <QComboBox>

#include "editor/pages/function/FunctionPageUtils.h"
#include "model/cards/CCardDef.h"
#include "model/functions/CPosVolControl.h"

namespace {

constexpr int kPositionListId = 1207;
constexpr int kDefaultId = 1209;
constexpr int kMinimumId = 1210;

}  // namespace

void CPosVolControlPage::OnControlsMade() {
    CFunctionPage::OnControlsMade();
    if (auto* positions = ControlAs<QComboBox>(kPositionListId);
        positions != nullptr && Services().map != nullptr) {
        FillCardCombo(positions, *Services().map, kCardTypePic, false);
    }
}

bool CPosVolControlPage::OnSaved() {
    const auto* volume = dynamic_cast<const CPosVolControl*>(Function());
    if (volume == nullptr) {
        return true;
    }
    // The comparisons are strict, so equal values pass: minimum 3, default 3 and maximum 3 are
    // accepted, while a default of 2 is refused.
    if (volume->m_dMinimumVolume > volume->m_dMaximumVolume) {
        return Refuse(kMinimumId, "Minimum volume must be less than maximum volume");
    }
    if (volume->m_dDefaultVolume < volume->m_dMinimumVolume) {
        return Refuse(kDefaultId, "Default speaker volume must be greater than minimum volume");
    }
    if (volume->m_dDefaultVolume > volume->m_dMaximumVolume) {
        return Refuse(kDefaultId, "Default speaker volume must be less than the maximum volume");
    }
    return true;
}
