#pragma once

#include <array>

#include <QDialog>

class QComboBox;

// "Set Statistics Print Intervals": the print interval, the shift duration
// and the first shift's starting time, each a list whose item index is the
// setting's value. The caller sets the three selections (-1: none chosen),
// runs the dialog and reads them after OK.
class CStatisticsIntervalDlg : public QDialog {
public:
    enum { IDD = 170, IDC_PRINT_INTERVAL = 484, IDC_SHIFT_DURATION = 485, IDC_SHIFT_START = 486 };

    explicit CStatisticsIntervalDlg(QWidget* parent = nullptr);

    // Print interval, shift duration, shift starting time.
    void SetSelections(const std::array<int, 3>& selections);
    std::array<int, 3> GetSelections() const { return m_selections; }

    // Runs the dialog through the message-box host with the values; true and
    // the chosen values after OK.
    static bool Edit(QWidget* parent, std::array<int, 3>& values);

    void accept() override;

private:
    std::array<QComboBox*, 3> m_combos{};
    std::array<int, 3> m_selections{-1, -1, -1};
};
