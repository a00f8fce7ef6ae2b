/*
 * Base code for pages that bind a function to a target and offer lists of screens. FillTargetCombo
 * writes each target as text, LoadBinding finds the entry for the stored binding, and SaveBinding
 * parses the selected text back into the binding fields. The names made while filling must
 * therefore be the names matched later. Screen lists work the same way, with GetGroupFolder
 * choosing the directory they are read from. Text read from a list is converted to Windows-1252
 * before it is compared or stored.
 */
#include "editor/pages/function/CFunctionPage.h"

#include <cstdio>

#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>

#include "editor/pages/engine/ComboList.h"
#include "editor/pages/engine/PageText.h"
#include "editor/pages/function/CFunctionSheet.h"
#include "editor/pages/function/FunctionNames.h"
#include "editor/pages/function/FunctionPageUtils.h"
#include "model/CData.h"
#include "model/screens/CGroupInfo.h"
#include "model/screens/GroupPaths.h"
#include "model/sysmap/CQelMap.h"
#include "platform/Cp1252.h"

namespace {

constexpr int kMaxAssignableChannels = 64;
// The screen-list entry that stands for no screen.
const char* const kNoScreen = " None ";

// The label is optional: FillScreenChoice passes null and so lists screens without any message.
void ShowStatus(QLabel* status, const std::string& text) {
    if (status != nullptr) {
        status->setText(ShownText(text));
    }
}

}  // namespace

CFunctionPage::CFunctionPage(const CPageTable& pageTable, uint16_t functionType, CKelvoKey* key,
                             const CPageServices& services)
    : CTablePage(pageTable), m_nFunctionType(functionType), m_pKey(key), m_services(services) {}

// The pointer is kept raw, so the function object has to outlive its use by the page.
void CFunctionPage::SetFunction(CData* function) {
    m_pFunction = function;
    SetObject(function);
}

void CFunctionPage::OnOK() {
    if (auto* sheet = dynamic_cast<CFunctionSheet*>(Sheet())) {
        sheet->OkAllPages();
    }
}

int CFunctionPage::AssignableChannelCount() const {
    if (m_services.map == nullptr) {
        return 0;
    }
    // A map that reports 100 assignments gives 64. With no map the count is 0, so no channels are
    // listed and ParseAssignableChannel refuses any text that reads as a higher number.
    return std::min<int>(m_services.map->m_qelInfo.m_wTotalAssignments, kMaxAssignableChannels);
}

void CFunctionPage::FillTargetCombo(QComboBox* combo, uint16_t bindingMask) const {
    // Entries are added in sorted order, so a position says nothing about the kind of target;
    // loading and saving go by the text alone.
    const bool sorted = true;
    for (const uint16_t special : {BIND_NONE, BIND_ABOVE, BIND_ALL_CHANNELS, BIND_CHANNEL_CELL_CONTROL,
                                   BIND_LOCAL_POSITION, BIND_SELECTED_CHANNEL}) {
        if ((bindingMask & special) != 0) {
            combo_list::AddString(combo, QString::fromStdString(FindNameByCode(special, BindingNames())),
                                  sorted);
        }
    }
    if (m_services.map != nullptr) {
        // Each mask bit adds its own group of names. TRI cards are named twice because BIND_TRI
        // and BIND_TRI_RECEIVERS are separate bits, and only the second asks for sections.
        const struct {
            uint16_t bit;
            int32_t cardType;
            bool sections;
        } cards[] = {{BIND_TRC, kCardTypeTrc, false},          {BIND_TRI, kCardTypeTri, false},
                     {BIND_TRI_RECEIVERS, kCardTypeTri, true}, {BIND_PIC, kCardTypePic, false},
                     {BIND_PIC_AD, kCardTypeAdc, false},       {BIND_QPL, kCardTypeQpl, false},
                     {BIND_QTI, kCardTypeQti, false}};
        for (const auto& card : cards) {
            if ((bindingMask & card.bit) != 0) {
                FillCardCombo(combo, *m_services.map, card.cardType, card.sections);
            }
        }
    }
    if ((bindingMask & BIND_ASSIGNABLE) != 0) {
        for (int channel = 1; channel <= AssignableChannelCount(); ++channel) {
            combo_list::AddString(combo, QString::fromStdString(MakeAssignableChannelName(channel)), sorted);
        }
    }
}

int CFunctionPage::ParseAssignableChannel(const std::string& text) const {
    const std::string prefix = FindNameByCode(BIND_ASSIGNABLE, BindingNames());
    // The bare prefix without a number is refused too, which leaves it to the name lookup in
    // SaveBinding.
    if (text.size() <= prefix.size() || text.compare(0, prefix.size(), prefix) != 0) {
        return -1;
    }
    size_t at = prefix.size();
    while (at < text.size() && text[at] == ' ') {
        ++at;
    }
    int channel = 0;
    // Reading stops once the value passes 64, so a long run of digits cannot overflow. With 64
    // channels, "70" is read whole and gives -1, while "9999" stops at 99 with digits left over
    // and becomes 0 below.
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9' && channel <= kMaxAssignableChannels;
         ++at) {
        channel = channel * 10 + (text[at] - '0');
    }
    if (at < text.size()) {
        channel = 0;  // not a number: no channel of the list
    }
    return channel > AssignableChannelCount() ? -1 : channel;
}

std::string CFunctionPage::MakeAssignableChannelName(int channel) const {
    // Channel 0 is let through, but the list is filled from 1 and has no such entry, so
    // LoadBinding then shows the first one.
    if (channel < 0 || channel > AssignableChannelCount()) {
        return {};
    }
    char number[16];
    // Numbers are padded to three places, so 7 becomes two blanks and "7"; ParseAssignableChannel
    // skips these blanks again.
    std::snprintf(number, sizeof number, "%3d", channel);
    return FindNameByCode(BIND_ASSIGNABLE, BindingNames()) + number;
}

uint16_t CFunctionPage::CardTypeToBindingKind(int32_t cardType) {
    return CData::BindingKindForCardType(cardType);
}

uint16_t CFunctionPage::TargetMask() const {
    return m_pFunction != nullptr ? m_pFunction->m_wBindingMask : 0;
}

void CFunctionPage::OnControlsMade() {
    // The function must be set before the controls are made, or the target list stays empty.
    if (m_pFunction != nullptr) {
        FillTargetList(ControlAs<QComboBox>(kTargetId), TargetMask());
    }
}

void CFunctionPage::FillTargetList(QComboBox* combo, uint16_t bindingMask) const {
    if (combo == nullptr) {
        return;
    }
    FillTargetCombo(combo, bindingMask);
    if (combo->count() == 0) {
        combo_list::AddString(combo, QString::fromStdString(FindNameByCode(BIND_NOT_BOUND, BindingNames())),
                              false);
        combo->setEnabled(false);
        combo_list::SetCurSel(combo, 0);
    }
}

CFunctionPage::CBindingRef CFunctionPage::Binding() const {
    // The result refers to the function's own fields, so SaveBinding writes straight into the
    // function. m_pFunction must not be null here; LoadRow and SaveRow check it first.
    return {m_pFunction->m_wBindingKind, m_pFunction->m_wAssignableChannel, m_pFunction->m_card,
            &m_pFunction->m_wSubIndex};
}

void CFunctionPage::LoadRow(const CPageRow& row) {
    if (row.id == kTargetId && row.kind == ERowKind::targetCombo && m_pFunction != nullptr) {
        if (auto* combo = ControlAs<QComboBox>(row.id)) {
            LoadBinding(combo, Binding());
        }
    }
}

bool CFunctionPage::SaveRow(const CPageRow& row) {
    if (row.id == kTargetId && row.kind == ERowKind::targetCombo && m_pFunction != nullptr) {
        if (auto* combo = ControlAs<QComboBox>(row.id)) {
            SaveBinding(combo, Binding());
        }
    }
    return true;
}

void CFunctionPage::LoadBinding(QComboBox* combo, const CBindingRef& binding) const {
    std::string wanted;
    // An unbound function shows entry 0, which is the placeholder when FillTargetList found
    // nothing to offer.
    if (binding.kind == BIND_NOT_BOUND) {
        combo_list::SetCurSel(combo, 0);
        return;
    }
    if (binding.kind == BIND_ASSIGNABLE) {
        wanted = MakeAssignableChannelName(binding.assignableChannel);
    } else {
        wanted = FindNameByCode(binding.kind, BindingNames());
        // A kind without a name of its own is taken as a card binding. The card is looked up by
        // its stored data and named for the stored section, or for section 0 when the binding
        // keeps none.
        if (wanted.empty() && m_services.map != nullptr) {
            if (const CCardDef* card = m_services.map->FindCardByData(binding.card)) {
                wanted =
                    card->GetLineName(binding.subIndex != nullptr ? *binding.subIndex : 0, m_services.map);
            }
        }
    }
    const int index = wanted.empty() ? -1 : combo_list::FindStringExact(combo, ShownText(wanted));
    // A target that the list does not hold, such as a card no longer in the map, is shown as the
    // first entry.
    combo_list::SetCurSel(combo, index >= 0 ? index : 0);
}

void CFunctionPage::SaveBinding(QComboBox* combo, const CBindingRef& binding) const {
    const std::string text = Utf8ToCp1252(combo_list::SelectedText(combo).left(200).toStdString());
    // The text is tried as a channel, then as a named target, then as a card name. The first match
    // decides the kind.
    if (const int channel = ParseAssignableChannel(text); channel >= 0) {
        binding.kind = BIND_ASSIGNABLE;
        binding.assignableChannel = static_cast<uint16_t>(channel);
        return;
    }
    // Any other target clears the channel, so no old number stays behind in the binding.
    binding.assignableChannel = 0;
    if (const int special = FindCodeByName(text, BindingNames()); special >= 0) {
        binding.kind = static_cast<uint16_t>(special);
        return;
    }
    // This kind stands when there is no map or no card has the name. The card data and section are
    // then left as they were.
    binding.kind = BIND_NOT_BOUND;
    if (m_services.map == nullptr) {
        return;
    }
    int match = 0;
    if (const CCardDef* card = m_services.map->FindCard(text, &match)) {
        binding.card.CopyFrom(card->m_card);
        if (binding.subIndex != nullptr) {
            *binding.subIndex = static_cast<uint16_t>(match);
        }
        binding.kind = CardTypeToBindingKind(card->GetCardType());
    }
}

bool CFunctionPage::GetGroupFolder(std::string& group, QLabel* status) const {
    std::string* work = m_services.workGroup;
    std::string* run = m_services.runGroup;
    if (work == nullptr || run == nullptr) {
        ShowStatus(status, "No current or user group has been set.");
        return false;
    }
    // An empty work group takes over the run-mode group in the shared string itself, so the change
    // outlasts this call.
    if (work->empty()) {
        if (run->empty()) {
            ShowStatus(status, "No current or user group has been set.");
            return false;
        }
        *work = *run;
    }
    const std::string first = *work;
    std::string tried = first;
    // The error_code overload makes an unreadable path count as not enterable instead of throwing.
    auto enterable = [](const std::string& name) {
        const auto folder = GroupFolderPath(name);
        std::error_code ec;
        return folder.has_value() && std::filesystem::is_directory(*folder, ec);
    };
    bool entered = enterable(tried);
    // The run-mode group is a second try, made only when it differs from the work group; it then
    // replaces the work group as well.
    if (!entered && !run->empty() && *run != *work) {
        *work = *run;
        tried = *run;
        entered = enterable(tried);
    }
    if (!entered) {
        // A failure changes shared state: the groups tried leave the group list and the current
        // group is cleared.
        if (m_services.groups != nullptr) {
            m_services.groups->RemoveGroup(first);
            m_services.groups->RemoveGroup(tried);
            m_services.groups->m_strCurrentGroup.clear();
        }
        std::string text = "Cannot access group " + tried;
        // Both groups are named only when two were tried: work group A and run-mode group B give
        // "Cannot access group B and group A".
        if (tried != first) {
            text += " and group " + first;
        }
        ShowStatus(status, text);
        return false;
    }
    ShowStatus(status, "Group name:  " + tried);
    group = tried;
    return true;
}

bool CFunctionPage::FillScreenCombo(QComboBox* combo, QLabel* status) const {
    if (combo == nullptr) {
        return false;
    }
    std::string group;
    if (!GetGroupFolder(group, status)) {
        combo->setEnabled(false);
        return false;
    }
    const auto folder = GroupFolderPath(group);
    // Counting from here keeps entries already in the list from passing as screens of the group.
    const int before = combo->count();
    if (folder) {
        for (const std::string& title : ScreenTitlesIn(*folder)) {
            combo_list::AddString(combo, ShownText(title), true);
        }
    }
    if (combo->count() > before) {
        return true;
    }
    combo_list::AddString(combo, QStringLiteral("Screens not found."), false);
    combo->setEnabled(false);
    combo_list::SetCurSel(combo, 0);
    return false;
}

bool CFunctionPage::FillScreenChoice(QComboBox* combo) const {
    if (!FillScreenCombo(combo, nullptr)) {
        return false;
    }
    // " None " goes in after the filling, so it is not counted as a screen and sits at index 0,
    // where LoadScreenChoice expects it.
    combo->insertItem(0, QString::fromLatin1(kNoScreen));
    combo_list::SetCurSel(combo, -1);
    return true;
}

void CFunctionPage::LoadScreenChoice(QComboBox* combo, const std::string& stored) {
    combo_list::SetCurSel(combo, stored.empty() ? 0 : combo_list::FindStringExact(combo, ShownText(stored)));
}

void CFunctionPage::SaveScreenChoice(const QComboBox* combo, std::string& stored) {
    if (combo_list::GetCurSel(combo) >= 0) {
        const std::string name = Utf8ToCp1252(combo_list::SelectedText(combo).toStdString());
        stored = name == kNoScreen ? std::string() : name;
    }
}

// Must run before MaxCharWidth or BaseUnits is used; until then they return -1 and 0xFFFF. If
// every letter is 7 pixels wide, the 52 letters measure 364, 364 / 26 is 14, and (14 + 1) / 2
// gives a base unit of 7.
void CFunctionPage::SetFixedFont(int id) {
    QWidget* control = Control(id);
    if (control == nullptr) {
        return;
    }
    const QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    control->setFont(font);
    const QFontMetrics metrics(font);
    m_nMaxCharWidth = metrics.maxWidth();
    // The horizontal dialog unit: the average width of the alphabet.
    m_nBaseUnits = static_cast<int>(
        (metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
             26 +
         1) /
        2);
}
