/*
 * Keeps the ON and OFF text edits of a page in step with the working key. User edits pass through
 * OnTextEdited to the sheet, which stores and spreads them; LoadTexts and ShowText go the other
 * way, with m_bLoading set so that they cause no echo. MakeTextEdits must run first, as the
 * loading methods do nothing for an edit that is still null.
 */
#include "editor/shell/keysheet/CKeySetupPage.h"

#include "editor/pages/engine/PageText.h"
#include "editor/shell/keysheet/CKeySetupSheet.h"
#include "model/keys/CKelvoKey.h"
#include "platform/Cp1252.h"
#include "widgets/AddControl.h"
#include "widgets/CTextBox.h"

namespace {}  // namespace

CKeySetupPage::CKeySetupPage(CKeySetupSheet& sheet, int templateId, const QString& caption)
    : CPropertyPage(templateId, caption), m_sheet(sheet) {}

CKelvoKey& CKeySetupPage::Key() const {
    return m_sheet.m_key;
}

void CKeySetupPage::MakeTextEdits(QWidget* parent, bool oneLine) {
    m_onText = AddControl<CTextBox>(parent, "632");
    m_offText = AddControl<CTextBox>(parent, "633");
    for (CTextBox* edit : {m_onText, m_offText}) {
        // Room for one or two text lines, plus 12 pixels.
        edit->setMaximumHeight(edit->fontMetrics().lineSpacing() * (oneLine ? 1 : 2) + 12);
        edit->setLineWrapMode(CTextBox::NoWrap);
    }
    connect(m_offText, &CTextBox::textChanged, this, [this] { OnTextEdited(633); });
    connect(m_onText, &CTextBox::textChanged, this, [this] { OnTextEdited(632); });
}

void CKeySetupPage::LoadTexts() {
    if (m_offText == nullptr) {
        return;
    }
    // setPlainText emits textChanged synchronously, so the flag has to span both calls.
    m_bLoading = true;
    m_offText->setPlainText(ShownText(Key().m_offLook.m_strText));
    m_onText->setPlainText(ShownText(Key().m_onLook.m_strText));
    m_bLoading = false;
}

void CKeySetupPage::ShowText(int editId, const std::string& text) {
    CTextBox* edit = editId == 633 ? m_offText : m_onText;
    if (edit == nullptr) {
        return;
    }
    m_bLoading = true;
    edit->setPlainText(ShownText(text));
    QTextCursor cursor = edit->textCursor();
    cursor.movePosition(QTextCursor::Start);
    edit->setTextCursor(cursor);
    m_bLoading = false;
}

void CKeySetupPage::OnTextEdited(int editId) {
    if (m_bLoading) {
        return;
    }
    CTextBox* edit = editId == 633 ? m_offText : m_onText;
    QString text = edit->toPlainText();
    // A paste that makes 205 characters is cut to 200; the caret goes to the end because
    // setPlainText puts it at the start.
    if (text.size() > kMaxText) {
        // The edit holds no more than a key can store.
        text.truncate(kMaxText);
        m_bLoading = true;
        edit->setPlainText(text);
        edit->moveCursor(QTextCursor::End);
        m_bLoading = false;
    }
    // The edit separates lines with a bare line feed, while the key receives CR LF.
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    m_sheet.OnTextChanged(this, editId, Utf8ToCp1252(text.toStdString()));
}
