/*
 * Lets the user pick between a fixed default archive and a custom one, for either a backup or a
 * restore. The radio buttons drive m_bCustom, and GetTargetPath reads that flag rather than the
 * buttons. Choosing Custom opens the injected chooser at once, and its result decides whether the
 * choice holds or falls back to the default.
 */
#include "editor/shell/dialogs/CZipTargetDialog.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "widgets/AddControl.h"

CZipTargetDialog::CZipTargetDialog(int mode, Chooser chooser, QWidget* parent)
    : QDialog(parent), m_nMode(mode), m_chooser(std::move(chooser)) {
    const bool backup = mode == 1;
    setObjectName(QString::number(kDialogId));
    setWindowTitle(backup ? QStringLiteral("Backup With Compression")
                          : QStringLiteral("Restore Compressed Backup File"));
    auto* layout = new QVBoxLayout(this);
    auto* group = AddControl<QGroupBox>(
        this, "699", backup ? QStringLiteral("Select a destination") : QStringLiteral("Select a Source"));
    auto* inner = new QVBoxLayout(group);
    m_default = AddControl<QRadioButton>(group, "696", QStringLiteral("Default (a:PgmFiles.zip)"));
    m_custom = AddControl<QRadioButton>(group, "697", QStringLiteral("Custom"));
    m_path = AddControl<QLineEdit>(group, "698");
    m_path->setReadOnly(true);
    inner->addWidget(m_default);
    inner->addWidget(m_custom);
    inner->addWidget(m_path);
    layout->addWidget(group);
    layout->addWidget(AddControl<QLabel>(this, "700",
                                         backup ? QStringLiteral("Then click on OK to start backup")
                                                : QStringLiteral("Then click on OK to start restore")));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_default->setChecked(true);
    // The custom path is kept here, so returning to Custom and cancelling the chooser can still
    // use it.
    connect(m_default, &QRadioButton::clicked, this, [this] { m_bCustom = 0; });
    connect(m_custom, &QRadioButton::clicked, this, &CZipTargetDialog::OnCustom);
}

std::string CZipTargetDialog::GetTargetPath() const {
    return m_bCustom != 0 ? m_strPath : std::string(kDefaultTarget);
}

void CZipTargetDialog::OnCustom() {
    // The chooser may run its own event loop, so the browsing flag keeps a second click from
    // opening another one.
    if (!m_custom->isChecked() || m_bBrowsing != 0) {
        return;
    }
    m_bBrowsing = 1;
    const std::optional<std::filesystem::path> chosen =
        m_chooser ? m_chooser(this, m_nMode != 1) : std::nullopt;
    m_bBrowsing = 0;
    if (chosen) {
        m_strPath = chosen->string();
        m_bCustom = 1;
        m_path->setText(QString::fromStdString(m_strPath));
    } else if (!m_strPath.empty()) {
        // Cancelling keeps an earlier choice: after picking b.zip once, a cancelled second browse
        // still targets b.zip.
        m_bCustom = 1;
    } else {
        // Checking the button from code does not emit clicked, so the flag has to be reset by
        // hand.
        m_default->setChecked(true);
        m_bCustom = 0;
    }
}
