#pragma once

#include <QDialog>

class CEncoderHistory;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTreeWidget;

// "Encoder History": the pages sent, newest first, filtered by group (all,
// or the single buttons of one group name) and by date (all, or today), with
// their count, and a text report saved to a file. The filter is kept with
// the history.
class CEncoderHistoryDlg : public QDialog {
public:
    enum {
        IDD = 135,
        IDC_LIST = 1004,
        IDC_EDIT_GROUP = 1010,
        IDC_SAVE_TO_FILE = 1263,
        IDC_ALL_GROUPS = 1269,
        IDC_SELECTED_GROUP = 1270,
        IDC_GROUP_NAME = 1271,
        IDC_ALL_DATES = 1275,
        IDC_TODAY = 1276,
        IDC_TOTAL = 1278,
    };
    static constexpr const char* kWriteError = "Error: Unable to write to the specified file";

    explicit CEncoderHistoryDlg(CEncoderHistory& history, QWidget* parent = nullptr);
    ~CEncoderHistoryDlg() override;

    // Opens the dialog modally over `parent`.
    static int Run(QWidget* parent, CEncoderHistory& history);

    void OnAllDates();
    void OnToday();
    void OnAllGroups();
    void OnSelectedGroup();
    void OnGroupNameChanged();
    void OnEditGroup();
    void OnSaveToFile();

    QTreeWidget& List() const { return *m_list; }

private:
    // The filter from the controls to the history (true) or back (false).
    void UpdateData(bool saveAndValidate);
    // The filter to the history, the selection anew, the list refilled.
    void Refresh();
    void FillList();

    CEncoderHistory& m_history;
    QTreeWidget* m_list = nullptr;
    QLabel* m_total = nullptr;
    QRadioButton* m_allGroups = nullptr;
    QRadioButton* m_selectedGroup = nullptr;
    QLineEdit* m_groupName = nullptr;
    QRadioButton* m_allDates = nullptr;
    QRadioButton* m_today = nullptr;
};
