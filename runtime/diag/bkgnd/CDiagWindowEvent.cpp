/*
 * Carries a diagnostics message between threads as a Qt event, pairing a fence publish on
 * construction with a take before reading.
 */
#include "runtime/diag/bkgnd/CDiagWindowEvent.h"

#include "runtime/core/app/CPostedEventFence.h"

CDiagWindowEvent::CDiagWindowEvent(uint32_t message, uintptr_t wParam, intptr_t lParam)
    : QEvent(kType), m_message(message), m_wParam(wParam), m_lParam(lParam) {
    CPostedEventFence::Publish();
}

CDiagWindowEvent::~CDiagWindowEvent() {
    // A window that closes first deletes the messages it never read.
    CPostedEventFence::Take();
}

const CDiagWindowEvent* CDiagWindowEvent::From(QEvent* event) {
    // Must come before the type check and the cast, so that the fields are read after it.
    CPostedEventFence::Take();
    if (event == nullptr || event->type() != kType) {
        return nullptr;
    }
    return static_cast<const CDiagWindowEvent*>(event);
}
