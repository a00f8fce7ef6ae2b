/*
 * Ties the life of a screen's document to its child window. The constructor needs m_doc set before
 * the view is built on it, and closeEvent is where a modified screen may be saved or the close
 * refused.
 */
#include "editor/shell/design/CKelvowinFrame.h"

#include <QCloseEvent>

#include "editor/shell/core/CEditorHost.h"
#include "editor/shell/core/CEditorWindowHost.h"
#include "editor/shell/design/CKelvowinDoc.h"
#include "editor/shell/design/CKelvowinView.h"

CKelvowinFrame::CKelvowinFrame(std::unique_ptr<CKelvowinDoc> doc, QWidget* parent)
    : QMdiSubWindow(parent), m_doc(std::move(doc)), m_view(new CKelvowinView(*m_doc, this)) {
    setObjectName(QStringLiteral("screenFrame"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWidget(m_view);
    setWindowTitle(QString::fromStdString(m_doc->m_strTitleText));
}

CKelvowinFrame::~CKelvowinFrame() {
    // The document and its keys (whose controls are children of the view)
    // go before the view.
    m_doc.reset();
}

void CKelvowinFrame::CloseWithoutQuestion() {
    m_noQuestion = true;
    close();
}

void CKelvowinFrame::closeEvent(QCloseEvent* event) {
    // A second close event is accepted at once, so the question and the removal of the screen
    // title happen one time only.
    if (m_closed) {
        event->accept();
        return;
    }
    if (!m_noQuestion && !m_doc->SaveModified()) {
        event->ignore();
        return;
    }
    m_closed = true;
    m_doc->Editor().Window().RemoveScreenTitle(m_doc->m_strTitleText);
    QMdiSubWindow::closeEvent(event);
}
