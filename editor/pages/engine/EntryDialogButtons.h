#pragma once

class QDialog;
class QFormLayout;

// Ends an entry dialog's form with its OK (1, the default) and Cancel (2)
// buttons, bound to the dialog's accept and reject.
void AddEntryDialogButtons(QDialog* dialog, QFormLayout* form);
