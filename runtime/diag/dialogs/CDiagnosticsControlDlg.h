#pragma once

#include <string>
#include <vector>

#include "runtime/diag/dialogs/CDiagDialogServices.h"
#include "runtime/diag/dialogs/CDialogBase.h"

struct CErrorRecord;
class QLineEdit;
class QListWidget;
class CTextBox;

// The operator's door to diagnostics (dialog 10101, "Diagnostics Control"),
// opened by the caption bar's diagnostics button: the active errors (list
// 1018) and backup cautions (1019) of the error log, each line remembering
// its record, the service contacts (1029, kept in "svccon.txt"), the
// transmit count (1003) and its reset, Explain, Position Information, and
// behind the password pad Advanced Diagnostics, whose result decides what
// follows: 1013 saves the error log and asks the main window to exit (32791),
// 1014 saves it and asks for program mode (32793), 0 closes, -1 does
// nothing, anything else fills the lists again.
class CDiagnosticsControlDlg : public CDialogBase {
public:
    static constexpr int IDD = 10101;
    static constexpr int kExitToWindows = 1013;
    static constexpr int kDesignMode = 1014;

    CDiagnosticsControlDlg(QWidget* parent, const CDiagDialogServices& services);

    // Runs the dialog modally through the message box host.
    static int Run(QWidget* parent, const CDiagDialogServices& services);

    // A list line: "%-6s%-13s %-11s%3d %-35s" with type, card name,
    // cage/slot, code and error text.
    static std::string FormatLine(const CErrorRecord& record, const CDiagDialogServices& services);

    // The record index of each line of the error and the caution list.
    const std::vector<int>& ErrorIndexes() const { return m_errorIndexes; }
    const std::vector<int>& CautionIndexes() const { return m_cautionIndexes; }

    void accept() override;

protected:
    bool OnInitDialog() override;

private:
    void FillLists();
    void OnExplain();
    void OnAdvanced();
    void OnResetTransmitCount();
    void ShowTransmitCount();

    CDiagDialogServices m_services;
    QListWidget* m_errors = nullptr;
    QListWidget* m_cautions = nullptr;
    QLineEdit* m_transmitCount = nullptr;
    CTextBox* m_contacts = nullptr;
    std::vector<int> m_errorIndexes;
    std::vector<int> m_cautionIndexes;
    bool m_contactsChanged = false;
};
