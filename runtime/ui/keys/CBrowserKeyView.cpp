#include "runtime/ui/keys/CBrowserKeyView.h"

#include <QFrame>

#include "runtime/keys/e911/E911Pages.h"
#include "widgets/CBrowserForm.h"

CBrowserKeyView::~CBrowserKeyView() {
    delete m_pForm.data();
}

int CBrowserKeyView::Setup(int initialValue, QWidget* parentView) {
    CScreenKey::Setup(initialValue, parentView);
    if (m_nReady == 0 || parentView == nullptr) {
        return 0;
    }
    delete m_pForm.data();
    m_pForm = new CBrowserForm(parentView);
    m_pForm->setObjectName(QString::number(kFormId));
    m_pForm->SetBlankPage(E911Pages::BlankPage());
    m_pForm->SetHideNavigation(m_hideNavigation);
    const CRect& face = m_up.face;
    m_pForm->setGeometry(face.left, face.top, face.Width(), face.Height());
    m_pForm->OnInitialUpdate();
    m_pForm->show();
    return 1;
}

int CBrowserKeyView::Navigate(std::string_view address) {
    return m_pForm != nullptr ? m_pForm->Navigate(address) : 0;
}

void CBrowserKeyView::HideNavigationButtons() {
    m_hideNavigation = true;
    if (m_pForm != nullptr) {
        m_pForm->SetHideNavigation(true);
    }
}

CBrowserForm* CBrowserKeyView::GetForm() const {
    return m_pForm;
}
