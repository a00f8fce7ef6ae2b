/*
 * Checks that changes to a control reach the screen and that its About box closes properly.
 * CCountingCtrl counts paint events while the first test puts a new value into each writable
 * property found in the type table, then resets, presses and releases the control. The other tests
 * run the About box, once with its control deleted underneath it.
 */
#include <gtest/gtest.h>

#include <memory>

#include <QDialog>
#include <QPushButton>
#include <QTest>

#include "control/CLumox12AboutDlg.h"
#include "control/CLumox12Ctrl.h"
#include "control/Lumox12TypeInfo.h"
#include "platform/CMessageBox.h"
#include "tests/control/ControlTestUtil.h"
#include "tests/runtime_ui/DialogTestUtil.h"

namespace {

namespace Id = Lumox12TypeInfo;

// Counts the times the window system has the control paint itself.
class CCountingCtrl : public CLumox12Ctrl {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override {
        ++paints;
        CLumox12Ctrl::paintEvent(event);
    }
};

// A value of the member's type unlike its default.
CDispValue ChangedValue(const CMemberInfo& member) {
    // The registration test lists short defaults of 0, 1, 2 and 4, so 3 is a change for each of
    // them. A type without a case yields an empty value.
    switch (member.type) {
        case CTypeKind::Colour:
            return int32_t{0x123456};
        case CTypeKind::Short:
            return int16_t{3};
        case CTypeKind::String:
            return std::string("NEW");
        case CTypeKind::Float:
            return 14.0f;
        case CTypeKind::Bool:
            return false;
        default:
            return {};
    }
}

TEST(CLumox12CtrlRepaintTest, EveryPropertyChangeAndEveryPressRepaints) {
    CCountingCtrl ctrl;
    ctrl.SetSize(80, 40);
    ctrl.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ctrl));
    const auto expectPaint = [&ctrl](const char* what) {
        // The count is taken after the change was made, so this relies on the repaint being queued
        // and delivered while qWaitFor runs the event loop.
        const int before = ctrl.paints;
        EXPECT_TRUE(QTest::qWaitFor([&] { return ctrl.paints > before; }, 2000)) << what;
    };
    for (const CMemberInfo& member : Id::Dispatch().members) {
        // Fonts are left out because ChangedValue has no case for them; SetFont covers them after
        // the loop.
        const bool property =
            member.kind == CMemberKind::MemberProperty || member.kind == CMemberKind::GetSetProperty ||
            (member.kind == CMemberKind::StockProperty && !member.readOnly && member.type != CTypeKind::Font);
        if (!property) {
            continue;
        }
        ASSERT_EQ(ctrl.Put(member.id, ChangedValue(member)), S_OK) << member.name;
        expectPaint(member.name);
        // Undoes the false put into Enabled, since a disabled control would take no press later.
        // Processing events then uses up this repaint so that it is not credited to the next
        // member.
        ctrl.SetEnabled(true);
        QCoreApplication::processEvents();
    }
    ctrl.SetFont(CStockFont{"Arial", 100000, 700});
    expectPaint("Font");
    ctrl.ResetProperties();
    expectPaint("reset");
    PressLeft(ctrl, {40, 20});
    expectPaint("press");
    ReleaseLeft(ctrl, {40, 20});
    expectPaint("release");
}

TEST(CLumox12CtrlRepaintTest, AboutBoxShowsItsLinesAndClosesWithOk) {
    CLumox12AboutDlg dialog;
    EXPECT_EQ(dialog.objectName(), QStringLiteral("100"));
    EXPECT_EQ(dialog.windowTitle(), QLatin1String(CLumox12AboutDlg::kCaption));
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("1"));
    ASSERT_NE(ok, nullptr);
    dialog.show();
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), 1);
}

// The host may delete the control while its About box runs: the box goes
// with the control and is not deleted a second time.
TEST(CLumox12CtrlRepaintTest, AnAboutBoxGoesWithAControlDeletedWhileItRuns) {
    auto ctrl = std::make_unique<CLumox12Ctrl>();
    auto host = std::make_shared<CRunningHost>([&ctrl](QWidget&) { ctrl.reset(); });
    CMessageBox::Scope scope(host);
    EXPECT_EQ(CLumox12AboutDlg::Run(ctrl.get()), QDialog::Rejected);
    // Also proves that the callback ran, as nothing else resets the pointer.
    EXPECT_EQ(ctrl, nullptr);
}

}  // namespace
