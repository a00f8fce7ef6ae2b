/*
 * Keeps a TRC page's dependent controls in step with each other and passes work on the whole card
 * to the sheet. Building the controls, a finished load and control events lead to two helpers, one
 * for the COR controls and one for the model list. An event filter on the frequency count tells
 * the sheet when the focus leaves it. Pages have different controls, so a helper that does not
 * find its main ones does nothing.
 */
#include "editor/pages/cards/CTrcSetupPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>

#include "editor/pages/cards/CTrcSetupSheet.h"
#include "editor/pages/engine/ComboList.h"
#include "editor/pages/function/FunctionNames.h"
#include "model/cards/CTrcInfo.h"
#include "model/cards/CardChoices.h"

CTrcSetupSheet* CTrcSetupPage::TrcSheet() const {
    return dynamic_cast<CTrcSetupSheet*>(CardSheet());
}

void CTrcSetupPage::OnFactory() {
    if (CTrcSetupSheet* sheet = TrcSheet()) {
        sheet->OnFactory(*this);
    }
}

void CTrcSetupPage::OnControlsMade() {
    if (QWidget* count = Control(CTrcSetupSheet::kMaxFrequenciesId)) {
        count->installEventFilter(this);
    }
    FillModels(false);
}

bool CTrcSetupPage::eventFilter(QObject* watched, QEvent* event) {
    // The edit is handed over on leaving, not at each keystroke, so typing 12 does not cut the
    // list to 1 on the way. The event still goes on to the base class.
    if (event->type() == QEvent::FocusOut && watched == Control(CTrcSetupSheet::kMaxFrequenciesId)) {
        if (CTrcSetupSheet* sheet = TrcSheet()) {
            sheet->OnMaxFrequenciesLeft(*this, *static_cast<QLineEdit*>(watched));
        }
    }
    return CCardSetupPage::eventFilter(watched, event);
}

void CTrcSetupPage::OnLoaded() {
    ApplyCorState();
    FillModels(false);
}

void CTrcSetupPage::OnControlEvent(int id) {
    switch (id) {
        case kRadioPatchId:
            MarkModified();
            ApplyCorState();
            break;
        case kDecoderTypeId:
            FillModels(true);
            MarkModified();
            break;
        case kModelId:
            // Choosing a model marks nothing.
            break;
        default:
            CCardSetupPage::OnControlEvent(id);
            break;
    }
}

void CTrcSetupPage::ApplyCorState() {
    const auto* patch = ControlAs<QCheckBox>(kRadioPatchId);
    if (patch == nullptr) {
        return;
    }
    const bool patched = patch->isChecked();
    if (auto* cor = ControlAs<QCheckBox>(kEnableCorId)) {
        // Only clearing is forced: checking the patch again enables the COR box but leaves it
        // unchecked.
        if (!patched) {
            cor->setChecked(false);
        }
        cor->setEnabled(patched);
    }
    if (QWidget* relay = Control(kCorRelayId)) {
        relay->setEnabled(patched);
    }
}

void CTrcSetupPage::FillModels(bool typeChanged) {
    auto* types = ControlAs<QComboBox>(kDecoderTypeId);
    auto* models = ControlAs<QComboBox>(kModelId);
    if (types == nullptr || models == nullptr) {
        return;
    }
    const int type = combo_list::GetCurSel(types);
    models->clear();
    FillComboFromTable(models, AniModelChoices(type));
    // After a change of type the card's stored index belongs to the old list, so 0 is used.
    int model = 0;
    if (!typeChanged) {
        const CCardSetupSheet* sheet = CardSheet();
        const auto* card =
            sheet != nullptr ? dynamic_cast<const CTrcInfo*>(sheet->GetCardOrTemplate()) : nullptr;
        model = card != nullptr ? card->m_nAniModel : 0;
    }
    // An index past the list selects nothing: 5 in a list of three becomes -1, and so does 0 in an
    // empty list.
    combo_list::SetCurSel(models, model < models->count() ? model : -1);
    // "Always emergency" is a GE-Star setting.
    if (QWidget* emergency = Control(kGeStarEmergencyId)) {
        emergency->setEnabled(type == 1);
    }
}
