#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <QMainWindow>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QTimer>

#include "runtime/core/app/CPositionStartUp.h"
#include "runtime/diag/CErrorLogHost.h"
#include "runtime/ui/CMainFrameTicker.h"
#include "runtime/ui/CStatusBarHost.h"

class CChildFrameArea;
class CMainStatusBar;
class CNotificationSink;
class CPositionNotRespondingDlg;
class QLabel;
class QStatusBar;

// The position program's main window: a frameless window over the screen
// (or its upper part) with the caption bar along the top, the screens'
// child frames in the middle and a three-pane status bar along the bottom.
// Every internal notification arrives here as a command; the 100 ms timer
// drives the user interface; exit, program mode and restart start here.
// Main thread only; other threads reach it through its notification sink.
class CMainFrame : public QMainWindow,
                   public CStatusBarHost,
                   public CStartUpHost,
                   public CErrorLogHost,
                   protected CMainFrameTickHooks {
public:
    static constexpr const char* kObjectName = "CMainFrame";
    // Window ids of the bars and of the bottom bar's panes.
    enum {
        IDC_CAPBAR = 32782,
        AFX_IDW_STATUS_BAR = 59393,
        ID_INDICATOR_SCP = 61446,
        ID_INDICATOR_DEMO = 61447,
    };
    // Timer ids: the 100 ms user-interface timer, the input alarm timer.
    enum { kUiTimer = 1, kInputAlarmTimer = 4 };
    static constexpr int kUiTimerMs = 100;
    static constexpr int kInputAlarmMs = 5000;
    static constexpr int kBottomPaneWidth = 100;

    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Where notifications for this frame are posted from any thread; the
    // caption bar and the dialogs post their commands here too.
    CNotificationSink& Commands();

    CMainStatusBar* GetCaptionBar() const { return m_captionBar; }
    QStatusBar* GetBottomBar() const { return m_bottomBar; }
    // The container of the screens' child frames.
    CChildFrameArea* GetChildFrameArea() const { return m_childArea; }
    // The client area between the two bars, in this window's client
    // coordinates, clipped to the screen: the limit for dragging pop-ups.
    QRect GetScreenArea() const { return m_screenArea; }

    // A command or notification (id, parameter), handled now on the main
    // thread; true when this frame handled it.
    bool OnCommand(uint32_t id, intptr_t param);

    // Forwards a pane update to the caption bar.
    void UpdateStatusBar(uint32_t paneId, int count, intptr_t value);
    // The text of the bottom bar's first (message) pane.
    void SetMessageText(const std::string& text);
    std::string GetMessageText() const;
    // The bottom bar's pane texts (61446, 61447) as shown.
    QString GetPaneText(int paneId) const;

    // One event of timer 1 (the timer calls it; tests too).
    void OnUiTimer();
    CMainFrameTicker& Ticker() { return m_ticker; }

    // Timer 4 plays the input alarm sound every 5 s while it runs.
    void StartInputAlarmTimer();
    void StopInputAlarmTimer();
    bool IsInputAlarmTimerRunning() const { return m_inputAlarmTimer.isActive(); }

    // The "position interface not responding" notice (dialog 136).
    void ShowPicMessage();
    void DestroyPicMessage();
    CPositionNotRespondingDlg* GetPicMessageDialog() const { return m_picMessage; }

    // Starts dragging a pop-up screen's frame: a press at `pressPoint`
    // (this window's client coordinates) on its caption. Nothing while a
    // drag is in progress.
    void BeginPopupDrag(QWidget* popupFrame, QPoint pressPoint);
    bool IsDragging() const { return m_dragging; }
    // The drag outline in this window's client coordinates.
    QRect GetDragRect() const { return m_dragRect; }

    // CStatusBarHost
    std::string FormatCaptionStatus(const std::string& text) override;
    void RestartIdleCountdown() override;

    // CStartUpHost
    void ShowCaptionBar() override;
    void SetCaptionTitle(const std::string& title) override;
    void SetClockMode(int clockDisplay) override;
    void SetRedraw(bool on) override;
    void RedrawAll() override;
    void FocusActiveView() override;
    void UpdateBottomStatusBar() override;
    int RunCicNotRespondingDialog() override;
    void PostCommand(uint32_t id, intptr_t param) override;
    void SetKeepAliveStamp(uint32_t tick) override;

    // CErrorLogHost: the position state and the card table answer; called
    // from any thread.
    bool IsScpOrTemporaryScp() const override;
    bool IsControllingPosition() const override;
    bool IsRunning() const override;
    bool IsAlarmToneOn() const override;
    uint16_t OwnCardIndex() const override;
    bool IsCamDevice() const override;
    std::optional<CardInfo> FindCard(uint16_t cardIndex) const override;
    bool IsPicReady(uint16_t cardIndex) const override;
    void StartAlarm() override {}
    void StopAlarm() override {}
    void QueueForPrinting(const CErrorRecord& record) override { static_cast<void>(record); }
    // On the main thread at once; from another thread after what the main
    // thread has been posted already.
    void ClearStatusBarAlarms() override;

    // The screen saver's idle countdown starts again (every user input).
    virtual void ResetScreenSaver() {}
    virtual void StopScreenSaver() {}
    // Plays an alert sound; nothing until the frame has its sound player.
    virtual void PlayAlertSound(int sound) { static_cast<void>(sound); }

protected:
    // CMainFrameTickHooks
    void TickCaptionBar() override;

    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    class CPoster;

    void CreateBottomBar();
    void RecalcScreenArea();
    void OnDragMove(QPoint point);
    void OnDragEnd(QPoint point);
    void OnInputAlarmTimer();

    std::unique_ptr<CPoster> m_poster;
    CMainStatusBar* m_captionBar = nullptr;
    QStatusBar* m_bottomBar = nullptr;
    QLabel* m_scpPane = nullptr;
    QLabel* m_demoPane = nullptr;
    CChildFrameArea* m_childArea = nullptr;
    QPointer<CPositionNotRespondingDlg> m_picMessage;

    QRect m_screenArea;
    bool m_dragging = false;
    QRect m_dragRect;
    QPoint m_lastDragPoint;
    QPointer<QWidget> m_dragFrame;

    CMainFrameTicker m_ticker;
    QTimer m_uiTimer;
    QTimer m_inputAlarmTimer;
};
