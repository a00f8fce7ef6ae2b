/*
 * Drives the pages of two ANI display functions, the voted display with its table of voter
 * channels and the message display with its radio buttons. A test makes a key, and Run opens the
 * function sheet on it and hands the sheet to a lambda that plays the user. Press clicks a button
 * and uses a timer to operate the entry dialog that the click may open. The table is edited apart
 * from the key, and OK writes it back, so the results are read from the key after Run returns.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>

#include "editor/pages/engine/CTablePage.h"
#include "editor/pages/function/CVoterEntryDialog.h"
#include "model/functions/CAniMessageDisplay.h"
#include "model/functions/CAniVotedDisplay.h"
#include "tests/editor_pages/PagesFixture.h"

namespace {

// Fixture for the function sheet's pages. Its two cards supply the names offered in the dialog,
// and TRC1, added first, is the one a new row starts with.
class VoterPages : public CPagesTest {
protected:
    VoterPages() {
        AddCard("TRC1", kCardTypeTrc, 0, 1);
        AddCard("TRC2", kCardTypeTrc, 0, 2);
    }
    // Presses a button of the Voter Setup page; the dialog it opens (if any)
    // is played by `dialog`, which ends it.
    static void Press(QWidget* page, int button, const std::function<void(CVoterEntryDialog&)>& dialog = {}) {
        // A modal dialog keeps click() from returning, so the code that operates it has to be
        // scheduled beforehand. The timer fires inside the dialog's own event loop. If no dialog
        // opens, click() returns and the timer is destroyed before it can fire.
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* entry = dynamic_cast<CVoterEntryDialog*>(QApplication::activeModalWidget());
            if (entry == nullptr) {
                return;
            }
            if (dialog) {
                dialog(*entry);
            }
            // A dialog that the callback left open is rejected here; otherwise click() would not
            // return and the test would hang.
            if (entry->isVisible()) {
                entry->reject();
            }
        });
        timer.start(0);
        Control<QPushButton>(page, button)->click();
    }
    static void Fill(CVoterEntryDialog& dialog, const char* voter, const char* port, const char* select) {
        // The name is put in as text and not picked from the list, so names that belong to no card
        // can be entered as well.
        Control<QComboBox>(&dialog, 1198)->setEditText(QString::fromLatin1(voter));
        Control<QLineEdit>(&dialog, 1199)->setText(QString::fromLatin1(port));
        Control<QComboBox>(&dialog, 1200)->setEditText(QString::fromLatin1(select));
    }
    // Selects one row and drops any earlier selection; a negative row leaves nothing selected.
    static void Select(QWidget* page, int row) {
        auto* list = Control<QTreeWidget>(page, 1194);
        list->clearSelection();
        if (row >= 0) {
            list->topLevelItem(row)->setSelected(true);
        }
    }
    // Reads the key's own function object and not the table being edited in the sheet, so it shows
    // what OK has stored.
    const CAniVotedDisplay& Display(const CKelvoKey& key) {
        return *dynamic_cast<const CAniVotedDisplay*>(key.GetFunction());
    }
};

const char* const kDuplicate =
    "This is a duplicate entry. The Voter Channel and Voter Port combination must be unique";

}  // namespace

TEST_F(VoterPages, VoterTableAddsEditsAndDeletesRowsOnlyOnOk) {
    auto key = MakeKey(101);
    const int result = Run(*key, [&](CFunctionSheet& sheet) {
        ASSERT_TRUE(sheet.SetActivePage(1));
        QWidget* page = sheet.GetActivePage();
        Press(page, 1160, [&](CVoterEntryDialog& dialog) {
            // A new row starts on the first card and port 1.
            EXPECT_EQ(Control<QComboBox>(&dialog, 1198)->currentText(), QStringLiteral("TRC1"));
            EXPECT_EQ(Control<QLineEdit>(&dialog, 1199)->text(), QStringLiteral("1"));
            Fill(dialog, "TRC1", "3", "TRC2");
            dialog.accept();
        });
        // The same voter channel and port again: refused, the dialog stays.
        Press(page, 1160, [&](CVoterEntryDialog& dialog) {
            Fill(dialog, "TRC1", "3", "TRC1");
            m_boxes->SetNextAnswer(IDOK);
            dialog.accept();
            // A refused accept must leave the dialog open, which lets the same callback go on to
            // correct the entry.
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(TakeMessages(), std::vector<std::string>{kDuplicate});
            // Another port, a name differing in case, a port out of range.
            Control<QLineEdit>(&dialog, 1199)->setText(QStringLiteral("9"));
            m_boxes->SetNextAnswer(IDOK);
            dialog.accept();
            EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Please enter an integer between 1 and 8."});
            // The check for duplicates is case-sensitive: "trc1" with port 3 is accepted next to
            // "TRC1" with port 3.
            Fill(dialog, "trc1", "3", "TRC2");
            dialog.accept();
        });
        // A typed name that is no card is kept as typed.
        Press(page, 1160, [&](CVoterEntryDialog& dialog) {
            Fill(dialog, "VOTER 9", "8", "TRC2");
            dialog.accept();
        });
        auto* list = Control<QTreeWidget>(page, 1194);
        ASSERT_EQ(list->topLevelItemCount(), 3);
        EXPECT_EQ(list->topLevelItem(2)->text(0), QStringLiteral("VOTER 9"));
        EXPECT_EQ(list->topLevelItem(2)->text(1), QStringLiteral("8"));
        // Edit without a selection, then an unchanged edit (not its own duplicate).
        m_boxes->SetNextAnswer(IDOK);
        // Nothing is selected, so a message comes instead of the dialog, and Press needs no
        // callback.
        Press(page, 1092);
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Please select an item in the list!"});
        Select(page, 0);
        Press(page, 1092, [&](CVoterEntryDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Edit Voter Channel Entry"));
            // The row is compared with the others and not with itself, or an unchanged edit would
            // be refused as a duplicate.
            dialog.accept();
            EXPECT_FALSE(dialog.isVisible());
        });
        Select(page, 1);
        Press(page, 1092, [&](CVoterEntryDialog& dialog) {
            Fill(dialog, "trc1", "5", "TRC1");
            dialog.accept();
        });
        EXPECT_EQ(list->topLevelItem(1)->text(1), QStringLiteral("5"));
        // Delete asks first; Cancel keeps the row.
        Select(page, 2);
        m_boxes->SetNextAnswer(IDCANCEL);
        Press(page, 1158);
        EXPECT_EQ(list->topLevelItemCount(), 3);
        m_boxes->SetNextAnswer(IDOK);
        Press(page, 1158);
        // Both presses asked, the cancelled one included, so the question is found twice.
        EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"Are you sure you wish to delete this item?",
                                                            "Are you sure you wish to delete this item?"}));
        EXPECT_EQ(list->topLevelItemCount(), 2);
        EXPECT_TRUE(Display(*key).m_voterList.empty());  // the key's object is untouched so far
        // Leaves the voter page before OK, so its table has to survive a page change as well.
        ASSERT_TRUE(sheet.SetActivePage(0));
        sheet.OkButton()->click();
    });
    EXPECT_EQ(result, 1);
    const auto& table = Display(*key).m_voterList;
    ASSERT_EQ(table.size(), 2U);
    EXPECT_EQ(table[0]->m_strVoterChannel, "TRC1");
    EXPECT_EQ(table[0]->m_nVoterPort, 3);
    EXPECT_EQ(table[0]->m_strSelectChannel, "TRC2");
    EXPECT_EQ(table[1]->m_strVoterChannel, "trc1");
    EXPECT_EQ(table[1]->m_nVoterPort, 5);
    EXPECT_EQ(table[1]->m_strSelectChannel, "TRC1");
}

TEST_F(VoterPages, DeletingTheLastRowLeavesAnEmptyTable) {
    auto key = MakeKey(101);
    auto& list = dynamic_cast<CAniVotedDisplay*>(key->GetFunction())->m_voterList;
    // The row is put straight into the key's object before the sheet opens, so the page has to
    // load it from there.
    list.push_back(std::make_unique<CAniVotedListEntry>());
    Run(*key, [&](CFunctionSheet& sheet) {
        ASSERT_TRUE(sheet.SetActivePage(1));
        QWidget* page = sheet.GetActivePage();
        Select(page, 0);
        m_boxes->SetNextAnswer(IDOK);
        Press(page, 1158);
        m_boxes->SetNextAnswer(IDOK);
        Press(page, 1092);
        // The question about deleting comes first in the list of messages, so the last one is
        // checked. An empty table has its own text, different from the one for a missing
        // selection.
        EXPECT_EQ(TakeMessages().back(), "No items in the list!");
        ASSERT_TRUE(sheet.SetActivePage(0));
        sheet.OkButton()->click();
    });
    EXPECT_TRUE(Display(*key).m_voterList.empty());
}

TEST_F(VoterPages, HugeAndBrokenVoterTablesOpen) {
    auto key = MakeKey(101);
    auto& list = dynamic_cast<CAniVotedDisplay*>(key->GetFunction())->m_voterList;
    for (int i = 0; i < 10000; ++i) {
        // Every thousandth entry is null, starting with row 0, which gives ten rows without data
        // among the 10000.
        list.push_back(i % 1000 == 0 ? nullptr : std::make_unique<CAniVotedListEntry>());
    }
    Run(*key, [&](CFunctionSheet& sheet) {
        ASSERT_TRUE(sheet.SetActivePage(1));
        EXPECT_EQ(Control<QTreeWidget>(sheet.GetActivePage(), 1194)->topLevelItemCount(), 10000);
        // A row without an entry is not edited.
        Select(sheet.GetActivePage(), 0);
        // Editing row 0 must not open a dialog, as there is no entry to fill it from; the callback
        // fails the test if one appears.
        Press(sheet.GetActivePage(), 1092,
              [](CVoterEntryDialog&) { ADD_FAILURE() << "dialog for no entry"; });
        ASSERT_TRUE(sheet.SetActivePage(0));
        sheet.OkButton()->click();
    });
    // The null entries count too: OK must return the table at its full length and not drop them.
    EXPECT_EQ(Display(*key).m_voterList.size(), 10000U);
}

TEST_F(VoterPages, NewMessageDisplayShowsCallDisplayAndNoColumns) {
    auto key = MakeKey(82);
    Run(*key, [&](CFunctionSheet& sheet) {
        QWidget* page = sheet.GetActivePage();
        EXPECT_TRUE(Control<QRadioButton>(page, 1174)->isChecked());
        EXPECT_FALSE(Control<QRadioButton>(page, 1173)->isChecked());
        for (const int id : {1156, 1175, 1176, 1177}) {
            EXPECT_FALSE(Control<QCheckBox>(page, id)->isChecked());
        }
        // The two buttons exclude each other, so checking 1173 has to clear 1174. OK then stores
        // the choice as display type 1.
        Control<QRadioButton>(page, 1173)->click();
        EXPECT_FALSE(Control<QRadioButton>(page, 1174)->isChecked());
        sheet.OkButton()->click();
    });
    EXPECT_EQ(dynamic_cast<const CAniMessageDisplay*>(key->GetFunction())->m_nDisplayType, 1);
}
