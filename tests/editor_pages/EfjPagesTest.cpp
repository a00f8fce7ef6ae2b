/*
 * Runs the settings pages of EFJ function keys against a small trunking database of named groups
 * and units. The fixture fills the database first, because the pages take their lists from it. A
 * test then makes a key by type number, changes controls by id and presses OK, and the stored
 * values are read from the key's function. The cases centre on how list positions, typed numbers
 * and missing entries turn into stored values.
 */
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "editor/pages/engine/CTablePage.h"
#include "model/functions/CEFJAssignableGroup.h"
#include "model/functions/CEFJCallQueue.h"
#include "model/functions/CEFJGroupCell.h"
#include "model/functions/CEFJGroupVolume.h"
#include "model/functions/CEFJListen.h"
#include "model/functions/CEFJUIDDirectCall.h"
#include "tests/editor_pages/PagesFixture.h"

namespace {

// The groups go in as 7 then 3 and the units as 5 and 40, so a list's order and the numbers stored
// from it can be told apart.
class EfjPages : public CPagesTest {
protected:
    EfjPages() {
        // The pages offer as many assignable groups as this word says, here "1" to "12".
        m_efj.m_dwDatabaseWord = 12;
        AddGroup(7, "FIRE");
        AddGroup(3, "POLICE");
        AddUnit(5, "CAR5");
        AddUnit(40, "CAR40");
    }
    // The entry is kept under its id, so adding the same id again would replace the earlier group.
    void AddGroup(uint16_t id, const char* name) {
        auto group = std::make_unique<CEFJ_GIDEntry>();
        group->m_strName = name;
        m_efj.m_groups[id] = std::move(group);
    }
    void AddUnit(uint16_t id, const char* name) {
        auto unit = std::make_unique<CEFJ_UIDEntry>();
        unit->m_strName = name;
        m_efj.m_units[id] = std::move(unit);
    }
};

// The key must hold a function of type T, since the cast result is used unchecked. The reference
// points into the key and must not outlive it.
template <class T>
const T& FunctionOf(const CKelvoKey& key) {
    return *dynamic_cast<const T*>(key.GetFunction());
}

}  // namespace

TEST_F(EfjPages, EveryGroupPageListsTheAssignableGroupsInNumericOrder) {
    for (const int type : {86, 94, 95, 96}) {
        // Names the key type in any failure, as the same checks run for four types.
        SCOPED_TRACE(type);
        auto key = MakeKey(type);
        Run(*key, [&](CFunctionSheet& sheet) {
            QWidget* page = ActivePage(sheet);
            auto* indexes = Control<QComboBox>(page, 1184);
            ASSERT_EQ(indexes->count(), 12);
            EXPECT_EQ(indexes->itemText(1), QStringLiteral("2"));
            // Sorted as text, "10" would come right after "1". The stored value is the position
            // and not the number shown: choosing "10" at position 9 stores 9.
            EXPECT_EQ(indexes->itemText(9), QStringLiteral("10"));
            indexes->setCurrentIndex(9);
            auto* groups = Control<QComboBox>(page, 8015);
            // FIRE has id 7 and POLICE id 3, yet FIRE comes first, so the names are not listed by
            // id. The id 3 is what gets stored for POLICE.
            EXPECT_EQ(groups->itemText(0), QStringLiteral("FIRE"));
            groups->setCurrentIndex(groups->findText(QStringLiteral("POLICE")));
            sheet.OkButton()->click();
        });
        const CObject* function = key->GetFunction();
        const auto index = CFieldBinding::Of(&CEFJGroupCell::m_wAssignableGroup);
        if (type == 86) {
            EXPECT_EQ(FunctionOf<CEFJAssignableGroup>(*key).m_wAssignableGroup, 9);
            EXPECT_EQ(FunctionOf<CEFJAssignableGroup>(*key).m_wGroupId, 3);
        } else if (type == 94) {
            // Read through the field binding, which must reach the same member as a direct access.
            EXPECT_EQ(index.GetInteger(function), 9);
            EXPECT_EQ(FunctionOf<CEFJGroupCell>(*key).m_wGroupId, 3);
        } else if (type == 95) {
            EXPECT_EQ(FunctionOf<CEFJGroupVolume>(*key).m_wAssignableGroup, 9);
        } else {
            EXPECT_EQ(FunctionOf<CEFJListen>(*key).m_wAssignableGroup, 9);
        }
    }
}

TEST_F(EfjPages, AnUndefinedGroupShowsNoNameAndIsSavedAsNone) {
    auto key = MakeKey(94);
    auto* cell = dynamic_cast<CEFJGroupCell*>(key->GetFunction());
    cell->m_wGroupId = 99;
    // Position 40 is beyond the twelve that exist, just as group 99 is not in the database.
    // Neither box can select anything.
    cell->m_wAssignableGroup = 40;
    Run(*key, [&](CFunctionSheet& sheet) {
        QWidget* page = ActivePage(sheet);
        EXPECT_EQ(Control<QComboBox>(page, 8015)->currentIndex(), -1);
        EXPECT_EQ(Control<QComboBox>(page, 1184)->currentIndex(), -1);
        // Not assignable: the list waits for the box.
        EXPECT_FALSE(Control<QComboBox>(page, 1184)->isEnabled());
        // Ticking the box enables the list but chooses nothing in it. OK then stores 0 for the
        // group and 0xFFFF for the assignable group, overwriting the 99 and the 40.
        Control<QCheckBox>(page, 1156)->click();
        EXPECT_TRUE(Control<QComboBox>(page, 1184)->isEnabled());
        sheet.OkButton()->click();
    });
    EXPECT_EQ(FunctionOf<CEFJGroupCell>(*key).m_wGroupId, 0);
    EXPECT_EQ(FunctionOf<CEFJGroupCell>(*key).m_wAssignableGroup, 0xFFFF);
    EXPECT_EQ(FunctionOf<CEFJGroupCell>(*key).m_bAssignable, 1);
}

TEST_F(EfjPages, ANewGroupVolumeKeyShowsItsDefaults) {
    auto key = MakeKey(95);
    Run(*key, [&](CFunctionSheet& sheet) {
        QWidget* page = ActivePage(sheet);
        EXPECT_EQ(Control<QComboBox>(page, 1190)->currentText(), QStringLiteral("3"));
        EXPECT_EQ(Control<QComboBox>(page, 1184)->currentText(), QStringLiteral("2"));
    });
}

TEST_F(EfjPages, ATypedUnitSelectsItsNameAndAnUnnamedOneMustBeInRange) {
    auto key = MakeKey(98);
    Run(*key, [&](CFunctionSheet& sheet) {
        QWidget* page = ActivePage(sheet);
        auto* names = Control<QComboBox>(page, 1191);
        auto* uid = Control<QLineEdit>(page, 1192);
        EXPECT_EQ(names->currentIndex(), -1);
        // Real key strokes are sent because setText does not count as an edit by the user. After
        // "5" the unit is CAR5; the "0" makes it 50, which has no name, so the selection goes away
        // again.
        QTest::keyClicks(uid, QStringLiteral("5"));
        EXPECT_EQ(names->currentText(), QStringLiteral("CAR5"));
        QTest::keyClicks(uid, QStringLiteral("0"));
        EXPECT_EQ(names->currentIndex(), -1);
        uid->setText(QStringLiteral("9000"));
        AnswerOk();
        sheet.OkButton()->click();
        EXPECT_EQ(TakeMessages(), std::vector<std::string>({"Please enter an integer between 1 and 8000."}));
        // With a name chosen its unit is stored, whatever the edit holds.
        names->setCurrentIndex(names->findText(QStringLiteral("CAR40")));
        // Setting the index in code does not emit activated, the signal for a choice by the user,
        // so it is sent by hand to make the page fill in the number.
        emit names->activated(names->currentIndex());
        EXPECT_EQ(uid->text(), QStringLiteral("40"));
        // The same 9000 was refused a moment ago. Now CAR40 is chosen, so unit 40 is stored and
        // the edit is not checked.
        uid->setText(QStringLiteral("9000"));
        sheet.OkButton()->click();
    });
    EXPECT_EQ(FunctionOf<CEFJUIDDirectCall>(*key).m_wUID, 40);
}

TEST_F(EfjPages, QueueColumnsAreTheSevenBoxes) {
    auto key = MakeKey(88);
    Run(*key, [&](CFunctionSheet& sheet) {
        QWidget* page = ActivePage(sheet);
        EXPECT_EQ(Control<QCheckBox>(page, 745)->text(), QStringLiteral("Home Repeater #"));
        for (int id = 741; id <= 747; ++id) {
            EXPECT_TRUE(Control<QCheckBox>(page, id)->isChecked()) << id;
        }
        // A new key starts with all seven ticked. Clearing these two must turn off the status and
        // unit id columns, while the date and group id stay on.
        Control<QCheckBox>(page, 742)->setChecked(false);
        Control<QCheckBox>(page, 747)->setChecked(false);
        sheet.OkButton()->click();
    });
    const CEFJQueueColumns& columns = FunctionOf<CEFJCallQueue>(*key).m_columns;
    EXPECT_EQ(columns.m_bStatus, 0);
    EXPECT_EQ(columns.m_bUnitId, 0);
    EXPECT_EQ(columns.m_bDate, 1);
    EXPECT_EQ(columns.m_bGroupId, 1);
}
