#pragma once

#include <vector>

#include "platform/CTime.h"
#include "runtime/diag/dialogs/CDiagDialogServices.h"
#include "runtime/diag/dialogs/CDiagHelpDlg.h"
#include "runtime/diag/dialogs/CDialogBase.h"

class QListWidget;
class QPushButton;
class QRadioButton;

// The error history (dialog 121, "Error History"), placed at the left
// screen edge 20 pixels down: the error log's records oldest first (list
// 1004, each line's item data its record index), the active ones or all of
// them (1166, 1165); the active ones can be cleared one by one (1192) or by
// a range of raising dates (1008); Explain (1164) opens one record's
// explanation, Help (1010) the help topic of this dialog.
class CErrorHistoryDlg : public CDialogBase {
public:
    static constexpr int IDD = 121;
    static constexpr int kHelpTopic = CDiagHelpDlg::kErrorHistoryTopic;
    static constexpr int kRecordRole = 0x0100;  // Qt::UserRole

    CErrorHistoryDlg(QWidget* parent, const CDiagDialogServices& services);

    static int Run(QWidget* parent, const CDiagDialogServices& services);

    void Fill(bool all);
    void OnClearSelected();
    void OnClearRange();
    void OnExplain();

protected:
    bool OnInitDialog() override;

private:
    std::vector<int> SelectedRecords() const;
    void ShowActive();

    CDiagDialogServices m_services;
    QListWidget* m_list = nullptr;
    QRadioButton* m_showAll = nullptr;
    QRadioButton* m_showActive = nullptr;
    QPushButton* m_clearRange = nullptr;
    QPushButton* m_clearSelected = nullptr;
    CTime m_rangeStart;
    CTime m_rangeStop;
};
