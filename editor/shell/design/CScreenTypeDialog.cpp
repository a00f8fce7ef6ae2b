/*
 * Builds the dialog that edits a screen's kind and popup position. Load copies the settings into
 * the widgets, and Store copies the widgets back. The buttons only end the dialog, so the settings
 * stay as they were until a caller uses Store.
 */
#include "editor/shell/design/CScreenTypeDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "model/screens/CDocInfo.h"

namespace {

template <class W>
W* Named(W* widget, const char* id) {
    // Hands the widget back with its own type, so creating, naming and assigning fit in one
    // expression.
    widget->setObjectName(QLatin1String(id));
    return widget;
}

QSpinBox* Coordinate(QWidget* parent, const char* id) {
    auto* box = Named(new QSpinBox(parent), id);
    // The spin box clamps what it is given: a stored -5 loads as 0, and Store then writes 0 back.
    box->setRange(0, 65535);
    return box;
}

}  // namespace

CScreenTypeDialog::CScreenTypeDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QString::number(kDialogId));
    setWindowTitle(QStringLiteral("Screen Type"));
    auto* layout = new QVBoxLayout(this);
    // Both radio buttons have the dialog as parent, which makes them exclude each other.
    m_fullScreen = Named(new QRadioButton(QStringLiteral("Full Screen"), this), "335");
    m_popup = Named(new QRadioButton(QStringLiteral("Popup Screen"), this), "336");
    m_stationary = Named(new QCheckBox(QStringLiteral("Stationary Popup"), this), "649");
    layout->addWidget(m_fullScreen);
    layout->addWidget(m_popup);
    layout->addWidget(m_stationary);
    auto* group = new QGroupBox(QStringLiteral("Left Top Position Of Popup Screen"), this);
    auto* form = new QFormLayout(group);
    m_x = Coordinate(group, "264");
    m_y = Coordinate(group, "339");
    form->addRow(QStringLiteral("X-Location"), m_x);
    form->addRow(QStringLiteral("Y-Location"), m_y);
    layout->addWidget(group);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void CScreenTypeDialog::Load(const CDocInfo& info) {
    m_x->setValue(info.m_nX);
    m_y->setValue(info.m_nY);
    // Only the value 1 means full screen. A 2 would select the popup button and come back from
    // Store as 0.
    m_fullScreen->setChecked(info.m_bFullScreen == 1);
    m_popup->setChecked(info.m_bFullScreen != 1);
    m_stationary->setChecked(info.m_bStationaryPopup != 0);
}

void CScreenTypeDialog::Store(CDocInfo& info) const {
    info.m_nX = m_x->value();
    info.m_nY = m_y->value();
    info.m_bFullScreen = m_fullScreen->isChecked() ? 1 : 0;
    info.m_bStationaryPopup = m_stationary->isChecked() ? 1 : 0;
}
