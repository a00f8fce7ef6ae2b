/*
 * Lays a read-only Qt line edit over the key's face and turns the append, chop and clear calls
 * into changes of its text. Setup makes the field. Before that, and once the parent view has
 * deleted it, the text calls do nothing and GetText gives an empty string.
 */
#include "runtime/ui/keys/CEditScreenKey.h"

#include <QLineEdit>

#include "runtime/ui/keys/CReportListKey.h"

CEditScreenKey::~CEditScreenKey() {
    delete m_pEdit.data();
}

int CEditScreenKey::Setup(int initialValue, QWidget* parentView) {
    CScreenKey::Setup(initialValue, parentView);
    if (m_nReady == 0 || parentView == nullptr) {
        return 0;
    }
    // The QPointer turns null when the view deletes the field, so this removes only a field still
    // alive; a repeated Setup thus never stacks two.
    delete m_pEdit.data();
    m_pEdit = new QLineEdit(parentView);
    // The name packs x into the upper 16 bits and y into the lower: x 2, y 5 gives 131077.
    m_pEdit->setObjectName(QString::number((m_nY & 0xFFFF) | (m_nX << 16)));
    m_pEdit->setReadOnly(true);
    m_pEdit->setFocusPolicy(Qt::NoFocus);
    const CRect& face = m_up.face;
    m_pEdit->setGeometry(face.left, face.top, face.Width(), face.Height());
    m_pEdit->show();
    return 1;
}

void CEditScreenKey::DrawCaption(int /*band*/, CKeyLook* /*look*/, CCanvas* /*canvas*/) {}

void CEditScreenKey::AppendText(std::string_view text) {
    if (m_pEdit == nullptr) {
        return;
    }
    m_pEdit->setText(m_pEdit->text() + CReportListKey::ToQt(text));
    m_pEdit->end(false);
}

void CEditScreenKey::DeleteLastChars(int n) {
    if (m_pEdit == nullptr || n < 0) {
        return;
    }
    if (n > 0) {
        QString text = m_pEdit->text();
        // A count beyond the text's length empties it.
        text.chop(n);
        m_pEdit->setText(text);
    }
    // Either way the end of the text is brought into view.
    m_pEdit->end(false);
}

void CEditScreenKey::ClearText() {
    if (m_pEdit != nullptr) {
        m_pEdit->clear();
    }
}

std::string CEditScreenKey::GetText() const {
    return m_pEdit != nullptr ? CReportListKey::FromQt(m_pEdit->text()) : std::string();
}

QLineEdit* CEditScreenKey::GetEdit() const {
    return m_pEdit;
}
