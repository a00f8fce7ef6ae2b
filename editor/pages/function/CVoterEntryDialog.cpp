/*
 * Edits the values of one voter row without touching the row itself. The constructor fills the
 * controls from an existing entry or from defaults, and accept() checks the port and the
 * uniqueness of the pair before copying the input into the public members. The caller reads those
 * members after an accepted dialog and updates its own entry.
 */
#include "editor/pages/function/CVoterEntryDialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "editor/pages/engine/ComboList.h"
#include "editor/pages/engine/Cp1252Validator.h"
#include "editor/pages/engine/NumberText.h"
#include "editor/pages/engine/PageMessages.h"
#include "editor/pages/engine/PageText.h"
#include "editor/pages/function/FunctionPageUtils.h"
#include "model/functions/CAniVotedListEntry.h"
#include "model/sysmap/CQelMap.h"
#include "widgets/AddControl.h"

namespace {

// The combo is editable, so a channel that is not among the cards can still be typed. With a null
// map the list stays empty and typing is the only way to fill it.
QComboBox* MakeChannelCombo(QWidget* parent, const char* id, const CQelMap* map) {
    auto* combo = AddControl<QComboBox>(parent, id);
    combo->setEditable(true);
    // Pressing Enter on typed text must not add that text to the drop-down list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->lineEdit()->setValidator(new CCp1252Validator(combo));
    if (map != nullptr) {
        FillCardCombo(combo, *map, kCardTypeTrc, false);
    }
    return combo;
}

}  // namespace

// A null entry means a new row. The list and the entry are kept as plain pointers for the
// duplicate check in accept(), so the list must outlive the dialog.
CVoterEntryDialog::CVoterEntryDialog(const CAniVotedListEntry* entry,
                                     const std::vector<std::unique_ptr<CAniVotedListEntry>>* list,
                                     const CQelMap* map, QWidget* parent)
    : QDialog(parent), m_pEntry(entry), m_pList(list) {
    setObjectName(QString::number(kTemplateId));
    setWindowTitle(QStringLiteral("Add Voter Info."));
    auto* grid = new QGridLayout(this);
    m_voterChannel = MakeChannelCombo(this, "1198", map);
    m_port = AddControl<QLineEdit>(this, "1199");
    m_port->setValidator(new CCp1252Validator(m_port));
    m_selectChannel = MakeChannelCombo(this, "1200", map);
    grid->addWidget(new QLabel(QStringLiteral("Voter Channel"), this), 0, 0);
    grid->addWidget(m_voterChannel, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Voter Port"), this), 1, 0);
    grid->addWidget(m_port, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("(1-8)"), this), 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Select Channel"), this), 2, 0);
    grid->addWidget(m_selectChannel, 2, 1);
    auto* buttons = new QHBoxLayout;
    auto* ok = AddControl<QPushButton>(this, "1", QStringLiteral("OK"));
    auto* cancel = AddControl<QPushButton>(this, "2", QStringLiteral("Cancel"));
    ok->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 3, 0, 1, 3);
    connect(ok, &QPushButton::clicked, this, &CVoterEntryDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &CVoterEntryDialog::reject);

    if (entry != nullptr) {
        m_strSelectChannel = entry->m_strSelectChannel;
        m_strVoterChannel = entry->m_strVoterChannel;
        m_nPort = entry->m_nVoterPort;
        setWindowTitle(QStringLiteral("Edit Voter Channel Entry"));
        // Sets the text instead of picking a list item, so a stored channel shows even when no
        // card carries that name.
        m_voterChannel->setEditText(ShownText(m_strVoterChannel));
        m_selectChannel->setEditText(ShownText(m_strSelectChannel));
    } else {
        // A new row starts on the first card of each list.
        for (QComboBox* combo : {m_voterChannel, m_selectChannel}) {
            combo_list::SetCurSel(combo, 0);
        }
    }
    // For a new row this shows the member's initial value, 1.
    m_port->setText(QString::number(m_nPort));
}

// Each refusal returns before the members are assigned and before the base call, so the dialog
// stays open with its results unchanged.
void CVoterEntryDialog::accept() {
    const auto port = ParseStrictInteger(m_port->text().toStdString());
    if (!port || *port < 1 || *port > 8) {
        // Text that does not parse gets the "not an integer" message, while a number such as 9
        // gets the range message.
        page_messages::Show(port ? page_messages::IntegerOutOfRange(1, 8) : page_messages::NotAnInteger());
        m_port->setFocus();
        m_port->selectAll();
        return;
    }
    const std::string voter = StoredText(m_voterChannel->currentText());
    if (m_pList != nullptr) {
        for (const auto& other : *m_pList) {
            // Identity is tested by address, not by content. With rows A/1 and A/2, editing the
            // second and keeping port 2 passes, but changing it to 1 is refused. The select
            // channel plays no part in the comparison.
            if (other != nullptr && other.get() != m_pEntry && other->m_strVoterChannel == voter &&
                other->m_nVoterPort == *port) {
                page_messages::Show(
                    "This is a duplicate entry. The Voter Channel and Voter Port combination must be unique");
                return;
            }
        }
    }
    m_strVoterChannel = voter;
    m_strSelectChannel = StoredText(m_selectChannel->currentText());
    m_nPort = static_cast<long>(*port);
    QDialog::accept();
}
