#pragma once

#include <string>
#include <string_view>

#include <QDialog>
#include <QTimer>

class QProgressBar;

// A box without caption that fills a progress bar over a number of seconds
// while cards reset, then closes itself one step later: ten steps, one
// every tenth of the duration, and the eleventh tick ends it (result 0).
class CProgressBoxDlg : public QDialog {
public:
    enum { IDD = 128, IDC_PROGRESS = 1186, IDC_MESSAGE = 1187 };
    static constexpr int kSteps = 10;

    // The timer id is the caller's name for the box's timer; the message may
    // be empty.
    CProgressBoxDlg(QWidget* parent, int timerId, std::string_view message, int seconds);

    static int Run(QWidget* parent, int timerId, std::string_view message, int seconds);

    int GetTimerId() const { return m_timerId; }
    // The time between steps: the duration × 100 ms unless set otherwise.
    int GetPeriodMs() const { return m_timer.interval(); }
    void SetPeriodMs(int period) { m_timer.setInterval(period); }
    int GetTicks() const { return m_ticks; }

    // One tick of the box's timer.
    void OnTimer();

protected:
    void showEvent(QShowEvent* event) override;

private:
    int m_timerId;
    std::string m_message;
    int m_ticks = 0;
    QTimer m_timer;
    QProgressBar* m_pProgress;
};
