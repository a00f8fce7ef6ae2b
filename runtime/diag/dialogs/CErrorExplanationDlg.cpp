/*
 * Shows one log record in read-only fields, all of them filled in the constructor. The list line
 * and the header come ready made from the caller, while the time, date and explanation are looked
 * up through the record index. The services are used only during construction and are not kept.
 */
#include "runtime/diag/dialogs/CErrorExplanationDlg.h"

#include <optional>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/CMessageBox.h"
#include "runtime/diag/CErrorLog.h"
#include "runtime/diag/dialogs/DiagTexts.h"
#include "widgets/AddControl.h"
#include "widgets/CDialogUnits.h"
#include "widgets/CTextBox.h"
#include "widgets/ParentedDialog.h"

CErrorExplanationDlg::CErrorExplanationDlg(QWidget* parent, const CDiagDialogServices& services,
                                           const std::string& line, int recordIndex,
                                           const std::string& header)
    : CDialogBase(IDD, parent) {
    setWindowTitle(QStringLiteral("Error Explanation"));
    const CDialogUnits units(8);
    units.SetUp(*this, 400, 220);

    auto* headerLabel =
        AddControl<QLabel>(this, "1043",
                           header.empty() ? QStringLiteral("Type  Channel Name  Cage/Slot  Message")
                                          : QString::fromStdString(header));
    headerLabel->setFont(DiagListFont());
    units.Place(*headerLabel, 7, 7, 386, 9);
    auto* lineEdit = AddControl<QLineEdit>(this, "1011");
    lineEdit->setReadOnly(true);
    lineEdit->setFont(DiagListFont());
    lineEdit->setText(QString::fromStdString(line));
    units.Place(*lineEdit, 7, 18, 386, 13);

    auto* timeLabel = AddControl<QLabel>(this, "IDC_TIME_LABEL", QStringLiteral("Time:"));
    units.Place(*timeLabel, 7, 38, 22, 9);
    auto* timeEdit = AddControl<QLineEdit>(this, "1045");
    timeEdit->setReadOnly(true);
    units.Place(*timeEdit, 30, 36, 50, 13);
    auto* dateLabel = AddControl<QLabel>(this, "IDC_DATE_LABEL", QStringLiteral("Date:"));
    units.Place(*dateLabel, 90, 38, 22, 9);
    auto* dateEdit = AddControl<QLineEdit>(this, "1047");
    dateEdit->setReadOnly(true);
    units.Place(*dateEdit, 113, 36, 50, 13);

    auto* explanation = AddControl<CTextBox>(this, "1041");
    explanation->setReadOnly(true);
    units.Place(*explanation, 7, 55, 386, 138);

    auto* ok = AddControl<QPushButton>(this, "1", QStringLiteral("OK"));
    ok->setDefault(true);
    units.Place(*ok, 175, 199, 50, 15);
    connect(ok, &QPushButton::clicked, this, [this] { done(IDOK); });

    // The index may no longer lead to a record. The time, date and explanation then stay empty,
    // and the dialog still opens with the caller's line.
    if (const std::optional<CErrorRecord> record = services.Log().GetRecord(recordIndex)) {
        const CTime raised(static_cast<int64_t>(record->raisedAt));
        timeEdit->setText(QString::fromStdString(raised.Format("%H:%M:%S")));
        dateEdit->setText(QString::fromStdString(raised.Format("%m/%d/%y")));
        // The file name comes from the error code padded to three digits, so code 7 reads
        // "error007.txt". The explanation therefore belongs to the kind of error, not to the
        // single record.
        const std::string text = ReadHelpFile(FormatDiag("error%03d.txt", record->code), kMaxExplanation);
        explanation->setPlainText(HelpTextToQString(text));
    }
}

// The fixed position must be set after the base call, which centres the dialog and would otherwise
// overwrite it. The base's offsets have no lasting effect here.
bool CErrorExplanationDlg::OnInitDialog() {
    CDialogBase::OnInitDialog();
    move(0, 20);
    return true;
}

int CErrorExplanationDlg::Run(QWidget* parent, const CDiagDialogServices& services, const std::string& line,
                              int recordIndex, const std::string& header) {
    // The dialog is created inside the callback, so it exists only while RunModal runs it.
    return CMessageBox::RunModal(IDD, "Error Explanation", IDOK, [&] {
        CParentedDialog<CErrorExplanationDlg> dialog(parent, services, line, recordIndex, header);
        return dialog.Exec();
    });
}
