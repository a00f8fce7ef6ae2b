#include "runtime/ui/CAboutDlg.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "platform/CMessageBox.h"
#include "tests/runtime_ui/DialogTestUtil.h"

namespace {

TEST(CAboutDlgTest, ShowsTheVersionLineAndOkEndsIt) {
    auto host = std::make_shared<CRunningHost>([](QWidget& d) {
        EXPECT_EQ(d.objectName(), QStringLiteral("100"));
        EXPECT_EQ(d.windowTitle(), QStringLiteral("About KelvoNT"));
        EXPECT_EQ(Control<QLabel>(d, "IDC_STATIC").text(), QStringLiteral("KelvoNT Version 5.3.0.0"));
        EXPECT_FALSE(Control<QLabel>(d, "IDR_MAINFRAME").pixmap().isNull());
        ExpectNamedControls(d);
        QTest::mouseClick(&Control<QPushButton>(d, "1"), Qt::LeftButton);
    });
    CMessageBox::Scope scope(host);
    EXPECT_EQ(CAboutDlg::Run(), IDOK);
    ASSERT_EQ(host->m_asked.size(), 1U);
    EXPECT_EQ(host->m_asked[0].dialogId, 100);
}

// The window the box belongs to may close while the box runs: it takes the
// box with it, and the box is not deleted a second time.
TEST(CAboutDlgTest, AParentThatGoesWhileTheBoxRunsTakesTheBoxWithIt) {
    auto parent = std::make_unique<QWidget>();
    auto host = std::make_shared<CRunningHost>([&parent](QWidget&) { parent.reset(); });
    CMessageBox::Scope scope(host);
    EXPECT_EQ(CAboutDlg::Run(parent.get()), QDialog::Rejected);
    EXPECT_EQ(parent, nullptr);
}

}  // namespace
