// The Report menu of the running editor: each item writes its report into
// the groups folder and shows it in the viewer named in kelvowin.ini.

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>

#include "editor/shell/app/CKelvowinApp.h"
#include "editor/shell/app/CMainFrame.h"
#include "editor/shell/core/CEditorData.h"
#include "editor/shell/reports/CReportWindow.h"
#include "platform/CProfile.h"
#include "tests/editor_shell/EditorFixture.h"
#include "tools/SampleConfig.h"

namespace fs = std::filesystem;

namespace {

class ReportMenuTest : public CEditorFixture {};

TEST_F(ReportMenuTest, ItemsWriteTheirFilesAndShowThemInTheNamedViewer) {
    ASSERT_TRUE(StartEditor());
    CKelvowinApp::EditorProfile().WriteString("Reports", "Viewer", "/bin/cat");
    m_app->Data().m_strWorkGroup = std::string(kSampleGroup);
    const fs::path groups = SampleGroupsFolder(Root());

    QAction* cardCage = m_app->Frame().findChild<QAction*>(QStringLiteral("32805"));
    ASSERT_NE(cardCage, nullptr);
    EXPECT_EQ(cardCage->statusTip(), QStringLiteral("Creating Card Cage Assignment Report File "));
    cardCage->trigger();
    EXPECT_TRUE(fs::exists(groups / "cardasi.txt"));
    ASSERT_EQ(m_launcher->started.size(), 1u);
    EXPECT_EQ(m_launcher->started[0], "/bin/cat");
    EXPECT_EQ(m_launcher->lastArguments, std::vector<std::string>{(groups / "cardasi.txt").string()});

    m_launcher->started.clear();
    m_app->Frame().findChild<QAction*>(QStringLiteral("32807"))->trigger();
    EXPECT_TRUE(fs::exists(groups / "relayrep.txt"));
    EXPECT_TRUE(fs::exists(groups / "RepAll.txt"));
    ASSERT_EQ(m_launcher->started.size(), 1u) << "one viewer for the joined file only";
    EXPECT_EQ(m_launcher->lastArguments, std::vector<std::string>{(groups / "RepAll.txt").string()});
    EXPECT_TRUE(m_boxes->Asked().empty());
}

// A viewer that cannot be started (as xdg-open on a machine without it):
// the report shows in the editor's own window, which says why.
TEST_F(ReportMenuTest, AViewerThatCannotStartGivesWayToTheEditorsOwnWindow) {
    ASSERT_TRUE(StartEditor());
    m_app->Data().m_strWorkGroup = std::string(kSampleGroup);
    m_launcher->succeed = false;
    CKelvowinApp::EditorProfile().WriteString("Reports", "Viewer", "xdg-open");
    m_app->Frame().findChild<QAction*>(QStringLiteral("32805"))->trigger();
    ASSERT_EQ(m_launcher->started.size(), 1u);
    EXPECT_EQ(m_launcher->started[0].filename(), "xdg-open");
    EXPECT_TRUE(m_boxes->Asked().empty());
    const QList<CReportWindow*> windows = m_app->Frame().findChildren<CReportWindow*>();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_TRUE(windows[0]->isVisible());
    EXPECT_TRUE(windows[0]->Text()->toPlainText().contains(QStringLiteral("Card Cage Assignment Report")));
    EXPECT_TRUE(windows[0]->Text()->isReadOnly());
    EXPECT_TRUE(windows[0]->Note()->text().startsWith(QStringLiteral("Cannot start xdg-open")));
}

}  // namespace
