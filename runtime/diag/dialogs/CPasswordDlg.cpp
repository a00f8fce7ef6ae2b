/*
 * Collects digits from on-screen buttons and hands them to the caller when OK is pressed. Each
 * button calls OnDigit, which extends m_entry and mirrors it into the masked display. Ask runs the
 * pad and takes the entry out before the dialog is destroyed.
 */
#include "runtime/diag/dialogs/CPasswordDlg.h"

#include <array>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/CMessageBox.h"
#include "widgets/AddControl.h"
#include "widgets/CDialogUnits.h"
#include "widgets/ParentedDialog.h"

namespace {

// One pad button: its control name, the digit it enters, and its upper left corner in dialog
// units.
struct SDigitButton {
    const char* id;
    char digit;
    int x;
    int y;
};

// The pad: 1 2 3 / 4 5 6 / 7 8 9 / 0, as a telephone's.
constexpr std::array<SDigitButton, 10> kDigits{{{"1005", '1', 14, 46},
                                                {"1008", '2', 44, 46},
                                                {"1009", '3', 74, 46},
                                                {"1010", '4', 14, 66},
                                                {"1011", '5', 44, 66},
                                                {"1012", '6', 74, 66},
                                                {"1013", '7', 14, 86},
                                                {"1014", '8', 44, 86},
                                                {"1015", '9', 74, 86},
                                                {"1016", '0', 44, 106}}};

}  // namespace

CPasswordDlg::CPasswordDlg(QWidget* parent, const QString& prompt) : CDialogBase(IDD, parent) {
    m_xOffset = 0;
    m_yOffset = 0;
    setWindowTitle(QStringLiteral("Password"));
    const CDialogUnits units(8);
    units.SetUp(*this, 164, 132);

    auto* label = AddControl<QLabel>(this, "1232", prompt);
    units.Place(*label, 14, 7, 136, 10);
    m_display = AddControl<QLineEdit>(this, "1194");
    m_display->setReadOnly(true);
    m_display->setEchoMode(QLineEdit::Password);
    // Read-only and without focus, the field takes no typing; it changes just through OnDigit.
    m_display->setFocusPolicy(Qt::NoFocus);
    units.Place(*m_display, 14, 22, 86, 14);

    for (const SDigitButton& button : kDigits) {
        auto* digit = AddControl<QPushButton>(this, button.id, QString(QChar::fromLatin1(button.digit)));
        // Without this a focused digit button would become the default, and Enter would press it
        // in place of OK.
        digit->setAutoDefault(false);
        units.Place(*digit, button.x, button.y, 26, 16);
        connect(digit, &QPushButton::clicked, this, [this, d = button.digit] { OnDigit(d); });
    }

    auto* ok = AddControl<QPushButton>(this, "1", QStringLiteral("OK"));
    units.Place(*ok, 110, 22, 44, 16);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { done(IDOK); });
    auto* cancel = AddControl<QPushButton>(this, "2", QStringLiteral("Cancel"));
    cancel->setAutoDefault(false);
    units.Place(*cancel, 110, 44, 44, 16);
    connect(cancel, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
}

void CPasswordDlg::OnDigit(char digit) {
    // Checked before the digit is added, so m_entry stays within kMaxDigits; the tenth digit is
    // still taken.
    if (m_entry.size() >= static_cast<size_t>(kMaxDigits)) {
        done(IDCANCEL);
        return;
    }
    m_entry.push_back(digit);
    m_display->setText(QString::fromStdString(m_entry));
}

std::optional<std::string> CPasswordDlg::Ask(QWidget* parent, const QString& prompt) {
    std::string entry;
    const int answer = CMessageBox::RunModal(IDD, "Password", IDCANCEL, [&] {
        CParentedDialog<CPasswordDlg> dialog(parent, prompt);
        const int result = dialog.Exec();
        // The entry must be copied here, since the dialog ends with this callback.
        if (dialog.Get() != nullptr) {
            entry = dialog.Get()->GetEntry();
        }
        return result;
    });
    // OK without digits gives an empty string, which callers can tell from the nullopt of a
    // cancelled pad.
    if (answer != IDOK) {
        return std::nullopt;
    }
    return entry;
}
