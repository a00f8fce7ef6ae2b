/*
 * Keeps a list of pages and a tab widget in step, index for index, and lets the active page refuse
 * a tab change, OK or Save. A tab click and SetActivePage both end in OnTabChanging, which asks
 * the old page and then makes and activates the new one. Adding and removing pages changes the
 * tabs with signals blocked, so those methods move m_nActive and call the page hooks themselves. A
 * page that became active before the sheet was visible is made by showEvent.
 */
#include "editor/pages/sheets/CPropertySheet.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWhatsThis>

#include "editor/pages/sheets/CPropertyPage.h"
#include "editor/pages/sheets/CUserHintBasePage.h"
#include "platform/CMessageBox.h"
#include "platform/Cp1252.h"
#include "widgets/AddControl.h"

CPropertySheet::CPropertySheet(const QString& caption, QWidget* parent) : QDialog(parent) {
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    m_tabs = AddControl<QTabWidget>(this, "12320");
    layout->addWidget(m_tabs);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = AddControl<QPushButton>(this, "1", QStringLiteral("OK"));
    m_cancel = AddControl<QPushButton>(this, "2", QStringLiteral("Cancel"));
    m_apply = AddControl<QPushButton>(this, "12321", QStringLiteral("&Save"));
    m_help = AddControl<QPushButton>(this, "9", QStringLiteral("Help"));
    m_ok->setDefault(true);
    // Hidden until a sheet shows it through ApplyButton(); the connection below is made either
    // way.
    m_apply->hide();
    for (QPushButton* button : {m_ok, m_cancel, m_apply, m_help}) {
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &CPropertySheet::accept);
    connect(m_cancel, &QPushButton::clicked, this, &CPropertySheet::reject);
    connect(m_apply, &QPushButton::clicked, this, &CPropertySheet::OnApply);
    connect(m_help, &QPushButton::clicked, this, &CPropertySheet::OnHelp);
    connect(m_tabs, &QTabWidget::currentChanged, this, &CPropertySheet::OnTabChanging);

    // What's This: Shift+F1 (or the caption's "?" where the desktop shows
    // one), then a click on a part of the sheet.
    setWindowFlag(Qt::WindowContextHelpButtonHint, true);
    m_tabs->setWhatsThis(QString::fromLatin1(kPagesWhatsThis));
    m_ok->setWhatsThis(QStringLiteral("OK: every page keeps what you entered, and the sheet closes."));
    m_cancel->setWhatsThis(QStringLiteral("Cancel: the sheet closes and forgets what you entered."));
    m_apply->setWhatsThis(QStringLiteral(
        "Save: every page keeps what you entered and it is written now; the sheet stays open."));
    m_help->setWhatsThis(QStringLiteral("Help: the sheet's last page, Help, explains the sheet."));
    auto* whatsThis = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1), this);
    connect(whatsThis, &QShortcut::activated, this, [] { QWhatsThis::enterWhatsThisMode(); });
}

CPropertySheet::~CPropertySheet() {
    // The pages belong to their owners: take out those still alive (the tab
    // widget drops a page that was destroyed) before the tabs go.
    const QSignalBlocker block(m_tabs);
    for (CPropertyPage* page : m_pages) {
        // OnPageDestroyed leaves a null in the slot of a page that is already gone.
        if (page != nullptr) {
            page->m_pSheet = nullptr;
        }
    }
    // Removing a tab does not change the page's parent, so without setParent(nullptr) the tab
    // widget would delete pages the sheet does not own. Index 0 is taken each time because the
    // remaining tabs move down.
    while (m_tabs->count() > 0) {
        QWidget* page = m_tabs->widget(0);
        m_tabs->removeTab(0);
        page->setParent(nullptr);
    }
}

// The page must not be null. The first page added becomes the active one; on a sheet that is not
// yet visible its controls wait for showEvent.
void CPropertySheet::AddPage(CPropertyPage* page) {
    page->m_pSheet = this;
    // The sheet's help text answers What's This on any of its pages.
    if (const auto* help = dynamic_cast<const CUserHintBasePage*>(page);
        help != nullptr && help->Hint() != nullptr && !help->Hint()->m_strText.empty()) {
        m_tabs->setWhatsThis(QString::fromStdString(Cp1252ToUtf8(help->Hint()->m_strText)));
    }
    m_pages.push_back(page);
    // Adding the first tab makes the tab widget announce index 0. Unblocked, OnTabChanging would
    // take that for a user's switch and make the page while the sheet is still hidden.
    const QSignalBlocker block(m_tabs);
    m_tabs->addTab(page, page->Caption());
    if (m_nActive < 0) {
        m_nActive = 0;
        m_tabs->setCurrentIndex(0);
        if (isVisible()) {
            page->EnsureMade();
            page->OnSetActive();
        }
    }
}

// Takes a page out without destroying it; a page that is not on the sheet is ignored. Unmake lets
// the same page be added and made again later.
void CPropertySheet::RemovePage(CPropertyPage* page) {
    const int index = GetPageIndex(page);
    if (index < 0) {
        return;
    }
    // The tab widget picks a new current tab by itself when one goes. Its signal is held back
    // because m_pages and m_nActive do not match the tabs until the end of this method.
    const QSignalBlocker block(m_tabs);
    m_tabs->removeTab(index);
    page->setParent(nullptr);
    page->hide();
    page->Unmake();
    page->m_pSheet = nullptr;
    m_pages.erase(m_pages.begin() + index);
    if (m_nActive == index) {
        // The page that moves into the gap becomes active, or the new last one. With three pages,
        // removing active page 0 gives min(0, 1) = 0, the former page 1; removing active page 2
        // gives min(2, 1) = 1. An emptied sheet goes back to -1.
        m_nActive = m_pages.empty() ? -1 : std::min(index, GetPageCount() - 1);
        m_tabs->setCurrentIndex(m_nActive);
        if (m_nActive >= 0 && isVisible()) {
            m_pages[static_cast<size_t>(m_nActive)]->EnsureMade();
            m_pages[static_cast<size_t>(m_nActive)]->OnSetActive();
        }
    } else if (m_nActive > index) {
        // The active page itself stays, but its index moved down: with page 2 active, removing
        // page 0 makes it page 1.
        --m_nActive;
    }
}

int CPropertySheet::GetPageIndex(const CPropertyPage* page) const {
    const auto it = std::find(m_pages.begin(), m_pages.end(), page);
    return it == m_pages.end() ? -1 : static_cast<int>(it - m_pages.begin());
}

// Null for a sheet without pages and for a slot whose page was destroyed.
CPropertyPage* CPropertySheet::GetActivePage() const {
    return m_nActive >= 0 ? m_pages[static_cast<size_t>(m_nActive)] : nullptr;
}

// The tab widget emits its signal inside setCurrentIndex, so OnTabChanging has finished before the
// comparison. If the old page refused, m_nActive still holds the old index and the answer is
// false; asking for the page already active answers true.
bool CPropertySheet::SetActivePage(int index) {
    if (index < 0 || index >= GetPageCount()) {
        return false;
    }
    m_tabs->setCurrentIndex(index);
    return m_nActive == index;
}

void CPropertySheet::OnPageDestroyed(CPropertyPage* page) {
    // The tab widget drops the page as its widget part goes, and would
    // announce a tab change to pages no longer whole: the sheet is being taken
    // down, so it stops listening for good.
    m_tabs->blockSignals(true);
    // The slot is emptied, not erased, so the indexes of the other pages and m_nActive stay as
    // they were.
    std::replace(m_pages.begin(), m_pages.end(), page, static_cast<CPropertyPage*>(nullptr));
}

void CPropertySheet::OnTabChanging(int index) {
    // Ignores the sheet's own switch back, a repeat of the active index, and the -1 of a tab
    // widget without tabs.
    if (m_bSwitching || index == m_nActive || index < 0) {
        return;
    }
    CPropertyPage* leaving = GetActivePage();
    // A page whose controls were never made has no value to refuse, so it is not asked.
    if (leaving != nullptr && leaving->IsMade() && !leaving->OnKillActive()) {
        m_bSwitching = true;
        // The tab widget has already moved when the signal comes, so a refusal must move it back.
        // Leaving page 0 for page 2 and being refused sets the tab to 0 again; the nested signal
        // returns at the guard above, and m_nActive was never changed.
        m_tabs->setCurrentIndex(m_nActive);
        m_bSwitching = false;
        return;
    }
    // Set before the hooks run, so a page that asks for the active page in OnSetActive finds
    // itself.
    m_nActive = index;
    CPropertyPage* page = GetActivePage();
    page->EnsureMade();
    page->OnSetActive();
}

void CPropertySheet::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The IsMade test keeps a sheet that is hidden and shown again from activating the same page
    // twice.
    if (CPropertyPage* page = GetActivePage(); page != nullptr && !page->IsMade()) {
        page->EnsureMade();
        page->OnSetActive();
    }
}

// Shared by OK and Save. Only the active page is asked, since a made page that is not active was
// asked when its tab was left. A refusal returns before any OnOK has run, so no page takes its
// values while another holds back.
bool CPropertySheet::RunOk() {
    CPropertyPage* active = GetActivePage();
    if (active != nullptr && active->IsMade() && !active->OnKillActive()) {
        return false;
    }
    // A copy: an OK may take pages out of the sheet.
    const std::vector<CPropertyPage*> pages = m_pages;
    for (CPropertyPage* page : pages) {
        if (page->IsMade()) {
            page->OnOK();
        }
    }
    return true;
}

void CPropertySheet::accept() {
    if (RunOk()) {
        QDialog::accept();
    }
}

// No page can refuse here. Escape and the window's close button also end in this method, as
// QDialog routes both to reject.
void CPropertySheet::reject() {
    for (CPropertyPage* page : m_pages) {
        if (page->IsMade()) {
            page->OnCancel();
        }
    }
    QDialog::reject();
}

void CPropertySheet::OnApply() {
    // The result is not needed: whether the pages agreed or one refused, the sheet stays open.
    RunOk();
}

void CPropertySheet::OnHelp() {
    CMessageBox::Show("Use the help tab in the dialog", windowTitle().toStdString());
}
