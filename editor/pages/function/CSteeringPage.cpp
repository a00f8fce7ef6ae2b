/*
 * Edits the steering of an encoder button: burst tone, TRC, frequency and site, each with a check
 * box that shows or hides its controls. kSteeringTypes links box, bit and controls, and loading,
 * saving and showing all walk through it. While the page is open, ShowSteering keeps
 * m_wSteeringTypes in step with the boxes, and OnBurstTypeChange does the same for the burst type.
 * OnSaved reads the boxes afresh and resets the settings of types that are not ticked. Burst
 * values go through the base class, which gets them by way of BurstOf.
 */
#include "editor/pages/function/CSteeringPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "editor/pages/engine/ComboList.h"
#include "editor/pages/engine/DtmfFilter.h"
#include "editor/pages/function/FunctionNames.h"
#include "model/cards/CCardDef.h"
#include "model/functions/CEncoderSingleButton.h"
#include "model/sysmap/CQelMap.h"
#include "platform/Cp1252.h"

namespace {

// The site channels offered: TRC and TRI cards.
constexpr uint16_t kSiteMask = BIND_TRC | BIND_TRI;

// Each steering type: its box, its bit and the controls it shows.
struct CSteeringType {
    int boxId;
    uint16_t bit;
    std::initializer_list<int> controls;
};

// The arrays behind the control lists live as long as this table, because it is initialised in
// place at namespace scope.
const CSteeringType kSteeringTypes[] = {
    {CSteeringPage::kBurstToneId,
     CEncoderSingleButton::STEER_BURST_TONE,
     {1137, CSteeringPage::kBurstTypeId, CSteeringPage::kBurstLabelId, CSteeringPage::kBurstId,
      CSteeringPage::kBurstRangeId}},
    {CSteeringPage::kTrcId, CEncoderSingleButton::STEER_TRC, {1140, CFunctionPage::kTargetId}},
    {CSteeringPage::kFrequencyId,
     CEncoderSingleButton::STEER_FREQUENCY,
     {1141, CSteeringPage::kSteeringFrequencyId}},
    {CSteeringPage::kSiteId,
     CEncoderSingleButton::STEER_SITE,
     {1142, CSteeringPage::kSitePortId, 1143, CSteeringPage::kSiteChannelId, CSteeringPage::kRestoreSiteId}},
};

QString ChoiceName(std::span<const EncoderChoice> choices, int value) {
    for (const EncoderChoice& choice : choices) {
        if (choice.value == value) {
            return QString::fromLatin1(choice.text);
        }
    }
    return {};
}

// The value of the list's selected text; -1 when none matches.
int ChoiceValue(std::span<const EncoderChoice> choices, const QComboBox* list) {
    const QString text = combo_list::SelectedText(list);
    for (const EncoderChoice& choice : choices) {
        if (text == QString::fromLatin1(choice.text)) {
            return choice.value;
        }
    }
    return -1;
}

// The index of the list's selected text among the texts; -1 when none.
int TextIndex(std::span<const char* const> texts, const QComboBox* list) {
    const QString text = combo_list::SelectedText(list);
    for (size_t i = 0; i < texts.size(); ++i) {
        if (text == QString::fromLatin1(texts[i])) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// An empty name is caught first so that it clears the selection without being searched for.
void SelectName(QComboBox* list, const QString& name) {
    if (name.isEmpty() || combo_list::SelectString(list, name) < 0) {
        combo_list::SetCurSel(list, -1);
    }
}

// An index outside the texts, such as a stored 65535, gives an empty string, which SelectName
// turns into no selection.
QString TextAt(std::span<const char* const> texts, int index) {
    return index >= 0 && index < static_cast<int>(texts.size()) ? QString::fromLatin1(texts[index])
                                                                : QString();
}

}  // namespace

CEncoderSingleButton* CSteeringPage::Button() const {
    return dynamic_cast<CEncoderSingleButton*>(Function());
}

void CSteeringPage::OnControlsMade() {
    CFunctionPage::OnControlsMade();
    FillComboFromTable(ControlAs<QComboBox>(kBurstTypeId), EncoderBurstTypeChoices());
    FillComboFromTable(ControlAs<QComboBox>(kSteeringFrequencyId), EncoderFrequencyTexts());
    FillComboFromTable(ControlAs<QComboBox>(kSitePortId), EncoderSiteIoPortTexts());
    FillTargetList(ControlAs<QComboBox>(kSiteChannelId), kSiteMask);
    if (const CEncoderSingleButton* button = Button()) {
        // The limit depends on the burst type, so it is set from the stored type before OnLoaded
        // puts the burst in.
        ControlAs<QLineEdit>(kBurstId)->setMaxLength(BurstLimit(button->m_wBurstType));
    }
}

void CSteeringPage::OnLoaded() {
    CEncoderSingleButton* button = Button();
    if (button == nullptr) {
        return;
    }
    LoadSiteChannel(*button);
    for (const CSteeringType& type : kSteeringTypes) {
        ControlAs<QCheckBox>(type.boxId)->setChecked((button->m_wSteeringTypes & type.bit) != 0);
    }
    SelectName(ControlAs<QComboBox>(kBurstTypeId),
               ChoiceName(EncoderBurstTypeChoices(), button->m_wBurstType));
    SelectName(ControlAs<QComboBox>(kSteeringFrequencyId),
               TextAt(EncoderFrequencyTexts(), button->m_wFrequency));
    SelectName(ControlAs<QComboBox>(kSitePortId), TextAt(EncoderSiteIoPortTexts(), button->m_wSiteIoPort));
    ControlAs<QCheckBox>(kRestoreSiteId)->setChecked(button->m_bRestoreSite != 0);
    LoadBurst(BurstOf(*button));
    // The boxes were just set from the stored bits and so agree with them; only a full pass brings
    // the controls' visibility into line.
    ShowSteering(true);
}

// The one place that picks the button's burst fields for the base class, used alike for loading,
// switching and saving.
CBurstEditPage::CBurstRef CSteeringPage::BurstOf(CEncoderSingleButton& button) {
    return {button.m_wBurstType, button.m_fBurstFrequency, button.m_strBurstDigits};
}

void CSteeringPage::LoadSiteChannel(const CEncoderSingleButton& button) {
    auto* list = ControlAs<QComboBox>(kSiteChannelId);
    std::string wanted;
    if (button.m_wSiteBindingKind != BIND_NOT_BOUND) {
        // The kind is first looked up among the special bindings; only a kind without a name there
        // is a card, whose name comes from the map.
        wanted = FindNameByCode(button.m_wSiteBindingKind, BindingNames());
        if (wanted.empty() && Services().map != nullptr) {
            wanted = Services().map->GetCardNameByData(button.m_siteCard);
        }
    }
    const int index =
        wanted.empty() ? -1 : combo_list::FindStringExact(list, QString::fromStdString(Cp1252ToUtf8(wanted)));
    // Unlike the other lists, this one falls back to its first entry when the button is unbound or
    // its name is not listed.
    combo_list::SetCurSel(list, index >= 0 ? index : 0);
}

bool CSteeringPage::OnSaved() {
    CEncoderSingleButton* button = Button();
    if (button == nullptr) {
        return true;
    }
    uint16_t types = 0;
    for (const CSteeringType& type : kSteeringTypes) {
        if (ControlAs<QCheckBox>(type.boxId)->isChecked()) {
            types |= type.bit;
        }
    }
    // Comes first because it can refuse: this method has then not yet touched the steering bits,
    // card, frequency or site settings.
    if (!SaveSteeringBurst(*button, (types & CEncoderSingleButton::STEER_BURST_TONE) != 0)) {
        return false;
    }
    button->m_wSteeringTypes = types;
    // Only the unticked case is handled here; with TRC ticked, the card and binding stay as they
    // are.
    if ((types & CEncoderSingleButton::STEER_TRC) == 0) {
        button->m_card.CopyFrom(CCardData());
        button->m_wBindingKind = BIND_NOT_BOUND;
    }
    // With no text selected, TextIndex gives -1, which is stored as 65535 and loads again as an
    // empty selection. An unticked box stores 0 instead.
    button->m_wFrequency = (types & CEncoderSingleButton::STEER_FREQUENCY) != 0
                               ? static_cast<uint16_t>(TextIndex(EncoderFrequencyTexts(),
                                                                 ControlAs<QComboBox>(kSteeringFrequencyId)))
                               : 0;
    if ((types & CEncoderSingleButton::STEER_SITE) != 0) {
        button->m_wSiteIoPort =
            static_cast<uint16_t>(TextIndex(EncoderSiteIoPortTexts(), ControlAs<QComboBox>(kSitePortId)));
        SaveSiteChannel(*button);
        button->m_bRestoreSite = ControlAs<QCheckBox>(kRestoreSiteId)->isChecked() ? 1 : 0;
    } else {
        button->m_wSiteIoPort = 0;
        button->m_siteCard.CopyFrom(CCardData());
        button->m_wSiteBindingKind = BIND_NOT_BOUND;
        // The reset value is 1, so the restore box comes up ticked when the page is next loaded.
        button->m_bRestoreSite = 1;
    }
    return true;
}

// An unticked burst is reset and accepted without looking at the edit, so leftover text there
// cannot hold up the save.
bool CSteeringPage::SaveSteeringBurst(CEncoderSingleButton& button, bool ticked) {
    if (!ticked) {
        button.m_wBurstType = kSingleBurst;
        button.m_fBurstFrequency = 0.0F;
        button.m_strBurstDigits.clear();
        return true;
    }
    // The type has to be in place before SaveBurst, since BurstOf passes it on with the frequency
    // and digits.
    button.m_wBurstType =
        static_cast<uint16_t>(ChoiceValue(EncoderBurstTypeChoices(), ControlAs<QComboBox>(kBurstTypeId)));
    return SaveBurst(BurstOf(button));
}

void CSteeringPage::SaveSiteChannel(CEncoderSingleButton& button) {
    const std::string text =
        Utf8ToCp1252(combo_list::SelectedText(ControlAs<QComboBox>(kSiteChannelId)).toStdString());
    // Special bindings are tried before cards, in the same order as in LoadSiteChannel. They need
    // no card, so m_siteCard is left alone.
    if (const int special = FindCodeByName(text, BindingNames()); special >= 0) {
        button.m_wSiteBindingKind = static_cast<uint16_t>(special);
        return;
    }
    // Set before the search, so a text that names no card, or a missing map, leaves the site
    // unbound.
    button.m_wSiteBindingKind = BIND_NOT_BOUND;
    if (Services().map == nullptr) {
        return;
    }
    if (const CCardData* card = Services().map->FindCardData(text)) {
        button.m_siteCard.CopyFrom(*card);
        button.m_wSiteBindingKind = CardTypeToBindingKind(card->m_nCardType);
    }
}

void CSteeringPage::ShowSteering(bool all) {
    CEncoderSingleButton* button = Button();
    for (const CSteeringType& type : kSteeringTypes) {
        auto* box = ControlAs<QCheckBox>(type.boxId);
        const bool ticked = box->isChecked();
        // The stored bit serves as the state last shown. If TRC is ticked while its bit is still
        // 0, the two differ and only the TRC controls are switched; types whose box and bit agree
        // are skipped.
        if (button != nullptr && !all && ((button->m_wSteeringTypes & type.bit) != 0) == ticked) {
            continue;
        }
        if (button != nullptr) {
            button->m_wSteeringTypes =
                ticked ? (button->m_wSteeringTypes | type.bit) : (button->m_wSteeringTypes & ~type.bit);
        }
        for (const int id : type.controls) {
            if (QWidget* control = Control(id)) {
                control->setVisible(ticked);
            }
        }
    }
}

void CSteeringPage::OnControlEvent(int id) {
    if (id == kBurstToneId || id == kTrcId || id == kFrequencyId || id == kSiteId) {
        ShowSteering(false);
    } else if (id == kBurstTypeId) {
        OnBurstTypeChange();
    } else if (id == kBurstId) {
        const CEncoderSingleButton* button = Button();
        // OnBurstTypeChange stores the type as soon as it is chosen, so the test follows the list
        // without waiting for a save.
        if (button != nullptr && button->m_wBurstType == 2) {
            FilterDtmfDigits(this, kBurstId);
        }
    }
}

void CSteeringPage::OnBurstTypeChange() {
    CEncoderSingleButton* button = Button();
    if (button == nullptr) {
        return;
    }
    const int type = ChoiceValue(EncoderBurstTypeChoices(), ControlAs<QComboBox>(kBurstTypeId));
    // Choosing the same type again, or a text that matches no choice, must not reach SwitchBurst.
    if (type < 0 || type == button->m_wBurstType) {
        return;
    }
    // Stored before the switch, because BurstOf hands the new type to SwitchBurst.
    button->m_wBurstType = static_cast<uint16_t>(type);
    SwitchBurst(BurstOf(*button));
}
