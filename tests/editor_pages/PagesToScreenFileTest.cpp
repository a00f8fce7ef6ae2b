#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "editor/pages/engine/CTablePage.h"
#include "model/functions/CAlert.h"
#include "model/functions/CChannelCell.h"
#include "model/screens/CScreenFile.h"
#include "model/screens/GroupPaths.h"
#include "platform/FileSystem.h"
#include "tests/editor_pages/PagesFixture.h"

namespace {

using PagesToScreenFile = CPagesTest;

// The screen file the rack's positions press (tests/rack/data): exactly the
// bytes these pages write for the two keys below. When a change to the pages
// or to the file format changes them on purpose, run this test once with
// VEXL_REWRITE_SCREEN_FIXTURE=1 to write the fixture anew, then rerun the
// rack's screen key test on it.
const std::filesystem::path kPagesScreenFixture = std::filesystem::path(VEXL_RACK_DATA_DIR) / "PAGES.SCN";

void TypeIntoScreenRoadEdit(CTablePage& page, int id, const char* text) {
    page.ControlAs<QLineEdit>(id)->setText(QString::fromLatin1(text));
}

void PickScreenRoadEntry(CTablePage& page, int id, const char* text) {
    auto* combo = page.ControlAs<QComboBox>(id);
    const int index = combo->findText(QString::fromLatin1(text));
    ASSERT_GE(index, 0) << text;
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

}  // namespace

// A screen whose Alert and Channel Cell keys were set up on their pages is
// written as a screen file, byte for byte the one the rack's positions press,
// and read back with every value set there: the editor's half of a key's road
// to the position.
TEST_F(PagesToScreenFile, KeysSetOnThePagesReachTheScreenFile) {
    AddCard("CH1", kCardTypeTrc, 0, 5);
    AddCard("CH2", kCardTypeTrc, 0, 6);
    auto alert = MakeKey(1);
    EXPECT_EQ(Run(*alert,
                  [](CFunctionSheet& sheet) {
                      CTablePage& page = *ActivePage(sheet);
                      PickScreenRoadEntry(page, 610, "CH1");
                      TypeIntoScreenRoadEdit(page, 8006, "1200");
                      TypeIntoScreenRoadEdit(page, 8007, "0.5");
                      TypeIntoScreenRoadEdit(page, 8008, "800");
                      TypeIntoScreenRoadEdit(page, 8009, "0.5");
                      TypeIntoScreenRoadEdit(page, 8010, "3");
                      TypeIntoScreenRoadEdit(page, 8012, "-10");
                      sheet.OkButton()->click();
                  }),
              1);
    auto cell = MakeKey(14);
    EXPECT_EQ(Run(*cell,
                  [](CFunctionSheet& sheet) {
                      CTablePage& page = *ActivePage(sheet);
                      PickScreenRoadEntry(page, 610, "CH1");
                      EXPECT_EQ(page.ControlAs<QComboBox>(1153)->currentText(), QStringLiteral("  Above"));
                      PickScreenRoadEntry(page, 8018, "Single");
                      TypeIntoScreenRoadEdit(page, 8016, "1500");
                      sheet.OkButton()->click();
                  }),
              1);
    EXPECT_TRUE(TakeMessages().empty());

    const auto folder = GroupFolderPath("NORTH");
    ASSERT_TRUE(folder.has_value());
    std::filesystem::create_directories(*folder);
    CScreenFile written;
    written.AddKey(std::move(alert));
    written.AddKey(std::move(cell));
    ASSERT_TRUE(written.SaveFile(*folder / "MAIN.SCN"));

    // The file holds no time stamp or other changing field, so the whole of
    // it is compared.
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(*folder / "MAIN.SCN", bytes));
    const char* rewrite = std::getenv("VEXL_REWRITE_SCREEN_FIXTURE");
    if (rewrite != nullptr && std::string(rewrite) == "1") {
        ASSERT_TRUE(SaveFileAtomically(kPagesScreenFixture, bytes));
    }
    std::vector<uint8_t> fixture;
    ASSERT_TRUE(ReadWholeFile(kPagesScreenFixture, fixture)) << kPagesScreenFixture;
    const auto [made, kept] = std::mismatch(bytes.begin(), bytes.end(), fixture.begin(), fixture.end());
    EXPECT_TRUE(made == bytes.end() && kept == fixture.end())
        << "the pages now write another screen file than " << kPagesScreenFixture << ": " << bytes.size()
        << " bytes against " << fixture.size() << ", first difference at byte " << (made - bytes.begin());

    CScreenFile read;
    ASSERT_TRUE(read.LoadFile(*folder / "MAIN.SCN"));
    ASSERT_EQ(read.Keys().size(), 2U);
    const auto* readAlert = dynamic_cast<const CAlert*>(read.Keys()[0]->GetFunction());
    ASSERT_NE(readAlert, nullptr);
    EXPECT_EQ(readAlert->m_wBindingKind, BIND_TRC);
    EXPECT_EQ(readAlert->m_card.m_wSlot, 5);
    EXPECT_EQ(readAlert->m_fFirstToneFrequency, 1200.0F);
    EXPECT_EQ(readAlert->m_fFirstToneDuration, 0.5F);
    EXPECT_EQ(readAlert->m_fSecondToneFrequency, 800.0F);
    EXPECT_EQ(readAlert->m_fSecondToneDuration, 0.5F);
    EXPECT_EQ(readAlert->m_wCycles, 3);
    EXPECT_EQ(readAlert->m_fLevel, -10.0F);
    const auto* readCell = dynamic_cast<const CChannelCell*>(read.Keys()[1]->GetFunction());
    ASSERT_NE(readCell, nullptr);
    EXPECT_EQ(readCell->m_wBindingKind, BIND_TRC);
    EXPECT_EQ(readCell->m_card.m_wSlot, 5);
    EXPECT_EQ(readCell->m_wTxBindingKind, BIND_ABOVE);
    EXPECT_EQ(readCell->m_wBurstType, 1);
    EXPECT_EQ(readCell->m_fBurstFrequency, 1500.0F);
    EXPECT_EQ(readCell->m_strBurstDigits, "");
}
