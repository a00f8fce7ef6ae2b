/*
 * Adds a last row with two buttons to a dialog's form and ties them to the dialog's result.
 */
#include "editor/pages/engine/EntryDialogButtons.h"

#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>

#include "widgets/AddControl.h"

void AddEntryDialogButtons(QDialog* dialog, QFormLayout* form) {
    auto* buttons = new QHBoxLayout;
    auto* ok = AddControl<QPushButton>(dialog, "1", QStringLiteral("OK"));
    auto* cancel = AddControl<QPushButton>(dialog, "2", QStringLiteral("Cancel"));
    ok->setDefault(true);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    // The row spans the form's label and field columns. Rows added later would land below the
    // buttons, so this call comes last.
    form->addRow(buttons);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}
