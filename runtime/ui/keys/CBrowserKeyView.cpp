#include "runtime/ui/keys/CBrowserKeyView.h"

#include <functional>
#include <string>
#include <utility>

#include <QLabel>

#include "platform/CRootFolder.h"
#include "runtime/keys/e911/E911Pages.h"
#include "widgets/CBrowserFormBase.h"

namespace {

// Where a page is printed when the position has no printer, in the
// program folder.
constexpr std::string_view kPrintFolder = "PrintedPages";

// A browser key's stand-in over its face until the form is made: empty and
// see-through, it tells the key when it is first shown on screen (its
// screen shown), and says why when no form can be made.
class CBrowserKeyFace : public QLabel {
public:
    CBrowserKeyFace(QWidget* parent, std::function<void()> shown)
        : QLabel(parent), m_shown(std::move(shown)) {
        setWordWrap(true);
        setAlignment(Qt::AlignCenter);
        setMargin(4);
    }

protected:
    void showEvent(QShowEvent* event) override {
        QLabel::showEvent(event);
        if (const std::function<void()> shown = std::exchange(m_shown, nullptr)) {
            shown();
        }
    }

private:
    std::function<void()> m_shown;
};

}  // namespace

CBrowserKeyView::~CBrowserKeyView() {
    delete m_pForm.data();
    delete m_pFace.data();
}

int CBrowserKeyView::Setup(int initialValue, QWidget* parentView) {
    CScreenKey::Setup(initialValue, parentView);
    delete m_pForm.data();
    delete m_pFace.data();
    m_pParent = nullptr;
    m_blankPending = false;
    m_formRefused = false;
    if (m_nReady == 0 || parentView == nullptr) {
        return 0;
    }
    m_pParent = parentView;
    auto* face = new CBrowserKeyFace(parentView, [this] { MakeForm(); });
    m_pFace = face;
    const CRect& area = m_up.face;
    face->setGeometry(area.left, area.top, area.Width(), area.Height());
    // Shown at once on a screen that is shown; on a hidden one, with it.
    face->show();
    return 1;
}

bool CBrowserKeyView::MakeForm() {
    if (m_pForm != nullptr) {
        return true;
    }
    if (m_pParent == nullptr || m_formRefused) {
        return false;
    }
    std::string problem;
    m_pForm = CBrowserFormBase::Make(m_pParent, &problem);
    if (m_pForm == nullptr) {
        m_formRefused = true;
        if (m_pFace != nullptr) {
            m_pFace->setText(QString::fromStdString(problem));
            m_pFace->setAutoFillBackground(true);
        }
        return false;
    }
    m_pForm->setObjectName(QString::number(kFormId));
    m_pForm->SetBlankPage(E911Pages::BlankPage());
    m_pForm->SetPrintFolder(CRootFolder::ProgramPath(kPrintFolder));
    m_pForm->SetHideNavigation(m_hideNavigation);
    const CRect& face = m_up.face;
    m_pForm->setGeometry(face.left, face.top, face.Width(), face.Height());
    m_pForm->OnInitialUpdate();
    m_pForm->show();
    // The form stands over the face from now on (it may be made in the
    // face's own show event).
    if (m_pFace != nullptr) {
        m_pFace->deleteLater();
    }
    if (std::exchange(m_blankPending, false)) {
        Navigate(E911Pages::BlankPage().string());
    }
    return true;
}

int CBrowserKeyView::Navigate(std::string_view address) {
    if (address.empty() || m_pParent == nullptr) {
        return 0;
    }
    if (m_pForm == nullptr && !m_formRefused && address == E911Pages::BlankPage().string()) {
        m_blankPending = true;
        return 1;
    }
    m_blankPending = false;
    if (!MakeForm()) {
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
