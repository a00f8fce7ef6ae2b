#pragma once

#include <atomic>
#include <memory>

#include "runtime/core/startup/CInitStatusDisplay.h"

class CInitStatusDlg;
class CMainThreadQueue;
class CPositionState;

// The start-up thread's "Initialization Status" window on the screen. The
// start-up thread calls it; each call runs, in the order made, on the main
// thread, which owns the window (a call made on the main thread runs at
// once). The window's "Exit" sets the position state to exit requested.
//
// Made and destroyed on the main thread; it outlives the start-up thread.
// Calls still on their way when it goes are dropped.
class CQtInitStatusDisplay final : public CInitStatusDisplay {
public:
    explicit CQtInitStatusDisplay(CPositionState& position);
    ~CQtInitStatusDisplay() override;
    CQtInitStatusDisplay(const CQtInitStatusDisplay&) = delete;
    CQtInitStatusDisplay& operator=(const CQtInitStatusDisplay&) = delete;

    void ShowStatusDialog() override;
    void HideStatusDialog() override;
    // An index without a text changes nothing.
    void SetActivity(int index) override;
    void SetProgressRange(int range, int step) override;
    void StepProgress() override;
    void SetProgressPos(int position) override;
    // As the calling thread has asked for it: shown from ShowStatusDialog to
    // HideStatusDialog, whether or not the main thread has got there yet.
    bool IsShown() const override;

    // The window itself; main thread only.
    CInitStatusDlg& Dialog() { return *m_dialog; }

private:
    template <class F>
    void OnMainThread(F&& call);

    std::unique_ptr<CInitStatusDlg> m_dialog;
    // Goes first: calls still waiting are dropped before the window goes.
    std::unique_ptr<CMainThreadQueue> m_calls;
    std::atomic<bool> m_shown{false};
};
