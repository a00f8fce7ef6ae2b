// The Report menu of the running editor: each item writes its report into
// the groups folder and shows it in the viewer named in kelvowin.ini.

#include <sys/stat.h>

#include <fstream>

#include <QAction>
#include <QLabel>
#include <QTest>

#include "editor/shell/app/CKelvowinApp.h"
#include "editor/shell/app/CMainFrame.h"
#include "editor/shell/core/CEditorData.h"
#include "editor/shell/reports/CReportViewerWatch.h"
#include "editor/shell/reports/CReportWindow.h"
#include "platform/CDetachedProcessLauncher.h"
#include "platform/CProfile.h"
#include "tests/editor_shell/EditorFixture.h"
#include "tests/support/CTempDir.h"
#include "tools/SampleConfig.h"
#include "widgets/CTextBox.h"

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

// A viewer that starts but fails at once (as xdg-open where no program is
// set up for text files) also gives way to the editor's own window, which
// says how it ended; a viewer that succeeds is left to show the report.
TEST_F(ReportMenuTest, AViewerThatFailsAtOnceGivesWayToTheEditorsOwnWindow) {
    ASSERT_TRUE(StartEditor());
    m_app->SetLauncher(std::make_unique<CDetachedProcessLauncher>());
    m_app->Data().m_strWorkGroup = std::string(kSampleGroup);
    const fs::path report = SampleGroupsFolder(Root()) / "cardasi.txt";
    const CTempDir programs;
    const struct {
        const char* name;
        const char* script;
        const char* ending;  // null: no window
    } cases[] = {
        {"succeeds", "exit 0", nullptr},
        {"fails", "exit 4", "it ended with exit status 4"},
        {"is killed", "kill -KILL $$", "it ended with signal 9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path viewer = programs / c.name;
        std::ofstream(viewer) << "#!/bin/sh\n" << c.script << "\n";
        ASSERT_EQ(chmod(viewer.c_str(), 0755), 0);
        CKelvowinApp::EditorProfile().WriteString("Reports", "Viewer", viewer.string());
        m_app->Frame().findChild<QAction*>(QStringLiteral("32805"))->trigger();
        const auto windows = [this] { return m_app->Frame().findChildren<CReportWindow*>(); };
        if (c.ending == nullptr) {
            // The watch ends with the viewer's answer.
            ASSERT_TRUE(QTest::qWaitFor(
                [this] { return m_app->Frame().findChildren<CReportViewerWatch*>().isEmpty(); }, 60000));
            EXPECT_TRUE(windows().isEmpty());
            continue;
        }
        ASSERT_TRUE(QTest::qWaitFor([&windows] { return windows().size() == 1; }, 60000));
        CReportWindow* window = windows().front();
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(window->Text()->toPlainText().contains(QStringLiteral("Card Cage Assignment Report")));
        const QString note = window->Note()->text();
        EXPECT_TRUE(
            note.startsWith(QString::fromStdString(viewer.string() + " could not show " + report.string())))
            << note.toStdString();
        EXPECT_TRUE(note.contains(QLatin1String(c.ending))) << note.toStdString();
        delete window;
    }
    EXPECT_TRUE(m_boxes->Asked().empty());
}

}  // namespace
