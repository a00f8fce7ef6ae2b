/*
 * Checks the error history dialog on a log the tests fill: which records it lists, how it clears a
 * selection or a range of dates, and when it explains a record. Each row carries the index of its
 * log record, and the tests compare these indexes rather than the text. Clearing marks records as
 * no longer active but keeps their places, so indexes stay valid throughout a test.
 */
#include "runtime/diag/dialogs/CErrorHistoryDlg.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QRadioButton>

#include "runtime/diag/dialogs/CDiagHelpDlg.h"
#include "runtime/diag/dialogs/CErrorExplanationDlg.h"
#include "tests/runtime_diagdlg/DiagDialogFixture.h"

namespace {

class CErrorHistoryDlgTest : public DiagDialogFixture {
protected:
    static QListWidget& List(CErrorHistoryDlg& dialog) { return Control<QListWidget>(dialog, "1004"); }
    // Reads the record index stored in each row, in display order.
    static std::vector<int> Records(CErrorHistoryDlg& dialog) {
        std::vector<int> records;
        for (int row = 0; row < List(dialog).count(); ++row) {
            records.push_back(List(dialog).item(row)->data(CErrorHistoryDlg::kRecordRole).toInt());
        }
        return records;
    }
    // Noon keeps each record well inside its day, so ranges given in whole days include or exclude
    // it clearly.
    void RaiseOn(int month, int day, int code = 201) {
        m_log.RaiseError(code, 0, kTrc, CTime(2026, month, day, 12, 0, 0));
    }
};

TEST_F(CErrorHistoryDlgTest, ShowAllListsClearedRecordsTooAndLocksTheClearButtons) {
    RaiseOn(1, 5);
    RaiseOn(1, 6);
    // Clears record 0 before the dialog opens: the default view then lists only record 1, while
    // Show All lists both.
    m_log.ClearErrorAt(0);
    CErrorHistoryDlg dialog(nullptr, m_services);
    ExpectNamedControls(dialog);
    EXPECT_TRUE(Control<QRadioButton>(dialog, "1166").isChecked());
    EXPECT_EQ(Records(dialog), std::vector<int>{1});
    EXPECT_EQ(List(dialog).item(0)->text().toStdString(), m_log.FormatRecord(*m_log.GetRecord(1)));

    Control<QRadioButton>(dialog, "1165").click();
    EXPECT_EQ(Records(dialog), (std::vector<int>{0, 1}));
    EXPECT_FALSE(Control<QPushButton>(dialog, "1008").isEnabled());
    EXPECT_FALSE(Control<QPushButton>(dialog, "1192").isEnabled());
    Control<QRadioButton>(dialog, "1166").click();
    EXPECT_EQ(Records(dialog), std::vector<int>{1});
    EXPECT_TRUE(Control<QPushButton>(dialog, "1008").isEnabled());
}

// Asks for a selection if there is none, and clears nothing when the question is cancelled.
// Records 0 and 2 are chosen around 1, so clearing everything between the first and last selected
// row would be noticed.
TEST_F(CErrorHistoryDlgTest, ClearSelectedAsksFirstAndClearsOnlyThoseRecords) {
    RaiseOn(1, 5);
    RaiseOn(1, 6);
    RaiseOn(1, 7);
    CErrorHistoryDlg dialog(nullptr, m_services);
    m_script.Box(IDOK);
    Click(dialog, "1192");
    List(dialog).item(0)->setSelected(true);
    List(dialog).item(2)->setSelected(true);
    m_script.Box(IDCANCEL);
    Click(dialog, "1192");
    EXPECT_EQ(Records(dialog), (std::vector<int>{0, 1, 2}));
    m_script.Box(IDOK);
    Click(dialog, "1192");
    EXPECT_EQ(Records(dialog), std::vector<int>{1});
    EXPECT_EQ(m_script.Boxes(),
              (std::vector<std::string>{"Please select an item in the list",
                                        "Are you sure you want to clear the selected errors?",
                                        "Are you sure you want to clear the selected errors?"}));
}

TEST_F(CErrorHistoryDlgTest, ClearRangeClearsOnlyTheRangeAndSelectAllEverything) {
    // All dates lie in one year, so record 0, raised first, has the latest date. The range from 1
    // to 31 January takes records 1 and 2 and leaves 0 and 3, which a choice by position in the
    // log could not be relied on to do.
    RaiseOn(12, 31);
    RaiseOn(1, 1);
    RaiseOn(1, 31);
    RaiseOn(2, 1);
    CErrorHistoryDlg dialog(nullptr, m_services);
    m_host.m_rangeAnswer = IDOK;
    m_host.m_rangeStart = CTime(2026, 1, 1, 0, 0, 0);
    m_host.m_rangeStop = CTime(2026, 1, 31, 23, 59, 59);
    m_script.Box(IDOK);
    Click(dialog, "1008");
    EXPECT_EQ(Records(dialog), (std::vector<int>{0, 3}));

    m_host.m_rangeAnswer = CDiagDialogHost::kDateRangeSelectAll;
    m_script.Box(IDOK);
    Click(dialog, "1008");
    EXPECT_TRUE(Records(dialog).empty());
    // A cancelled range clears nothing and asks nothing.
    RaiseOn(3, 3);
    m_host.m_rangeAnswer = IDCANCEL;
    Click(dialog, "1008");
    // The new record is number 4, because the four cleared ones keep their places.
    EXPECT_EQ(m_log.GetRecord(4)->active, 1U);
}

TEST_F(CErrorHistoryDlgTest, AFullLogListsEveryRecord) {
    // Three raises more than the log holds overwrite records 0 to 2. The list therefore starts at
    // the oldest, 3, and wraps round to the newest, 2.
    for (int i = 0; i < CErrorLog::kRecordCount + 3; ++i) {
        m_log.RaiseError(201 + i % 40, 0, static_cast<uint16_t>(i / 40), CTime(1000 + i));
    }
    CErrorHistoryDlg dialog(nullptr, m_services);
    ASSERT_EQ(List(dialog).count(), 5000);
    EXPECT_EQ(Records(dialog).front(), 3);
    EXPECT_EQ(Records(dialog).back(), 2);
}

TEST_F(CErrorHistoryDlgTest, ExplainTakesASingleRecordAndHelpItsTopic) {
    RaiseOn(1, 5);
    RaiseOn(1, 6);
    CErrorHistoryDlg dialog(nullptr, m_services);
    m_script.Box(IDOK);
    Click(dialog, "1164");
    List(dialog).item(0)->setSelected(true);
    List(dialog).item(1)->setSelected(true);
    m_script.Box(IDOK);
    Click(dialog, "1164");
    // Takes one of the two rows out of the selection; with exactly one left, Explain opens instead
    // of asking.
    List(dialog).item(0)->setSelected(false);
    m_script.Answer(CErrorExplanationDlg::IDD, IDOK);
    Click(dialog, "1164");
    m_script.Answer(CDiagHelpDlg::IDD, IDOK);
    Click(dialog, "1010");
    EXPECT_EQ(m_script.Boxes(),
              (std::vector<std::string>{"Please select an item in the list",
                                        "Please select a single error, then press Explain"}));
    EXPECT_EQ(m_script.Pending(), 0U);
}

}  // namespace
