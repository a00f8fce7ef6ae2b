/*
 * Hosts a child widget over the key's face and forwards text operations and paints to it. Setup
 * must come first, since it creates the widget. The other methods test the guarded pointer, which
 * Qt clears if the parent view destroys the widget earlier, and then do nothing.
 */
#include "runtime/ui/keys/CTddFormKey.h"

#include <QRect>
#include <QString>
#include <QWidget>

#include "runtime/ui/tdd/CTddFormView.h"

CTddFormKey::~CTddFormKey() {
    delete m_pForm.data();
}

int CTddFormKey::Setup(int initialValue, QWidget* parentView) {
    CScreenKey::Setup(initialValue, parentView);
    // A repeated Setup keeps the existing form and its texts.
    if (m_nReady != 0 && parentView != nullptr && m_pForm == nullptr) {
        m_pForm = new CTddFormView(parentView);
        m_pForm->setObjectName(QString::number(kFormId));
        m_pForm->setWindowTitle(QStringLiteral("Tdd Form"));
        const CRect& face = m_up.face;
        m_pForm->setGeometry(QRect(face.left, face.top, face.Width(), face.Height()));
        m_pForm->show();
        m_pForm->OnInitialUpdate();
    }
    return m_nReady;
}

void CTddFormKey::Paint(CCanvas* /*canvas*/) {
    if (m_pForm != nullptr) {
        // Only queues a repaint with Qt; the form draws itself, so the canvas goes unused.
        m_pForm->update();
    }
}

void CTddFormKey::AppendReceivedChar(char c) {
    if (m_pForm != nullptr) {
        m_pForm->AppendReceivedChar(c);
    }
}

void CTddFormKey::AppendSentText(std::string_view text) {
    if (m_pForm != nullptr) {
        m_pForm->AppendSentText(text);
    }
}

void CTddFormKey::ClearTexts() {
    if (m_pForm != nullptr) {
        m_pForm->ClearTexts();
    }
}

void CTddFormKey::SetTexts(std::string_view received, std::string_view sent) {
    if (m_pForm != nullptr) {
        m_pForm->SetTexts(received, sent);
    }
}

CTddFormView* CTddFormKey::GetForm() const {
    return m_pForm;
}
