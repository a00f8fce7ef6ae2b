/*
 * Shows a text that can be read but not changed, with a label above it and an OK button. Run
 * passes both strings on as they are; the constructor turns them from the code page into Qt text,
 * and the modal call returns once the box is closed.
 */
#include "runtime/ui/dialogs/CMessageTextDlg.h"

#include <QLabel>
#include <QPushButton>

#include "platform/CMessageBox.h"
#include "platform/Cp1252.h"
#include "widgets/AddControl.h"
#include "widgets/CDialogUnits.h"
#include "widgets/CTextBox.h"
#include "widgets/ParentedDialog.h"

CMessageTextDlg::CMessageTextDlg(std::string_view label, std::string_view text, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint) {
    setObjectName(QString::number(IDD));
    const CDialogUnits units(8);
    units.SetUp(*this, 250, 160);
    auto* labelControl = AddControl<QLabel>(this, "1003", QString::fromStdString(Cp1252ToUtf8(label)));
    units.Place(*labelControl, 7, 7, 236, 10);
    auto* edit = AddControl<CTextBox>(this, "1002", QString::fromStdString(Cp1252ToUtf8(text)));
    units.Place(*edit, 7, 20, 236, 112);
    edit->setReadOnly(true);
    auto* ok = AddControl<QPushButton>(this, "1", QStringLiteral("OK"));
    units.Place(*ok, 100, 139, 50, 14);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { done(IDOK); });
}

int CMessageTextDlg::Run(std::string_view label, std::string_view text, QWidget* parent) {
    return CMessageBox::RunModal(IDD, label, IDOK, [&] {
        CParentedDialog<CMessageTextDlg> dialog(label, text, parent);
        // Each way of closing counts as OK, so the code from Exec is not used.
        dialog.Exec();
        return static_cast<int>(IDOK);
    });
}
