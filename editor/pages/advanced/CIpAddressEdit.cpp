/*
 * Packs four text fields into one 32-bit number and spreads such a number back over them, most
 * significant byte first.
 */
#include "editor/pages/advanced/CIpAddressEdit.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>

CIpAddressEdit::CIpAddressEdit(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    for (size_t i = 0; i < m_fields.size(); ++i) {
        if (i > 0) {
            layout->addWidget(new QLabel(QStringLiteral("."), this));
        }
        auto* field = new QLineEdit(this);
        field->setObjectName(QStringLiteral("field%1").arg(i));
        field->setValidator(new QIntValidator(0, 255, field));
        field->setMaxLength(3);
        field->setMaximumWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 8);
        layout->addWidget(field);
        // textEdited fires for typing only, not for setText, so SetAddress does not reach
        // m_onChange.
        connect(field, &QLineEdit::textEdited, this, [this] {
            if (m_onChange) {
                m_onChange();
            }
        });
        m_fields[i] = field;
    }
    layout->addStretch();
}

uint32_t CIpAddressEdit::Address() const {
    uint32_t address = 0;
    for (const QLineEdit* field : m_fields) {
        const uint32_t value = field->text().toUInt();
        // Each field shifts the earlier ones up a byte: 192, 168, 1, 10 gives 0xC0A8010A. The cap
        // at 255 keeps a larger number from spilling into the byte of the field before it.
        address = (address << 8) | (value > 255 ? 255U : value);
    }
    return address;
}

void CIpAddressEdit::SetAddress(uint32_t address) {
    for (size_t i = 0; i < m_fields.size(); ++i) {
        m_fields[i]->setText(QString::number((address >> (8 * (3 - i))) & 0xFFU));
    }
}
