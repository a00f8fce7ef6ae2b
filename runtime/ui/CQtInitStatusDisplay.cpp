/*
 * Lets the start-up thread drive a window it must not touch: each call is packed into a closure
 * that CMainThreadQueue hands to the main thread, while m_shown is kept on the calling side.
 */
#include "runtime/ui/CQtInitStatusDisplay.h"

#include <string_view>
#include <utility>

#include <QString>

#include "runtime/ui/CInitStatusDlg.h"
#include "runtime/ui/CMainThreadQueue.h"

CQtInitStatusDisplay::CQtInitStatusDisplay(CPositionState& position)
    : m_dialog(std::make_unique<CInitStatusDlg>(position)), m_calls(std::make_unique<CMainThreadQueue>()) {}

// Defaulted here, where both forward-declared classes are complete, as unique_ptr needs to delete
// them.
CQtInitStatusDisplay::~CQtInitStatusDisplay() = default;

// The closure may run after the caller has returned, so a call must capture its arguments by
// value.
template <class F>
void CQtInitStatusDisplay::OnMainThread(F&& call) {
    m_calls->Post([dialog = m_dialog.get(), call = std::forward<F>(call)] { call(*dialog); });
}

void CQtInitStatusDisplay::ShowStatusDialog() {
    // Set before posting, so IsShown is right at once.
    m_shown = true;
    OnMainThread([](CInitStatusDlg& dialog) { dialog.ShowStatus(); });
}

void CQtInitStatusDisplay::HideStatusDialog() {
    m_shown = false;
    OnMainThread([](CInitStatusDlg& dialog) { dialog.HideStatus(); });
}

void CQtInitStatusDisplay::SetActivity(int index) {
    const std::string_view text = InitActivityText(index);
    if (text.empty()) {
        return;
    }
    // The size is passed because a string_view need not end in a null.
    OnMainThread([text = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()))](
                     CInitStatusDlg& dialog) { dialog.SetActivityText(text); });
}

void CQtInitStatusDisplay::SetProgressRange(int range, int step) {
    OnMainThread([range, step](CInitStatusDlg& dialog) { dialog.SetProgressRange(range, step); });
}

void CQtInitStatusDisplay::StepProgress() {
    OnMainThread([](CInitStatusDlg& dialog) { dialog.StepProgress(); });
}

void CQtInitStatusDisplay::SetProgressPos(int position) {
    OnMainThread([position](CInitStatusDlg& dialog) { dialog.SetProgressPos(position); });
}

bool CQtInitStatusDisplay::IsShown() const {
    return m_shown;
}
