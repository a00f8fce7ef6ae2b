#pragma once

#include <QDialog>

class CPositionState;
class QLabel;
class QProgressBar;

// The small modeless window shown while the position starts: the current
// activity, a progress bar and an "Exit" button. It has no parent and stays
// on top of the main window at 200,200. The start-up thread drives it
// through CQtInitStatusDisplay; every update is ignored while the window is
// not shown. "Exit" only asks the start-up to end (position state 11): the
// start-up thread closes the window and posts the exit command itself.
// Main thread only.
class CInitStatusDlg : public QDialog {
public:
    enum { IDD = 141, IDC_EXIT = 1005, IDC_PROGRESS = 1006, IDC_ACTIVITY = 1008 };

    explicit CInitStatusDlg(CPositionState& position);

    // Shows the window when it is not shown: on top at its place, the
    // activity "Starting Initialization" and an empty progress bar with the
    // range and step a new bar has. Returns false when it was shown already
    // (then nothing changes).
    bool ShowStatus();
    // Takes the window off the screen; the next ShowStatus starts it afresh.
    void HideStatus();

    void SetActivityText(const QString& text);
    // Range 0..range, the position kept inside it; each step advances by
    // `step`.
    void SetProgressRange(int range, int step);
    // Advances by the step; past the end the bar starts over from the
    // beginning, as the system's progress bars do.
    void StepProgress();
    // Sets the position, kept inside the range.
    void SetProgressPos(int pos);

    // Neither Escape nor the window manager's close take the window away:
    // only the start-up does, and only "Exit" asks to end.
    void reject() override {}

protected:
    // The program closing its windows as it quits closes this one too; a
    // close from the window manager is refused.
    void closeEvent(QCloseEvent* event) override;

private:
    CPositionState& m_position;
    QLabel* m_activity;
    QProgressBar* m_progress;
    int m_step = 0;
};
