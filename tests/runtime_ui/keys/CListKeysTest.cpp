/*
 * Builds list and entry-field keys on real Qt widgets and reads back what they show. A stored key
 * is made first, a runtime key is made from it, and Setup then puts the widget on the view; after
 * that a test adds rows or text and compares cells, order, selection and geometry. Settings that
 * choose the shown columns are changed between making the key and calling Setup, because the
 * titles are fixed by then. The fixture owns the view and the stored keys, so both outlive the key
 * held by a test body.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>
#include <QWidget>

#include "drawing/CRecordingCanvas.h"
#include "model/functions/CAniMessageDisplay.h"
#include "model/functions/CAniVotedDisplay.h"
#include "runtime/ui/keys/CAssignmentListKey.h"
#include "runtime/ui/keys/CCallerIdListKey.h"
#include "runtime/ui/keys/CEditScreenKey.h"
#include "runtime/ui/keys/CListBoxScreenKey.h"
#include "runtime/ui/keys/CListControlKey.h"
#include "tests/runtime_ui/keys/DisplayKeyFixture.h"

namespace {

using Texts = std::vector<std::string>;

// A screen view the list keys are made on, and the stored keys they came from.
class CListKeysTest : public ::testing::Test {
protected:
    template <class Key>
    std::unique_ptr<Key> Make(uint16_t type, int x = 0, int y = 0) {
        // The size of 400 by 200 is what the geometry checks count from: with 8 taken off at every
        // side the face is 384 by 184.
        m_stored.push_back(MakeDisplayKey(type, 400, 200));
        m_stored.back()->m_nX = x;
        m_stored.back()->m_nY = y;
        return std::make_unique<Key>(*m_stored.back(), nullptr);
    }
    template <class Key>
    std::unique_ptr<Key> MakeSetUp(uint16_t type) {
        auto key = Make<Key>(type);
        // EXPECT rather than ASSERT, since a fatal assertion needs a function returning void. A
        // failed Setup is reported here and the test goes on with the key.
        EXPECT_EQ(key->Setup(0, &m_view), 1);
        return key;
    }
    // Rows are read from the top down, so a comparison with the result checks the order as well as
    // the contents.
    static Texts Column(const CReportListKey& key, int column) {
        Texts texts;
        for (int row = 0; row < key.RowCount(); ++row) {
            texts.push_back(key.CellText(row, column));
        }
        return texts;
    }

    QWidget m_view;
    // Held by pointer so that a growing vector does not move a stored key a runtime key was made
    // from.
    std::vector<std::unique_ptr<CKelvoKey>> m_stored;
};

// Seventeen messages go into a list that holds sixteen. New rows come in at the top, so row 0 is
// "Unit 17", row 15 is "Unit 2" and "Unit 1" has dropped out.
TEST_F(CListKeysTest, CallerColumnsFollowTheSettingsAndTheNewest16Stay) {
    auto key = Make<CCallerIdListKey>(82, 32, 16);
    auto& data = dynamic_cast<CAniMessageDisplay&>(*key->GetFunctionData());
    data.m_nShowTime = 1;
    data.m_nShowDate = 0;
    data.m_nShowCallerId = 0;
    data.m_nShowGroup = 1;
    ASSERT_EQ(key->Setup(0, &m_view), 1);
    EXPECT_EQ(key->ColumnTitles(), (Texts{"Caller Name", "Time", "Group"}));
    QTreeWidget* list = key->GetList();
    // Named by its place, over the up face (border and bevel 4 each).
    EXPECT_EQ(list->objectName(), QString::number(16 | (32 << 16)));
    // The key stands at (32, 16) and the face starts 8 further in, at (40, 24). The list is one
    // pixel smaller than the 384 by 184 face in both directions. In the name above, y is the low
    // 16 bits and x the high ones.
    EXPECT_EQ(list->geometry(), QRect(40, 24, 383, 183));
    EXPECT_EQ(list->font().bold(), true);
    // The name column is one and a half times as wide as the time column. Cross-multiplying keeps
    // the check in whole numbers.
    EXPECT_EQ(list->columnWidth(0) * 2, list->columnWidth(1) * 3);

    for (int i = 1; i <= 17; ++i) {
        const std::vector<std::string> columns{"12:00:" + std::to_string(i), "G"};
        key->AddMessage("Unit " + std::to_string(i), columns);
    }
    ASSERT_EQ(key->RowCount(), 16);
    EXPECT_EQ(key->CellText(0, 0), "Unit 17");
    EXPECT_EQ(key->CellText(0, 1), "12:00:17");
    EXPECT_EQ(key->CellText(15, 0), "Unit 2") << "the oldest went";
}

// The newest name is on top, so the four calls give CAR5, Engine, car5, CAR5, and row 1 is Engine.
// Once that is taken, row 1 is car5, and taking it also removes both CAR5 rows. With no selection
// the result is empty and no row goes.
TEST_F(CListKeysTest, TakingTheSelectedCallerRemovesEveryRowOfThatName) {
    auto key = MakeSetUp<CCallerIdListKey>(82);
    EXPECT_EQ(key->TakeSelected(), std::nullopt);
    for (const char* name : {"CAR5", "car5", "Engine", "CAR5"}) {
        key->AddMessage(name, {});
    }
    key->GetList()->topLevelItem(1)->setSelected(true);
    EXPECT_EQ(key->TakeSelected(), "Engine");
    EXPECT_EQ(Column(*key, 0), (Texts{"CAR5", "car5", "CAR5"}));
    key->GetList()->topLevelItem(1)->setSelected(true);
    // Names match whatever their letter case.
    EXPECT_EQ(key->TakeSelected(), "car5");
    EXPECT_EQ(key->RowCount(), 0);
}

TEST_F(CListKeysTest, ListsWithoutTheirSettingsOrViewMakeNothing) {
    // A caller list whose key lost its function, and a list without a view.
    m_stored.push_back(MakeDisplayKey(82, 400, 200));
    // Dropped before the runtime key is made, so Setup finds no settings to build columns from. A
    // failed Setup must still leave AddMessage callable; the row is then ignored.
    m_stored.back()->SetFunction(nullptr);
    auto caller = std::make_unique<CCallerIdListKey>(*m_stored.back(), nullptr);
    EXPECT_EQ(caller->Setup(0, &m_view), 0);
    caller->AddMessage("CAR5", {});
    EXPECT_EQ(caller->RowCount(), 0);
    auto voted = Make<CVotedAniListKey>(101);
    EXPECT_EQ(voted->Setup(0, nullptr), 0);
    voted->InsertItem(0, "CAR5", 0);
    EXPECT_EQ(voted->GetItemCount(), 0);
}

// The grey lists show 0xC0C0C0 behind their rows; the assignment list keeps
// the system's white.
TEST_F(CListKeysTest, GreyListsAreSampledGrey) {
    m_view.resize(500, 300);
    auto caller = MakeSetUp<CCallerIdListKey>(82);
    auto audio = MakeSetUp<CListScreenKey>(118);
    auto assignment = MakeSetUp<CAssignmentListKey>(6);
    // No rows are added, so a point in the middle height of the list shows the background. The
    // mask drops the alpha byte, and the grey has equal parts, so the colour order does not
    // matter.
    const auto backOf = [](QTreeWidget* list) {
        const QImage picture = list->grab().toImage();
        return picture.pixel(picture.width() / 3, picture.height() / 2) & 0xFFFFFF;
    };
    EXPECT_EQ(backOf(caller->GetList()), 0xC0C0C0U);
    EXPECT_EQ(backOf(audio->GetList()), 0xC0C0C0U);
    EXPECT_NE(backOf(assignment->GetList()), 0xC0C0C0U);
    EXPECT_TRUE(audio->GetList()->isHeaderHidden());
    EXPECT_EQ(audio->GetList()->columnWidth(0), 384 - 10);
}

TEST_F(CListKeysTest, AssignmentsAreSortedByPosition) {
    auto key = MakeSetUp<CAssignmentListKey>(6);
    EXPECT_EQ(key->ColumnTitles(), (Texts{"Position", "No.", "Channel"}));
    // Fractions of the face width (384): 5/13, 3/13, 5/13.
    EXPECT_EQ(key->GetList()->columnWidth(0), 147);
    EXPECT_EQ(key->GetList()->columnWidth(1), 88);
    key->AddRow("POS3", 1, "Fire");
    key->AddRow("pos1", 12, "Police");
    key->AddRow("POS2", 3, "EMS");
    // The order ignores letter case; by plain character codes "pos1" would come last. The other
    // two columns show that whole rows move together.
    EXPECT_EQ(Column(*key, 0), (Texts{"pos1", "POS2", "POS3"}));
    EXPECT_EQ(Column(*key, 1), (Texts{"12", "3", "1"}));
    EXPECT_EQ(Column(*key, 2), (Texts{"Police", "EMS", "Fire"}));
    key->ClearRows();
    EXPECT_EQ(key->RowCount(), 0);
}

TEST_F(CListKeysTest, VotedRowsShowTheirPictureAndShownColumns) {
    auto key = Make<CVotedAniListKey>(101);
    auto& data = dynamic_cast<CAniVotedDisplay&>(*key->GetFunctionData());
    data.m_nShowCallerId = 1;
    data.m_nShowVotedChannel = 1;
    ASSERT_EQ(key->Setup(0, &m_view), 1);
    EXPECT_EQ(key->ColumnTitles(), (Texts{"Caller Name", "Caller ID", "Voted Channel"}));
    // Inserting at 0 pushes the earlier row down, so CAR9 ends up above CAR5. The last argument
    // picks the picture: 0 gives the red one, 1 the other.
    key->InsertItem(0, "CAR5", 1);
    key->InsertItem(0, "CAR9", 0);
    key->SetItemText(0, 1, "9");
    // There are three columns here, so column 7 does not exist and the text is dropped.
    key->SetItemText(0, 7, "no such column");
    EXPECT_EQ(Column(*key, 0), (Texts{"CAR9", "CAR5"}));
    EXPECT_EQ(key->CellText(0, 1), "9");
    QTreeWidgetItem* row = key->GetList()->topLevelItem(0);
    EXPECT_EQ(row->textAlignment(1) & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // The emergency picture is red in its middle, the ordinary one is not.
    const QImage emergency = row->icon(0).pixmap(24, 24).toImage();
    const QImage ordinary = key->GetList()->topLevelItem(1)->icon(0).pixmap(24, 24).toImage();
    EXPECT_EQ(emergency.size(), QSize(24, 24));
    EXPECT_EQ(QColor(emergency.pixel(5, 12)), QColor(0xFF, 0, 0));
    EXPECT_NE(QColor(ordinary.pixel(5, 12)), QColor(0xFF, 0, 0));
    key->DeleteItem(0);
    // One row is left at this point; an index past the end removes nothing.
    key->DeleteItem(5);
    EXPECT_EQ(Column(*key, 0), (Texts{"CAR5"}));
    key->DeleteAllItems();
    EXPECT_EQ(key->GetItemCount(), 0);
}

TEST_F(CListKeysTest, StackLinesAreReplacedAppendedAndDeleted) {
    auto key = MakeSetUp<CListBoxScreenKey>(31);
    // Index -1 appends. An index of an existing line replaces it, and one past the end, such as 7
    // with three lines, is ignored.
    key->SetLine("a", -1);
    key->SetLine("b", -1);
    key->SetLine("c", -1);
    EXPECT_EQ(key->Lines(), (Texts{"a", "b", "c"}));
    key->GetList()->setCurrentRow(0);
    key->SetLine("B", 1);
    EXPECT_EQ(key->Lines(), (Texts{"a", "B", "c"}));
    EXPECT_EQ(key->GetSelection(), -1) << "setting a line clears the selection";
    key->SetLine("C", 2);
    key->SetLine("far", 7);
    EXPECT_EQ(key->Lines(), (Texts{"a", "B", "C"}));
    key->DeleteSelectedLine();
    EXPECT_EQ(key->Lines().size(), 3U) << "nothing selected";
    key->GetList()->setCurrentRow(1);
    key->DeleteSelectedLine();
    EXPECT_EQ(key->Lines(), (Texts{"a", "C"}));
    key->DeleteLastLine();
    EXPECT_EQ(key->Lines(), (Texts{"a"}));
    key->ClearLines();
    // Deleting from an empty list must be harmless.
    key->DeleteLastLine();
    EXPECT_TRUE(key->Lines().empty());
}

TEST_F(CListKeysTest, TheStackTitleIsCutAndDrawnAboveTheList) {
    auto key = MakeSetUp<CListBoxScreenKey>(31);
    const QRect list = key->GetList()->geometry();
    EXPECT_GT(list.top(), 8) << "a line of title above the list";
    // QRect::bottom() is the last row inside, hence the + 1. The lower edge stays at 191, where a
    // list filling the face from 8 with height 183 would end, so the title takes its room from the
    // top.
    EXPECT_EQ(list.bottom() + 1, 8 + 183);

    CRecordingCanvas canvas;
    key->Draw(&canvas);
    EXPECT_TRUE(canvas.CallsNamed("DrawText").empty()) << "no title, no text";
    key->SetTitle(std::string(45, 'T'));
    EXPECT_EQ(key->GetTitle(), std::string(41, 'T'));
    // Cleared so that the single DrawText counted below belongs to the second drawing.
    canvas.Clear();
    key->Draw(&canvas);
    const auto texts = canvas.CallsNamed("DrawText");
    ASSERT_EQ(texts.size(), 1U);
    EXPECT_EQ(texts[0].text, std::string(41, 'T'));
    EXPECT_EQ(texts[0].args[0], 8 + 2);
}

TEST_F(CListKeysTest, TheEntryFieldAppendsAndDeletesAtItsEnd) {
    auto key = MakeSetUp<CEditScreenKey>(70);
    QLineEdit* edit = key->GetEdit();
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_EQ(edit->geometry(), QRect(8, 8, 384, 184)) << "the whole up face";
    key->AppendText("2T:");
    key->AppendText("1234");
    EXPECT_EQ(key->GetText(), "2T:1234");
    // Two characters come off the end of "2T:1234". Zero and negative counts change nothing, and a
    // count beyond the length, such as 99, empties the field.
    key->DeleteLastChars(2);
    EXPECT_EQ(key->GetText(), "2T:12");
    key->DeleteLastChars(-1);
    key->DeleteLastChars(0);
    EXPECT_EQ(key->GetText(), "2T:12");
    key->DeleteLastChars(99);
    EXPECT_EQ(key->GetText(), "");
    key->AppendText("x");
    key->ClearText();
    EXPECT_EQ(key->GetText(), "");
    // The field's key draws its button but no caption.
    CRecordingCanvas canvas;
    key->Draw(&canvas);
    EXPECT_TRUE(canvas.CallsNamed("DrawText").empty());
    EXPECT_FALSE(canvas.CallsNamed("Rectangle").empty());
}

}  // namespace
