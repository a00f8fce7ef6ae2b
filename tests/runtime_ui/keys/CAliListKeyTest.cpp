#include "runtime/ui/keys/CAliListKey.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QTreeWidget>
#include <QWidget>

#include "model/functions/CE911CallQueueDisplay.h"
#include "model/sidefiles/CE911AliTextDefs.h"
#include "tests/runtime_ui/keys/DisplayKeyFixture.h"
#include "tests/support/CRootFolderGuard.h"
#include "tests/support/CTempDir.h"

namespace {

constexpr uint16_t kCallQueueType = 129;

std::unique_ptr<CE911AliField> Field(const char* name, int32_t number, int32_t start, int32_t length) {
    auto field = std::make_unique<CE911AliField>();
    field->m_strFieldName = name;
    field->m_nFieldNumber = number;
    field->m_nStart = start;
    field->m_nLength = length;
    return field;
}

// A root whose ALI layout holds field 5 (characters 10 to 17 of the text)
// and field 7 (from character 40, 10 long), and a call queue key of the
// queue mode with columns for fields 5, 99 (not in the layout) and 7.
class CAliListKeyTest : public ::testing::Test {
protected:
    void WriteLayout() {
        CE911AliTextDefs layout;
        layout.SetField(Field("Street", 5, 10, 8));
        layout.SetField(Field("Location", 7, 40, 10));
        std::filesystem::create_directories(m_root / "GROUPS");
        ASSERT_EQ(layout.SaveFile(m_root / "GROUPS" / "AliDefs.dat"), 1);
    }
    std::unique_ptr<CAliListKey> MakeKey(int32_t queueMode) {
        m_stored = MakeDisplayKey(kCallQueueType, 400, 200);
        auto& data = dynamic_cast<CE911CallQueueDisplay&>(*m_stored->GetFunction());
        data.m_nQueueType = queueMode;
        data.m_columns.push_back(std::make_unique<CColumnDef>(5, "Address"));
        data.m_columns.push_back(std::make_unique<CColumnDef>(99, "Missing"));
        data.m_columns.push_back(std::make_unique<CColumnDef>(7, "Place"));
        auto key = std::make_unique<CAliListKey>(*m_stored, nullptr);
        EXPECT_EQ(key->Setup(0, &m_view), 1);
        return key;
    }

    CTempDir m_root;
    CRootFolderGuard m_rootGuard{m_root.Path()};
    QWidget m_view;
    std::unique_ptr<CKelvoKey> m_stored;
};

TEST_F(CAliListKeyTest, ColumnsFollowTheQueueAndTheFieldsTheLayoutHolds) {
    // Without a layout only the queue's own three columns.
    auto dropped = MakeKey(E911_QUEUE_DROPPED);
    EXPECT_EQ(dropped->ColumnTitles(),
              (std::vector<std::string>{"Calling Number", "Ring Start Time", "Dropped Time"}));

    WriteLayout();
    auto ringing = MakeKey(E911_QUEUE_RINGING);
    EXPECT_EQ(ringing->ColumnTitles(),
              (std::vector<std::string>{"Trunk", "Time", "Calling Number.", "Address", "Place"}));
    QTreeWidget* list = ringing->GetList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->parentWidget(), &m_view);
    // The up face: the key less border and bevel (4 + 4), one pixel less each way.
    EXPECT_EQ(list->geometry(), QRect(8, 8, 383, 183));
    // An ALI column is as wide as its field in letters M.
    EXPECT_EQ(list->columnWidth(3) * 10, list->columnWidth(4) * 8);
}

// The keys share one reading of the layout; a changed file is read again
// for the keys made after it, and the keys made before keep theirs.
TEST_F(CAliListKeyTest, KeysMadeAfterTheLayoutChangesShowTheNewLayout) {
    WriteLayout();
    auto first = MakeKey(E911_QUEUE_RINGING);
    auto second = MakeKey(E911_QUEUE_RINGING);
    EXPECT_EQ(second->ColumnTitles(), first->ColumnTitles());

    CE911AliTextDefs changed;
    changed.SetField(Field("Location", 7, 1, 4));
    ASSERT_EQ(changed.SaveFile(m_root / "GROUPS" / "AliDefs.dat"), 1);
    auto after = MakeKey(E911_QUEUE_RINGING);
    EXPECT_EQ(after->ColumnTitles(), (std::vector<std::string>{"Trunk", "Time", "Calling Number.", "Place"}));
    after->AddRow("E1", "(406)555-1212", "10:15:00");
    after->SetAliColumns(0, "HHHHWEST......");
    EXPECT_EQ(after->CellText(0, 3), "WEST");

    // The first key still shows the fields of the layout it was made with.
    first->AddRow("E1", "(406)555-1212", "10:15:00");
    first->SetAliColumns(0, "HHHH" + std::string(9, '.') + "MAIN ST " + std::string(40, '.'));
    EXPECT_EQ(first->CellText(0, 3), "MAIN ST ");

    std::filesystem::remove(m_root / "GROUPS" / "AliDefs.dat");
    EXPECT_EQ(MakeKey(E911_QUEUE_RINGING)->ColumnTitles().size(), 3U);
}

TEST_F(CAliListKeyTest, RowsAreFoundByTheirWholeFirstColumnAndTakeTheAliFieldsThatFit) {
    WriteLayout();
    auto key = MakeKey(E911_QUEUE_ON_HOLD);
    key->AddRow("E1", "(406)555-1212", "10:15:00");
    key->AddRow("E2", "(406)555-3434", "10:16:00");
    EXPECT_EQ(key->CellText(0, 1), "10:15:00");
    EXPECT_EQ(key->CellText(0, 2), "(406)555-1212");
    EXPECT_EQ(key->FindRow("e2"), 1);
    EXPECT_EQ(key->FindRow("E"), -1);
    EXPECT_EQ(key->FindRow("E22"), -1);

    // The header's 4 characters come first: field 5 starts at record
    // character 13. The record reaches past field 5 but not past field 7.
    const std::string record = "HHHH" + std::string(9, '.') + "MAIN ST " + std::string(20, '.');
    key->SetAliColumns(0, record);
    EXPECT_EQ(key->CellText(0, 3), "MAIN ST ");
    EXPECT_EQ(key->CellText(0, 4), "");
    // A field ending exactly at the record's end is not taken.
    key->SetAliColumns(1, record.substr(0, 18));
    EXPECT_EQ(key->CellText(1, 3), "");
    key->SetAliColumns(5, record);

    EXPECT_EQ(key->GetSelectedRow(), -1);
    key->GetList()->topLevelItem(1)->setSelected(true);
    EXPECT_EQ(key->GetSelectedRow(), 1);
    key->DeleteRow(0);
    key->DeleteRow(7);
    EXPECT_EQ(key->GetRowCount(), 1);
    EXPECT_EQ(key->GetRowText(0), "E2");
    EXPECT_EQ(key->GetRowText(3), "");
}

TEST_F(CAliListKeyTest, AKeyWithoutItsFunctionMakesNoListAndIgnoresTheCalls) {
    auto stored = MakeDisplayKey(1, 200, 100);
    CAliListKey key(*stored, nullptr);
    EXPECT_EQ(key.Setup(0, &m_view), 0);
    EXPECT_EQ(key.GetList(), nullptr);
    key.AddRow("E1", "x", "y");
    key.SetAliColumns(0, "HHHHrecord");
    EXPECT_EQ(key.FindRow("E1"), -1);
    EXPECT_EQ(key.GetRowCount(), 0);
    EXPECT_EQ(key.GetSelectedRow(), -1);
}

}  // namespace
