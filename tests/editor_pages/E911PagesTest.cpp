/*
 * Opens the settings pages of E911 function keys and works their controls by numeric id, as a user
 * would. Each test makes a key of a given type, sets up its function, plays a script on the open
 * sheet and then reads the function back from the key. Column tests depend on an ALI layout file,
 * which has to be written before the sheet opens. Where a message box is expected, its answer is
 * queued before the action that raises it, and the texts are collected afterwards.
 */
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTreeWidget>

#include "editor/pages/engine/CTablePage.h"
#include "editor/pages/function/CCallQueueColumnDlg.h"
#include "editor/pages/function/CTddMessageEditDlg.h"
#include "model/CColumnDef.h"
#include "model/functions/CE911AliSendFax.h"
#include "model/functions/CE911BargeIn.h"
#include "model/functions/CE911CallQueueDisplay.h"
#include "model/functions/CE911TddMessageList.h"
#include "model/sidefiles/CE911AliTextDefs.h"
#include "tests/editor_pages/PagesFixture.h"

namespace {

class E911Pages : public CPagesTest {
protected:
    // Row -1 means nothing selected: the selection is cleared and the current row is unset as
    // well. For a real row the item is also selected explicitly, so the result does not hang on
    // what setting the current row does in the list's selection mode.
    static void Select(QListWidget* list, int row) {
        list->clearSelection();
        list->setCurrentRow(row);
        if (row >= 0) {
            list->item(row)->setSelected(true);
        }
    }
    // Only the selection changes here. The tree's current item stays where it was, unlike in the
    // list version above.
    static void Select(QTreeWidget* list, int row) {
        list->clearSelection();
        if (row >= 0) {
            list->topLevelItem(row)->setSelected(true);
        }
    }
    // Writes the ALI text layout file the call queue page reads.
    void WriteLayout(std::initializer_list<std::pair<const char*, int>> fields) {
        // The folder is made first so that Save has somewhere to write.
        std::filesystem::create_directories(m_root / "GROUPS");
        CE911AliTextDefs layout;
        // Start positions count from 1 and each field is 10 wide, so three fields begin at 1, 11
        // and 21 and never overlap.
        int start = 1;
        for (const auto& [name, number] : fields) {
            auto field = std::make_unique<CE911AliField>();
            field->m_strFieldName = name;
            field->m_nStart = start;
            field->m_nLength = 10;
            field->m_nFieldNumber = number;
            start += 10;
            layout.SetField(std::move(field));
        }
        // A failed save ends only this helper. The calling test would go on and then fail on the
        // missing fields.
        ASSERT_EQ(layout.Save(), 1);
    }
    static QStringList Texts(const QListWidget* list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i) {
            texts << list->item(i)->text();
        }
        return texts;
    }
};

// The key must hold a TDD message list, because the cast gives null for any other function. The
// messages are returned as a copy.
std::vector<std::string> Messages(const CKelvoKey& key) {
    return dynamic_cast<const CE911TddMessageList*>(key.GetFunction())->m_messages;
}

}  // namespace

TEST_F(E911Pages, TddMessagesAreAddedInsertedEditedInPlaceAndDeleted) {
    auto key = MakeKey(147);
    dynamic_cast<CE911TddMessageList*>(key->GetFunction())->m_messages = {"ONE", "TWO", "THREE"};
    using D = CTddMessageEditDlg;
    // Builds a dialog script rather than running one: the result fills the edit and accepts. It
    // keeps only the pointer to the text, which is enough for string literals.
    const auto type = [](const char* text) {
        return [text](D& dialog) {
            Control<QLineEdit>(&dialog, 1231)->setText(QString::fromLatin1(text));
            dialog.accept();
        };
    };
    Run(*key, [&](CFunctionSheet& sheet) {
        QWidget* page = ActivePage(sheet);
        auto* list = Control<QListWidget>(page, 1226);
        EXPECT_EQ(Texts(list), QStringList({"ONE", "TWO", "THREE"}));
        // Nothing selected: each button but Add says what to select.
        Select(list, -1);
        // One answer for each of the three buttons pressed below, as each raises its own box.
        AnswerOk(3);
        for (const int button : {1228, 1092, 1158}) {
            // The script only reports a failure, so a dialog that opens without a selection fails
            // the test.
            PressWithDialog<D>(page, button, [](D&) { ADD_FAILURE() << "a dialog opened"; });
        }
        EXPECT_EQ(TakeMessages(), std::vector<std::string>({"Please select a message to add before",
                                                            "Please select a message to edit first",
                                                            "Please select a message to delete"}));
        // Editing the middle and the last message keeps their places; the
        // dialog is captioned for editing.
        Select(list, 1);
        PressWithDialog<D>(page, 1092, [&](D& dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Edit A TDD Message"));
            EXPECT_EQ(Control<QLineEdit>(&dialog, 1231)->text(), QStringLiteral("TWO"));
            // The typing script is called directly here, so that the caption and the old text can
            // be checked before it replaces them.
            type("2")(dialog);
        });
        Select(list, 2);
        PressWithDialog<D>(page, 1092, type("3"));
        EXPECT_EQ(Texts(list), QStringList({"ONE", "2", "3"}));
        // An empty new message is not added; an emptied one stays.
        PressWithDialog<D>(page, 1160, [&](D& dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Add A TDD Message"));
            type("")(dialog);
        });
        // From ONE, 2, 3 the steps give: LAST appended; FIRST inserted before row 0, making FIRST,
        // ONE, 2, 3, LAST; row 1 emptied; row 3, the "3", deleted. What is left is FIRST, an empty
        // message, 2, LAST.
        PressWithDialog<D>(page, 1160, type("LAST"));
        Select(list, 0);
        PressWithDialog<D>(page, 1228, type("FIRST"));
        Select(list, 1);
        PressWithDialog<D>(page, 1092, type(""));
        Select(list, 3);
        Control<QPushButton>(page, 1158)->click();
        EXPECT_EQ(Texts(list), QStringList({"FIRST", "", "2", "LAST"}));
        // Cancel in the dialog changes nothing.
        PressWithDialog<D>(page, 1160, [](D& dialog) { dialog.reject(); });
        sheet.OkButton()->click();
    });
    EXPECT_EQ(Messages(*key), std::vector<std::string>({"FIRST", "", "2", "LAST"}));
    // No further box came up, so dropping the empty new message and deleting a message both happen
    // without a word.
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(E911Pages, CallQueueDaysOldIsWritableOnlyForDroppedCallsAndAlwaysSaved) {
    auto key = MakeKey(129);
    auto* display = dynamic_cast<CE911CallQueueDisplay*>(key->GetFunction());
    display->m_nQueueType = E911_QUEUE_ON_HOLD;
    // The value 4 is shown although the on-hold queue does not let it be edited.
    display->m_nDaysOld = 4;
    Run(*key, [&](CFunctionSheet& sheet) {
        QWidget* page = ActivePage(sheet);
        auto* days = Control<QLineEdit>(page, 1238);
        EXPECT_TRUE(days->isReadOnly());
        EXPECT_EQ(days->text(), QStringLiteral("4"));
        EXPECT_TRUE(Control<QRadioButton>(page, 1236)->isChecked());
        Control<QRadioButton>(page, 1237)->click();
        EXPECT_FALSE(days->isReadOnly());
        days->setText(QStringLiteral("9"));
        // The 9 was typed while the edit was writable. Moving to another queue type locks the edit
        // but must not bring back the 4, as the saved value shows.
        Control<QRadioButton>(page, 1235)->click();
        EXPECT_TRUE(days->isReadOnly());
        sheet.OkButton()->click();
    });
    // The function is fetched from the key again, so the check holds whether or not OK keeps the
    // same object.
    auto* saved = dynamic_cast<CE911CallQueueDisplay*>(key->GetFunction());
    EXPECT_EQ(saved->m_nQueueType, E911_QUEUE_RINGING);
    EXPECT_EQ(saved->m_nDaysOld, 9);
}

TEST_F(E911Pages, CallQueueColumnsComeFromTheLayoutFile) {
    // The last field has the number -1, which must survive being chosen for a column and saved.
    WriteLayout({{"Phone", 1}, {"Street", 5}, {"Local Note", -1}});
    auto key = MakeKey(129);
    auto* display = dynamic_cast<CE911CallQueueDisplay*>(key->GetFunction());
    display->m_columns.push_back(std::make_unique<CColumnDef>(1, "TEL"));
    // Field number 30 is neither in the layout nor among the known field names.
    display->m_columns.push_back(std::make_unique<CColumnDef>(30, "ODD"));
    using D = CCallQueueColumnDlg;
    Run(*key, [&](CFunctionSheet& sheet) {
        QWidget* page = ActivePage(sheet);
        auto* list = Control<QTreeWidget>(page, 1240);
        ASSERT_EQ(list->topLevelItemCount(), 2);
        // The layout calls field 1 "Phone", yet the cell reads "Calling Number". The text comes
        // from the field number, not from the name in the layout file.
        EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("Calling Number"));
        // A number outside the field names shows an empty cell.
        EXPECT_EQ(list->topLevelItem(1)->text(1), QString());
        Select(list, -1);
        AnswerOk(2);
        Control<QPushButton>(page, 1241)->click();
        Control<QPushButton>(page, 1158)->click();
        EXPECT_EQ(TakeMessages(), std::vector<std::string>(
                                      {"Select a column to insert before", "Select a column to delete."}));
        PressWithDialog<D>(page, 1160, [&](D& dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Add A Call Queue Column"));
            auto* fields = Control<QComboBox>(&dialog, 1245);
            ASSERT_EQ(fields->count(), 3);
            // Local Note is last in the layout but first in the box, so the box does not keep the
            // file's order.
            EXPECT_EQ(fields->itemText(0), QStringLiteral("Local Note"));
            // No field chosen: refused, the dialog stays.
            Control<QLineEdit>(&dialog, 1243)->setText(QStringLiteral("NOTE"));
            // The answer is queued before accept, because the refusal box comes up inside that
            // call.
            AnswerOk();
            dialog.accept();
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(TakeMessages(), std::vector<std::string>({"Select an ALI field"}));
            fields->setCurrentIndex(0);
            dialog.accept();
        });
        // The columns are now TEL, ODD, NOTE. Inserting before row 0 gives ROAD, TEL, ODD, NOTE,
        // and the deletion of row 2 then removes ODD.
        Select(list, 0);
        PressWithDialog<D>(page, 1241, [&](D& dialog) {
            Control<QLineEdit>(&dialog, 1243)->setText(QStringLiteral("ROAD"));
            auto* fields = Control<QComboBox>(&dialog, 1245);
            fields->setCurrentIndex(fields->findText(QStringLiteral("Street")));
            dialog.accept();
        });
        Select(list, 2);
        Control<QPushButton>(page, 1158)->click();
        sheet.OkButton()->click();
    });
    const auto& columns = dynamic_cast<const CE911CallQueueDisplay*>(key->GetFunction())->m_columns;
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[0]->m_strLabel, "ROAD");
    EXPECT_EQ(columns[0]->m_nAliField, 5);
    EXPECT_EQ(columns[1]->m_strLabel, "TEL");
    EXPECT_EQ(columns[2]->m_strLabel, "NOTE");
    EXPECT_EQ(columns[2]->m_nAliField, -1);
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(E911Pages, WithoutALayoutFileNoColumnCanBeAdded) {
    auto key = MakeKey(129);
    Run(*key, [&](CFunctionSheet& sheet) {
        QWidget* page = ActivePage(sheet);
        PressWithDialog<CCallQueueColumnDlg>(page, 1160, [&](CCallQueueColumnDlg& dialog) {
            // The dialog still opens with an empty field list. With nothing to choose, accepting
            // can only be refused, so the key ends up without columns.
            EXPECT_EQ(Control<QComboBox>(&dialog, 1245)->count(), 0);
            AnswerOk();
            dialog.accept();
            EXPECT_TRUE(dialog.isVisible());
        });
        EXPECT_EQ(TakeMessages(), std::vector<std::string>({"Select an ALI field"}));
        sheet.OkButton()->click();
    });
    EXPECT_TRUE(dynamic_cast<const CE911CallQueueDisplay*>(key->GetFunction())->m_columns.empty());
}

TEST_F(E911Pages, BargeInOffersThePhoneCellAndEveryLine) {
    AddCard("QPL1", kCardTypeQpl, 0, 1);
    AddCard("QTI1", kCardTypeQti, 0, 2);
    AddCard("TEL1", kCardTypeTrTel, 0, 3);
    // The key stores a line name, so the card's line needs that name for the box to find it again.
    m_map.m_qelInfo.LookupCard("QTI1")->SetLineName("QTI1", 1);
    auto key = MakeKey(140);
    dynamic_cast<CE911BargeIn*>(key->GetFunction())->m_strLineName = "QTI1";
    Run(*key, [&](CFunctionSheet& sheet) {
        auto* lines = Control<QComboBox>(ActivePage(sheet), 1204);
        EXPECT_EQ(lines->itemText(0), QStringLiteral(" Phone Cell"));
        // findText gives -1 for a missing text and 0 is taken by the phone cell, so "at least 1"
        // means both present and not first.
        EXPECT_GE(lines->findText(QStringLiteral("TEL1")), 1);
        EXPECT_EQ(lines->currentText(), QStringLiteral("QTI1"));
        lines->setCurrentIndex(0);
        Control<QCheckBox>(ActivePage(sheet), 1156)->setChecked(true);
        sheet.OkButton()->click();
    });
    const auto* bargeIn = dynamic_cast<const CE911BargeIn*>(key->GetFunction());
    // The entry is stored with its leading space. Opening the key again below must match that
    // exact text to select entry 0.
    EXPECT_EQ(bargeIn->m_strLineName, " Phone Cell");
    EXPECT_EQ(bargeIn->m_bSilent, 1);
    Run(*key, [&](CFunctionSheet& sheet) {
        EXPECT_EQ(Control<QComboBox>(ActivePage(sheet), 1204)->currentIndex(), 0);
    });
}

TEST_F(E911Pages, AnEmptyFaxNumberKeepsThePageOpen) {
    auto key = MakeKey(139);
    Run(*key, [&](CFunctionSheet& sheet) {
        m_boxes->SetNextAnswer(IDOK);
        sheet.OkButton()->click();
        // The page refused, so the sheet stays open and the same run can correct the number and
        // press OK again.
        EXPECT_TRUE(sheet.isVisible());
        EXPECT_EQ(TakeMessages(), std::vector<std::string>({"Enter a FAX phone number"}));
        Control<QLineEdit>(ActivePage(sheet), 1225)->setText(QStringLiteral("5551234"));
        sheet.OkButton()->click();
        EXPECT_FALSE(sheet.isVisible());
    });
    EXPECT_EQ(dynamic_cast<const CE911AliSendFax*>(key->GetFunction())->m_strFaxNumber, "5551234");
}
