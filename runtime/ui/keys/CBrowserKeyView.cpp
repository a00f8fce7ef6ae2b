#include "runtime/ui/keys/CBrowserKeyView.h"

#include "platform/CRootFolder.h"
#include "runtime/keys/e911/E911Pages.h"
#include "widgets/CBrowserFormBase.h"

namespace {

// Where a page is printed when the position has no printer, in the
// program folder.
constexpr std::string_view kPrintFolder = "PrintedPages";

}  // namespace

CBrowserKeyView::~CBrowserKeyView() {
    delete m_pForm.data();
}

int CBrowserKeyView::Setup(int initialValue, QWidget* parentView) {
    CScreenKey::Setup(initialValue, parentView);
    if (m_nReady == 0 || parentView == nullptr) {
        return 0;
    }
    delete m_pForm.data();
    m_pForm = CBrowserFormBase::Make(parentView);
    if (m_pForm == nullptr) {
        return 0;
    }
    m_pForm->setObjectName(QString::number(kFormId));
    m_pForm->SetBlankPage(E911Pages::BlankPage());
    m_pForm->SetPrintFolder(CRootFolder::ProgramPath(kPrintFolder));
    m_pForm->SetHideNavigation(m_hideNavigation);
    const CRect& face = m_up.face;
    m_pForm->setGeometry(face.left, face.top, face.Width(), face.Height());
    m_pForm->OnInitialUpdate();
    m_pForm->show();
    return 1;
}

int CBrowserKeyView::Navigate(std::string_view address) {
    if (m_pForm == nullptr) {
        return 0;
    }
    // The folder as it is set now: the setting may change while the key lives.
    m_pForm->SetPageFolder(E911Pages::PageFolder());
    return m_pForm->Navigate(address);
}

void CBrowserKeyView::HideNavigationButtons() {
    m_hideNavigation = true;
    if (m_pForm != nullptr) {
        m_pForm->SetHideNavigation(true);
    }
}

CBrowserFormBase* CBrowserKeyView::GetForm() const {
    return m_pForm;
}
