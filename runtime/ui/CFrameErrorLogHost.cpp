/*
 * Answers the error log's questions from the live position state, card table and card device, and
 * carries its requests out to the frame and the print ring. Nothing is cached, so two calls in a
 * row may give different answers. Alarm starts and stops go through the frame's diagnostics link,
 * while clearing the counts touches widgets and is therefore moved to the frame's thread when
 * needed.
 */
#include "runtime/ui/CFrameErrorLogHost.h"

#include <QMetaObject>
#include <QThread>

#include "model/RuntimeServices.h"
#include "runtime/core/app/CKelvoNTApp.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CRtPicInfo.h"
#include "runtime/core/device/CCam.h"
#include "runtime/core/threads/CDiagRecordRing.h"
#include "runtime/diag/CErrorRecord.h"
#include "runtime/ui/CMainFrame.h"
#include "runtime/ui/CMainStatusBar.h"

bool CFrameErrorLogHost::IsScpOrTemporaryScp() const {
    return ThePositionState().IsScpOrTemporaryScp();
}

bool CFrameErrorLogHost::IsControllingPosition() const {
    return ThePositionState().IsControlling();
}

bool CFrameErrorLogHost::IsRunning() const {
    return ThePositionState().GetState() == PS_RUNNING;
}

bool CFrameErrorLogHost::IsAlarmToneOn() const {
    return ThePositionState().IsAlarmToneEnabled() != 0;
}

uint16_t CFrameErrorLogHost::OwnCardIndex() const {
    return ThePositionState().GetOwnCardIndex();
}

bool CFrameErrorLogHost::IsCamDevice() const {
    const CKelvoNTApp* app = m_frame.GetApplication();
    // The cast also gives null when the application has no card device, so that case answers false
    // as well.
    return app != nullptr && dynamic_cast<const CCam*>(app->GetCardDevice()) != nullptr;
}

std::optional<CErrorLogHost::CardInfo> CFrameErrorLogHost::FindCard(uint16_t cardIndex) const {
    const CCardDef* card = TheCardTable().GetCard(cardIndex);
    if (card == nullptr) {
        return std::nullopt;
    }
    return CardInfo{card->GetCardType(), TheCardTable().GetCardNameOf(*card)};
}

bool CFrameErrorLogHost::IsPicReady(uint16_t cardIndex) const {
    // The cast gives null both for an index without a card and for a card of another kind, so
    // either one counts as not ready.
    const auto* pic = dynamic_cast<const CRtPicInfo*>(TheCardTable().GetCard(cardIndex));
    return pic != nullptr && pic->IsReady() != 0 && pic->GetCardState() == 0;
}

void CFrameErrorLogHost::ClearStatusBarAlarms() {
    CMainFrame& frame = m_frame;
    // A queued copy runs after this method has returned, so it refers to the frame, which outlives
    // the host, and not to the host itself.
    auto clear = [&frame] {
        frame.GetCaptionBar()->ClearErrorAlarms();
        frame.GetCaptionBar()->ClearCautionAlarms();
    };
    if (QThread::currentThread() == frame.thread()) {
        clear();
    } else {
        // With the frame as the context object, Qt drops the queued call if the frame is destroyed
        // before it runs.
        QMetaObject::invokeMethod(&frame, clear, Qt::QueuedConnection);
    }
}

void CFrameErrorLogHost::StartAlarm() {
    m_frame.DiagnosticsLink().StartAlarm();
}

void CFrameErrorLogHost::StopAlarm() {
    m_frame.DiagnosticsLink().StopAlarm();
}

void CFrameErrorLogHost::QueueForPrinting(const CErrorRecord& record) {
    // The record starts zeroed, so a byte that Encode does not write goes into the ring as 0.
    CDiagRecordRing::Record bytes{};
    record.Encode(bytes.data());
    ThePositionRuntime().Part<CDiagRecordRing>().Put(bytes);
}
