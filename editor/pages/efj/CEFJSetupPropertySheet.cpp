/*
 * Puts four table pages over one shared trunking database into a sheet, and adds a checked number
 * field to the talk group page. That number is not read from or written to the database here: the
 * caller sets m_nAssignable through GroupPage before the sheet is shown and reads it afterwards.
 */
#include "editor/pages/efj/CEFJSetupPropertySheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "editor/pages/efj/EfjTables.h"
#include "editor/pages/engine/NumberText.h"
#include "editor/pages/engine/PageMessages.h"
#include "widgets/AddControl.h"

namespace {

// The "(0-64)" label spells this limit out separately, so both must change together.
constexpr int kMaxAssignable = 64;

}  // namespace

CEFJGroupTablePage::CEFJGroupTablePage(CEFJDatabase& efj) : CEFJTablePage(EfjGroupTable(), efj) {}

void CEFJGroupTablePage::AddOwnControls(QVBoxLayout* layout) {
    auto* line = new QHBoxLayout;
    line->addWidget(new QLabel(QStringLiteral("Assignmable talk groups"), this));
    m_pAssignable = AddControl<QLineEdit>(this, "714");
    m_pAssignable->setText(QString::number(m_nAssignable));
    line->addWidget(m_pAssignable);
    line->addWidget(new QLabel(QStringLiteral("(0-64)"), this));
    line->addStretch();
    layout->addLayout(line);
}

std::optional<int> CEFJGroupTablePage::ReadAssignable() {
    // Without a control, when the page was never set up, the held number stands, so checking or
    // confirming such a page succeeds.
    if (m_pAssignable == nullptr) {
        return m_nAssignable;
    }
    const auto value = ParseStrictInteger(m_pAssignable->text().toStdString());
    if (!value || *value < 0 || *value > kMaxAssignable) {
        page_messages::Show(value ? page_messages::IntegerOutOfRange(0, kMaxAssignable)
                                  : page_messages::NotAnInteger());
        m_pAssignable->setFocus();
        m_pAssignable->selectAll();
        return std::nullopt;
    }
    return static_cast<int>(*value);
}

bool CEFJGroupTablePage::OnKillActive() {
    // Only checks; the number read is dropped here and stored by OnOK.
    return ReadAssignable().has_value();
}

void CEFJGroupTablePage::OnOK() {
    // A refused text leaves the earlier number in place.
    if (const auto value = ReadAssignable()) {
        m_nAssignable = *value;
    }
}

// The sheet's members own the pages, while AddPage gets plain pointers in the order the pages are
// to appear.
CEFJSetupPropertySheet::CEFJSetupPropertySheet(CEFJDatabase& efj, QWidget* parent)
    : CPropertySheet(QStringLiteral("Multi-Net II Setup"), parent),
      m_pSites(std::make_unique<CEFJTablePage>(EfjSiteTable(), efj)),
      m_pGroups(std::make_unique<CEFJGroupTablePage>(efj)),
      m_pUnits(std::make_unique<CEFJTablePage>(EfjUnitTable(), efj)),
      m_pStatuses(std::make_unique<CEFJTablePage>(EfjStatusTable(), efj)) {
    setObjectName(QStringLiteral("CEFJSetupPropertySheet"));
    AddPage(m_pSites.get());
    AddPage(m_pGroups.get());
    AddPage(m_pUnits.get());
    AddPage(m_pStatuses.get());
}

CEFJSetupPropertySheet::~CEFJSetupPropertySheet() = default;
