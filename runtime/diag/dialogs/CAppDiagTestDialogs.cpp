/*
 * Hands each request on to the dialog or function that does the work, along with the services
 * stored at construction. No state changes between calls, and a card type is reduced to a yes or
 * no before it is passed on.
 */
#include "runtime/diag/dialogs/CAppDiagTestDialogs.h"

#include "runtime/diag/dialogs/CCamAudioTestDlg.h"
#include "runtime/diag/dialogs/CDamAudioTestDlg.h"
#include "runtime/diag/dialogs/CLineCardDiagDlg.h"
#include "runtime/diag/dialogs/CSoftwareDownloadDlg.h"
#include "runtime/diag/dialogs/CToneTestDlg.h"
#include "runtime/diag/dialogs/CTriAudioTestDlg.h"
#include "runtime/diag/dialogs/ExplainQplLoopError.h"

int CAppDiagTestDialogs::ShowSoftwareDownload(QWidget* parent, std::span<const SCardSelection> cards) {
    return CSoftwareDownloadDlg::Run(parent, m_services, cards);
}

void CAppDiagTestDialogs::ShowToneTests(QWidget* parent) {
    CToneTestDlg::Run(parent, m_services);
}

void CAppDiagTestDialogs::ShowAudioTests(QWidget* parent, bool cam) {
    if (cam) {
        CCamAudioTestDlg::Run(parent, m_services);
    } else {
        CDamAudioTestDlg::Run(parent, m_services);
    }
}

// A type other than kTri is not refused; it opens the same dialog with false.
void CAppDiagTestDialogs::ShowLoopTests(QWidget* parent, int cardType) {
    CTriAudioTestDlg::Run(parent, m_services, cardType == kTri);
}

void CAppDiagTestDialogs::ShowLineTests(QWidget* parent, int cardType) {
    CLineCardDiagDlg::Run(parent, m_services, cardType == kQpl);
}

// The leading :: picks the free function; without it the name would find this member, whose
// parameters differ.
bool CAppDiagTestDialogs::ExplainQplLoopError(QWidget* parent, int recordIndex) {
    return ::ExplainQplLoopError(parent, m_services.Log(), recordIndex);
}
