/*
 * Offers two records and a Cancel button, each ending the modal dialog with its own result code,
 * which Run hands to the caller.
 */
#include "runtime/ui/dialogs/CChoiceDlg.h"

#include <QPushButton>

#include "platform/CMessageBox.h"
#include "widgets/AddControl.h"
#include "widgets/CDialogUnits.h"
#include "widgets/ParentedDialog.h"

namespace {

constexpr const char* kChoiceCaption = "Select";

}  // namespace

CChoiceDlg::CChoiceDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QString::number(IDD));
    setWindowTitle(QLatin1String(kChoiceCaption));
    const CDialogUnits units(8);
    units.SetUp(*this, 126, 70);
    const struct {
        const char* id;
        const char* text;
        int y;
        int result;
    } buttons[] = {
        {"1264", "Statistics", 7, kStatistics},
        {"1008", "Encoder History", 27, kEncoderHistory},
        {"2", "Cancel", 49, kCancelled},
    };
    for (const auto& b : buttons) {
        auto* button = AddControl<QPushButton>(this, b.id, QLatin1String(b.text));
        units.Place(*button, 23, b.y, 80, 14);
        button->setAutoDefault(false);
        // The result is copied into the lambda, since the table and the loop variable are gone by
        // the time a button is clicked.
        connect(button, &QPushButton::clicked, this, [this, result = b.result] { done(result); });
    }
}

int CChoiceDlg::Run(QWidget* parent) {
    return CMessageBox::RunModal(IDD, kChoiceCaption, kCancelled, [parent] {
        CParentedDialog<CChoiceDlg> dialog(parent);
        const int result = dialog.Exec();
        // 0 is none of the dialog's own codes, so it is turned into 102 and callers have a single
        // value for cancelled.
        return result == 0 ? static_cast<int>(kCancelled) : result;
    });
}
