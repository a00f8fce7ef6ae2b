#include "runtime/diag/dialogs/CAppDiagTestDialogs.h"

#include "runtime/diag/dialogs/CDamAudioTestDlg.h"
#include "runtime/diag/dialogs/CToneTestDlg.h"

void CAppDiagTestDialogs::ShowToneTests(QWidget* parent) {
    CToneTestDlg::Run(parent, m_services);
}

void CAppDiagTestDialogs::ShowAudioTests(QWidget* parent, bool cam) {
    if (!cam) {
        CDamAudioTestDlg::Run(parent, m_services);
    }
}

void CAppDiagTestDialogs::ShowLoopTests(QWidget* /*parent*/, int /*cardType*/) {}

void CAppDiagTestDialogs::ShowLineTests(QWidget* /*parent*/, int /*cardType*/) {}

bool CAppDiagTestDialogs::ExplainQplLoopError(QWidget* /*parent*/, int /*recordIndex*/) {
    return false;
}
