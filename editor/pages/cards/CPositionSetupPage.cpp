/*
 * Edits the position record held inside a PIC card, with one class serving several pages that
 * differ in their rows. OnControlsMade fills the lists, LoadRow and SaveRow carry the special rows
 * between controls and record, and the remaining rows go to the base class. OnLoaded and
 * OnControlEvent keep dependent controls in step with their enable boxes. Lookups of the list and
 * network controls may give null on a page without them, and the code for them is then skipped.
 */
#include "editor/pages/cards/CPositionSetupPage.h"

#include <filesystem>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "editor/pages/cards/CCardSetupSheet.h"
#include "editor/pages/cards/CardFactory.h"
#include "editor/pages/engine/ComboList.h"
#include "editor/pages/engine/NumberText.h"
#include "editor/pages/engine/PageMessages.h"
#include "editor/pages/engine/PageText.h"
#include "editor/pages/function/FunctionPageUtils.h"
#include "model/cards/CPicInfo.h"
#include "model/sysmap/CQelMap.h"

namespace fs = std::filesystem;

namespace {

// The TRI-EFJ name list ends with this entry, for no card.
constexpr const char* kNoTriEfj = " None";
// Counted in characters of the shown text, before it is converted for storing.
constexpr int kMostTriEfjChars = 256;

}  // namespace

CPositionSetupPage::CPositionSetupPage(const CPageTable& pageTable, EKind kind)
    : CCardSetupPage(pageTable), m_kind(kind) {}

CPodInfo* CPositionSetupPage::Pod() const {
    const CCardSetupSheet* sheet = CardSheet();
    // Without a card this is the template's record. The cast gives null for a card that is no
    // CPicInfo, and LoadRow and SaveRow then leave the row to the base class. The pointer leads
    // into the card, so it is fetched anew for each use and not kept while the card may change.
    auto* pic = sheet != nullptr ? dynamic_cast<CPicInfo*>(sheet->GetCardOrTemplate()) : nullptr;
    return pic != nullptr ? &pic->m_podInfo : nullptr;
}

CObject* CPositionSetupPage::ExchangeObject() const {
    // The base class gets the same record that the special rows use, so both kinds of row edit one
    // object.
    return Pod();
}

void CPositionSetupPage::OnFactory() {
    if (CCardSetupSheet* sheet = CardSheet()) {
        // A freshly built CPicInfo supplies the default data.
        ApplyFactorySettings(*sheet, "Use default data for this PIC card ?", CPicInfo(), 0);
    }
}

void CPositionSetupPage::OnControlsMade() {
    if (auto* groups = ControlAs<QComboBox>(kScreenGroupId)) {
        // The group folders, then the default group.
        std::error_code error;
        const fs::path folder = CQelMap::SystemMapPath().parent_path();
        // With an error code given, a folder that cannot be opened yields no entries instead of
        // throwing, and the list then holds just the default group.
        for (const auto& entry : fs::directory_iterator(folder, error)) {
            if (entry.is_directory(error)) {
                groups->addItem(ShownText(entry.path().filename().string()));
            }
        }
        groups->addItem(QString::fromLatin1(kDefaultGroup));
    }
    if (auto* names = ControlAs<QComboBox>(kTriEfjNameId)) {
        if (const CCardSetupSheet* sheet = CardSheet()) {
            FillCardCombo(names, sheet->WorkMap(), kCardTypeTriEfj, true);
        }
        // Added after the cards, so the entry for no card is there even when the map has no card
        // of that type.
        names->addItem(QString::fromLatin1(kNoTriEfj));
    }
}

void CPositionSetupPage::LoadRow(const CPageRow& row) {
    const CPodInfo* pod = Pod();
    if (pod == nullptr) {
        CCardSetupPage::LoadRow(row);
        return;
    }
    switch (row.id) {
        case kScreenGroupId: {
            auto* groups = ControlAs<QComboBox>(kScreenGroupId);
            // An empty group in the record is shown as the default entry; SaveRow turns that entry
            // back into an empty text, so the caption itself is never stored.
            const QString name = pod->m_strScreenGroup.empty() ? QString::fromLatin1(kDefaultGroup)
                                                               : ShownText(pod->m_strScreenGroup);
            combo_list::SetCurSel(groups, combo_list::FindStringExact(groups, name));
            break;
        }
        case kQelCadNameId:
            ControlAs<QLineEdit>(kQelCadNameId)->setText(ShownText(pod->m_strQelCadPositionName));
            break;
        case kDimmerDelayId:
            ControlAs<QLineEdit>(kDimmerDelayId)->setText(QString::number(pod->m_nDimmerDelay));
            break;
        case kRingMinimumId:
        case kRingMaximumId:
        case kRingDefaultId: {
            // The three volumes share the code; the row's id picks the field, and the same id
            // finds the control.
            const int32_t value = row.id == kRingMinimumId   ? pod->m_nRingVolumeMin
                                  : row.id == kRingMaximumId ? pod->m_nRingVolumeMax
                                                             : pod->m_nRingVolumeDefault;
            ControlAs<QLineEdit>(row.id)->setText(QString::number(value));
            break;
        }
        case kTriEfjNameId: {
            auto* names = ControlAs<QComboBox>(kTriEfjNameId);
            const int found = pod->m_strTriEfjCardName.empty()
                                  ? -1
                                  : combo_list::FindStringExact(names, ShownText(pod->m_strTriEfjCardName));
            combo_list::SetCurSel(names, found < 0 ? 0 : found);
            break;
        }
        default:
            CCardSetupPage::LoadRow(row);
            break;
    }
}

// False means the row was refused, and its field in the record then keeps its old value.
bool CPositionSetupPage::SaveRow(const CPageRow& row) {
    CPodInfo* pod = Pod();
    if (pod == nullptr) {
        return CCardSetupPage::SaveRow(row);
    }
    switch (row.id) {
        case kScreenGroupId: {
            const QString chosen = combo_list::SelectedText(ControlAs<QComboBox>(kScreenGroupId));
            pod->m_strScreenGroup =
                chosen == QString::fromLatin1(kDefaultGroup) ? std::string() : StoredText(chosen);
            return true;
        }
        case kQelCadNameId: {
            const std::string name = StoredText(ControlAs<QLineEdit>(kQelCadNameId)->text());
            // The length is that of the stored text: "" and "ABC" pass, "AB" is refused.
            if (!name.empty() && name.size() != 3) {
                return Refuse(kQelCadNameId, "QEL CAD position name must be empty or 3 characters");
            }
            pod->m_strQelCadPositionName = name;
            return true;
        }
        case kDimmerDelayId: {
            // The delay counts only while the dimmer is on.
            const bool enabled = ControlAs<QCheckBox>(kDimmerEnableId)->isChecked();
            const auto delay =
                enabled ? ReadInteger(kDimmerDelayId, CPodInfo::kMinDimmerDelay, CPodInfo::kMaxDimmerDelay)
                        : ReadInteger(kDimmerDelayId, INT32_MIN, INT32_MAX);
            if (!delay) {
                return false;
            }
            pod->m_nDimmerDelay = static_cast<int32_t>(*delay);
            return true;
        }
        case kRingMinimumId:
            // The minimum's row saves all three volumes, because they can only be judged together.
            // The other two rows have nothing left to do, so a page showing them needs the
            // minimum's row as well.
            return SaveRingVolumes();
        case kRingMaximumId:
        case kRingDefaultId:
            return true;
        case kTriEfjNameId:
            pod->m_strTriEfjCardName =
                StoredText(ControlAs<QComboBox>(kTriEfjNameId)->currentText().left(kMostTriEfjChars));
            return true;
        default:
            return CCardSetupPage::SaveRow(row);
    }
}

bool CPositionSetupPage::SaveRingVolumes() {
    // All three are checked before any is stored.
    const auto minimum = ReadInteger(kRingMinimumId, 0, 100);
    if (!minimum) {
        return false;
    }
    const auto maximum = ReadInteger(kRingMaximumId, 0, 100);
    if (!maximum) {
        return false;
    }
    const auto standard = ReadInteger(kRingDefaultId, 0, 100);
    if (!standard) {
        return false;
    }
    // The minimum must be strictly lower, so 50 and 50 are refused.
    if (*minimum >= *maximum) {
        return Refuse(kRingMinimumId, "The minimum volume must be less than the maximum volume");
    }
    // The default may equal either end: between 20 and 80, both 20 and 80 pass and 19 is refused.
    if (*standard < *minimum || *standard > *maximum) {
        return Refuse(
            kRingDefaultId,
            "The default ring volume must be greater than the minimum volume and less than the maximum "
            "volume");
    }
    // Not null here, since SaveRow calls this only after finding a record.
    CPodInfo* pod = Pod();
    pod->m_nRingVolumeMin = static_cast<int32_t>(*minimum);
    pod->m_nRingVolumeMax = static_cast<int32_t>(*maximum);
    pod->m_nRingVolumeDefault = static_cast<int32_t>(*standard);
    return true;
}

void CPositionSetupPage::OnLoaded() {
    // False keeps the logging boxes as loaded even when the network is off, so opening the page
    // does not change what the record says.
    ApplyNetworkState(false);
    ApplyMultiNetState();
}

void CPositionSetupPage::ApplyNetworkState(bool clear) {
    const auto* network = ControlAs<QCheckBox>(kNetworkEnableId);
    if (network == nullptr) {
        return;
    }
    const bool on = network->isChecked();
    for (int id : {kE911LoggingId, kAdminLoggingId}) {
        auto* box = ControlAs<QCheckBox>(id);
        // Unticked only when the user has just switched the network off. Switching it on again
        // enables the boxes but does not bring back their ticks.
        if (clear && !on) {
            box->setChecked(false);
        }
        box->setEnabled(on);
    }
}

void CPositionSetupPage::ApplyMultiNetState() {
    const auto* enable = ControlAs<QCheckBox>(kMultiNetEnableId);
    if (enable == nullptr) {
        return;
    }
    // These are only disabled and keep their values, unlike the logging boxes. A page with the
    // enable box must have all three controls, as they are used without a test.
    for (int id : {kTriEfjNameId, kPriorityId, kUnselectSpeakerId}) {
        Control(id)->setEnabled(enable->isChecked());
    }
}

void CPositionSetupPage::OnControlEvent(int id) {
    // Choosing a card or partner, copying and the factory data belong to the base class. They
    // return here so that this page does not count them as edits of its own.
    if (id == kCardNameId || id == kPartnerId || id == kRedundantId || id == kCopyPasteId ||
        id == kFactoryId) {
        CCardSetupPage::OnControlEvent(id);
        return;
    }
    // The dependent controls are set before the edit is marked. Other controls need nothing but
    // the mark.
    if (id == kNetworkEnableId) {
        ApplyNetworkState(true);
    } else if (id == kMultiNetEnableId) {
        ApplyMultiNetState();
    }
    // The one place where the page's kind matters; a kind added later falls into the other branch
    // unless it is named here.
    if (m_kind == EKind::levels || m_kind == EKind::multiNet || m_kind == EKind::pic) {
        MarkModified();
    } else {
        // These pages count an edit whether or not a card is named.
        SetModified(true);
        m_bModified = true;
    }
}
