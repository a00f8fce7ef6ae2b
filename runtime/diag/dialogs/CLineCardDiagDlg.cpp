/*
 * Lists the cards of one kind, QPL or QTI, and opens a line test for the selected one. The
 * constructor fills the list once from the card table and stores each card's index in its row. A
 * test button goes through SelectedCard, which turns the row back into a card, and then runs the
 * test dialog with this one as parent. The flag m_qpl picks the card type, the captions, the first
 * button's test and whether caller ID is offered.
 */
#include "runtime/diag/dialogs/CLineCardDiagDlg.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTreeWidget>

#include "platform/CMessageBox.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/startup/InitPacketHelpers.h"
#include "runtime/diag/dialogs/CQtiLoopTestDlg.h"
#include "runtime/diag/dialogs/CSideToneTestDlg.h"
#include "runtime/diag/dialogs/CSrcDstTestDlg.h"
#include "runtime/diag/dialogs/DiagTestControls.h"
#include "runtime/diag/dialogs/DiagTexts.h"
#include "widgets/ParentedDialog.h"

namespace {

// Item data of column 0: the card's index in the card table. An index is kept and not a pointer,
// so the card is looked up anew at each button press.
constexpr int kCardRole = Qt::UserRole;

}  // namespace

CLineCardDiagDlg::CLineCardDiagDlg(QWidget* parent, const CDiagDialogServices& services, bool qpl)
    : CDialogBase(IDD, parent), m_services(services), m_qpl(qpl) {
    setWindowTitle(qpl ? QStringLiteral("QPL Diagnostics") : QStringLiteral("QTI Diagnostic Tests"));
    const CDialogUnits units(8);
    units.SetUp(*this, 250, 150);
    AddTestText(this, units, "IDC_PROMPT", "Select a card, then select the test to perform.", 7, 7, 236);
    m_cards = AddControl<QTreeWidget>(this, "1004");
    units.Place(*m_cards, 7, 18, 160, 124);
    m_cards->setRootIsDecorated(false);
    m_cards->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_cards->setHeaderLabels(
        {QStringLiteral("Card Name"), QStringLiteral("Cage/Slot"), QStringLiteral("Status")});
    const int w = QFontMetrics(m_cards->font()).horizontalAdvance(QLatin1Char('M'));
    m_cards->header()->resizeSection(0, 8 * w);
    m_cards->header()->resizeSection(1, 6 * w);
    m_cards->header()->resizeSection(2, 6 * w);
    const int kind = qpl ? kCardTypeQpl : kCardTypeQti;
    for (const auto& [index, card] : m_services.Cards().CardsByIndex()) {
        // An index can be present with no card behind it, hence the null test before the type is
        // read.
        if (card == nullptr || card->GetCardType() != kind) {
            continue;
        }
        // Sixteen slots to a cage, both counted from 0 here and from 1 on screen: index 35 is cage
        // 2, slot 3, and shows as 3/4.
        const int cage = index / 16;
        const int slot = index % 16;
        auto* item =
            new QTreeWidgetItem(m_cards, {QString::fromStdString(m_services.Cards().CardNameAt(
                                              static_cast<uint16_t>(cage), static_cast<uint16_t>(slot))),
                                          QString::fromStdString(FormatDiag("%d/%-02d", cage + 1, slot + 1)),
                                          QString::fromStdString(StatusText(*card))});
        // The tree owns the item, which its constructor has already added as a top-level row.
        item->setData(0, kCardRole, static_cast<int>(index));
    }
    auto* loop =
        AddTestButton(this, units, "1008", qpl ? "Source/Destination Test" : "Loop Start Test", 174, 18, 70);
    auto* sideTone = AddTestButton(this, units, "1292", "Side Tone Test", 174, 38, 70);
    auto* callerId = AddTestButton(this, units, "1009", "Caller I/D Test", 174, 58, 70);
    auto* ok = AddTestButton(this, units, "1", "OK", 174, 128, 70);
    ok->setDefault(true);
    // The button is created for both kinds and hidden for QTI, so its connection below needs no
    // case of its own.
    callerId->setVisible(qpl);
    connect(loop, &QPushButton::clicked, this, [this] {
        // With no card selected, SelectedCard has already shown its message and the click ends
        // here.
        if (CCardDef* card = SelectedCard()) {
            if (m_qpl) {
                CSrcDstTestDlg::Run(this, m_services, *card);
            } else {
                CQtiLoopTestDlg::Run(this, m_services, *card);
            }
        }
    });
    connect(sideTone, &QPushButton::clicked, this, [this] {
        if (CCardDef* card = SelectedCard()) {
            CSideToneTestDlg::Run(this, m_services, *card, false);
        }
    });
    connect(callerId, &QPushButton::clicked, this, [this] {
        if (CCardDef* card = SelectedCard()) {
            CSideToneTestDlg::Run(this, m_services, *card, true);
        }
    });
    connect(ok, &QPushButton::clicked, this, [this] { done(IDOK); });
}

int CLineCardDiagDlg::Run(QWidget* parent, const CDiagDialogServices& services, bool qpl) {
    return CMessageBox::RunModal(IDD, qpl ? "QPL Diagnostics" : "QTI Diagnostic Tests", IDOK, [&] {
        CParentedDialog<CLineCardDiagDlg> dialog(parent, services, qpl);
        return dialog.Exec();
    });
}

// The text is taken when the list is filled; a card that changes state while the dialog is open
// keeps its old text. A state other than ready or off line reads as an error.
std::string CLineCardDiagDlg::StatusText(const CCardDef& card) {
    switch (card.GetCardState()) {
        case CRtCardDef::kCardReady:
            return init_helpers::IsStandbyCard(card) ? "Standby" : "Ready";
        case CRtCardDef::kCardOffLine:
            return "Off Line";
        default:
            return "Error*****";
    }
}

// An empty selection and an index whose card is gone from the table end the same way, with the
// message and null, so callers just test the pointer.
CCardDef* CLineCardDiagDlg::SelectedCard() {
    const QList<QTreeWidgetItem*> selected = m_cards->selectedItems();
    CCardDef* card = selected.isEmpty()
                         ? nullptr
                         : m_services.Cards().GetCard(selected.front()->data(0, kCardRole).toInt());
    if (card == nullptr) {
        CMessageBox::Show(m_qpl ? "Please select a QPL card first" : "Please select a QTI card first",
                          kDiagMessageCaption);
    }
    return card;
}
