#pragma once

#include <functional>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

// Runs the event loop until `done` holds or `limitMs` passed; whether it
// holds. The loop sleeps only while no event comes, so the web engine's
// many small tasks on this thread run at once (a loop that polls with
// sleeps makes each of them wait out a sleep).
inline bool WaitUntil(const std::function<bool()>& done, qint64 limitMs) {
    // Wakes the loop now and then to look at the deadline.
    QTimer wake;
    wake.start(50);
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > limitMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}
