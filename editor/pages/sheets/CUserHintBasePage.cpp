/*
 * Carries a help text from a hint map into a text box and, on an editable page, back into the map
 * and its file on OK. SetHintSource comes before the page is shown, because OnInitDialog fills the
 * box from the page's own copy of the text. The map is held by plain pointer and must live as long
 * as the page can get an OK. The map's text is Cp1252 with CR LF, the box's is Unicode with LF,
 * and ShownText and StoredText convert between them.
 */
#include "editor/pages/sheets/CUserHintBasePage.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "editor/pages/sheets/CPropertySheet.h"
#include "model/hints/CHintInfo.h"
#include "platform/CMessageBox.h"
#include "platform/Cp1252.h"
#include "widgets/AddControl.h"
#include "widgets/CTextBox.h"

namespace {

// Stored texts break lines with CR LF; the edit with LF.
QString ShownText(const std::string& stored) {
    QString text = QString::fromStdString(Cp1252ToUtf8(stored));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

// Expects bare LF, which is what the edit's toPlainText gives: "A\nB" becomes "A\r\nB". Text that
// already had CR LF would end up with a doubled CR.
std::string StoredText(const QString& shown) {
    QString text = shown;
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return Utf8ToCp1252(text.toStdString());
}

}  // namespace

CUserHintBasePage::CUserHintBasePage(int templateId) : CPropertyPage(templateId, QStringLiteral("Help")) {}

void CUserHintBasePage::SetHintSource(uint16_t number, std::unique_ptr<CHintData> hint, CHintInfo* map,
                                      const std::filesystem::path& file) {
    m_nHintNumber = number;
    m_pHint = std::move(hint);
    m_pHintMap = map;
    m_hintFile = file;
    if (m_pHint != nullptr && m_pHintMap != nullptr) {
        // With no entry under the number, the object passed in keeps the text it came with.
        if (const CHintData* stored = m_pHintMap->Find(number)) {
            m_pHint->CopyFrom(*stored);
        }
    }
}

void CUserHintBasePage::OnInitDialog() {
    auto* layout = new QVBoxLayout(this);
    m_edit = AddControl<CTextBox>(this, "1106");
    m_edit->setReadOnly(m_bReadOnly);
    layout->addWidget(m_edit);
    if (m_pHint != nullptr) {
        m_edit->setPlainText(ShownText(m_pHint->m_strText));
    }
    // Puts the cursor at the start with nothing selected, so a long text opens at its top.
    QTextCursor cursor = m_edit->textCursor();
    cursor.clearSelection();
    cursor.movePosition(QTextCursor::Start);
    m_edit->setTextCursor(cursor);
    m_edit->ensureCursorVisible();
}

void CUserHintBasePage::EnableSheetButtons(bool enable) {
    CPropertySheet* sheet = Sheet();
    // On a sheet with a single page there is no other tab to go to, so disabled buttons would
    // never be enabled again by OnKillActive.
    if (sheet == nullptr || sheet->GetPageCount() <= 1) {
        return;
    }
    sheet->OkButton()->setEnabled(enable);
    sheet->CancelButton()->setEnabled(enable);
}

void CUserHintBasePage::OnSetActive() {
    if (m_bReadOnly) {
        EnableSheetButtons(false);
    }
}

// Undoes what OnSetActive did, so the next page finds OK and Cancel usable. It never refuses.
bool CUserHintBasePage::OnKillActive() {
    if (m_bReadOnly) {
        EnableSheetButtons(true);
    }
    return true;
}

void CUserHintBasePage::OnOK() {
    // m_edit is null until the page has been made.
    if (m_bReadOnly || m_pHint == nullptr || m_pHintMap == nullptr || m_edit == nullptr) {
        return;
    }
    m_pHint->m_strText = StoredText(m_edit->toPlainText());
    const bool empty = m_pHint->m_strText.empty();
    // An existing entry is overwritten in place, or erased when the text is empty. A new text goes
    // in as a clone, so the map and the page each own their object. An empty text without an entry
    // changes nothing, yet the file is still written.
    auto it = m_pHintMap->m_hints.find(m_nHintNumber);
    if (it != m_pHintMap->m_hints.end()) {
        if (empty) {
            m_pHintMap->m_hints.erase(it);
        } else {
            it->second->CopyFrom(*m_pHint);
        }
    } else if (!empty) {
        m_pHintMap->m_hints[m_nHintNumber] = m_pHint->Clone();
    }
    // The map has already changed here, so after a failed write it still holds the new text in
    // memory.
    if (!SaveHints(*m_pHintMap, m_hintFile)) {
        const std::string why =
            m_pHintMap->m_bLoadFailed ? " (the file could not be read whole, so it is kept)" : "";
        CMessageBox::Show("The help texts could not be written to " + m_hintFile.string() + why + ".",
                          "Varenta NT", MessageButtons::Ok, MessageIcon::Error);
    }
}
