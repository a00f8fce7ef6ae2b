/*
 * Builds the grid settings form once in the constructor and keeps the values only in its widgets.
 * A caller fills them with Load, runs the dialog and reads the getters. The widgets keep edited
 * values after Cancel too, so the dialog's result must be checked before they are used.
 */
#include "editor/shell/design/CGridDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The parent owns the box and deletes it; the dialog's member is only a pointer to it.
QSpinBox* Spacing(QWidget* parent, const char* id) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(id));
    // The range also limits values set from code: after Load with a width of 2 the box holds 4,
    // and 500 becomes 200.
    box->setRange(4, 200);
    return box;
}

}  // namespace

CGridDialog::CGridDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QString::number(kDialogId));
    setWindowTitle(QStringLiteral("Grid Settings"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("Spacing"), this);
    auto* form = new QFormLayout(group);
    m_width = Spacing(group, "232");
    m_height = Spacing(group, "2330");
    form->addRow(QStringLiteral("&Width"), m_width);
    form->addRow(QStringLiteral("&Height"), m_height);
    layout->addWidget(group);
    m_snap = new QCheckBox(QStringLiteral("Snap to Grid"), this);
    m_snap->setObjectName(QStringLiteral("333"));
    layout->addWidget(m_snap);
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    buttons->button(QDialogButtonBox::Help)->setObjectName(QStringLiteral("57669"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void CGridDialog::Load(int width, int height, bool snap) {
    m_width->setValue(width);
    m_height->setValue(height);
    m_snap->setChecked(snap);
}

int CGridDialog::Width() const {
    return m_width->value();
}

int CGridDialog::Height() const {
    return m_height->value();
}

bool CGridDialog::Snap() const {
    return m_snap->isChecked();
}
