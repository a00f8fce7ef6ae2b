#pragma once

#include <functional>

class QWidget;

// Has a dialog start its work only once it is on the screen: when the
// dialog is shown (not when it is hidden), `start` runs from the event
// loop after the show has been handled. The watcher belongs to the dialog.
void StartWhenShown(QWidget& dialog, std::function<void()> start);
