/*
 * Asks whether to go on without the card device or to exit, and returns the choice as a dialog
 * code. Each button ends the dialog with its own code through done(). Ask goes through the
 * message-box host and reduces the answer to two values; RunWithDiagnostics runs the dialog
 * directly and can also return the third.
 */
#include "runtime/ui/CCicNotRespondingDlg.h"

#include <QLabel>
#include <QPushButton>

#include "platform/CMessageBox.h"
#include "widgets/AddControl.h"
#include "widgets/CDialogUnits.h"
#include "widgets/ParentedDialog.h"

// CustomizeWindowHint drops the default title bar hints.
CCicNotRespondingDlg::CCicNotRespondingDlg(QWidget* parent, EDiagnostics diagnostics)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint) {
    setObjectName(QString::number(IDD));
    const CDialogUnits units(10);
    units.SetUp(*this, 188, 79);

    auto* text = AddControl<QLabel>(
        this, "IDC_STATIC",
        QStringLiteral("Computer interface not responding. Press Exit to exit the program or Demo Mode to "
                       "continue. If you run Demo Mode, press Diagnostics to view errors."));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    units.Place(*text, 7, 7, 174, 40);

    auto* demo = AddControl<QPushButton>(this, "1", QStringLiteral("Demo Mode"));
    units.Place(*demo, 7, 58, 50, 14);
    // Enter chooses Demo Mode, which also gets the focus below.
    demo->setDefault(true);
    connect(demo, &QPushButton::clicked, this, [this] { done(IDOK); });

    auto* exitButton = AddControl<QPushButton>(this, "2", QStringLiteral("Exit"));
    units.Place(*exitButton, 69, 58, 50, 14);
    connect(exitButton, &QPushButton::clicked, this, [this] { done(IDCANCEL); });

    // Kept in the dialog, shown only to a caller that handles its answer.
    auto* diagnosticsButton = AddControl<QPushButton>(this, "1002", QStringLiteral("Diagnostics"));
    units.Place(*diagnosticsButton, 131, 58, 50, 14);
    // Hidden explicitly, because child widgets would otherwise appear together with the dialog.
    diagnosticsButton->setVisible(diagnostics == EDiagnostics::Offered);
    connect(diagnosticsButton, &QPushButton::clicked, this, [this] { done(IDC_DIAGNOSTICS); });

    demo->setFocus();
}

// Escape arrives here. QDialog's own version would end with Rejected, which is 0; this gives the
// same code as the Exit button.
void CCicNotRespondingDlg::reject() {
    done(IDCANCEL);
}

int CCicNotRespondingDlg::RunWithDiagnostics(QWidget* parent) {
    CParentedDialog<CCicNotRespondingDlg> dialog(parent, EDiagnostics::Offered);
    // The code is returned unfiltered, so IDC_DIAGNOSTICS reaches the caller.
    return dialog.Exec();
}

int CCicNotRespondingDlg::Ask(QWidget* parent) {
    // IDOK is the answer handed to the host for when the dialog is not run.
    const int answer = CMessageBox::RunModal(IDD, "", IDOK, [parent] {
        CParentedDialog<CCicNotRespondingDlg> dialog(parent);
        return dialog.Exec();
    });
    // Only IDOK continues: an answer of 1002, for example, comes back as IDCANCEL.
    return answer == IDOK ? IDOK : IDCANCEL;
}
