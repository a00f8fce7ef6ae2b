/*
 * Keeps the I/O port list in step with the chosen target: once after loading and again at each
 * target choice. The full set of ports comes from the page table's row, so entries removed for a
 * card can be put back for the local position.
 */
#include "editor/pages/function/CAuxiliaryPortPage.h"

#include <QComboBox>

#include "editor/pages/engine/ComboList.h"
#include "editor/pages/function/FunctionNames.h"
#include "model/functions/AuxiliaryChoices.h"

CAuxiliaryPortPage::CAuxiliaryPortPage(const CPageTable& pageTable, uint16_t functionType, CKelvoKey* key,
                                       const CPageServices& services, int portListId)
    : CFunctionPage(pageTable, functionType, key, services), m_nPortListId(portListId) {}

void CAuxiliaryPortPage::OnLoaded() {
    AdjustPortList();
}

void CAuxiliaryPortPage::OnControlEvent(int id) {
    if (id == kTargetId) {
        AdjustPortList();
    }
}

void CAuxiliaryPortPage::AdjustPortList() {
    auto* ports = ControlAs<QComboBox>(m_nPortListId);
    const CPageRow* row = PageTable().Row(m_nPortListId);
    if (ports == nullptr || row == nullptr) {
        return;
    }
    auto* target = ControlAs<QComboBox>(kTargetId);
    // A page without a target list counts as not bound and so gets the card ports only.
    const int kind = target != nullptr
                         ? FindCodeByName(combo_list::SelectedText(target).toStdString(), BindingNames())
                         : BIND_NOT_BOUND;
    const bool local = kind == BIND_LOCAL_POSITION;
    const bool hasLocalPorts = ports->count() > kAuxiliaryCardPorts;
    // Read before entries are removed, since removing the selected one would change the selection.
    int code = combo_list::GetCurSel(ports);
    if (!local && hasLocalPorts) {
        // The code is a zero-based index: with 6 card ports, index 7 (port 8) becomes 0 (port 1),
        // while index 5 (port 6) stays.
        if (code >= kAuxiliaryCardPorts) {
            code = 0;
        }
        while (ports->count() > kAuxiliaryCardPorts) {
            ports->removeItem(ports->count() - 1);
        }
        combo_list::SetCurSel(ports, code);
    } else if (local && !hasLocalPorts) {
        for (size_t i = kAuxiliaryCardPorts; i < row->choices.size(); ++i) {
            combo_list::AddString(ports, QString::fromLatin1(row->choices[i]), false);
        }
        combo_list::SetCurSel(ports, code);
    }
}
