// The trunking key views: the talk group cell and the queue lists.
#include <gtest/gtest.h>

#include <QTreeWidget>
#include <QWidget>

#include "model/CMessageBoxID2TextMap.h"
#include "model/functions/CEFJCallQueue.h"
#include "model/functions/CEFJEmergencyQueue.h"
#include "model/functions/CEFJGroupCell.h"
#include "model/sidefiles/CEFJDatabase.h"
#include "runtime/ui/keys/CEFJGroupCellKey.h"
#include "runtime/ui/keys/CEFJQueueListKey.h"
#include "runtime/ui/keys/KeyViewFactory.h"
#include "tests/runtime_ui/keys/DisplayKeyFixture.h"
#include "tests/runtime_ui/keys/KeyTestUtil.h"

namespace {

constexpr uint16_t kEfjGroupCellType = 94;

TEST(CEFJGroupCellKeyTest, ShowsItsGroupAndItsStatusLinesOnScreen) {
    // The database is global and shared between tests, so it is emptied first as well as last: a
    // failed ASSERT leaves the test before the final clean-up.
    theEfjDatabase.DeleteAll();
    auto group = std::make_unique<CEFJ_GIDEntry>();
    group->m_strName = "Fire Ops";
    theEfjDatabase.m_groups[12] = std::move(group);
    auto stored = MakeDisplayKey(kEfjGroupCellType, 80, 100, "Cell");
    stored->m_nLines = 5;
    stored->m_offLook.m_crTextColour = 0xFFFFFF;
    stored->m_offLook.m_crBackColour = 0x403020;
    // This id has to equal the key 12 used in m_groups above; it is how the cell finds the name
    // that replaces its own caption "Cell".
    dynamic_cast<CEFJGroupCell&>(*stored->GetFunction()).m_wGroupId = 12;
    CMessageBoxID2TextMap texts;
    std::unique_ptr<CScreenKey> view = CreateKeyView(*stored, nullptr, texts);
    // The factory returns the base type, so the cast also proves that it chose the right class for
    // the function type.
    auto* key = dynamic_cast<CEFJGroupCellKey*>(view.get());
    ASSERT_NE(key, nullptr);
    key->Setup(0, nullptr);
    EXPECT_EQ(std::string(key->UpLook().caption), "Fire Ops");
    EXPECT_EQ(std::string(key->DownLook().caption), "Fire Ops");
    EXPECT_EQ(key->StatusLine(4).backColour, key->UpLook().faceColour);

    // The first press of the cell shows "Select" black on green on line 2
    // (band 3: y 41 to 55 of a face from 8 to 92 in five bands).
    key->SetStatusLine(2, "Select", 0x000000, 0x00FF00);
    const QImage image = PaintOnImage(80, 100, qRgb(1, 2, 3), [&](CCanvas& c) { key->Draw(&c); });
    // Five bands over 84 pixels are 16 high each, so y 48 lies in band 3 and y 64 in band 4. At x
    // 10 the pixel is left of the centred text and shows the fill alone.
    EXPECT_EQ(image.pixel(10, 48), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(10, 64), qRgb(0x20, 0x30, 0x40)) << "an empty line keeps the face colour";
    // Where the letters fall depends on the font, so the row is searched until one pure black
    // pixel turns up.
    bool black = false;
    for (int x = 10; x < 70 && !black; ++x) {
        black = image.pixel(x, 48) == qRgb(0, 0, 0);
    }
    EXPECT_TRUE(black) << "the text is black";
    theEfjDatabase.DeleteAll();
}

TEST(CEFJQueueListKeyTest, ColumnsFollowTheFlagsAndSampleCallsShowNewestFirst) {
    QWidget parent;
    CMessageBoxID2TextMap texts;

    auto calls = MakeDisplayKey(CEFJQueueListKey::kCallQueue, 400, 200);
    auto& callFlags = dynamic_cast<CEFJCallQueue&>(*calls->GetFunction()).m_columns;
    // With every flag at 0 only the three fixed columns remain. The emergency queue below keeps
    // the flags it was created with and shows all ten.
    callFlags = CEFJQueueColumns{0, 0, 0, 0, 0, 0, 0};
    std::unique_ptr<CScreenKey> callView = CreateKeyView(*calls, nullptr, texts);
    auto* callKey = dynamic_cast<CEFJQueueListKey*>(callView.get());
    ASSERT_NE(callKey, nullptr);
    ASSERT_EQ(callKey->Setup(0, &parent), 1);
    EXPECT_EQ(callKey->ColumnTitles(), (std::vector<std::string>{"Name", "Group", "Time"}));
    EXPECT_EQ(callKey->GetRowCount(), CEFJQueueListKey::kSampleRows);
    EXPECT_EQ(callKey->CellText(0, 0), "Unit 171") << "the last sample inserted is on top";
    // Each sample goes in at the top, so the first one inserted has moved down to row 15.
    EXPECT_EQ(callKey->CellText(15, 0), "Unit 101");

    auto emergencies = MakeDisplayKey(CEFJQueueListKey::kEmergencyQueue, 400, 200);
    std::unique_ptr<CScreenKey> emergencyView = CreateKeyView(*emergencies, nullptr, texts);
    auto* emergencyKey = dynamic_cast<CEFJQueueListKey*>(emergencyView.get());
    ASSERT_NE(emergencyKey, nullptr);
    ASSERT_EQ(emergencyKey->Setup(0, &parent), 1);
    EXPECT_EQ(emergencyKey->ColumnTitles(),
              (std::vector<std::string>{"Name", "Group", "Time", "Date", "Status", "Priority", "Site", "Home",
                                        "UID", "GID"}));
    EXPECT_EQ(emergencyKey->CellText(3, 3), "04/10/98");
    EXPECT_EQ(emergencyKey->CellText(3, 5), "5");
    // Emergency rows have red text; the comparison after it makes sure that the ordinary call list
    // does not share that colour.
    EXPECT_EQ(emergencyKey->GetList()->topLevelItem(0)->foreground(0).color(), QColor(255, 0, 0));
    EXPECT_NE(callKey->GetList()->topLevelItem(0)->foreground(0).color(), QColor(255, 0, 0));
}

}  // namespace
