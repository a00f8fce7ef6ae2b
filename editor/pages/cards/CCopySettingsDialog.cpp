/*
 * Lets the user pick one card on the left and several on the right, and copies the settings of the
 * first into each of the others. Both lists are filled from the same map, and a copy finds its
 * cards there again by row text, so that text is what ties a row to its card. Copies go straight
 * into the map: Cancel closes the dialog but takes none of them back.
 */
#include "editor/pages/cards/CCopySettingsDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "editor/pages/function/FunctionPageUtils.h"
#include "model/CCardData.h"
#include "model/sysmap/CQelMap.h"
#include "platform/Cp1252.h"
#include "platform/Cp1252Case.h"
#include "widgets/AddControl.h"

CCopySettingsDialog::CCopySettingsDialog(int32_t cardType, CQelMap& map, QWidget* parent)
    : QDialog(parent), m_map(map) {
    setObjectName(QString::number(kDialogId));
    setWindowTitle(QStringLiteral("Copy Settings"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Source"), this), 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Destination"), this), 0, 1);
    m_source = AddControl<QListWidget>(this, "590");
    m_source->setSelectionMode(QAbstractItemView::SingleSelection);
    m_destination = AddControl<QListWidget>(this, "596");
    m_destination->setSelectionMode(QAbstractItemView::MultiSelection);
    layout->addWidget(m_source, 1, 0);
    layout->addWidget(m_destination, 1, 1);
    layout->addWidget(AddControl<QLabel>(this, "594"), 2, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    auto* copy = AddControl<QPushButton>(this, "591", QStringLiteral("Copy"));
    auto* cancel = AddControl<QPushButton>(this, "2", QStringLiteral("Cancel"));
    // Enter must not start a copy: Copy never becomes the default button, even with the focus, so
    // the key goes to Cancel.
    copy->setAutoDefault(false);
    cancel->setDefault(true);
    buttons->addWidget(copy);
    buttons->addWidget(cancel);
    layout->addLayout(buttons, 3, 0, 1, 2);
    connect(copy, &QPushButton::clicked, this, &CCopySettingsDialog::OnCopy);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    for (QListWidget* list : {m_source, m_destination}) {
        list->setSortingEnabled(true);
        FillCardListBox(list, m_map, cardType, true);
    }
}

void CCopySettingsDialog::OnCopy() {
    const QList<QListWidgetItem*> sources = m_source->selectedItems();
    const QList<QListWidgetItem*> destinations = m_destination->selectedItems();
    if (sources.isEmpty() || destinations.isEmpty()) {
        return;
    }
    // The rows hold Unicode text while the map is searched by Windows-1252 names, so the text is
    // converted back first.
    const std::string sourceName = Utf8ToCp1252(sources.front()->text().toStdString());
    int sourceSection = 0;
    const CCardDef* source = m_map.FindCard(sourceName, &sourceSection);
    if (source == nullptr) {
        return;
    }
    for (const QListWidgetItem* item : destinations) {
        const std::string name = Utf8ToCp1252(item->text().toStdString());
        int section = 0;
        CCardDef* destination = m_map.FindCard(name, &section);
        if (destination == nullptr || EqualNoCaseCp1252(name, sourceName)) {
            continue;
        }
        // The destination stays the card it is: its type, cage and slot.
        CCardData own;
        own.CopyFrom(destination->m_card);
        const bool copied = CQelMap::CopyCardSettings(source, destination, sourceSection, section);
        // Put back whether or not the copy succeeded.
        destination->m_card.CopyFrom(own);
        // One success keeps this set, even if a later copy fails.
        m_bCopied = m_bCopied || copied;
    }
}
