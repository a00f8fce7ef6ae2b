/*
 * Forwards the steps of the frame's periodic tick to the objects that do the work and keeps no
 * timing of its own.
 */
#include "runtime/ui/CFrameTickSteps.h"

#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/keys/console/CWindowTimerHndlr.h"
#include "runtime/keys/frame/CServerLinkHandlers.h"
#include "runtime/keys/lines/CPhoneLineManager.h"
#include "runtime/keys/paging/CEncoderCallStack.h"
#include "runtime/ui/CMainStatusBar.h"

CFrameTickSteps::CFrameTickSteps(std::function<CMainStatusBar*()> captionBar, CServerLinkHandlers& serverLink)
    : m_captionBar(std::move(captionBar)), m_serverLink(serverLink) {}

void CFrameTickSteps::TickCaptionBar() {
    // Asked afresh on each tick, so a bar made later or already deleted is handled without notice
    // to this class.
    if (CMainStatusBar* bar = m_captionBar()) {
        bar->Tick();
    }
}

void CFrameTickSteps::TickEncoderCallStack() {
    EncoderCallStack().Tick();
}

void CFrameTickSteps::TickWindowTimers() {
    ::TickWindowTimers();
}

bool CFrameTickSteps::UpdateRinging() {
    return ThePositionRuntime().Part<CPhoneLineManager>().Ringing().UpdateRinging() != 0;
}

void CFrameTickSteps::KeepAliveStep() {
    m_serverLink.KeepAliveStep();
}
