/*
 * Lets the operator edit a phone number kept as bare digits in m_digits, with the mask added only
 * for display. The key handlers change that string and then redraw it through ShowDigits. OK and
 * Enter go through accept(), which closes the dialog only when its checks pass. Run shows the
 * dialog modally and copies the digits out on IDOK. The constructor takes its first digits from
 * the phone line manager, so the position runtime must be there before a dialog is built.
 */
#include "runtime/ui/dialogs/CAliRequestDlg.h"
#include "runtime/core/app/CPositionRuntime.h"

#include <algorithm>
#include <cctype>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include "model/sysmap/CQelInfo.h"
#include "platform/CMessageBox.h"
#include "runtime/core/app/RuntimeGlobals.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/keys/lines/CPhoneLineManager.h"
#include "widgets/AddControl.h"
#include "widgets/CDialogUnits.h"
#include "widgets/ParentedDialog.h"

namespace {

constexpr const char* kAliRequestCaption = "ALI Request";
constexpr const char* kMask = "(   )   -    ";

}  // namespace

CAliRequestDlg::CAliRequestDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QString::number(IDD));
    setWindowTitle(QLatin1String(kAliRequestCaption));
    const CDialogUnits units(8);
    units.SetUp(*this, 150, 190);
    m_pDisplay = AddControl<QLineEdit>(this, "1120");
    units.Place(*m_pDisplay, 7, 7, 136, 20);
    m_pDisplay->setReadOnly(true);
    m_pDisplay->setAlignment(Qt::AlignCenter);

    QFont font(QStringLiteral("MS Sans Serif"));
    // Needs the height set by Place above; the minimum of 1 is there because Qt refuses a pixel
    // size of zero or less.
    font.setPixelSize(std::max(1, m_pDisplay->height() - 2));
    m_pDisplay->setFont(font);
    const struct {
        const char* id;
        const char* text;
        int column;
        int row;
    } keys[] = {{"1005", "1", 0, 0}, {"1006", "2", 1, 0}, {"1007", "3", 2, 0}, {"1008", "4", 0, 1},
                {"1009", "5", 1, 1}, {"1010", "6", 2, 1}, {"1011", "7", 0, 2}, {"1012", "8", 1, 2},
                {"1013", "9", 2, 2}, {"1014", "*", 0, 3}, {"1015", "0", 1, 3}, {"1016", "#", 2, 3}};
    for (const auto& key : keys) {
        auto* button = AddControl<QPushButton>(this, key.id, QLatin1String(key.text));
        // Keys are 44 by 26 units on a 46 by 28 grid, leaving gaps of 2: "9" in column 2, row 2
        // lands at x 7 + 92 = 99, y 33 + 56 = 89.
        units.Place(*button, 7 + key.column * 46, 33 + key.row * 28, 44, 26);
        button->setFont(font);
        // Push buttons in a QDialog are auto-default unless told otherwise; with that off, Enter
        // stays with OK.
        button->setAutoDefault(false);
        button->setFocusPolicy(Qt::NoFocus);
        const char c = key.text[0];
        // "*" and "#" are shown but disabled and left unconnected, so m_digits only ever receives
        // digits.
        if (std::isdigit(static_cast<unsigned char>(c)) == 0) {
            button->setEnabled(false);
            continue;
        }
        // The character is captured by value, since the handler outlives this loop.
        connect(button, &QPushButton::clicked, this, [this, c] { OnDigit(c); });
    }
    const struct {
        const char* id;
        const char* text;
        int x;
        int y;
    } buttons[] = {{"1121", "Clear", 7, 147},
                   {"1122", "Backspace", 78, 147},
                   {"1", "OK", 7, 169},
                   {"2", "Cancel", 78, 169}};
    for (const auto& b : buttons) {
        auto* button = AddControl<QPushButton>(this, b.id, QLatin1String(b.text));
        units.Place(*button, b.x, b.y, 65, 16);
        button->setAutoDefault(false);
    }
    auto* ok = findChild<QPushButton*>(QStringLiteral("1"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CAliRequestDlg::accept);
    // Closes with IDCANCEL; Run treats every result but IDOK as a cancel.
    connect(findChild<QPushButton*>(QStringLiteral("2")), &QPushButton::clicked, this,
            [this] { done(IDCANCEL); });
    connect(findChild<QPushButton*>(QStringLiteral("1121")), &QPushButton::clicked, this,
            &CAliRequestDlg::OnClear);
    connect(findChild<QPushButton*>(QStringLiteral("1122")), &QPushButton::clicked, this,
            &CAliRequestDlg::OnBackspace);

    // Comes last because ShowDigits writes to the display made above.
    m_digits = PadDigits(ThePositionRuntime().Part<CPhoneLineManager>().Lines().GetLastCallingNumber());
    ShowDigits();
}

std::string CAliRequestDlg::PadDigits(std::string_view number) {
    // A longer number, or one with signs, never passes the pad's ten.
    std::string digits;
    for (const char c : number) {
        if (std::isdigit(static_cast<unsigned char>(c)) != 0) {
            digits.push_back(c);
        }
    }
    // Keeps the end of the number, which drops a leading country code: "+1 (555) 010-0123" has 11
    // digits and gives "5550100123". A shorter number is kept as it is, and accept() refuses it
    // until it is completed.
    return digits.size() > kDigits ? digits.substr(digits.size() - kDigits) : digits;
}

int CAliRequestDlg::Run(std::string& number, QWidget* parent) {
    // Emptied first, so that every way out but OK leaves the caller an empty number.
    number.clear();
    return CMessageBox::RunModal(IDD, kAliRequestCaption, IDCANCEL, [&] {
        CParentedDialog<CAliRequestDlg> dialog(parent);
        // Get() is tested after Exec returns, before the digits are read from the dialog.
        if (dialog.Exec() != IDOK || dialog.Get() == nullptr) {
            return static_cast<int>(IDCANCEL);
        }
        number = dialog.Get()->GetDigits();
        return static_cast<int>(IDOK);
    });
}

std::string CAliRequestDlg::Masked(std::string_view digits) {
    std::string shown = kMask;
    for (size_t i = 0; i < digits.size() && i < kDigits; ++i) {
        // Skips the mask's own signs: digits 0-2 go to places 1-3, digits 3-5 to 5-7 and digits
        // 6-9 to 9-12. "5550100123" shows as "(555)010-0123", and "555" alone as "(555)   -    ".
        shown[i + (i < 3 ? 1 : i < 6 ? 2 : 3)] = digits[i];
    }
    return shown;
}

void CAliRequestDlg::OnDigit(char digit) {
    if (m_digits.size() >= kDigits) {
        QApplication::beep();
        return;
    }
    m_digits.push_back(digit);
    ShowDigits();
}

void CAliRequestDlg::OnClear() {
    m_digits.clear();
    ShowDigits();
}

void CAliRequestDlg::OnBackspace() {
    // pop_back on an empty string is undefined, so Backspace does nothing then.
    if (!m_digits.empty()) {
        m_digits.pop_back();
        ShowDigits();
    }
}

void CAliRequestDlg::ShowDigits() {
    m_pDisplay->setText(QString::fromLatin1(Masked(m_digits)));
}

// Overrides QDialog's slot, so the default button is held to the same checks. A refusal returns
// without calling done(), which leaves the dialog open with its digits kept.
void CAliRequestDlg::accept() {
    if (m_digits.size() != kDigits) {
        CMessageBox::Show("Please enter a complete 10 digit phone number", kAliRequestCaption);
        return;
    }
    // Asked only after the length check, so GetNpdDigit gets a full number; 0 means the area code
    // has no digit.
    if (TheCardTable().m_qelInfo.m_nAliRequestMode == CQelInfo::kAliRequestSevenDigits &&
        CAliControllers::GetNpdDigit(m_digits) == 0) {
        CMessageBox::Show(
            "Cannot request ALI data for this number because there is no NPD digit programmed for this area "
            "code",
            kAliRequestCaption);
        return;
    }
    // Ends with IDOK, the result Run compares against.
    done(IDOK);
}
