/*
 * Lets the operator select other positions and sends each of them a start command when Talk goes
 * down and a stop command when it comes up. m_talking ties the two together: it is set once a
 * start has gone out, and a release without it does nothing. Release, hiding and destruction
 * therefore share one ending, which runs once for each talk. The window adapter gives the owning
 * store a plain interface for placing, showing and hiding the dialog.
 */
#include "runtime/ui/dialogs/CIntercomDlg.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

#include "model/OperatorMessageIds.h"
#include "model/cards/CCardDef.h"
#include "platform/Cp1252.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/app/RuntimeGlobals.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/keys/audio/CPosVolStore.h"
#include "runtime/keys/audio/CPositionIntercomHndlr.h"
#include "runtime/keys/core/OperatorMessages.h"
#include "runtime/keys/core/OwnPositionCard.h"
#include "widgets/AddControl.h"
#include "widgets/CDialogUnits.h"
#include "widgets/CPressStateButton.h"

namespace {

class CIntercomWindow final : public CIntercomDialogWindow {
public:
    explicit CIntercomWindow(CPosVolStore& owner) : m_dialog(std::make_unique<CIntercomDlg>(owner)) {
        m_dialog->Create();
    }
    int ScreenWidth() const override { return ScreenSize().width(); }
    int ScreenHeight() const override { return ScreenSize().height(); }
    void ShowAt(int x, int y) override {
        m_dialog->move(x, y);
        m_dialog->show();
        m_dialog->raise();
    }
    void Hide() override { m_dialog->hide(); }

private:
    static QSize ScreenSize() {
        const QScreen* screen = QGuiApplication::primaryScreen();
        // A default QSize is invalid, so without a primary screen the width and height are
        // reported as -1, not 0.
        return screen != nullptr ? screen->size() : QSize();
    }
    std::unique_ptr<CIntercomDlg> m_dialog;
};

}  // namespace

CIntercomDlg::CIntercomDlg(CPosVolStore& owner)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_owner(owner) {
    setObjectName(QString::number(IDD));
    setWindowTitle(QStringLiteral("Position Intercom"));
    const CDialogUnits units(12);
    units.SetUp(*this, 160, 150);
    m_pList = AddControl<QListWidget>(this, "1111");
    units.Place(*m_pList, 7, 7, 90, 136);
    // Each tap toggles one position without a modifier key, and Select All can mark more than one
    // row.
    m_pList->setSelectionMode(QAbstractItemView::MultiSelection);
    const struct {
        const char* id;
        const char* text;
        int y;
    } buttons[] = {
        {"1005", "Select All", 7}, {"1112", "Unselect All", 29}, {"1113", "Talk", 60}, {"1", "Done", 129}};
    for (const auto& b : buttons) {
        // Talk is held until the finger really leaves the screen, wherever
        // it slides meanwhile.
        QPushButton* button = b.y == 60 ? AddControl<CPressStateButton>(this, b.id, QLatin1String(b.text))
                                        : AddControl<QPushButton>(this, b.id, QLatin1String(b.text));
        // The y of 60 also serves as the mark for Talk, choosing both its button class and its
        // height of 40. Moving that button means changing these tests too.
        units.Place(*button, 103, b.y, 50, b.y == 60 ? 40 : 14);
        button->setAutoDefault(false);
        button->setFocusPolicy(Qt::NoFocus);
    }
    // The lookup goes by object name and class, so the ids here must match the table above. A miss
    // would give null, which the next line follows.
    m_pTalk = findChild<CPressStateButton*>(QStringLiteral("1113"));
    m_pTalk->SetOnPress([this](bool pressed) { pressed ? OnTalkPressed() : OnTalkReleased(); });
    connect(findChild<QPushButton*>(QStringLiteral("1005")), &QPushButton::clicked, m_pList,
            &QListWidget::selectAll);
    connect(findChild<QPushButton*>(QStringLiteral("1112")), &QPushButton::clicked, m_pList,
            &QListWidget::clearSelection);
    connect(findChild<QPushButton*>(QStringLiteral("1")), &QPushButton::clicked, this, &CIntercomDlg::accept);

    // Every other position, each new line at the top.
    const uint16_t own = ThePositionState().GetOwnCardIndex();
    for (const auto& [index, card] : TheCardTable().PositionsByIndex()) {
        if (index == own) {
            continue;
        }
        // The index packs two four-bit numbers, and the name is looked up by both: 0x25 gives 2
        // and 5.
        const std::string name =
            TheCardTable().CardNameAt(static_cast<uint16_t>((index >> 4) & 0x0F), index & 0x0F);
        auto* item = new QListWidgetItem(QString::fromStdString(Cp1252ToUtf8(name)));
        // The address travels with the row, so SendIntercom needs no second lookup and the row
        // order is free to differ from the table's.
        item->setData(Qt::UserRole, CardDataAddress(card->m_card));
        m_pList->insertItem(0, item);
    }
}

CIntercomDlg::~CIntercomDlg() {
    // Runs while the list and its selection still exist, since child widgets are destroyed later,
    // by the base class. The owner must also outlive the dialog, as the stop commands go through
    // it.
    OnTalkReleased();
    // The button is released again as the window goes, when this dialog is
    // no more.
    m_pTalk->SetOnPress({});
}

void CIntercomDlg::Create() {
    if (parentWidget() != nullptr) {
        setParent(nullptr, windowFlags());
    }
    setModal(false);
}

void CIntercomDlg::OnTalkPressed() {
    // A repeated press during a talk must not send a second start.
    if (m_talking) {
        return;
    }
    if (m_pList->selectedItems().isEmpty()) {
        ShowOperatorMessage(OperatorMessageId::NoPositionsSelected);
        return;
    }
    if (IsAnyChannelTransmitting() != 0) {
        ShowOperatorMessage(OperatorMessageId::IntercomWhileTransmitting);
        return;
    }
    if (!SendIntercom(1)) {
        return;
    }
    // Set after at least one start has gone out, so a refused or failed press leaves nothing for
    // the release to stop.
    m_talking = true;
    AnnounceIntercomTalk(1);
}

void CIntercomDlg::OnTalkReleased() {
    if (!m_talking) {
        return;
    }
    // Cleared before anything is sent, so a hide or a further release arriving meanwhile returns
    // at once. The end is announced even if no stop could be sent.
    m_talking = false;
    SendIntercom(0);
    AnnounceIntercomTalk(0);
}

// Only sends; announcing the talk is left to the two callers.
bool CIntercomDlg::SendIntercom(int state) {
    if (m_pList->count() == 0 || GetOwnPositionCard() == nullptr) {
        return false;
    }
    bool sent = false;
    for (int row = 0; row < m_pList->count(); ++row) {
        const QListWidgetItem* item = m_pList->item(row);
        if (!item->isSelected()) {
            continue;
        }
        const auto address = static_cast<uint16_t>(item->data(Qt::UserRole).toUInt());
        // Each command is built and sent before the next address is handled. One success is enough
        // for true: with three positions selected and one command built, the talk counts as
        // started.
        if (BuildIntercomTalk(m_owner, address, state)) {
            m_owner.SendCommands();
            sent = true;
        }
    }
    return sent;
}

void CIntercomDlg::accept() {
    m_owner.HideIntercomDlg();
}

void CIntercomDlg::hideEvent(QHideEvent* event) {
    // Catches every way of hiding the window, including the owner's Hide, while Talk is still
    // held.
    OnTalkReleased();
    QDialog::hideEvent(event);
}

void CIntercomDlg::closeEvent(QCloseEvent* event) {
    // The window is not closed here; the request goes to the owner just as Done does.
    event->ignore();
    accept();
}

std::unique_ptr<CIntercomDialogWindow> MakeIntercomWindow(CPosVolStore& owner) {
    return std::make_unique<CIntercomWindow>(owner);
}
