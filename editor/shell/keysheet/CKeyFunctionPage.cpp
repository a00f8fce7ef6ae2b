/*
 * Lets the user choose the key's function and edit its texts and comment, acting straight on the
 * sheet's working key. OnInitDialog builds the controls, fills the function list and then calls
 * LoadData, which the sheet calls again after the parameters dialog. A choice in the list goes
 * through OnChooseFunction to the sheet's ReplaceFunction, and the parameters dialog is then
 * queued. Programmatic changes to the controls are shielded so that they are not taken for user
 * edits.
 */
#include "editor/shell/keysheet/CKeyFunctionPage.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/shell/core/CEditorData.h"
#include "editor/shell/keysheet/CKeySetupSheet.h"
#include "model/FunctionTypes.h"
#include "model/cards/CTrcInfo.h"
#include "model/keys/CKelvoKey.h"
#include "platform/Cp1252.h"
#include "widgets/AddControl.h"
#include "widgets/CTextBox.h"

CKeyFunctionPage::CKeyFunctionPage(CKeySetupSheet& sheet)
    : CKeySetupPage(sheet, kTemplateId, QStringLiteral("Function")) {}

void CKeyFunctionPage::OnInitDialog() {
    auto* layout = new QVBoxLayout(this);
    auto* texts = new QGroupBox(QStringLiteral("Button Text and Function"), this);
    auto* form = new QFormLayout(texts);
    MakeTextEdits(texts, false);
    form->addRow(QStringLiteral("Button ON Text "), m_onText);
    form->addRow(QStringLiteral("Button OFF Text "), m_offText);
    m_trcLabel = AddControl<QLabel>(texts, "694", QStringLiteral("Edit name in TRC keying setup dialog"));
    m_trcLabel->hide();
    form->addRow(m_trcLabel);
    m_functions = AddControl<QComboBox>(texts, "194");
    form->addRow(QStringLiteral("Function:  "), m_functions);
    m_edit = AddControl<QPushButton>(texts, "691", QStringLiteral("Edit Function Settings"));
    form->addRow(m_edit);
    layout->addWidget(texts);
    auto* comment = new QGroupBox(QStringLiteral("Comment"), this);
    auto* commentLayout = new QVBoxLayout(comment);
    m_comment = AddControl<CTextBox>(comment, "379");
    commentLayout->addWidget(m_comment);
    layout->addWidget(comment);

    CKelvoKey& key = Key();
    m_nChosenType = key.m_wFunctionTypeId;
    if (key.m_wFunctionTypeId == 0) {
        m_edit->hide();
    }
    // ReplaceFunction sets m_nKeyWordA to 1 and accept() resets it to 0, so a function picked in
    // this session can still be changed, but not after OK.
    if (key.m_wFunctionTypeId == 0 || key.m_nKeyWordA != 0) {
        for (const FunctionNameEntry& entry : EditorFunctionNameList()) {
            if (entry.name != nullptr) {
                m_functions->addItem(QString::fromLatin1(entry.name), entry.id);
            }
        }
    } else {
        // A key that was set up keeps its function: the list offers only it.
        m_functions->addItem(QString::fromStdString(Cp1252ToUtf8(key.GetFunctionName())),
                             key.m_wFunctionTypeId);
    }
    // The key's function by its name, else (a name stored in another
    // spelling, or none) by its type.
    int row = key.GetFunctionName().empty()
                  ? -1
                  : m_functions->findText(QString::fromStdString(Cp1252ToUtf8(key.GetFunctionName())));
    // findText and findData both give -1 when nothing matches; std::max then selects the first
    // entry.
    if (row < 0) {
        row = m_functions->findData(key.m_wFunctionTypeId);
    }
    m_functions->setCurrentIndex(std::max(row, 0));
    // activated fires for user choices, even of the entry already selected, and not for
    // setCurrentIndex above, so filling the list opens no dialog.
    connect(m_functions, &QComboBox::activated, this, &CKeyFunctionPage::OnChooseFunction);
    connect(m_edit, &QPushButton::clicked, this, &CKeyFunctionPage::OnChooseFunction);
    connect(m_comment, &CTextBox::textChanged, this,
            [this] { Key().m_strComment = Utf8ToCp1252(m_comment->toPlainText().toStdString()); });
    // Must be set before LoadData, which returns at once while the page is not initialised.
    m_bInitialised = true;
    LoadData();
    // Queued so that this page finishes its setup before the dialog opens.
    if (m_sheet.m_bOpenFunctionAtStart != 0) {
        QMetaObject::invokeMethod(
            &m_sheet, [this] { m_sheet.OnStartFunctionDialog(); }, Qt::QueuedConnection);
    }
}

void CKeyFunctionPage::LoadData() {
    if (!m_bInitialised) {
        return;
    }
    CKelvoKey& key = Key();
    {
        // Without the blocker, setPlainText would fire textChanged and write the comment back into
        // the key.
        const QSignalBlocker block(m_comment);
        m_comment->setPlainText(QString::fromStdString(Cp1252ToUtf8(key.m_strComment)));
    }
    const std::optional<std::string> trcName = m_sheet.BoundTrcName();
    if (trcName) {
        ShowText(632, *trcName);
        ShowText(633, *trcName);
        // ShowText suppresses the edit handler, so the bound name has to be stored in the key
        // here.
        key.m_onLook.m_strText = *trcName;
        key.m_offLook.m_strText = *trcName;
        m_trcLabel->show();
    } else {
        LoadTexts();
        m_trcLabel->hide();
    }
    m_onText->setEnabled(!trcName);
    m_offText->setEnabled(!trcName);
}

void CKeyFunctionPage::OnChooseFunction() {
    if (m_functions->currentIndex() < 0) {
        return;
    }
    m_nChosenType = static_cast<uint16_t>(m_functions->currentData().toUInt());
    // Choosing the current type again, or pressing the edit button, keeps the function and its
    // settings and just reopens the dialog.
    if (m_nChosenType != Key().m_wFunctionTypeId) {
        m_sheet.ReplaceFunction(m_nChosenType, Utf8ToCp1252(m_functions->currentText().toStdString()));
        // ReplaceFunction refreshes the colour page but not this one, so the new texts and comment
        // are shown here.
        ShowText(633, Key().m_offLook.m_strText);
        ShowText(632, Key().m_onLook.m_strText);
        const QSignalBlocker block(m_comment);
        m_comment->setPlainText(QString::fromStdString(Cp1252ToUtf8(Key().m_strComment)));
    }
    QMetaObject::invokeMethod(
        &m_sheet, [this] { m_sheet.OnStartFunctionDialog(); }, Qt::QueuedConnection);
    m_edit->setVisible(m_nChosenType != 0);
}
