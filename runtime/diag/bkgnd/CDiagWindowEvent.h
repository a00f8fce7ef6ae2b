#pragma once

#include <QEvent>

#include <cstdint>

// A message of the background diagnostics to a diagnostics dialog (a reply
// waiting in its slot, a file transfer's progress, ...), posted as an event
// to the dialog's window. It is made on the diagnostics thread and read on
// the window's: the window takes it through From, which orders the reads
// after the event was built (CPostedEventFence).
class CDiagWindowEvent : public QEvent {
public:
    static constexpr QEvent::Type kType = static_cast<QEvent::Type>(QEvent::User + 134);

    CDiagWindowEvent(uint32_t message, uintptr_t wParam, intptr_t lParam);
    ~CDiagWindowEvent() override;
    CDiagWindowEvent(const CDiagWindowEvent&) = delete;
    CDiagWindowEvent& operator=(const CDiagWindowEvent&) = delete;

    // The event as a diagnostics message, or null when it is another event.
    static const CDiagWindowEvent* From(QEvent* event);

    uint32_t Message() const { return m_message; }
    uintptr_t WParam() const { return m_wParam; }
    intptr_t LParam() const { return m_lParam; }

private:
    uint32_t m_message;
    uintptr_t m_wParam;
    intptr_t m_lParam;
};
