/*
 * Builds a fixed box with an icon, a version line and one button, and runs it modally. The
 * constructor lays out the controls; Run creates the box inside a callback given to the
 * message-box host and returns the host's answer.
 */
#include "runtime/ui/CAboutDlg.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "platform/CMessageBox.h"
#include "widgets/AddControl.h"
#include "widgets/CDialogUnits.h"
#include "widgets/ParentedDialog.h"

namespace {

constexpr const char* kAboutCaption = "About KelvoNT";

}  // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QString::number(IDD));
    setWindowTitle(QLatin1String(kAboutCaption));
    const CDialogUnits units(8);
    units.SetUp(*this, 235, 55);

    // The program's icon; the style's computer icon while none is set.
    QIcon icon = QApplication::windowIcon();
    if (icon.isNull()) {
        icon = style()->standardIcon(QStyle::SP_ComputerIcon);
    }
    auto* iconLabel = AddControl<QLabel>(this, "IDR_MAINFRAME");
    units.Place(*iconLabel, 11, 17, 20, 20);
    // Done after Place, because the pixmap is requested at the size the label has by then.
    iconLabel->setPixmap(icon.pixmap(iconLabel->size()));

    auto* version = AddControl<QLabel>(this, "IDC_STATIC", QLatin1String(kVersionLine));
    units.Place(*version, 40, 10, 119, 8);

    auto* ok = AddControl<QPushButton>(this, "1", QStringLiteral("OK"));
    units.Place(*ok, 178, 7, 50, 14);
    ok->setDefault(true);
    // The code given to done() is what Exec returns, and so what the callback in Run reports.
    connect(ok, &QPushButton::clicked, this, [this] { done(IDOK); });
    ok->setFocus();
}

int CAboutDlg::Run(QWidget* parent) {
    return CMessageBox::RunModal(IDD, kAboutCaption, IDOK, [parent] {
        // Created inside the callback, so no dialog exists unless the host calls it.
        CParentedDialog<CAboutDlg> dialog(parent);
        return dialog.Exec();
    });
}
