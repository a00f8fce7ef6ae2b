/*
 * Shows a list of explanation topics and opens the help page of the chosen one. The rows are added
 * in the order of the topic span, so a row number is also an index into it. Run shows the dialog
 * modally, and it stays open after an explanation until it is closed.
 */
#include "runtime/diag/dialogs/CSelectTopicDlg.h"

#include <algorithm>
#include <cstring>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "platform/CMessageBox.h"
#include "platform/Cp1252.h"
#include "runtime/diag/dialogs/CDiagHelpDlg.h"
#include "runtime/diag/dialogs/DiagTexts.h"
#include "widgets/AddControl.h"
#include "widgets/CDialogUnits.h"
#include "widgets/ParentedDialog.h"

SExplanationTopic::SExplanationTopic(std::string_view text, int32_t topicNumber) : number(topicNumber) {
    // Copies at most 79 bytes, so a 100-byte text is cut to 79. The array starts zeroed, which
    // leaves a closing zero in every case.
    std::memcpy(caption, text.data(), std::min(text.size(), kCaptionSize - 1));
}

std::string SExplanationTopic::Caption() const {
    return std::string(caption, strnlen(caption, kCaptionSize));
}

// The span is kept, not copied: the topics must outlive the dialog, because OnExplain reads them
// again.
CSelectTopicDlg::CSelectTopicDlg(QWidget* parent, std::span<const SExplanationTopic> topics)
    : QDialog(parent), m_topics(topics) {
    setObjectName(QString::number(IDD));
    setWindowTitle(QStringLiteral("Select Topic"));
    const CDialogUnits units(8);
    units.SetUp(*this, 240, 130);
    auto* label = AddControl<QLabel>(this, "IDC_TOPIC_LABEL", QStringLiteral("Select Topic For Explanation"));
    units.Place(*label, 7, 7, 160, 9);
    m_list = AddControl<QListWidget>(this, "1012");
    units.Place(*m_list, 7, 18, 170, 105);
    auto* explain = AddControl<QPushButton>(this, "1183", QStringLiteral("Explain"));
    // Without this, Enter would press Explain while it has the focus, instead of OK.
    explain->setAutoDefault(false);
    units.Place(*explain, 184, 18, 50, 15);
    auto* ok = AddControl<QPushButton>(this, "1", QStringLiteral("OK"));
    ok->setDefault(true);
    units.Place(*ok, 184, 38, 50, 15);
    connect(explain, &QPushButton::clicked, this, [this] { OnExplain(); });
    connect(ok, &QPushButton::clicked, this, [this] { done(IDOK); });
    for (const SExplanationTopic& topic : m_topics) {
        m_list->addItem(QString::fromStdString(Cp1252ToUtf8(topic.Caption())));
    }
    if (m_list->count() > 0) {
        m_list->setCurrentRow(0);
    }
}

int CSelectTopicDlg::Run(QWidget* parent, std::span<const SExplanationTopic> topics) {
    return CMessageBox::RunModal(IDD, "Select Topic", IDOK, [&] {
        CParentedDialog<CSelectTopicDlg> dialog(parent, topics);
        return dialog.Exec();
    });
}

void CSelectTopicDlg::OnExplain() {
    const int row = m_list->currentRow();
    // A row can stay current after it was deselected, so the selection is checked as well as the
    // row.
    if (row < 0 || m_list->selectedItems().isEmpty() || static_cast<size_t>(row) >= m_topics.size()) {
        CMessageBox::Show("Please select an item first", kDiagMessageCaption);
        return;
    }
    const SExplanationTopic& topic = m_topics[static_cast<size_t>(row)];
    CDiagHelpDlg::Run(this, CDiagHelpDlg::kTestFailureTopic, topic.number, topic.Caption());
}
