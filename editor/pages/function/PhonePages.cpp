/*
 * Builds the table of telephone function pages, tying a page's class name to its dialog number,
 * caption and control rows. Many rows bind straight to a data member of the key's function, so
 * those values need no page code here. Where a list depends on the system, the entry names a page
 * class that fills it from the map once the controls exist. The ring mute page also moves its
 * ticks to and from the function itself, because a list of group names does not fit one bound
 * member.
 */
#include <QComboBox>
#include <QHeaderView>
#include <QTreeWidget>

#include "editor/pages/engine/PageText.h"
#include "editor/pages/function/CPhoneBookDisplayPage.h"
#include "editor/pages/function/CScreenChoicePage.h"
#include "editor/pages/function/FunctionControlIds.h"
#include "editor/pages/function/FunctionPageTable.h"
#include "editor/pages/function/FunctionPageUtils.h"
#include "model/functions/CCallerIDDisplay.h"
#include "model/functions/CPhoneAnswer.h"
#include "model/functions/CPhoneBookDial.h"
#include "model/functions/CPhoneRingMute.h"
#include "model/functions/CPhoneSpeedDial.h"
#include "model/functions/OneFieldPhoneFunctions.h"
#include "model/functions/PhoneBookKeyFunctions.h"
#include "model/functions/PhoneChoices.h"
#include "model/sysmap/CQelMap.h"

using namespace function_controls;
using namespace page_rows;

namespace {

// Shared by the table row that makes the list and the page overrides that look it up, so the two
// cannot drift apart.
constexpr int kRingMuteListId = 1249;

const char* const kDisplayTypes[] = {"Caller ID Only", "Caller ID And Name"};
const char* const kPickupKinds[] = {"Local Hold Pickup", "System Hold Pickup"};

// A page with the phone line list (kLineId): the map's telephone lines, the
// QTI lines on the pages that take them.
template <bool WithQtiLines>
class CPhoneLinePage : public CFunctionPage {
public:
    using CFunctionPage::CFunctionPage;

protected:
    // The base call comes first and the combo is looked up after it. Without a map, or without a
    // control of this number, the page still opens and the line list is simply not filled here.
    void OnControlsMade() override {
        CFunctionPage::OnControlsMade();
        if (auto* lines = ControlAs<QComboBox>(kLineId); lines != nullptr && Services().map != nullptr) {
            FillLineCombo(lines, *Services().map, WithQtiLines);
        }
    }
};

// "Phone Ring Mute": one row per phone line group of the system, ticked
// for the groups whose ringing the key mutes.
class CPhoneRingMutePage : public CFunctionPage {
public:
    using CFunctionPage::CFunctionPage;

protected:
    // Puts the map's phone line groups in the list, unticked. This has to happen before LoadRow
    // runs for the list, since LoadRow sets ticks on items already there and adds none of its own.
    void OnControlsMade() override {
        CFunctionPage::OnControlsMade();
        auto* list = ControlAs<QTreeWidget>(kRingMuteListId);
        if (list == nullptr) {
            return;
        }
        list->setHeaderLabels({QStringLiteral("Phone Group")});
        list->header()->setSectionResizeMode(QHeaderView::Stretch);
        if (Services().map != nullptr) {
            for (const std::string& group : PhoneLineGroupNames(*Services().map)) {
                auto* item = new QTreeWidgetItem({ShownText(group)});
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                // Qt draws a check box only for an item that has a check state, so the state is
                // set even when it is unticked.
                item->setCheckState(0, Qt::Unchecked);
                list->addTopLevelItem(item);
            }
        }
        // Sorted once, after the last group is added. SaveRow walks the items from the top, so
        // this is also the order in which the names are stored.
        list->sortItems(0, Qt::AscendingOrder);
    }
    // Ticks the groups named in the function. Other rows, and functions of another class, go to
    // the base handling. With items A, B and C and a stored list holding just B, the loop ticks B
    // and unticks A and C, so an earlier state of the list does not linger.
    void LoadRow(const CPageRow& row) override {
        const auto* mute = dynamic_cast<const CPhoneRingMute*>(Function());
        if (row.id != kRingMuteListId || mute == nullptr) {
            CFunctionPage::LoadRow(row);
            return;
        }
        auto* list = ControlAs<QTreeWidget>(kRingMuteListId);
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = list->topLevelItem(i);
            // The item holds shown text while the function holds stored text, so the name is
            // converted back before the two are compared.
            const std::string group = StoredText(item->text(0));
            const bool muted = std::find(mute->m_lineGroups.begin(), mute->m_lineGroups.end(), group) !=
                               mute->m_lineGroups.end();
            item->setCheckState(0, muted ? Qt::Checked : Qt::Unchecked);
        }
    }
    // The reverse of LoadRow, with the same test for rows that belong to the base.
    bool SaveRow(const CPageRow& row) override {
        auto* mute = dynamic_cast<CPhoneRingMute*>(Function());
        if (row.id != kRingMuteListId || mute == nullptr) {
            return CFunctionPage::SaveRow(row);
        }
        auto* list = ControlAs<QTreeWidget>(kRingMuteListId);
        // The stored names are rebuilt from the ticks, not edited in place. Clearing first
        // prevents duplicates on a second save, and a stored name that has no item in the list
        // does not survive the save.
        mute->m_lineGroups.clear();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = list->topLevelItem(i);
            // An item with empty text is passed over even when ticked, so no empty group name gets
            // stored.
            if (item->checkState(0) == Qt::Checked && !item->text(0).isEmpty()) {
                mute->m_lineGroups.push_back(StoredText(item->text(0)));
            }
        }
        return true;
    }
};

// The control number and the choice texts both come from CPhoneBookNumberPage, so the phone book
// row is the same on each page that uses it. T is deduced from the member pointer.
template <class T>
CPageRow Book(int32_t T::*member) {
    return IndexCombo(CPhoneBookNumberPage::kBookId, "Phone Book Number", CPhoneBookNumberPage::BookNames(),
                      member);
}

// A page whose only control is the phone book list.
template <class T>
CFunctionPageEntry BookOnly(const char* className, int dialogId, const char* caption) {
    // T must have a member named m_nPhoneBook. The class name is passed separately because it
    // names the page, while T is the function being edited.
    return {className, {dialogId, caption, {Book(&T::m_nPhoneBook)}}, Make<CPhoneBookNumberPage>};
}

template <class T>
CPageRow Text(int id, const char* label, std::string T::*member) {
    return Bound(ERowKind::textEdit, id, label, member);
}

// Uses kLineId, the number CPhoneLinePage looks up. A page with this row needs that class as its
// maker for the combo to be filled from the map.
template <class T>
CPageRow Line(std::string T::*member) {
    return TextCombo(kLineId, "Phone Line", member);
}

}  // namespace

const std::vector<CFunctionPageEntry>& PhonePages() {
    using D = CPhoneBookDial;
    using S = CPhoneSpeedDial;
    // The dialing properties page and the dial page edit different members of the same
    // CPhoneBookDial, so a change to that class can touch both. Control numbers repeat between
    // entries, for example 1221 for the phone line group, and need to be distinct just within one
    // page. The template argument of CPhoneLinePage decides the line list: the phone cell page
    // takes the QTI lines too, the two caller ID pages do not.
    static const std::vector<CFunctionPageEntry> pages = {
        {"CPhoneBookDisplayPage",
         {8178,
          "Phone Book Entries",
          {List(CPhoneBookDisplayPage::kListId, ""), Button(kAddId, "Add"),
           Button(kDeleteId, "Delete").Flags(kRowSameLine), Book(&CPhoneBookDisplay::m_nPhoneBook)}},
         Make<CPhoneBookDisplayPage>},
        BookOnly<CPhoneBookAdd>("CPhoneBookAddPage", 8180, "Phone Book Add"),
        BookOnly<CPhoneBookDelete>("CPhoneBookDeletePage", 8181, "Phone Book Delete"),
        BookOnly<CPhoneBookEdit>("CPhoneBookEditPage", 8183, "Phone Book Edit"),
        BookOnly<CPhoneBookSearch>("CPhoneBookSearchPage", 8186, "Phone Book Search"),
        {"CPhoneBookDialingPage",
         {8185,
          "Dialing Properties",
          {Book(&D::m_nPhoneBook),
           Text(1167, "Dialing Prefix", &D::m_strPrefix).Hint("(Comma = 1 sec. delay)"),
           Label(-1, "Local Phone Dialing Properties"),
           IntEdit(1168, "Digit Duration", &D::m_nDigitDuration, kMinDigitDurationMs, kMaxDigitDurationMs),
           IntEdit(1169, "Inter-digit Gap", &D::m_nDigitGap, kMinDigitGapMs, kMaxDigitGapMs),
           RealEdit(1170, "Level", &D::m_fLevel, kMinDialLevelDbm0, kMaxDialLevelDbm0)
               .Hint("(-35 to 0 dBmo)")}},
         Make<CPhoneBookNumberPage>},
        {"CPhoneBookDialPage",
         {8227,
          "Phone Book Dial",
          {Check(1156, "Pickup Line", &D::m_bPickupLine), Text(1221, "Phone Line Group", &D::m_strLineGroup),
           Check(1222, "Flash Line", &D::m_bFlashLine)}}},
        {"CPhoneCellPage",
         {8209, "Phone Cell", {Line(&CPhoneCell::m_strLineName)}},
         Make<CPhoneLinePage<true>>},
        {"CPhoneDigitPage",
         {8210,
          "Phone Keypad Digit",
          {Bound(ERowKind::textCombo, 1201, "Digit", &CPhoneDigit::m_strDigit, PhoneDigitChoices())}}},
        {"CPhoneSpeedDialPage",
         {8213,
          "Phone Speed Dial",
          {Text(1202, "Phone Number", &S::m_strNumber), Check(1156, "Pickup Line", &S::m_bPickupLine),
           Text(1221, "Phone Line Group", &S::m_strLineGroup), Check(1222, "Flash Line", &S::m_bFlashLine)}}},
        {"CCallerIDDisplayPage",
         {8222,
          "Caller ID Display",
          {Line(&CCallerIDDisplay::m_strLineName),
           RadioGroup(1217, "Display Type", kDisplayTypes, &CCallerIDDisplay::m_nDisplayType)}},
         Make<CPhoneLinePage<false>>},
        {"CCallerIDClearPage",
         {8223, "Caller ID CLear", {Line(&CCallerIDClear::m_strLineName)}},
         Make<CPhoneLinePage<false>>},
        {"CPhoneHoldPickupPage",
         {8224, "Hold Pickup", {RadioGroup(1219, "", kPickupKinds, &CPhoneHoldPickup::m_nPickupKind)}}},
        {"CPhoneAnswerPage",
         {8225,
          "Phone Answer",
          {Text(1221, "Phone Line Group", &CPhoneAnswer::m_strLineGroup),
           Custom(kScreenListId, ERowKind::textCombo, "Screen Name")}},
         Make<CScreenChoicePage<CPhoneAnswer, &CPhoneAnswer::m_strScreenName>>},
        {"CPhoneOutgoingPage",
         {8226, "Outgoing", {Text(1221, "Phone Line Group", &CPhoneOutgoing::m_strLineGroup)}}},
        {"CPhoneRingMutePage",
         {8247,
          "Phone Ring Mute",
          {Label(-1, "Select the phone line groups to mute ringing for."), List(kRingMuteListId, "")}},
         Make<CPhoneRingMutePage>},
    };
    return pages;
}
