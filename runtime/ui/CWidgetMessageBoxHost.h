#pragma once

#include "platform/CMessageBoxHost.h"

// The host the programs install once a QApplication runs: message boxes are
// QMessageBoxes with the system's buttons and answers, and modal dialogs run
// as their callers built them. Texts arrive in Windows-1252. Main thread only.
class CWidgetMessageBoxHost final : public CMessageBoxHost {
public:
    int Ask(const CMessageRequest& request, const std::function<int()>& run) override;
};
