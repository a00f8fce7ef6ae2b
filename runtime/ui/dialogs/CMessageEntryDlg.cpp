/*
 * Collects a text from the user and hands it back in the single-byte code page. The edit field is
 * the working copy: OnKeyboard writes into it, and accept reads it back into m_message when OK is
 * pressed, so typing done after the keyboard still counts. Run copies the message out only after
 * IDOK.
 */
#include "runtime/ui/dialogs/CMessageEntryDlg.h"

#include <QPushButton>

#include "platform/CMessageBox.h"
#include "platform/Cp1252.h"
#include "runtime/ui/dialogs/CTouchKeyboardDlg.h"
#include "widgets/AddControl.h"
#include "widgets/CDialogUnits.h"
#include "widgets/CTextBox.h"
#include "widgets/ParentedDialog.h"

namespace {

constexpr const char* kMessageEntryCaption = "Enter A Message To Send";

}  // namespace

CMessageEntryDlg::CMessageEntryDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QString::number(IDD));
    setWindowTitle(QLatin1String(kMessageEntryCaption));
    const CDialogUnits units(8);
    units.SetUp(*this, 250, 110);
    m_pEdit = AddControl<CTextBox>(this, "1131");
    units.Place(*m_pEdit, 7, 7, 236, 76);
    auto* keyboard = AddControl<QPushButton>(this, "1005", QStringLiteral("On Screen Keyboard"));
    units.Place(*keyboard, 7, 89, 80, 14);
    // Without this, Qt would make the button the default while it has the focus, and Enter would
    // press it instead of OK.
    keyboard->setAutoDefault(false);
    connect(keyboard, &QPushButton::clicked, this, &CMessageEntryDlg::OnKeyboard);
    auto* ok = AddControl<QPushButton>(this, "1", QStringLiteral("OK"));
    units.Place(*ok, 137, 89, 50, 14);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CMessageEntryDlg::accept);
    auto* cancel = AddControl<QPushButton>(this, "2", QStringLiteral("Cancel"));
    units.Place(*cancel, 193, 89, 50, 14);
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
}

int CMessageEntryDlg::Run(std::string& message, QWidget* parent) {
    message.clear();
    return CMessageBox::RunModal(IDD, kMessageEntryCaption, IDCANCEL, [&] {
        CParentedDialog<CMessageEntryDlg> dialog(parent);
        // Escape ends with a code other than IDOK, so it counts as Cancel and leaves the message
        // empty.
        if (dialog.Exec() != IDOK || dialog.Get() == nullptr) {
            return static_cast<int>(IDCANCEL);
        }
        message = dialog.Get()->GetMessage();
        return static_cast<int>(IDOK);
    });
}

void CMessageEntryDlg::OnKeyboard() {
    std::string text;
    if (CTouchKeyboardDlg::Run(this, "Enter a message", text) == IDOK) {
        m_message = text;
        m_pEdit->setPlainText(QString::fromStdString(Cp1252ToUtf8(m_message)));
    }
}

void CMessageEntryDlg::accept() {
    m_message = Utf8ToCp1252(m_pEdit->toPlainText().toStdString());
    // Ends with IDOK directly instead of through QDialog::accept, as Run tests for that code.
    done(IDOK);
}
