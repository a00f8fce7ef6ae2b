#pragma once

#include <QEvent>

#include <cstdint>

// A message of the background diagnostics to a diagnostics dialog (a reply
// waiting in its slot, a file transfer's progress, ...), posted as an event
// to the dialog's window.
class CDiagWindowEvent : public QEvent {
public:
    static constexpr QEvent::Type kType = static_cast<QEvent::Type>(QEvent::User + 134);

    CDiagWindowEvent(uint32_t message, uintptr_t wParam, intptr_t lParam)
        : QEvent(kType), m_message(message), m_wParam(wParam), m_lParam(lParam) {}

    uint32_t Message() const { return m_message; }
    uintptr_t WParam() const { return m_wParam; }
    intptr_t LParam() const { return m_lParam; }

private:
    uint32_t m_message;
    uintptr_t m_wParam;
    intptr_t m_lParam;
};
