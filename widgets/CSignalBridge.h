#pragma once

#include <QObject>

#include <functional>
#include <memory>

class QSocketNotifier;

// Brings SIGTERM and SIGINT into the event loop: the signal handler only
// writes the signal's number to a pipe, and the pipe's read end wakes the
// loop of the thread that made the bridge, which calls `onSignal` there. So
// a signal takes the same road as a command from the menu, and nothing runs
// inside the handler that could meet a lock or the heap half-way.
// One bridge at a time; the previous handlers come back when it goes.
class CSignalBridge : public QObject {
    Q_OBJECT

public:
    explicit CSignalBridge(std::function<void(int signal)> onSignal, QObject* parent = nullptr);
    ~CSignalBridge() override;
    CSignalBridge(const CSignalBridge&) = delete;
    CSignalBridge& operator=(const CSignalBridge&) = delete;

    // False when the pipe or a handler could not be set up (the signals then
    // keep their previous handling); the reason is logged.
    bool IsActive() const { return m_active; }

private:
    void OnReadable();

    std::function<void(int)> m_onSignal;
    std::unique_ptr<QSocketNotifier> m_notifier;
    bool m_active = false;
};
