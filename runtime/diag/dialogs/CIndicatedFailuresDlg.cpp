/*
 * Shows a DAM number and a failure text, both handed in by the caller, until OK is pressed. The
 * constructor puts the two values into read-only controls and keeps neither, so a later change to
 * the caller's string does not reach an open dialog.
 */
#include "runtime/diag/dialogs/CIndicatedFailuresDlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/CMessageBox.h"
#include "runtime/diag/dialogs/DiagTexts.h"
#include "widgets/AddControl.h"
#include "widgets/CDialogUnits.h"
#include "widgets/CTextBox.h"
#include "widgets/ParentedDialog.h"

CIndicatedFailuresDlg::CIndicatedFailuresDlg(QWidget* parent, int damNumber, const std::string& failures)
    : CDialogBase(IDD, parent) {
    setWindowTitle(QStringLiteral("Indicated Failures"));
    const CDialogUnits units(8);
    units.SetUp(*this, 220, 120);
    auto* damLabel = AddControl<QLabel>(this, "IDC_DAM_LABEL", QStringLiteral("DAM Number"));
    units.Place(*damLabel, 7, 9, 60, 9);
    auto* dam = AddControl<QLineEdit>(this, "1161");
    dam->setReadOnly(true);
    dam->setText(QString::fromStdString(FormatDiag("%d", damNumber)));
    units.Place(*dam, 70, 7, 30, 13);
    auto* failuresLabel =
        AddControl<QLabel>(this, "IDC_FAILURES_LABEL", QStringLiteral("Possible I/C Failure(s)"));
    units.Place(*failuresLabel, 7, 26, 100, 9);
    auto* text = AddControl<CTextBox>(this, "1022");
    text->setReadOnly(true);
    // Set as plain text, so markup characters in the failure text appear as they are.
    text->setPlainText(QString::fromStdString(failures));
    units.Place(*text, 7, 37, 206, 56);
    auto* ok = AddControl<QPushButton>(this, "1", QStringLiteral("OK"));
    ok->setDefault(true);
    units.Place(*ok, 85, 99, 50, 15);
    connect(ok, &QPushButton::clicked, this, [this] { done(IDOK); });
}

int CIndicatedFailuresDlg::Run(QWidget* parent, int damNumber, const std::string& failures) {
    // The callback holds the number and the text by reference and copies neither; they are read
    // when the dialog is constructed inside it.
    return CMessageBox::RunModal(IDD, "Indicated Failures", IDOK, [&] {
        CParentedDialog<CIndicatedFailuresDlg> dialog(parent, damNumber, failures);
        return dialog.Exec();
    });
}
