#pragma once

#include <string>

#include "runtime/diag/dialogs/CDiagDialogServices.h"
#include "runtime/diag/dialogs/CDialogBase.h"

class CCardDef;
class QTreeWidget;

// The list of a kind of telephone line card (dialog 137, "QPL Diagnostics"
// or "QTI Diagnostic Tests") and the doors to its line tests: side tone,
// caller ID (QPL), source/destination (QPL) or loop start (QTI).
class CLineCardDiagDlg : public CDialogBase {
public:
    static constexpr int IDD = 137;

    // `qpl`: the QPL cards, else the QTI cards.
    CLineCardDiagDlg(QWidget* parent, const CDiagDialogServices& services, bool qpl);

    static int Run(QWidget* parent, const CDiagDialogServices& services, bool qpl);

    static std::string StatusText(const CCardDef& card);

private:
    // The selected card; null, with the technician told, when none is.
    CCardDef* SelectedCard();

    CDiagDialogServices m_services;
    bool m_qpl;
    QTreeWidget* m_cards = nullptr;
};
