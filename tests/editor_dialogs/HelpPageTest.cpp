/*
 * Checks the help page of a property sheet: the text it shows, its effect on OK and Cancel, and
 * what OK writes to the hint file. The fixture saves a map with the single entry 1 into the test
 * root, and MakeHelp gives its pages that same map and file, so edits made through separate sheets
 * end up together. A probe page beside the help page counts the calls it gets and can refuse to be
 * left.
 */
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include "editor/pages/sheets/CPropertySheet.h"
#include "editor/pages/sheets/CUserHintBasePage.h"
#include "model/hints/CHintInfo.h"
#include "platform/FileSystem.h"
#include "tests/editor_dialogs/DialogTestUtil.h"

namespace fs = std::filesystem;

namespace {

// A page that refuses to be left while `refuse` is set and counts its OKs.
class CProbePage : public CPropertyPage {
public:
    CProbePage() : CPropertyPage(1, QStringLiteral("Probe")) {}
    void OnInitDialog() override { ++made; }
    bool OnKillActive() override { return !refuse; }
    void OnOK() override { ++oks; }
    int made = 0;
    int oks = 0;
    bool refuse = false;
};

class HelpPage : public CDialogRootTest {
protected:
    HelpPage() {
        auto hint = std::make_unique<CPrgmHintData>();
        hint->m_strText = "First line\r\nsecond line";
        m_hints.m_hints[1] = std::move(hint);
        m_file = m_root / "OPFN01.DAT";
        EXPECT_TRUE(SaveHints(m_hints, m_file));
    }
    std::unique_ptr<CUserHintBasePage> MakeHelp(uint16_t number) {
        auto page = std::make_unique<CUserHintBasePage>();
        page->SetHintSource(number, std::make_unique<CPrgmHintData>(), &m_hints, m_file);
        return page;
    }

    CHintInfo m_hints;
    fs::path m_file;
};

}  // namespace

TEST_F(HelpPage, ReadOnlyHelpDisablesOkAndCancelOnlyAmongSeveralPages) {
    CProbePage first;
    std::unique_ptr<CUserHintBasePage> help = MakeHelp(1);
    CPropertySheet sheet(QStringLiteral("Sheet"), nullptr);
    sheet.AddPage(&first);
    sheet.AddPage(help.get());
    sheet.show();
    // Pages are made when first shown: the first one with the sheet, the help page only once it is
    // activated.
    EXPECT_EQ(first.made, 1);
    EXPECT_FALSE(help->IsMade());
    ASSERT_TRUE(sheet.SetActivePage(1));
    auto* edit = Control<QPlainTextEdit>(help.get(), "1106");
    // The stored text separates lines with CR LF, the edit with LF alone.
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("First line\nsecond line"));
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_FALSE(sheet.OkButton()->isEnabled());
    EXPECT_FALSE(sheet.CancelButton()->isEnabled());
    ASSERT_TRUE(sheet.SetActivePage(0));
    EXPECT_TRUE(sheet.OkButton()->isEnabled());
    EXPECT_TRUE(sheet.CancelButton()->isEnabled());

    // A refused value keeps the sheet on its page, and OK too.
    first.refuse = true;
    EXPECT_FALSE(sheet.SetActivePage(1));
    sheet.OkButton()->click();
    // The refusal comes from OnKillActive, which is asked before OnOK, so the page's values are
    // not taken over and the sheet stays open.
    EXPECT_EQ(first.oks, 0);
    EXPECT_TRUE(sheet.isVisible());
    first.refuse = false;
    sheet.OkButton()->click();
    EXPECT_EQ(first.oks, 1);
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_FALSE(sheet.ApplyButton()->isVisible());
    EXPECT_EQ(sheet.ApplyButton()->text(), QStringLiteral("&Save"));

    CPropertySheet alone(QStringLiteral("Alone"), nullptr);
    // Entry 7 is not in the map, so the page is empty. As the sheet's sole page it leaves both
    // buttons enabled, although it is read-only too.
    std::unique_ptr<CUserHintBasePage> only = MakeHelp(7);
    alone.AddPage(only.get());
    alone.show();
    EXPECT_TRUE(Control<QPlainTextEdit>(only.get(), "1106")->toPlainText().isEmpty());
    EXPECT_TRUE(alone.OkButton()->isEnabled());
    EXPECT_TRUE(alone.CancelButton()->isEnabled());
}

TEST_F(HelpPage, AnEditablePageWritesItsTextBackAndAClearedTextRemovesTheEntry) {
    std::unique_ptr<CUserHintBasePage> help = MakeHelp(1);
    help->SetReadOnly(false);
    std::unique_ptr<CUserHintBasePage> added = MakeHelp(5);
    added->SetReadOnly(false);
    {
        CPropertySheet sheet(QStringLiteral("Sheet"), nullptr);
        sheet.AddPage(help.get());
        sheet.show();
        // An empty text on OK means that entry 1 is removed, not kept as an entry without text.
        Control<QPlainTextEdit>(help.get(), "1106")->clear();
        sheet.OkButton()->click();
    }
    {
        CPropertySheet sheet(QStringLiteral("Sheet"), nullptr);
        sheet.AddPage(added.get());
        sheet.show();
        Control<QPlainTextEdit>(added.get(), "1106")->setPlainText(QStringLiteral("New\ntext"));
        sheet.OkButton()->click();
    }
    // Loaded into a fresh map, so the checks below see the file and not the m_hints the pages
    // worked on.
    CHintInfo saved;
    ASSERT_TRUE(LoadHints(saved, m_file));
    EXPECT_EQ(saved.Find(1), nullptr);
    ASSERT_NE(saved.Find(5), nullptr);
    // The line feed of the edit goes back to CR LF on the way to the file.
    EXPECT_EQ(saved.Find(5)->m_strText, "New\r\ntext");
    EXPECT_TRUE(m_boxes->Asked().empty());
}

TEST_F(HelpPage, AMapThatDidNotLoadWholeIsNotWrittenAndTheUserIsTold) {
    // The file itself is whole; the flag alone must keep the page from writing, as saving a partly
    // loaded map would lose the entries that were not read.
    m_hints.m_bLoadFailed = true;
    std::vector<uint8_t> before;
    ASSERT_TRUE(ReadWholeFile(m_file, before));
    std::unique_ptr<CUserHintBasePage> help = MakeHelp(1);
    help->SetReadOnly(false);
    CPropertySheet sheet(QStringLiteral("Sheet"), nullptr);
    sheet.AddPage(help.get());
    sheet.show();
    m_boxes->SetNextAnswer(IDOK);
    sheet.OkButton()->click();
    std::vector<uint8_t> after;
    ASSERT_TRUE(ReadWholeFile(m_file, after));
    // The bytes are compared, so even a rewrite with other content of the same length would show.
    EXPECT_EQ(after, before);
    EXPECT_EQ(m_boxes->Asked().size(), 1U);
}
