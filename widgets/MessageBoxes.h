#pragma once

#include <vector>

#include <QMessageBox>

#include "platform/CMessageBoxHost.h"

// One button of a message box: the answer it gives and the Qt button that
// shows it.
struct SMessageBoxButton {
    int answer;
    QMessageBox::StandardButton button;
};

// The buttons of a set, in the order they show.
std::vector<SMessageBoxButton> MessageBoxButtonsOf(MessageButtons buttons);

// Shows a message box over the active window and answers the button taken.
// Each button's objectName is its answer, so tests find it. A box closed
// without a button, or taken away with a window that closed meanwhile,
// answers the most careful button of its set.
int ShowMessageBox(const CMessageRequest& request);
