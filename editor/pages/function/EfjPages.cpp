/*
 * Describes the parameter pages of the EFJ functions as data: an entry joins a dialog id and its
 * rows with an optional maker. Rows built with a field, such as an "Assignable" box, carry their
 * own binding; Custom rows carry none, so the page class has to exchange them. CEFJQueuePage does
 * so for the queue check boxes by turning a control id into a flag of the function object, while
 * the group and unit makers hand field bindings to CEFJGroupPage and CEFJUnitPage.
 */
#include <QCheckBox>

#include "editor/pages/function/CEFJGroupPage.h"
#include "editor/pages/function/CEFJUnitPage.h"
#include "editor/pages/function/FunctionPageTable.h"
#include "model/functions/CEFJAssignableGroup.h"
#include "model/functions/CEFJBreakIn.h"
#include "model/functions/CEFJCallQueue.h"
#include "model/functions/CEFJCallQueueAnswer.h"
#include "model/functions/CEFJEmergencyQueue.h"
#include "model/functions/CEFJGroupCell.h"
#include "model/functions/CEFJGroupVolume.h"
#include "model/functions/CEFJListen.h"
#include "model/functions/CEFJUIDDirectCall.h"
#include "model/functions/CEFJUIDInterrogate.h"
#include "model/functions/CEFJUIDSelectCall.h"
#include "model/functions/EfjChoices.h"

using namespace page_rows;

namespace {

// QueueRows adds a column's position to this base and Flag subtracts it again, so the boxes run
// from 741 for m_bDate to 747 for m_bUnitId.
constexpr int kFirstColumnId = 741;

// The seven column flags of the queue pages, in the order of their boxes.
constexpr int32_t CEFJQueueColumns::*kColumnFlags[] = {
    &CEFJQueueColumns::m_bDate,     &CEFJQueueColumns::m_bStatus,       &CEFJQueueColumns::m_bPriority,
    &CEFJQueueColumns::m_bSiteName, &CEFJQueueColumns::m_bHomeRepeater, &CEFJQueueColumns::m_bGroupId,
    &CEFJQueueColumns::m_bUnitId,
};

// "EFJ Call Queue" and "EFJ Emergency Queue": the columns the queue shows.
template <class T>
class CEFJQueuePage : public CFunctionPage {
public:
    using CFunctionPage::CFunctionPage;

protected:
    void LoadRow(const CPageRow& row) override {
        if (int32_t* flag = Flag(row.id)) {
            // Any nonzero flag counts as set: a stored 5 shows a checked box, and SaveRow then
            // writes it back as 1.
            ControlAs<QCheckBox>(row.id)->setChecked(*flag != 0);
        } else {
            CFunctionPage::LoadRow(row);
        }
    }
    bool SaveRow(const CPageRow& row) override {
        // Flag points into the function object itself, so the assignment below changes that object
        // at once.
        if (int32_t* flag = Flag(row.id)) {
            *flag = ControlAs<QCheckBox>(row.id)->isChecked() ? 1 : 0;
            return true;
        }
        return CFunctionPage::SaveRow(row);
    }

private:
    // Maps a control id to its flag: id 743 gives column 2, which is m_bPriority. The result is
    // null for an id outside the columns, and also when Function() is null or not a T, since
    // dynamic_cast yields null for both.
    int32_t* Flag(int id) const {
        auto* queue = dynamic_cast<T*>(Function());
        const int column = id - kFirstColumnId;
        // The heading's id of -1 gives column -742, so the lower bound matters too; casting the
        // size to int keeps the comparison signed.
        if (queue == nullptr || column < 0 || column >= static_cast<int>(std::size(kColumnFlags))) {
            return nullptr;
        }
        return &(queue->m_columns.*kColumnFlags[column]);
    }
};

template <class T>
std::vector<CPageRow> QueueRows() {
    std::vector<CPageRow> rows = {Label(-1, "Queue Column Display Selections")};
    // The position of a caption selects the entry of kColumnFlags, so both lists must keep the
    // same order and length.
    for (size_t i = 0; i < kEfjQueueColumnCaptions.size(); ++i) {
        rows.push_back(
            Custom(kFirstColumnId + static_cast<int>(i), ERowKind::check, kEfjQueueColumnCaptions[i]));
    }
    return rows;
}

// One page class serves several group types because the two bindings tell it where T keeps its
// numbers; T must have both fields. The signature has to match FMakeFunctionPage, as the table
// stores a pointer to the instantiation.
template <class T>
std::unique_ptr<CFunctionPage> MakeGroupPage(const CPageTable& pageTable, uint16_t type, CKelvoKey* key,
                                             const CPageServices& services) {
    return std::make_unique<CEFJGroupPage>(pageTable, type, key, services,
                                           CFieldBinding::Of(&T::m_wAssignableGroup),
                                           CFieldBinding::Of(&T::m_wGroupId));
}

template <class T>
std::unique_ptr<CFunctionPage> MakeUnitPage(const CPageTable& pageTable, uint16_t type, CKelvoKey* key,
                                            const CPageServices& services) {
    return std::make_unique<CEFJUnitPage>(pageTable, type, key, services, CFieldBinding::Of(&T::m_wUID));
}

CPageRow GroupIndex() {
    return Custom(CEFJGroupPage::kIndexId, ERowKind::indexCombo, "Assignable Group Number");
}

CPageRow GroupName() {
    return Custom(CEFJGroupPage::kGroupId, ERowKind::textCombo, "Group Name");
}

// The rows of a group page with an "Assignable" box.
template <class T>
std::vector<CPageRow> AssignableGroupRows() {
    return {Check(CEFJGroupPage::kAssignableId, "Assignable", &T::m_bAssignable), GroupIndex(),
            Label(-1, "Settings"), GroupName()};
}

// Appends to the rows passed in, so those come first: UID Interrogate shows Assignable, Name, UID,
// and the other two unit pages only Name and UID.
std::vector<CPageRow> UnitRows(std::vector<CPageRow> first = {}) {
    first.push_back(Custom(CEFJUnitPage::kNameId, ERowKind::textCombo, "Name"));
    first.push_back(Custom(CEFJUnitPage::kUidId, ERowKind::intEdit, "UID"));
    return first;
}

}  // namespace

const std::vector<CFunctionPageEntry>& EfjPages() {
    using V = CEFJGroupVolume;
    // Built once, on the first call; FindFunctionPage hands out pointers to these entries, so they
    // must not move afterwards. An entry without a maker becomes a plain CFunctionPage.
    static const std::vector<CFunctionPageEntry> pages = {
        {"CEFJAssignableGroupPage",
         {8193, "EFJ Assignable Group", {GroupIndex(), Label(-1, "Default Settings"), GroupName()}},
         MakeGroupPage<CEFJAssignableGroup>},
        {"CEFJBreakInPage",
         {8202,
          "EFJ Break In",
          {IntEdit(740, "Patch Group Number", &CEFJBreakIn::m_wPatchGroup, 1, 64).Hint("(1-64)")}}},
        {"CEFJCallQueuePage",
         {8203, "EFJ Call Queue", QueueRows<CEFJCallQueue>()},
         Make<CEFJQueuePage<CEFJCallQueue>>},
        {"CEFJCallQueueAnswerPage",
         {8194,
          "EFJ Call Queue Answer",
          {Check(1156, "Emergency Queue Answer", &CEFJCallQueueAnswer::m_bEmergencyQueueAnswer)}}},
        {"CEFJEmergencyQueuePage",
         {8195, "EFJ Emergency Queue", QueueRows<CEFJEmergencyQueue>()},
         Make<CEFJQueuePage<CEFJEmergencyQueue>>},
        {"CEFJGroupCellPage",
         {8196, "EFJ Group Cell", AssignableGroupRows<CEFJGroupCell>()},
         MakeGroupPage<CEFJGroupCell>},
        {"CEFJGroupVolSetPage",
         {8197, "EFJ Group Volume",
          [] {
              // The volume row goes after the shared four, which needs a statement, hence the
              // lambda called in place.
              auto rows = AssignableGroupRows<V>();
              rows.push_back(
                  IndexCombo(1190, "Default Volume", kEfjDefaultVolumeChoices, &V::m_wDefaultVolume));
              return rows;
          }()},
         MakeGroupPage<V>},
        {"CEFJListenPage",
         {8198, "EFJ Listen", AssignableGroupRows<CEFJListen>()},
         MakeGroupPage<CEFJListen>},
        {"CEFJUIDInterrogatePage",
         {8199, "EFJ UID Interrogate",
          UnitRows({Check(1156, "Assignable", &CEFJUIDInterrogate::m_bAssignable)})},
         MakeUnitPage<CEFJUIDInterrogate>},
        {"CEFJUIDDirectCallPage", {8200, "EFJ UID Direct Call", UnitRows()}, MakeUnitPage<CEFJUIDDirectCall>},
        {"CEFJUIDSelectCallPage", {8201, "EFJ UID Select Call", UnitRows()}, MakeUnitPage<CEFJUIDSelectCall>},
    };
    return pages;
}
