/*
 * Builds the table of E911 function pages, in which each entry gives a class name, a dialog id, a
 * caption and the rows bound to model members. Small templates produce the rows and whole entries
 * that recur, so most pages need no class of their own. Where rows alone are not enough, an entry
 * also carries a Make<> factory for a page class that fills a list or checks input. Two of those
 * classes are defined here because they only add one override each.
 */
#include <QComboBox>
#include <QLineEdit>

#include "editor/pages/engine/ComboList.h"
#include "editor/pages/function/CE911CallQueueDisplayPage.h"
#include "editor/pages/function/CE911TddMessageListPage.h"
#include "editor/pages/function/FunctionControlIds.h"
#include "editor/pages/function/FunctionPageTable.h"
#include "editor/pages/function/FunctionPageUtils.h"
#include "model/functions/CE911AliDisplayPrint.h"
#include "model/functions/CE911AliSendFax.h"
#include "model/functions/CE911AniDisplay.h"
#include "model/functions/CE911BargeIn.h"
#include "model/functions/CE911CallQueueDisplay.h"
#include "model/functions/CE911CallRingBack.h"
#include "model/functions/CE911TddKeyEntry.h"
#include "model/functions/CE911TddKeyboard.h"
#include "model/functions/CE911TddMessageList.h"
#include "model/functions/OneFieldE911Functions.h"
#include "model/sysmap/CQelMap.h"

using namespace function_controls;
using namespace page_rows;

namespace {

// The default id for Group(); a page whose group edit has another id passes it explicitly, as the
// site information page does with 1252.
constexpr int kGroupId = 1090;
// Used both by the table row and by the refusal in OnSaved, so that the message refers to the
// control that holds the number.
constexpr int kFaxNumberId = 1225;

// The captions go to the radio group bound to m_nRingBackType in this order, so reordering them
// would alter which caption belongs to which button.
const char* const kRingBackTypes[] = {"ANI Display Ring Back", "Call Queue Display Ring Back"};
// Same arrangement for m_nQueueType: the array order is the order of the buttons.
const char* const kCallQueueTypes[] = {"Ringing Calls", "Calls On Hold", "Dropped Calls"};

// "Barge In": the phone lines of the system, QTI lines too, below the
// entry that leaves the line to the phone cell the operator selected.
class CE911BargeInPage : public CFunctionPage {
public:
    using CFunctionPage::CFunctionPage;

protected:
    // Extends the base set-up, which runs first, by filling the line combo that the table declares
    // without any choices.
    void OnControlsMade() override {
        CFunctionPage::OnControlsMade();
        auto* lines = ControlAs<QComboBox>(kLineId);
        if (lines == nullptr) {
            return;
        }
        // Without a system map there are no lines to list, but the phone cell entry below is still
        // offered.
        if (Services().map != nullptr) {
            FillLineCombo(lines, *Services().map, true);
        }
        // Inserted at index 0 after the lines have been added, which puts it above all of them
        // whatever their number.
        lines->insertItem(0, QString::fromLatin1(kE911BargeInPhoneCell));
    }
};

// "E911 ALI Send FAX": the fax number may not be empty.
class CE911AliSendFaxPage : public CFunctionPage {
public:
    using CFunctionPage::CFunctionPage;

protected:
    // Reads the number from the function object, not from the edit control, so the value must
    // already have been stored there when this runs. Only a string of length zero is refused; its
    // content is not examined otherwise.
    bool OnSaved() override {
        const auto* fax = dynamic_cast<const CE911AliSendFax*>(Function());
        if (fax != nullptr && fax->m_strFaxNumber.empty()) {
            // The result of Refuse becomes the result of the save, in place of the true returned
            // for a number that is present.
            return Refuse(kFaxNumberId, kE911EnterFaxNumberMessage);
        }
        return true;
    }
};

// The E911 group number: labelled 1 to 64, but any number is taken.
template <class T>
CPageRow Group(int32_t T::*member, int id = kGroupId) {
    // T is deduced from the member pointer, so the row is tied to the class that declares the
    // member. No CRowRange is passed, unlike in Position(); the hint is text only and limits
    // nothing.
    return Bound(ERowKind::intEdit, id, "Group Number", member).Hint("(1-64)");
}

// A page whose only control is the group number.
template <class T>
CFunctionPageEntry GroupOnly(const char* className, int dialogId, const char* caption) {
    // T appears in no parameter and has to be named in the call, as in GroupOnly<CE911AliDisplay>.
    // It needs an accessible int32_t member m_nGroup, or the instantiation does not compile. No
    // factory is given, so these entries rely on their rows alone.
    return {className, {dialogId, caption, {Group(&T::m_nGroup)}}};
}

// A digits-only position edit.
template <class T>
CPageRow Position(int id, const char* label, int32_t T::*member) {
    // The upper bound is the largest int32_t, so every number in the range fits the member:
    // 2147483647 is allowed and 2147483648 is outside.
    return Bound(ERowKind::intEdit, id, label, member, CRowRange{0, 2147483647});
}

}  // namespace

// The table is a function-local static, built once on the first call; callers share it by
// reference and must not expect a fresh copy.
const std::vector<CFunctionPageEntry>& E911Pages() {
    using Q = CE911CallQueueDisplay;
    // Control ids are reused between entries: 1156 is "20 Digit Display" on one page and "Silent
    // Barge In" on another, so an id identifies a control only within its page. Rows and buttons
    // appear in the order written, and kRowSameLine joins a button to the one before it, which
    // makes Add the start of its button line. Ids taken from a page class, such as kListId, tie
    // the table to the code that looks the control up, so both sides must use the same constant.
    static const std::vector<CFunctionPageEntry> pages = {
        {"CE911AniDisplayPage",
         {8228,
          "E911 ANI Display",
          {Group(&CE911AniDisplay::m_nGroup),
           Check(1156, "20 Digit Display", &CE911AniDisplay::m_b20Digit)}}},
        GroupOnly<CE911AliDisplay>("CE911AliDisplayPage", 8229, "E911 ALI Display"),
        GroupOnly<CE911AniDisplayClear>("CE911AniDisplayClearPage", 8230, "E911 ANI/ALI Display Clear"),
        GroupOnly<CE911AliDataRequest>("CE911AliDataRequestPage", 8231, "E911 ALI Data Request"),
        {"CE911AliDisplayPrintPage",
         {8232,
          "E911 ALI Display Print",
          {Group(&CE911AliDisplayPrint::m_nGroup),
           Check(1156, "Prompt For Message", &CE911AliDisplayPrint::m_bPromptMessage)}}},
        GroupOnly<CE911AliDisplayRefresh>("CE911AliDisplayRefreshPage", 8233, "E911 ALI Display Refresh"),
        {"CE911AliSendFaxPage",
         {8234,
          "E911 ALI Send FAX",
          {Group(&CE911AliSendFax::m_nGroup),
           Bound(ERowKind::textEdit, kFaxNumberId, "FAX Phone Number", &CE911AliSendFax::m_strFaxNumber),
           Check(1156, "Prompt For Message", &CE911AliSendFax::m_bPromptMessage)}},
         Make<CE911AliSendFaxPage>},
        {"CE911BargeInPage",
         {8235,
          "E911 Barge In",
          {TextCombo(kLineId, "Phone Line", &CE911BargeIn::m_strLineName),
           Check(1156, "Silent Barge In", &CE911BargeIn::m_bSilent)}},
         Make<CE911BargeInPage>},
        {"CE911TddMessageListPage",
         {8236,
          "E911 TDD Message List",
          {Group(&CE911TddMessageList::m_nGroup),
           Custom(CE911TddMessageListPage::kListId, ERowKind::custom, ""), Button(kAddId, "Add"),
           Button(1228, "Insert Before").Flags(kRowSameLine), Button(kEditId, "Edit").Flags(kRowSameLine),
           Button(kDeleteId, "Delete").Flags(kRowSameLine)}},
         Make<CE911TddMessageListPage>},
        GroupOnly<CE911TddMessageSend>("CE911TddMessageSendPage", 8238, "E911 TDD Message Send"),
        {"CE911CallRingBackPage",
         {8239,
          "E911 Call Ring Back",
          {Group(&CE911CallRingBack::m_nGroup),
           Bound(ERowKind::textEdit, 1221, "Phone Line Group", &CE911CallRingBack::m_strLineGroup),
           RadioGroup(1233, "Ring Back Type", kRingBackTypes, &CE911CallRingBack::m_nRingBackType),
           Bound(ERowKind::textEdit, 1251, "Dialing Prefix", &CE911CallRingBack::m_strPrefix)}}},
        {"CE911CallQueueDisplayPage",
         {8240,
          "Call Queue Display",
          {Group(&Q::m_nGroup), RadioGroup(1235, "Call Queue Type", kCallQueueTypes, &Q::m_nQueueType),
           Bound(ERowKind::intEdit, CE911CallQueueDisplayPage::kDaysOldId, "Days Old", &Q::m_nDaysOld),
           List(CE911CallQueueDisplayPage::kColumnListId, "Display Columns"), Button(kAddId, "Add"),
           Button(1241, "Insert").Flags(kRowSameLine), Button(kDeleteId, "Delete").Flags(kRowSameLine)}},
         Make<CE911CallQueueDisplayPage>},
        GroupOnly<CE911CallQueueAnswer>("CE911CallQueueAnswerPage", 8242, "Call Queue Answer"),
        GroupOnly<CE911CallQueueClear>("CE911CallQueueClearPage", 8243, "Call Queue Clear"),
        {"CE911TddKeyboardPage",
         {8244,
          "TDD Keyboard",
          {Position(1246, "X Position", &CE911TddKeyboard::m_nX),
           Position(1247, "Y Position", &CE911TddKeyboard::m_nY)}}},
        {"CE911TddKeyEntryPage",
         {8245,
          "E911 TDD Key Entry",
          {Position(1246, "X Position", &CE911TddKeyEntry::m_nX),
           Position(1247, "Y Position", &CE911TddKeyEntry::m_nY)}}},
        GroupOnly<CE911DroppedCallRefresh>("CE911DroppedCallRefreshPage", 8246, "E911 Dropped Call Refresh"),
        {"CE911UtilityPage",
         {8248,
          "E911 Utility",
          {IndexCombo(1250, "Utility To Run", E911UtilityChoices(), &CE911Utility::m_nUtility)}}},
        {"CE911SiteInfoPage",
         {8250, "E911 Site Information Display", {Group(&CE911SiteInfo::m_nGroup, 1252).Hint("")}}},
    };
    return pages;
}
