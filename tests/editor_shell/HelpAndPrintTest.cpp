// The editor's help (F1, the Help menu, the card cage dialog's Help), What's
// This (Shift+F1, the toolbar's Help button, the texts the windows carry),
// Print Setup and the printed screen.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWhatsThis>

#include "editor/pages/sheets/CPropertySheet.h"
#include "editor/shell/app/CHelpWindow.h"
#include "editor/shell/app/CMainFrame.h"
#include "editor/shell/cage/CCardCageDialog.h"
#include "editor/shell/design/CKelvowinDoc.h"
#include "editor/shell/design/CKelvowinView.h"
#include "editor/shell/design/KeyOperations.h"
#include "editor/shell/reports/CCardCagePrintDialog.h"
#include "editor/shell/toolbox/CToolBox.h"
#include "model/keys/CKelvoKey.h"
#include "tests/editor_shell/EditorFixture.h"
#include "tests/support/PdfText.h"

namespace fs = std::filesystem;

namespace {

class HelpAndPrintTest : public CEditorFixture {
protected:
    void SetUp() override {
        CEditorFixture::SetUp();
        ASSERT_TRUE(StartEditor());
        CMainFrame& frame = m_app->Frame();
        frame.show();
        frame.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    }
    void TearDown() override {
        QWhatsThis::leaveWhatsThisMode();
        CEditorFixture::TearDown();
    }
    CMainFrame& Frame() { return m_app->Frame(); }
    // The help window's page and section, "" for none shown.
    std::string HelpShown() {
        CHelpWindow* help = Frame().HelpWindow();
        if (help == nullptr || !help->isVisible()) {
            return "";
        }
        const QUrl source = help->Browser()->source();
        return source.toString(QUrl::RemoveFragment).toStdString() + "#" + source.fragment().toStdString();
    }
};

// F1 and the Help menu's items open the help page built into the program,
// in a window of its own, at their sections.
TEST_F(HelpAndPrintTest, F1AndTheHelpMenuOpenTheHelpPage) {
    QTest::keyClick(&Frame(), Qt::Key_F1);
    const std::string page = CHelpWindow::kPage;
    EXPECT_EQ(HelpShown(), page + "#");
    CHelpWindow* help = Frame().HelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isWindow());
    const QString text = help->Browser()->toPlainText();
    for (const char* topic : {"Opening and saving screens", "Laying out keys", "Setup sheets", "Backing up",
                              "Reports and printing"}) {
        EXPECT_TRUE(text.contains(QLatin1String(topic))) << topic;
    }
    const struct Case {
        uint32_t command;
        const char* section;
    } cases[] = {{57670, ""}, {57666, "index"}, {57668, "using"}};
    for (const Case& c : cases) {
        QAction* action = Frame().Action(c.command);
        ASSERT_NE(action, nullptr);
        help->hide();
        action->trigger();
        EXPECT_EQ(HelpShown(), page + "#" + c.section) << c.command;
        EXPECT_EQ(Frame().HelpWindow(), help) << "one help window";
    }
    // Every item of the Help menu but About opens it.
    QAction* helpMenu =
        Frame().CurrentMenuBar()->actions().at(Frame().CurrentMenuBar()->actions().size() - 3);
    ASSERT_EQ(helpMenu->text(), QStringLiteral("&Help"));
    std::vector<QString> items;
    for (QAction* item : helpMenu->menu()->actions()) {
        if (!item->isSeparator()) {
            items.push_back(item->text());
        }
    }
    EXPECT_EQ(items,
              (std::vector<QString>{QStringLiteral("&Help Topics"), QStringLiteral("&Index"),
                                    QStringLiteral("&Using Help"), QStringLiteral("&About Kelvowin...")}));
}

// The card cage dialog's Help reaches the same help, at the setup sheets,
// in a window that can be read while the dialog waits.
TEST_F(HelpAndPrintTest, CardCageHelpOpensTheHelpAtTheSetupSheets) {
    m_dialogs->realCardCage = true;
    std::string shown;
    QWidget* owner = nullptr;
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<CCardCageDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QPushButton*>(QStringLiteral("224"))->click();
        QCoreApplication::sendPostedEvents();
        shown = HelpShown();
        owner = Frame().HelpWindow() != nullptr ? Frame().HelpWindow()->parentWidget() : nullptr;
        dialog->findChild<QPushButton*>(QStringLiteral("2"))->click();
    });
    Frame().OnCommand(32775);
    EXPECT_EQ(shown, std::string(CHelpWindow::kPage) + "#setup");
    EXPECT_NE(owner, nullptr);
    EXPECT_NE(owner, &Frame()) << "owned by the modal dialog, so it takes input meanwhile";
    // It went with the dialog; Help Topics opens a new one on the main window.
    Frame().Action(57670)->trigger();
    ASSERT_NE(Frame().HelpWindow(), nullptr);
    EXPECT_EQ(Frame().HelpWindow()->parentWidget(), &Frame());
}

// Shift+F1 and the toolbar's Help button enter What's This mode; the
// commands, the main window's parts, the Tool Box and the sheets carry the
// texts it shows.
TEST_F(HelpAndPrintTest, ShiftF1AndTheHelpButtonEnterWhatsThisOverTextsEverywhere) {
    ASSERT_NE(OpenSampleScreen("DISPATCH"), nullptr);
    QTest::keyClick(&Frame(), Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_TRUE(QWhatsThis::inWhatsThisMode());
    QWhatsThis::leaveWhatsThisMode();
    QToolBar* toolBar = Frame().findChild<QToolBar*>(QStringLiteral("59392"));
    ASSERT_NE(toolBar, nullptr);
    auto* button = qobject_cast<QToolButton*>(toolBar->widgetForAction(Frame().Action(57669)));
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_TRUE(QWhatsThis::inWhatsThisMode());
    QWhatsThis::leaveWhatsThisMode();

    // Every menu item of the screen's menus.
    int items = 0;
    for (QAction* top : Frame().CurrentMenuBar()->actions()) {
        const QList<QAction*> entries =
            top->menu() != nullptr ? top->menu()->actions() : QList<QAction*>{top};
        for (QAction* entry : entries) {
            if (!entry->isSeparator() && entry->objectName() != QLatin1String("57664")) {
                EXPECT_FALSE(entry->whatsThis().isEmpty()) << entry->text().toStdString();
                ++items;
            }
        }
    }
    EXPECT_GT(items, 50);
    for (QWidget* part : std::initializer_list<QWidget*>{
             Frame().ScreenCombo(), Frame().statusBar(), Frame().MdiArea(), Frame().ActiveView(),
             Frame().ToolBox(), Frame().ToolBox()->TypeCombo(), button}) {
        ASSERT_NE(part, nullptr);
        EXPECT_FALSE(part->whatsThis().isEmpty()) << part->objectName().toStdString();
    }
    CPropertySheet sheet(QStringLiteral("Sheet"), nullptr);
    for (QWidget* part : std::initializer_list<QWidget*>{sheet.OkButton(), sheet.CancelButton(),
                                                         sheet.ApplyButton(), sheet.HelpButton()}) {
        EXPECT_FALSE(part->whatsThis().isEmpty()) << part->objectName().toStdString();
    }
    EXPECT_TRUE(sheet.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
}

// Print Setup opens the page setup on the editor's printer; the layout
// chosen there stays with the printer the printed reports and screens use.
TEST_F(HelpAndPrintTest, PrintSetupLayoutReachesThePrintedReportAndScreen) {
    bool opened = false;
    QTimer::singleShot(0, [&opened] {
        auto* dialog = qobject_cast<QPageSetupDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        opened = true;
        auto* landscape = dialog->findChild<QRadioButton*>(QStringLiteral("landscape"));
        ASSERT_NE(landscape, nullptr);
        landscape->click();
        dialog->accept();
    });
    Frame().Action(57606)->trigger();
    EXPECT_TRUE(opened);
    EXPECT_EQ(m_dialogs->Printer().pageLayout().orientation(), QPageLayout::Landscape);

    const auto landscapePages = [](const fs::path& pdf) {
        const std::optional<std::string> info = PdfInfo(pdf);
        if (!info) {
            return false;
        }
        // "Page size:      841.89 x 595.276 pts (A4)": wider than high.
        const size_t at = info->find("Page size:");
        double width = 0;
        double height = 0;
        return at != std::string::npos &&
               std::sscanf(info->c_str() + at, "Page size: %lf x %lf", &width, &height) == 2 &&
               width > height;
    };
    m_dialogs->printTo = Root() / "cage.pdf";
    PrintCardCageMap(*m_dialogs, &Frame(), m_app->Data().m_map);
    EXPECT_TRUE(landscapePages(m_dialogs->printTo));

    ASSERT_NE(OpenSampleScreen("DISPATCH"), nullptr);
    m_dialogs->printTo = Root() / "screen.pdf";
    Frame().OnCommand(57607);
    EXPECT_TRUE(landscapePages(m_dialogs->printTo));
}

// A printed screen shows its keys with their captions over the grid.
TEST_F(HelpAndPrintTest, PrintedScreenHoldsItsKeys) {
    CKelvowinDoc* doc = OpenSampleScreen("DISPATCH");
    ASSERT_NE(doc, nullptr);
    CKelvowinView* view = doc->GetFirstView();
    view->SelectKey(doc->Keys().front().get());
    m_dialogs->printTo = Root() / "dispatch.pdf";
    Frame().OnCommand(57607);
    const std::optional<std::string> text = PdfText(m_dialogs->printTo);
    ASSERT_TRUE(text.has_value()) << "no PDF, or no pdftotext";
    int captions = 0;
    for (const auto& key : doc->Keys()) {
        const std::string& caption = key->m_offLook.m_strText;
        const std::string word = caption.substr(0, caption.find_first_of(" \r\n"));
        if (word.empty() || key->m_nStyle != 0) {
            continue;
        }
        EXPECT_NE(text->find(word), std::string::npos) << word;
        ++captions;
    }
    EXPECT_GE(captions, 10);
}

}  // namespace
