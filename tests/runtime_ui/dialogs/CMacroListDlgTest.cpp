#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "model/functions/COpfnMacro.h"
#include "model/functions/COpfnMacroArray.h"
#include "platform/CMessageBox.h"
#include "runtime/ui/dialogs/CMacroListDlg.h"
#include "tests/runtime_ui/DialogTestUtil.h"
#include "tests/support/CPositionRuntimeGuard.h"

namespace {

std::unique_ptr<COpfnMacro> RecordedListStep(const std::string& caption) {
    auto step = std::make_unique<COpfnMacro>();
    step->m_strCaption = caption;
    step->m_pFunction = std::make_unique<CData>(200, nullptr, 0xFFFF);
    return step;
}

QStringList ListLines(QWidget& dialog) {
    auto& list = Control<QListWidget>(dialog, "1000");
    QStringList lines;
    for (int row = 0; row < list.count(); ++row) {
        lines << list.item(row)->text();
    }
    return lines;
}

void ClickListButton(QWidget& dialog, const char* id) {
    QTest::mouseClick(&Control<QPushButton>(dialog, id), Qt::LeftButton);
}

class CMacroListDlgTest : public ::testing::Test {
protected:
    CMacroListDlgTest() {
        m_recorder.Add(RecordedListStep("UNIT 12\r\nPAGE"));
        m_recorder.Add(RecordedListStep("FIRE"));
    }

    // Runs the list modally, driven by `drive` once shown.
    int Run(const std::function<void(QWidget&)>& drive) {
        CRunningHost host(drive);
        CMessageBox::Scope scope(std::shared_ptr<CMessageBoxHost>(&host, [](CMessageBoxHost*) {}));
        return CMacroListDlg::Run(m_steps, m_recorder, nullptr);
    }

    CPositionRuntimeGuard m_runtime;
    COpfnMacroArray m_steps;
    COpfnMacroArray m_recorder;
};

// An empty macro opens with the recorded steps; a line chosen, Insert Above
// puts them again before it; the chosen lines are deleted; "Start List"
// answers 3 and empties the recorder.
TEST_F(CMacroListDlgTest, EditsTheStepsAndStartListAnswersThree) {
    const int result = Run([](QWidget& dialog) {
        EXPECT_EQ(dialog.objectName(), "145");
        EXPECT_EQ(ListLines(dialog), (QStringList{"\tUNIT 12  PAGE", "\tFIRE"}));
        auto& list = Control<QListWidget>(dialog, "1000");
        EXPECT_EQ(list.selectionMode(), QAbstractItemView::MultiSelection);
        list.item(1)->setSelected(true);
        ClickListButton(dialog, "4");
        EXPECT_EQ(ListLines(dialog), (QStringList{"\tUNIT 12  PAGE", "\tUNIT 12  PAGE", "\tFIRE", "\tFIRE"}));
        list.item(0)->setSelected(true);
        list.item(3)->setSelected(true);
        ClickListButton(dialog, "6");
        EXPECT_EQ(ListLines(dialog), (QStringList{"\tUNIT 12  PAGE", "\tFIRE"}));
        ClickListButton(dialog, "1004");
        EXPECT_EQ(list.selectedItems().size(), 2);
        ClickListButton(dialog, "3");
    });
    EXPECT_EQ(result, CMacroListDlg::IDC_START_LIST);
    EXPECT_EQ(m_steps.GetSize(), 2U);
    EXPECT_EQ(m_recorder.GetSize(), 0U);
}

// OK and a close by Escape both answer 1 and empty the recorder, so the
// steps are not offered to the next macro.
TEST_F(CMacroListDlgTest, OkAndEscapeAnswerOneAndEmptyTheRecorder) {
    m_steps.Add(RecordedListStep("KEPT"));
    for (const bool escape : {false, true}) {
        m_recorder.Add(RecordedListStep("R"));
        const int result = Run([escape](QWidget& dialog) {
            EXPECT_EQ(ListLines(dialog), QStringList{"\tKEPT"});  // a macro with steps takes none
            if (escape) {
                QTest::keyClick(&dialog, Qt::Key_Escape);
            } else {
                ClickListButton(dialog, "1");
            }
        });
        EXPECT_EQ(result, IDOK) << escape;
        EXPECT_EQ(m_recorder.GetSize(), 0U) << escape;
        EXPECT_EQ(m_steps.GetSize(), 1U) << escape;
    }
}

// The captions start at one tab stop of 30 quarters of the widest
// character; every line is as wide as the longest caption reaches, so the
// list scrolls sideways to it.
TEST_F(CMacroListDlgTest, CaptionsStartAtTheTabStopAndTheListScrollsToTheLongest) {
    CMacroListDlg dialog(m_steps, m_recorder, nullptr);
    dialog.show();
    auto& list = Control<QListWidget>(dialog, "1000");
    const QFontMetrics metrics(list.font());
    const int average = metrics.averageCharWidth();
    EXPECT_GE(dialog.TabPixels(), metrics.horizontalAdvance(QLatin1Char('W')) * 30 / 4 * average / 4);
    EXPECT_GT(dialog.Extent(), 14 * average + dialog.TabPixels());
    EXPECT_EQ(list.visualItemRect(list.item(1)).width(), dialog.Extent());
    EXPECT_GT(list.horizontalScrollBar()->maximum(), 0);
}

}  // namespace
