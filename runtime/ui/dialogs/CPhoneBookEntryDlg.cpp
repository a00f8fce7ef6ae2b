/*
 * Edits phone book texts in two modal dialogs, one for a whole entry and one for a name to search
 * for. Both follow the same path: Run copies the public strings into the line edits, TypeInto
 * changes an edit through the on-screen keyboard, and accept copies the edits back before ending
 * with IDOK. Cancel skips that copy, so the strings keep the values the caller set. The strings
 * hold the single-byte code page and the edits Unicode, so both directions go through
 * PhoneBookText.
 */
#include "runtime/ui/dialogs/CPhoneBookEntryDlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/CMessageBox.h"
#include "platform/Cp1252.h"
#include "runtime/ui/dialogs/CTouchKeyboardDlg.h"
#include "widgets/AddControl.h"
#include "widgets/CDialogUnits.h"

namespace {

QString PhoneBookText(const std::string& text) {
    return QString::fromStdString(Cp1252ToUtf8(text));
}

std::string PhoneBookText(const QLineEdit& edit) {
    return Utf8ToCp1252(edit.text().toStdString());
}

// Runs the keyboard on an edit: after its OK the edit shows what was typed.
void TypeInto(QWidget* parent, QLineEdit& edit, const char* prompt) {
    // The keyboard works on a copy, so anything but its OK leaves the edit as it was.
    std::string text = PhoneBookText(edit);
    if (CTouchKeyboardDlg::Run(parent, prompt, text) == IDOK) {
        edit.setText(PhoneBookText(text));
    }
}

// The edit and its "Edit" button of a phone book field.
struct SPhoneBookField {
    int editId;
    int buttonId;
    const char* label;
    const char* prompt;
};
// The constructor builds one row per entry and OnEdit finds the row again by its button number, so
// a field added here needs two numbers not used elsewhere in the dialog.
constexpr SPhoneBookField kEntryFields[] = {
    {CPhoneBookEntryDlg::IDC_NAME, 1005, "Name", "Name"},
    {CPhoneBookEntryDlg::IDC_NUMBER, 1006, "Number", "Phone Number"},
    {CPhoneBookEntryDlg::IDC_FAX, 1007, "FAX Number", "Fax Number"},
    {CPhoneBookEntryDlg::IDC_COMMENTS, 1008, "Comments", "Comments"},
};

void AddOkCancel(QDialog& dialog, const CDialogUnits& units, int y) {
    auto* ok = AddControl<QPushButton>(&dialog, "1", QStringLiteral("OK"));
    units.Place(*ok, 60, y, 50, 14);
    ok->setDefault(true);
    // accept is virtual, so this reaches the override of the dialog passed in, which saves the
    // texts.
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    auto* cancel = AddControl<QPushButton>(&dialog, "2", QStringLiteral("Cancel"));
    units.Place(*cancel, 120, y, 50, 14);
    cancel->setAutoDefault(false);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, [&dialog] { dialog.done(IDCANCEL); });
}

}  // namespace

CPhoneBookEntryDlg::CPhoneBookEntryDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint) {
    setObjectName(QString::number(IDD));
    const CDialogUnits units(8);
    units.SetUp(*this, 230, 130);
    int y = 7;
    for (const SPhoneBookField& field : kEntryFields) {
        // The prefix keeps the label's name apart from that of the edit, which is the bare number.
        auto* label = AddControl<QLabel>(this, ("IDC_STATIC_" + std::to_string(field.editId)).c_str(),
                                         QLatin1String(field.label));
        units.Place(*label, 7, y + 3, 45, 8);
        AddControl<QLineEdit>(this, std::to_string(field.editId).c_str());
        // The edit must already exist here, because Edit looks it up by its object name.
        units.Place(*Edit(field.editId), 55, y, 120, 14);
        auto* button =
            AddControl<QPushButton>(this, std::to_string(field.buttonId).c_str(), QStringLiteral("Edit"));
        units.Place(*button, 180, y, 40, 14);
        button->setAutoDefault(false);
        // The number is copied into the lambda, since field refers to another row on the next turn
        // of the loop.
        connect(button, &QPushButton::clicked, this, [this, id = field.buttonId] { OnEdit(id); });
        // The rows land at 7, 25, 43 and 61, which leaves the count at 79, above the buttons at
        // 110.
        y += 18;
    }
    auto* countLabel = AddControl<QLabel>(this, "IDC_STATIC_COUNT", QStringLiteral("Number of Entries"));
    units.Place(*countLabel, 7, y + 3, 65, 8);
    auto* count = AddControl<QLineEdit>(this, "1073");
    units.Place(*count, 75, y, 40, 14);
    count->setReadOnly(true);
    auto* maximum = AddControl<QLabel>(this, "IDC_STATIC_MAX", QStringLiteral("(Maximum is 1000)"));
    units.Place(*maximum, 120, y + 3, 70, 8);
    AddOkCancel(*this, units, 110);
}

QLineEdit* CPhoneBookEntryDlg::Edit(int id) const {
    // Gives null for a number that has no line edit. The callers use the result directly, so they
    // must pass only numbers the constructor has created.
    return findChild<QLineEdit*>(QString::number(id), Qt::FindDirectChildrenOnly);
}

int CPhoneBookEntryDlg::Run() {
    Edit(IDC_NAME)->setText(PhoneBookText(m_strName));
    Edit(IDC_NUMBER)->setText(PhoneBookText(m_strNumber));
    Edit(IDC_FAX)->setText(PhoneBookText(m_strFax));
    Edit(IDC_COMMENTS)->setText(PhoneBookText(m_strComments));
    Edit(IDC_COUNT)->setText(PhoneBookText(m_strCount));
    // Escape ends exec with a code other than IDOK and is reported as IDCANCEL.
    return CMessageBox::RunModal(IDD, "", IDCANCEL, [this] { return exec() == IDOK ? IDOK : IDCANCEL; });
}

void CPhoneBookEntryDlg::OnEdit(int buttonId) {
    for (const SPhoneBookField& field : kEntryFields) {
        if (field.buttonId == buttonId) {
            TypeInto(this, *Edit(field.editId), field.prompt);
        }
    }
}

void CPhoneBookEntryDlg::accept() {
    // m_strCount is not read back, as its edit is read-only.
    m_strName = PhoneBookText(*Edit(IDC_NAME));
    m_strNumber = PhoneBookText(*Edit(IDC_NUMBER));
    m_strFax = PhoneBookText(*Edit(IDC_FAX));
    m_strComments = PhoneBookText(*Edit(IDC_COMMENTS));
    done(IDOK);
}

void CPhoneBookEntryDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Edit(IDC_NAME)->setFocus();
}

CPhoneBookSearchDlg::CPhoneBookSearchDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint) {
    setObjectName(QString::number(IDD));
    setWindowTitle(QStringLiteral("Enter A Name To Search For"));
    const CDialogUnits units(8);
    units.SetUp(*this, 230, 50);
    m_pName = AddControl<QLineEdit>(this, "1072");
    units.Place(*m_pName, 7, 7, 168, 14);
    auto* button = AddControl<QPushButton>(this, "1005", QStringLiteral("Edit"));
    units.Place(*button, 180, 7, 40, 14);
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, &CPhoneBookSearchDlg::OnEdit);
    AddOkCancel(*this, units, 30);
}

int CPhoneBookSearchDlg::Run() {
    // The name from an earlier run of the same dialog is offered again unless the caller changes
    // m_strName.
    m_pName->setText(PhoneBookText(m_strName));
    return CMessageBox::RunModal(IDD, "Enter A Name To Search For", IDCANCEL,
                                 [this] { return exec() == IDOK ? IDOK : IDCANCEL; });
}

void CPhoneBookSearchDlg::OnEdit() {
    TypeInto(this, *m_pName, "Name");
}

void CPhoneBookSearchDlg::accept() {
    m_strName = PhoneBookText(*m_pName);
    done(IDOK);
}

void CPhoneBookSearchDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_pName->setFocus();
}
