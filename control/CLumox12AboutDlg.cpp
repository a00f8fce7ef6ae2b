/*
 * Builds a small fixed-size box with an icon, two text lines and an OK button, and runs it
 * modally. Run hands CMessageBox::RunModal a function that creates the dialog, executes it and
 * returns its result. Inside, ownership is split: the function owns the dialog unless its parent
 * destroys it first.
 */
#include "control/CLumox12AboutDlg.h"

#include <memory>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

#include "platform/CMessageBox.h"

CLumox12AboutDlg::CLumox12AboutDlg(QWidget* parent) : QDialog(parent) {
    // The dialog and its button carry their numeric ids as object names.
    setObjectName(QString::number(IDD));
    setWindowTitle(QLatin1String(kCaption));
    setFixedSize(350, 90);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("IDI_ABOUTDLL"));
    icon->setGeometry(16, 16, 32, 32);
    icon->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));

    auto* line1 = new QLabel(QLatin1String(kLine1), this);
    line1->setObjectName(QStringLiteral("IDC_STATIC1"));
    line1->setGeometry(60, 16, 200, 16);
    auto* line2 = new QLabel(QLatin1String(kLine2), this);
    line2->setObjectName(QStringLiteral("IDC_STATIC2"));
    line2->setGeometry(60, 40, 200, 32);
    line2->setWordWrap(true);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QString::number(IDOK));
    ok->setGeometry(270, 14, 70, 24);
    ok->setDefault(true);
    // Ends exec() with IDOK as its result, which Run passes on.
    connect(ok, &QPushButton::clicked, this, [this] { done(IDOK); });
    ok->setFocus();
}

int CLumox12AboutDlg::Run(QWidget* parent) {
    return CMessageBox::RunModal(IDD, kCaption, IDOK, [parent] {
        // The control deletes the box with itself should its host delete it
        // while the box runs; the box is then not deleted a second time here.
        auto dialog = std::make_unique<CLumox12AboutDlg>(parent);
        // Must be set before exec(), as it turns null by itself when the dialog is destroyed.
        const QPointer<CLumox12AboutDlg> alive(dialog.get());
        const int result = dialog->exec();
        if (alive.isNull()) {
            static_cast<void>(dialog.release());
        }
        return result;
    });
}
