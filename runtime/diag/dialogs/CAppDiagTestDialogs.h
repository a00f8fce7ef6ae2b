#pragma once

#include "runtime/diag/dialogs/CDiagDialogServices.h"
#include "runtime/diag/dialogs/CDiagTestDialogs.h"

// The card test dialogs of the position program, opened from Advanced
// Diagnostics and from the error lists' Explain over the services of the
// dialog that asks.
class CAppDiagTestDialogs : public CDiagTestDialogs {
public:
    explicit CAppDiagTestDialogs(const CDiagDialogServices& services) : m_services(services) {}

    int ShowSoftwareDownload(QWidget* parent, std::span<const SCardSelection> cards) override;
    void ShowToneTests(QWidget* parent) override;
    void ShowAudioTests(QWidget* parent, bool cam) override;
    void ShowLoopTests(QWidget* parent, int cardType) override;
    void ShowLineTests(QWidget* parent, int cardType) override;
    bool ExplainQplLoopError(QWidget* parent, int recordIndex) override;

protected:
    const CDiagDialogServices& Services() const { return m_services; }

private:
    CDiagDialogServices m_services;
};
