/*
 * Covers the trunking dialog and the Multi-Net II setup sheet it opens, from the enable box down
 * to the bytes of efj.dat. Changes pass from entry dialogs into the sheet's tables, and OK on the
 * sheet puts them into the database in memory and writes the file. The fixture supplies the map,
 * the database and the hooks, and notes what the dialog does through them. Because the sheet is
 * modal, its script has to be scheduled before Setup is started.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>

#include "editor/pages/efj/CEFJEntryDlg.h"
#include "editor/pages/efj/CEFJSetupPropertySheet.h"
#include "editor/pages/efj/CTrunkingSetupDlg.h"
#include "platform/FileSystem.h"
#include "tests/editor_pages/PagesFixture.h"

namespace {

// The GROUPS folder is created up front because efj.dat lives there and some tests write it before
// any dialog exists.
class EfjSetupSheet : public CPagesTest {
protected:
    EfjSetupSheet() { std::filesystem::create_directories(m_root / "GROUPS"); }

    std::filesystem::path EfjPath() const { return m_root / "GROUPS" / "efj.dat"; }

    // A trunking dialog on the test's map and database, its hooks noted.
    std::unique_ptr<CTrunkingSetupDlg> MakeDialog() {
        // The save hook counts and reports success, and the command hook records the ids in order.
        // The hooks point into this fixture, read flag included, so the dialog must not outlive
        // it.
        CTrunkingSetupDlg::CEditorHooks hooks;
        hooks.saveMap = [this] {
            ++m_mapSaves;
            return true;
        };
        hooks.postCommand = [this](uint32_t id) { m_posted.push_back(id); };
        hooks.efjRead = &m_efjRead;
        return std::make_unique<CTrunkingSetupDlg>(m_map, m_efj, std::move(hooks), nullptr);
    }
    // Runs Setup; the script plays the sheet and ends it.
    void RunSetup(CTrunkingSetupDlg& dialog, const std::function<void(CEFJSetupPropertySheet&)>& script) {
        // OnSetup does not return while the sheet is open. The timer is therefore started first
        // and fires inside the sheet's own event loop, where the sheet is the active modal widget.
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* sheet = dynamic_cast<CEFJSetupPropertySheet*>(QApplication::activeModalWidget());
            ASSERT_NE(sheet, nullptr);
            script(*sheet);
            // A script that leaves the sheet open would keep OnSetup from returning, so the sheet
            // is cancelled here.
            if (sheet->isVisible()) {
                sheet->reject();
            }
        });
        timer.start(0);
        dialog.OnSetup();
    }
    // Fills an entry dialog's edits by id and presses OK.
    static void Fill(CEFJEntryDlg& dialog, std::initializer_list<std::pair<int, const char*>> texts) {
        for (const auto& [id, text] : texts) {
            Control<QLineEdit>(&dialog, id)->setText(QString::fromLatin1(text));
        }
        // Accepting may be refused, in which case the dialog stays open with the texts in place.
        // Callers that expect this check its visibility afterwards.
        dialog.accept();
    }
    static QWidget* Page(CEFJSetupPropertySheet& sheet, int index) {
        // Changing the page can be refused by the page being left. That is noted as a failure, and
        // the page returned is then still the old one.
        EXPECT_TRUE(sheet.SetActivePage(index));
        return sheet.GetActivePage();
    }

    int m_mapSaves = 0;
    std::vector<uint32_t> m_posted;
    bool m_efjRead = false;
};

std::vector<uint8_t> Bytes(const std::filesystem::path& path) {
    std::vector<uint8_t> bytes;
    ReadWholeFile(path, bytes);
    return bytes;
}

}  // namespace

TEST_F(EfjSetupSheet, EnableSetsTheFlagTellsTheMenusAndSavesTheMap) {
    auto dialog = MakeDialog();
    auto* enable = Control<QCheckBox>(dialog.get(), 707);
    auto* setup = Control<QPushButton>(dialog.get(), 708);
    EXPECT_FALSE(enable->isChecked());
    EXPECT_FALSE(setup->isEnabled());
    enable->click();
    EXPECT_TRUE(setup->isEnabled());
    EXPECT_EQ(m_map.m_qelInfo.m_nEfjEnabled, 1);
    enable->click();
    EXPECT_FALSE(setup->isEnabled());
    EXPECT_EQ(m_map.m_qelInfo.m_nEfjEnabled, 0);
    // The first id belongs to enabling and the second to disabling. Each click posts one command
    // and saves the map once.
    EXPECT_EQ(m_posted, std::vector<uint32_t>({32816, 32815}));
    EXPECT_EQ(m_mapSaves, 2);
}

TEST_F(EfjSetupSheet, EnablingInARunThatDidNotReadTheFileReadsItFirst) {
    // A separate database puts a unit into the file only. The fixture's own database stays empty
    // and its read flag false, as in a run that skipped the file.
    CEFJDatabase before;
    auto unit = std::make_unique<CEFJ_UIDEntry>();
    unit->m_strName = "OLD";
    before.m_units[7] = std::move(unit);
    ASSERT_EQ(before.SaveFile(EfjPath()), 1);
    auto dialog = MakeDialog();
    Control<QCheckBox>(dialog.get(), 707)->click();
    // The dialog sets this flag through the pointer in its hooks. Without the read, the next write
    // would lose the old unit.
    EXPECT_TRUE(m_efjRead);
    EXPECT_EQ(m_efj.GetUnitName(7), "OLD");
    // Setup then writes the old entries with the new ones.
    RunSetup(*dialog, [&](CEFJSetupPropertySheet& sheet) {
        PressWithDialog<CEFJEntryDlg>(Page(sheet, 2), 712, [](CEFJEntryDlg& entry) {
            Fill(entry, {{725, "5"}, {724, "CAR5"}});
        });
        sheet.OkButton()->click();
    });
    // Loaded afresh from disk, so the check covers what was written and not just what is in
    // memory.
    CEFJDatabase written;
    ASSERT_EQ(written.LoadFile(EfjPath()), 1);
    EXPECT_EQ(written.GetUnitName(7), "OLD");
    EXPECT_EQ(written.GetUnitName(5), "CAR5");
}

TEST_F(EfjSetupSheet, TablesAddEditAndDeleteInKeyOrder) {
    m_map.m_qelInfo.m_nEfjEnabled = 1;
    auto dialog = MakeDialog();
    RunSetup(*dialog, [&](CEFJSetupPropertySheet& sheet) {
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Multi-Net II Setup"));
        QWidget* sites = Page(sheet, 0);
        // The site comes first because a unit's site is chosen by name further down, and NORTH
        // must be in the list by then.
        PressWithDialog<CEFJEntryDlg>(sites, 712, [](CEFJEntryDlg& entry) {
            EXPECT_EQ(entry.windowTitle(), QStringLiteral("Add A New Site Name"));
            Fill(entry, {{718, "3"}, {716, "NORTH"}, {717, "4"}});
        });
        QWidget* units = Page(sheet, 2);
        // The higher number is entered first, so the order by key shown below cannot come from the
        // order of entry.
        for (const char* id : {"40", "5"}) {
            PressWithDialog<CEFJEntryDlg>(units, 712, [id](CEFJEntryDlg& entry) {
                Fill(entry, {{725, id}, {724, "CAR"}});
            });
        }
        // A unit already in the table keeps the dialog open.
        AnswerOk();
        PressWithDialog<CEFJEntryDlg>(units, 712, [&](CEFJEntryDlg& entry) {
            Fill(entry, {{725, "5"}});
            EXPECT_TRUE(entry.isVisible());
        });
        EXPECT_EQ(TakeMessages(), std::vector<std::string>({"UID Number: 5 has already been entered!"}));
        auto* list = Control<QTreeWidget>(units, 709);
        ASSERT_EQ(list->topLevelItemCount(), 2);
        // Keys are shown with four digits, 5 as "0005". Unit 5 is now row 0 and unit 40 row 1,
        // which the edit and the deletion below rely on.
        EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("0005"));
        // No site listed for the new units (none chosen): an empty cell.
        EXPECT_EQ(list->topLevelItem(0)->text(2), QString());
        // Edit: the key is fixed, the site chosen by name.
        list->topLevelItem(1)->setSelected(true);
        PressWithDialog<CEFJEntryDlg>(units, 710, [](CEFJEntryDlg& entry) {
            EXPECT_EQ(entry.windowTitle(), QStringLiteral("Edit A UID"));
            // The key decides the place in the table, so editing must leave it alone.
            EXPECT_FALSE(Control<QLineEdit>(&entry, 725)->isEnabled());
            auto* site = Control<QComboBox>(&entry, 726);
            site->setCurrentIndex(site->findText(QStringLiteral("NORTH")));
            Fill(entry, {{724, "CAR40"}, {727, "30"}});
        });
        EXPECT_EQ(list->topLevelItem(1)->text(1), QStringLiteral("CAR40"));
        EXPECT_EQ(list->topLevelItem(1)->text(2), QStringLiteral("NORTH"));
        // Delete asks first.
        list->clearSelection();
        list->topLevelItem(0)->setSelected(true);
        // The deletion is carried out only on a yes, which must be queued before the button is
        // pressed.
        m_boxes->SetNextAnswer(IDYES);
        Control<QPushButton>(units, 711)->click();
        EXPECT_EQ(TakeMessages(), std::vector<std::string>({"Are you sure you want to delete this item?"}));
        sheet.OkButton()->click();
    });
    EXPECT_EQ(m_efj.FindUnit(5), nullptr);
    ASSERT_NE(m_efj.FindUnit(40), nullptr);
    // The site is stored by its number, 3, although it was chosen as NORTH.
    EXPECT_EQ(m_efj.FindUnit(40)->m_wSite, 3);
    EXPECT_EQ(m_efj.FindUnit(40)->m_wHome, 30);
}

TEST_F(EfjSetupSheet, AnUndefinedSiteShowsItsNumberAndHangTimesAreExactTenths) {
    auto group = std::make_unique<CEFJ_GIDEntry>();
    group->m_strName = "FIRE";
    // No site 12 exists, so the cell has no name to show and falls back to the number. The hang
    // time is kept in tenths of a second, so 25 is shown as "2.5".
    group->m_wSite = 12;
    group->m_wHangTime = 25;
    m_efj.m_groups[9] = std::move(group);
    auto dialog = MakeDialog();
    RunSetup(*dialog, [&](CEFJSetupPropertySheet& sheet) {
        QWidget* groups = Page(sheet, 1);
        auto* list = Control<QTreeWidget>(groups, 713);
        EXPECT_EQ(list->topLevelItem(0)->text(3), QStringLiteral("0012"));
        EXPECT_EQ(list->topLevelItem(0)->text(4), QStringLiteral("2.5"));
        PressWithDialog<CEFJEntryDlg>(groups, 712, [](CEFJEntryDlg& entry) {
            EXPECT_EQ(Control<QLineEdit>(&entry, 723)->text(), QStringLiteral("0.0"));
            Fill(entry, {{728, "225"}, {723, "2.3"}});
        });
        // Zero is the lowest value allowed for this word and must be stored like any other.
        Control<QLineEdit>(groups, 714)->setText(QStringLiteral("0"));
        sheet.OkButton()->click();
    });
    EXPECT_EQ(m_efj.FindGroup(225)->m_wHangTime, 23);
    EXPECT_EQ(m_efj.m_dwDatabaseWord, 0u);
    // Every tenth from 0.0 to 25.5 is stored exactly; finer digits are cut.
    for (int tenths = 0; tenths <= 255; ++tenths) {
        // Puts the text together from whole numbers, so no rounding gets in: 37 gives "3.7" and
        // 255 gives "25.5".
        const std::string text = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
        EXPECT_EQ(TenthsOfSeconds(text), tenths) << text;
    }
    // The 9 is cut off, not rounded up to 24. A missing whole part counts as zero and a missing
    // fraction as none, but a text without any digit gives no value.
    EXPECT_EQ(TenthsOfSeconds("2.39"), 23);
    EXPECT_EQ(TenthsOfSeconds("0.7"), 7);
    EXPECT_EQ(TenthsOfSeconds(".7"), 7);
    EXPECT_EQ(TenthsOfSeconds("25"), 250);
    EXPECT_EQ(TenthsOfSeconds("x"), std::nullopt);
    EXPECT_EQ(TenthsOfSeconds("."), std::nullopt);
}

TEST_F(EfjSetupSheet, EveryFieldRefusesBeyondItsRange) {
    // Each row names the sheet page, the edit, a value just outside the range, one at its edge and
    // the message for the refusal.
    const struct {
        int page;
        int id;
        const char* bad;
        const char* good;
        const char* message;
    } cases[] = {
        {2, 725, "0", "1", "Please enter an integer between 1 and 8162."},
        {2, 725, "8163", "8162", "Please enter an integer between 1 and 8162."},
        {2, 727, "31", "30", "Please enter an integer between 1 and 30."},
        {1, 728, "226", "225", "Please enter an integer between 1 and 225."},
        {1, 720, "31", "30", "Please enter an integer between 1 and 30."},
        {1, 723, "25.6", "25.5", "Please enter a number between 0 and 25.5."},
        {0, 718, "31", "30", "Please enter an integer between 1 and 30."},
        {0, 717, "0", "1", "Please enter an integer between 1 and 30."},
        {3, 748, "8", "7", "Please enter an integer between 0 and 7."},
    };
    auto dialog = MakeDialog();
    RunSetup(*dialog, [&](CEFJSetupPropertySheet& sheet) {
        // The key edit of each page, indexed by page number: 718 for page 0, 728 for page 1, 725
        // for page 2 and 748 for page 3.
        const int keyIds[] = {718, 728, 725, 748};
        // The nine cases use the keys 10 to 18. These fit the smallest range where a key is filled
        // in, 1 to 30 for sites, and do not meet the accepted keys 1, 30, 225 and 8162.
        int made = 10;
        for (const auto& c : cases) {
            SCOPED_TRACE(c.id);
            // A key of its own, so no entry is refused as a duplicate.
            const std::string key = std::to_string(made++);
            PressWithDialog<CEFJEntryDlg>(Page(sheet, c.page), 712, [&](CEFJEntryDlg& entry) {
                // Where the case checks the key itself, the key is left to the case's own values.
                if (c.id != keyIds[c.page]) {
                    Control<QLineEdit>(&entry, keyIds[c.page])->setText(QString::fromStdString(key));
                }
                AnswerOk();
                // The bad value is tried first and then corrected in the same dialog, which shows
                // that a refusal leaves it usable.
                Fill(entry, {{c.id, c.bad}});
                EXPECT_TRUE(entry.isVisible());
                EXPECT_EQ(TakeMessages(), std::vector<std::string>({c.message}));
                Fill(entry, {{c.id, c.good}});
                EXPECT_FALSE(entry.isVisible());
            });
        }
        QWidget* groups = Page(sheet, 1);
        Control<QLineEdit>(groups, 714)->setText(QStringLiteral("65"));
        AnswerOk();
        // This edit is on the page itself, so it is checked when the page is left. The refusal
        // keeps the groups page active, and the corrected 64 is then stored by OK.
        EXPECT_FALSE(sheet.SetActivePage(0));
        EXPECT_EQ(TakeMessages(), std::vector<std::string>({"Please enter an integer between 0 and 64."}));
        Control<QLineEdit>(groups, 714)->setText(QStringLiteral("64"));
        sheet.OkButton()->click();
    });
    EXPECT_EQ(m_efj.m_dwDatabaseWord, 64u);
}

TEST_F(EfjSetupSheet, AFailedWriteIsToldAndAnUnreadableFileIsKeptAside) {
    {
        // The block closes the stream, so the text is on disk before Setup looks at the file.
        std::ofstream damaged(EfjPath(), std::ios::binary);
        damaged << "damaged";
    }
    auto dialog = MakeDialog();
    // Nothing was entered, so OK writes a small new file of 16 bytes. The damaged content is found
    // under the second name and has not been overwritten.
    RunSetup(*dialog, [](CEFJSetupPropertySheet& sheet) { sheet.OkButton()->click(); });
    EXPECT_EQ(Bytes(EfjPath()).size(), 16u);
    const std::vector<uint8_t> kept = Bytes(m_root / "GROUPS" / "efj.dat.unreadable");
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "damaged");
    // A folder in the file's place: nothing can be written.
    std::filesystem::remove(EfjPath());
    // The folder is given a child because a folder with content cannot simply be removed or
    // replaced by a file.
    std::filesystem::create_directories(EfjPath() / "blocked");
    AnswerOk();
    RunSetup(*dialog, [](CEFJSetupPropertySheet& sheet) { sheet.OkButton()->click(); });
    // Only the failed write is reported. Setting the damaged file aside in the first run raised no
    // box, or it would be in this list as well.
    EXPECT_EQ(TakeMessages(), std::vector<std::string>({"Error saving EFJ settings to file"}));
    // The failed save must leave what stands in the file's place untouched.
    EXPECT_TRUE(std::filesystem::is_directory(EfjPath()));
}
