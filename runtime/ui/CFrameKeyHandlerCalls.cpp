/*
 * Carries out the key handlers' requests on the main window and its bars. The one piece of state
 * is whether the wait cursor is on, which the destructor also relies on.
 */
#include "runtime/ui/CFrameKeyHandlerCalls.h"

#include <QGuiApplication>
#include <QStatusBar>

#include "runtime/core/app/CKelvoNTApp.h"
#include "runtime/ui/CMainFrame.h"

CFrameKeyHandlerCalls::~CFrameKeyHandlerCalls() {
    SetWaitCursor(false);
}

void CFrameKeyHandlerCalls::UpdateStatusBar(uint32_t pane, int count, intptr_t value) {
    m_frame.UpdateStatusBar(pane, count, value);
}

void CFrameKeyHandlerCalls::SetWaitCursor(bool on) {
    // Qt stacks override cursors, and each set needs its own restore. Without this check, on, on,
    // off would leave the wait cursor showing; it also keeps the destructor from removing a cursor
    // set elsewhere.
    if (on == m_waitCursor) {
        return;
    }
    m_waitCursor = on;
    if (on) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QGuiApplication::restoreOverrideCursor();
    }
}

void CFrameKeyHandlerCalls::SetMessagePaneText(std::string_view text) {
    m_frame.GetBottomBar()->showMessage(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void CFrameKeyHandlerCalls::ShowMainWindow(bool restored) {
    // Just the minimised flag changes: a maximised window that was minimised comes back maximised.
    m_frame.setWindowState(restored ? m_frame.windowState() & ~Qt::WindowMinimized
                                    : m_frame.windowState() | Qt::WindowMinimized);
}

std::filesystem::path CFrameKeyHandlerCalls::CurrentGroupFilePath(std::string_view fileName) {
    CKelvoNTApp* app = m_frame.GetApplication();
    return app != nullptr ? app->MakeGroupPath(fileName) : std::filesystem::path();
}
