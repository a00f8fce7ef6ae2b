#include "editor/pages/sheets/CPropertyPage.h"

#include <QLayout>

#include "editor/pages/sheets/CPropertySheet.h"

CPropertyPage::CPropertyPage(int templateId, const QString& caption) : m_caption(caption) {
    setObjectName(QString::number(templateId));
}

CPropertyPage::~CPropertyPage() {
    // A page goes before its sheet while the sheet's owner is taken down.
    if (m_pSheet != nullptr) {
        m_pSheet->OnPageDestroyed(this);
    }
}

void CPropertyPage::EnsureMade() {
    if (m_bMade) {
        return;
    }
    m_bMade = true;
    OnInitDialog();
}

void CPropertyPage::Unmake() {
    m_bMade = false;
    // The controls go with the made state: the next showing makes them anew.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    delete layout();
}
