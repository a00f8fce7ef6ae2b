/*
 * Shows a help text as a read-only warning and closes on OK. The text is read once, while the
 * constructor runs. Run passes RunModal a callback that creates the dialog, executes it and hands
 * its result back, so the dialog lives no longer than that callback.
 */
#include "runtime/diag/dialogs/CExitWarningDlg.h"

#include <QPushButton>

#include "platform/CMessageBox.h"
#include "runtime/diag/dialogs/DiagTexts.h"
#include "widgets/AddControl.h"
#include "widgets/CDialogUnits.h"
#include "widgets/CTextBox.h"
#include "widgets/ParentedDialog.h"

CExitWarningDlg::CExitWarningDlg(QWidget* parent) : CDialogBase(IDD, parent) {
    setWindowTitle(QStringLiteral("Design Mode Warning -- Read Carefully!"));
    const CDialogUnits units(8);
    units.SetUp(*this, 300, 180);
    auto* text = AddControl<CTextBox>(this, "1261");
    text->setReadOnly(true);
    text->setPlainText(HelpTextToQString(ReadHelpFile("exitwarn.txt", 0)));
    units.Place(*text, 7, 7, 286, 145);
    auto* ok = AddControl<QPushButton>(this, "1", QStringLiteral("OK"));
    ok->setDefault(true);
    units.Place(*ok, 125, 159, 50, 15);
    connect(ok, &QPushButton::clicked, this, [this] { done(IDOK); });
}

int CExitWarningDlg::Run(QWidget* parent) {
    // IDOK is also what the OK button ends the dialog with.
    return CMessageBox::RunModal(IDD, "Design Mode Warning -- Read Carefully!", IDOK, [&] {
        CParentedDialog<CExitWarningDlg> dialog(parent);
        return dialog.Exec();
    });
}
