/*
 * Sends the configuration to other positions as one archive. Opening fills the list and asks the
 * positions, one at a time, for their file times. Start builds the archive and takes the chosen
 * positions in turn through sending, verifying and expanding. Answers come in as events that
 * OnDiagMessage sorts, while one timer bounds both the wait for a query answer and the expansion.
 * m_runState decides which answers and ticks count; m_queryRow or m_currentTarget says which
 * position they concern. Close, not the destructor, puts the saved diagnostic settings back.
 */
#include "runtime/diag/dialogs/CProgramFileXferDlg.h"

#include <algorithm>
#include <cstring>
#include <system_error>

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

#include "model/CardOpcodes.h"
#include "platform/CMessageBox.h"
#include "platform/CRootFolder.h"
#include "platform/ConfigZip.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CRtPicInfo.h"
#include "runtime/core/device/CPacketSender.h"
#include "runtime/diag/bkgnd/CBkGndFileExchange.h"
#include "runtime/diag/bkgnd/CDiagWindowEvent.h"
#include "runtime/diag/dialogs/DiagTexts.h"
#include "widgets/AddControl.h"
#include "widgets/CDialogUnits.h"
#include "widgets/ParentedDialog.h"

namespace fs = std::filesystem;

namespace {

using Diag = CBkGndFileExchange;

// Item data of the name column: the address of the position's CRtPicInfo as an integer. The row
// does not own the object, which must outlive it; PicOf turns the number back into a pointer.
constexpr int kPicRole = Qt::UserRole;
constexpr const char* kTimeFormat = "%m/%d/%y %H:%M:%S";
// Payload size of the expand request, which carries the archive's path.
constexpr size_t kExpandPathSize = 128;

// The busy controls: disabled while querying or sending.
constexpr std::array<const char*, 5> kBusyControls{"1053", "1008", "1009", "1285", "1290"};

// The "Xfer Status" of a position that could not expand the archive, by the
// reason it gave: what the archive passed, or a plain error for a fault of
// its disk or no reason at all.
const char* ExpansionFailureText(uintptr_t reason) {
    switch (reason) {
        case kZipRefused:
            return "Refused";
        case kZipTooMany:
            return "Too Many Files";
        case kZipTooLarge:
            return "File Too Large";
        case kZipTooLargeInAll:
            return "Too Large";
        case kZipTooDeep:
            return "Too Deep";
        case kZipDamaged:
            return "Damaged";
        default:
            return "Error";
    }
}

QString TimeText(uint32_t time) {
    return QString::fromStdString(CTime(static_cast<time_t>(time)).Format(kTimeFormat));
}

QLineEdit* AddReadOnlyEdit(QWidget* dialog, const CDialogUnits& units, const char* id, int x, int y, int cx) {
    auto* edit = AddControl<QLineEdit>(dialog, id);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    units.Place(*edit, x, y, cx, 12);
    return edit;
}

void AddLabel(QWidget* dialog, const CDialogUnits& units, const char* id, const char* text, int x, int y,
              int cx) {
    auto* label = AddControl<QLabel>(dialog, id, QString::fromLatin1(text));
    // Callers give a label and its edit the same y. The edit is 12 units high and the label 9, so
    // 2 units down sets the label within it: for y 164 the edit covers 164 to 176 and the label
    // 166 to 175.
    units.Place(*label, x, y + 2, cx, 9);
}

}  // namespace

CProgramFileXferDlg::CProgramFileXferDlg(QWidget* parent, const CDiagDialogServices& services)
    : CDialogBase(IDD, parent), m_services(services) {
    setWindowTitle(QStringLiteral("Programming File Transfer"));
    BuildControls();
    m_timer.setInterval(kTimerMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { OnTimer(); });
    m_restart->setChecked(true);
    // Kept before anything else: closing puts them back, even after an
    // opening in Demo Mode that went no further.
    m_savedSettings = m_services.State().GetDiagSettings();
    if (m_services.IsDemoMode()) {
        return;
    }
    // The own position must be found first, because FillPositions leaves it out by way of
    // m_ownPic. FillPositions may already send the first query; the answer is taken in event().
    FillThisPosition();
    FillPositions();
}

CProgramFileXferDlg::~CProgramFileXferDlg() {
    m_timer.stop();
    // Close has already withdrawn the window. A dialog destroyed without it must do so here, or
    // the diagnostics would keep a pointer to a dead window.
    if (!m_closed) {
        m_services.Diagnostics().SetExchangeWindow(nullptr);
    }
}

int CProgramFileXferDlg::Run(QWidget* parent, const CDiagDialogServices& services) {
    return CMessageBox::RunModal(IDD, "Programming File Transfer", IDOK, [&] {
        CParentedDialog<CProgramFileXferDlg> dialog(parent, services);
        return dialog.Exec();
    });
}

void CProgramFileXferDlg::BuildControls() {
    const CDialogUnits units(8);
    units.SetUp(*this, 340, 262);

    m_list = AddControl<QTreeWidget>(this, "1004");
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::MultiSelection);
    m_list->setAllColumnsShowFocus(true);
    m_list->setHeaderLabels({QStringLiteral("Position Name"), QStringLiteral("QEL File Time"),
                             QStringLiteral("Newest Screen Time"), QStringLiteral("Status"),
                             QStringLiteral("Xfer Status")});
    units.Place(*m_list, 7, 7, 326, 104);
    // Column widths in widths of the letter "M" of the list's font; a column
    // is widened where that font's digits (a time) or its caption need more
    // room, so that they show whole.
    const QFontMetrics metrics(m_list->font());
    const int m = std::max(1, metrics.horizontalAdvance(QLatin1Char('M')));
    const int timeWidth = metrics.horizontalAdvance(QStringLiteral("00/00/00 00:00:00")) + m;
    const std::array<int, 5> widths{12, 10, 10, 8, 8};
    for (int column = 0; column < static_cast<int>(widths.size()); ++column) {
        int width = widths[static_cast<size_t>(column)] * m;
        if (column == kColQelTime || column == kColScreenTime) {
            width = std::max(width, timeWidth);
        }
        const QString caption = m_list->headerItem()->text(column);
        width = std::max(width, m_list->header()->fontMetrics().horizontalAdvance(caption) + m);
        m_list->header()->resizeSection(column, width);
    }

    auto button = [&](const char* id, const char* caption, int x, int y, int cx) {
        auto* b = AddControl<QPushButton>(this, id, QString::fromLatin1(caption));
        // Keeps Enter from pressing whichever of these buttons has the focus.
        b->setAutoDefault(false);
        units.Place(*b, x, y, cx, 15);
        return b;
    };
    connect(button("1053", "Select All", 7, 115, 60), &QPushButton::clicked, this,
            [this] { m_list->selectAll(); });
    connect(button("1008", "Clear All", 71, 115, 60), &QPushButton::clicked, this,
            [this] { m_list->clearSelection(); });
    m_restart = AddControl<QCheckBox>(this, "1009", QStringLiteral("Restart Positions After Transfer"));
    units.Place(*m_restart, 140, 117, 130, 12);
    connect(button("1290", "Restart Selected Positions", 7, 134, 124), &QPushButton::clicked, this,
            [this] { OnRestartSelected(); });

    auto* own = AddControl<QGroupBox>(this, "IDC_THIS_POSITION", QStringLiteral("This Position"));
    units.Place(*own, 7, 153, 160, 74);
    AddLabel(this, units, "IDC_LABEL_1286", "Name", 13, 164, 50);
    AddReadOnlyEdit(this, units, "1286", 70, 164, 91);
    AddLabel(this, units, "IDC_LABEL_1287", "QEL File Time", 13, 179, 55);
    AddReadOnlyEdit(this, units, "1287", 70, 179, 91);
    AddLabel(this, units, "IDC_LABEL_1291", "Newest Screen", 13, 194, 55);
    AddReadOnlyEdit(this, units, "1291", 70, 194, 91);
    AddLabel(this, units, "IDC_LABEL_1288", "SCP", 13, 209, 50);
    AddReadOnlyEdit(this, units, "1288", 70, 209, 40);

    m_progressGroup = AddControl<QGroupBox>(this, "1289", QStringLiteral("Transfer Progress"));
    units.Place(*m_progressGroup, 173, 134, 160, 93);
    AddLabel(this, units, "IDC_LABEL_1218", "Position", 179, 145, 35);
    m_positionName = AddReadOnlyEdit(this, units, "1218", 216, 145, 111);
    AddLabel(this, units, "IDC_LABEL_1005", "Number", 179, 160, 35);
    m_current = AddReadOnlyEdit(this, units, "1005", 216, 160, 30);
    AddLabel(this, units, "IDC_LABEL_1007", "of", 252, 160, 12);
    m_count = AddReadOnlyEdit(this, units, "1007", 266, 160, 30);
    m_progress = AddControl<QProgressBar>(this, "1282");
    m_progress->setTextVisible(false);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    units.Place(*m_progress, 179, 178, 148, 12);
    m_status = AddControl<QLabel>(this, "1284");
    units.Place(*m_status, 179, 196, 148, 24);
    m_status->setWordWrap(true);

    connect(button("1285", "Start", 210, 238, 56), &QPushButton::clicked, this, [this] { OnStart(); });
    m_cancel = button("2", "OK", 277, 238, 56);
    // One button serves as OK and Cancel: SetBusy swaps its caption and reject() works out from
    // m_runState what the click means. As the default button it also gets Enter, so Enter does not
    // start a transfer.
    m_cancel->setDefault(true);
    connect(m_cancel, &QPushButton::clicked, this, [this] { reject(); });
}

void CProgramFileXferDlg::FillThisPosition() {
    CPositionState& state = m_services.State();
    CCardTable& cards = m_services.Cards();
    const auto found = cards.PositionsByIndex().find(state.GetOwnCardIndex());
    // Stays null when the own index is missing from the table or its entry is not a CRtPicInfo;
    // the name field is then left blank, and IsOwnPic still works by comparing the index.
    m_ownPic = found != cards.PositionsByIndex().end() ? dynamic_cast<CRtPicInfo*>(found->second) : nullptr;
    auto set = [this](const char* id, const QString& text) {
        findChild<QLineEdit*>(QLatin1String(id))->setText(text);
    };
    if (m_ownPic != nullptr) {
        set("1286", QString::fromStdString(cards.GetCardNameByData(m_ownPic->m_card)));
    }
    set("1287", QString::fromStdString(state.GetQelmapTime().Format(kTimeFormat)));
    set("1291", QString::fromStdString(state.GetNewestScreenTime().Format(kTimeFormat)));
    // The permanent role is asked first, so a position that reports both shows "Yes".
    const char* scp = state.IsScp() != 0 ? "Yes" : state.IsTemporaryScp() != 0 ? "TSCP" : "No";
    set("1288", QString::fromLatin1(scp));
}

// Adds a row for each position but the own one, and starts the query when at least one can be
// asked.
void CProgramFileXferDlg::FillPositions() {
    CCardTable& cards = m_services.Cards();
    const bool acting = m_services.IsActingScp();
    int toQuery = 0;
    for (const auto& [index, card] : cards.PositionsByIndex()) {
        auto* pic = dynamic_cast<CRtPicInfo*>(card);
        if (pic == nullptr || IsOwnPic(pic)) {
            continue;
        }
        const bool ready = pic->IsReady() != 0;
        auto* row = new QTreeWidgetItem;
        row->setText(kColName, QString::fromStdString(cards.GetCardNameByData(pic->m_card)));
        row->setText(kColStatus, ready ? QStringLiteral("Ready") : QStringLiteral("Off Line"));
        row->setData(kColName, kPicRole, QVariant::fromValue(reinterpret_cast<quintptr>(pic)));
        // Inserting at the top puts the rows in the reverse of the table's order. Later code
        // therefore works with row positions and the stored pointer, never with the table's order.
        m_list->insertTopLevelItem(0, row);
        // Must match the test in NextRowToQuery, since the count becomes the range of the progress
        // bar. An acting SCP asks just the ready positions; otherwise the off line ones are asked
        // too, and an answer makes them ready.
        if (ready || !acting) {
            ++toQuery;
        }
    }
    m_targets.clear();
    m_status->clear();
    if (toQuery > 0) {
        m_runState = kQuerying;
        StartQuery(toQuery);
    }
}

CRtPicInfo* CProgramFileXferDlg::PicOf(const QTreeWidgetItem* row) {
    return row == nullptr ? nullptr
                          : reinterpret_cast<CRtPicInfo*>(row->data(kColName, kPicRole).value<quintptr>());
}

// Compares the low 12 bits of the index, as do the other address tests here: 0x1023 and 0x0023
// count as the same position. The pointer test settles it when m_ownPic is known.
bool CProgramFileXferDlg::IsOwnPic(const CRtPicInfo* pic) const {
    return pic != nullptr &&
           (pic == m_ownPic || (pic->m_card.CardIndex() & 0x0FFF) == m_services.State().GetOwnCardIndex());
}

// Each id in kBusyControls must name a control BuildControls has made, as the found pointer is
// used unchecked. The list is not among them, so the selection can still change during a transfer.
void CProgramFileXferDlg::SetBusy(bool busy) {
    for (const char* id : kBusyControls) {
        findChild<QWidget*>(QLatin1String(id))->setEnabled(!busy);
    }
    m_cancel->setText(busy ? QStringLiteral("Cancel") : QStringLiteral("OK"));
}

// ---- Asking the positions for their configuration times ----

QTreeWidgetItem* CProgramFileXferDlg::NextRowToQuery(int after) const {
    // Searches the rows below the given one, so -1 starts at the top. Null means that no row is
    // left and the query is over.
    const bool acting = m_services.IsActingScp();
    for (int row = after + 1; row < m_list->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = m_list->topLevelItem(row);
        const CRtPicInfo* pic = PicOf(item);
        if (pic == nullptr || IsOwnPic(pic)) {
            continue;
        }
        if (!acting || pic->IsReady() != 0) {
            return item;
        }
    }
    return nullptr;
}

void CProgramFileXferDlg::StartQuery(int count) {
    SetBusy(true);
    // Registered before the first request goes out, so that its answer has a window to go to.
    // FinishQuery withdraws it again.
    m_services.Diagnostics().SetExchangeWindow(this);
    m_queryRow = NextRowToQuery(-1);
    if (m_queryRow == nullptr) {
        FinishQuery();
        return;
    }
    m_queried = 0;
    m_progress->setRange(0, count);
    m_progress->setValue(0);
    m_progressGroup->setTitle(QStringLiteral("Querying Positions"));
    QueryNext();
}

void CProgramFileXferDlg::QueryNext() {
    // Sends one request and waits; the next goes out after an answer or a timeout. m_queryRow must
    // not be null here. The tick count starts at 0 for each position, giving each the full waiting
    // time.
    ++m_queried;
    m_progress->setValue(std::min(m_queried, m_progress->maximum()));
    m_positionName->setText(m_queryRow->text(kColName));
    const CRtPicInfo* pic = PicOf(m_queryRow);
    m_services.Send(OwnCardPacket(static_cast<uint16_t>(pic->m_card.CardIndex()), CardOp::PositionPoll,
                                  CardSub::PositionPoll::ProgramInfoRequest, 0));
    m_queryTickCount = 0;
    m_timer.start();
}

void CProgramFileXferDlg::OnProgramInfo(uint16_t source) {
    // Drops answers that do not belong to the row being asked, such as a late one from a position
    // already given up; taking it would put the times into the wrong row and skip a position.
    if (m_runState != kQuerying || m_queryRow == nullptr) {
        return;
    }
    CRtPicInfo* pic = PicOf(m_queryRow);
    if ((pic->m_card.CardIndex() & 0x0FFF) != (source & 0x0FFF)) {
        return;
    }
    uint32_t mapTime = 0;
    uint32_t scp = 0;
    uint32_t temporaryScp = 0;
    uint32_t screenTime = 0;
    // The message carries just the sender's address; the times are read from the position's own
    // object.
    pic->GetProgramFileInfo(mapTime, scp, temporaryScp, screenTime);
    m_queryRow->setText(kColQelTime, TimeText(mapTime));
    m_queryRow->setText(kColScreenTime, TimeText(screenTime));
    m_queryRow->setText(kColStatus, QStringLiteral("Ready"));
    // A position that answers is on line, whatever the table said before. TakeTargets looks at
    // this flag and not at the row's text.
    pic->SetReady(1);
    m_timer.stop();
    m_queryRow = NextRowToQuery(m_list->indexOfTopLevelItem(m_queryRow));
    if (m_queryRow != nullptr) {
        QueryNext();
    } else {
        FinishQuery();
    }
}

// Reached when no row is left, whether the last one answered or timed out. The bar returns to
// percent, the scale a transfer uses.
void CProgramFileXferDlg::FinishQuery() {
    m_timer.stop();
    m_queryRow = nullptr;
    m_runState = kIdle;
    m_progressGroup->setTitle(QStringLiteral("Transfer Progress"));
    m_current->setText(QStringLiteral("0"));
    m_count->setText(QStringLiteral("0"));
    m_positionName->clear();
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_services.Diagnostics().SetExchangeWindow(nullptr);
    SetBusy(false);
}

// ---- Sending ----

bool CProgramFileXferDlg::TakeTargets() {
    m_targets.clear();
    bool anySelected = false;
    // Every selected row counts, however many the rack holds.
    for (int row = 0; row < m_list->topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = m_list->topLevelItem(row);
        if (!item->isSelected()) {
            continue;
        }
        anySelected = true;
        const CRtPicInfo* pic = PicOf(item);
        // Selected positions that are off line are passed over without a message as long as one is
        // ready: three selected with one off line give two targets. Address and row are noted now,
        // so a selection changed later does not alter the run.
        if (pic != nullptr && pic->IsReady() != 0) {
            m_targets.push_back({static_cast<uint16_t>(pic->m_card.CardIndex()), item});
        }
    }
    if (!anySelected) {
        CMessageBox::Show("No positions selected.", kDiagMessageCaption);
        return false;
    }
    if (m_targets.empty()) {
        CMessageBox::Show("None of the selected positions are on line", kDiagMessageCaption);
        return false;
    }
    return true;
}

fs::path CProgramFileXferDlg::ArchivePath() const {
    return CRootFolder::Get() / kArchiveName;
}

bool CProgramFileXferDlg::BuildZip() {
    std::error_code error;
    // The old archive goes first, so a failed build cannot leave it behind to be taken for the new
    // one. The error is ignored because there may be no file to remove.
    fs::remove(ArchivePath(), error);
    SZipRefusal refusal;
    if (ZipConfig(ArchivePath(), &refusal) == kZipOk) {
        return true;
    }
    // A configuration that no position would take is not sent; the reason
    // names the bound it passes and the file concerned.
    std::string text = "Error: Unable to build compressed file for transfer to positions";
    if (refusal.result != kZipOk) {
        text += "\nNothing was sent: " + DescribeZipRefusal(refusal) + ".";
    }
    CMessageBox::Show(text, kDiagMessageCaption);
    return false;
}

bool CProgramFileXferDlg::ArchiveFitsAPosition() const {
    std::error_code error;
    const uint64_t size = fs::file_size(ArchivePath(), error);
    // A size equal to the limit still fits. If the size cannot be read, this check does not stop
    // the transfer.
    if (error || size <= Diag::kMaxArchiveBytes) {
        return true;
    }
    CMessageBox::Show("Error: The compressed file (" + ZipBoundsAmount(size) +
                          " bytes) is larger than a position accepts (" +
                          ZipBoundsAmount(Diag::kMaxArchiveBytes) + " bytes)",
                      kDiagMessageCaption);
    return false;
}

// The targets are checked before the tests are stopped or anything is built, so a Start without
// usable positions changes nothing. The archive is built once per dialog: after m_built is set, a
// further Start sends the same file again, though its size is checked each time.
void CProgramFileXferDlg::OnStart() {
    if (m_services.IsDemoMode()) {
        CMessageBox::Show("Currently in Demo Mode, cannot transfer data to positions", kDiagMessageCaption);
        return;
    }
    if (!TakeTargets()) {
        return;
    }
    if (!m_built) {
        // Every position's card tests stop while the files travel. After a
        // build that failed they are stopped already: the settings kept are
        // still those of before the first try.
        const auto settings = m_services.StopTestsEverywhere();
        if (!m_testsStopped) {
            m_savedSettings = settings;
            m_testsStopped = true;
        }
        m_status->setText(QStringLiteral("Building compressed file"));
        if (!BuildZip()) {
            m_status->clear();
            return;
        }
        m_built = true;
    }
    // Files that do not compress make an archive larger than their total by
    // its headers; no position would answer the offer of it.
    if (!ArchiveFitsAPosition()) {
        m_status->clear();
        return;
    }
    // Set before SendTo, because OnDiagMessage drops transfer messages in any other state.
    m_runState = kTransferring;
    m_status->setText(QStringLiteral("Transfer in progress"));
    m_current->setText(QStringLiteral("1"));
    m_count->setText(QString::number(m_targets.size()));
    m_currentTarget = 0;
    SendTo(0);
    SetBusy(true);
}

void CProgramFileXferDlg::SendTo(size_t target) {
    // Clears what the previous target left behind, so its expansion state does not carry over into
    // this sending. The dialog passes itself along as the window for the messages that follow.
    m_expanding = false;
    m_expandCount = 0;
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_services.Diagnostics().StartFileSend(ArchivePath(), m_targets[target].address, this);
    m_positionName->setText(m_targets[target].row->text(kColName));
}

// Runs after a target has ended in whatever way, its row status already set. With three targets,
// index 0 moves to 1 and the field shows 2; at index 2 the test 3 < 3 fails and the run is closed.
void CProgramFileXferDlg::NextTarget() {
    m_timer.stop();
    m_expanding = false;
    m_expandCount = 0;
    if (m_currentTarget + 1 < m_targets.size()) {
        ++m_currentTarget;
        m_current->setText(QString::number(m_currentTarget + 1));
        SendTo(m_currentTarget);
        m_status->setText(QStringLiteral("Transfer in progress"));
        return;
    }
    // From here on, late transfer messages are ignored.
    m_runState = kIdle;
    m_positionName->clear();
    m_current->setText(QStringLiteral("0"));
    m_count->setText(QStringLiteral("0"));
    if (m_restart->isChecked()) {
        m_status->setText(QStringLiteral("Restarting positions"));
        // Only a position that took the files is restarted; one whose
        // transfer failed or was cancelled keeps what its row says.
        for (const STarget& target : m_targets) {
            // The visible text doubles as the record of success: it must stay the same word that
            // OnDiagMessage writes for kMsgArchiveExpanded, or no position would be restarted.
            if (target.row->text(kColXfer) == QLatin1String("Complete")) {
                SendRestart(target);
            }
        }
    }
    m_status->setText(QStringLiteral("All positions complete"));
    SetBusy(false);
    m_progress->setValue(0);
}

void CProgramFileXferDlg::SendRestart(const STarget& target) {
    m_services.Send(OwnCardPacket(target.address, CardOp::RemoteRestart, CardSub::RemoteRestart::Request, 0));
    SetXferStatus(target.row, "Restarted");
}

// The bounds test comes first, so an empty target list gives false and no element is read.
bool CProgramFileXferDlg::IsCurrentTarget(intptr_t address) const {
    return m_currentTarget < m_targets.size() &&
           (m_targets[m_currentTarget].address & 0x0FFF) == (static_cast<uint16_t>(address) & 0x0FFF);
}

void CProgramFileXferDlg::SetXferStatus(QTreeWidgetItem* row, const char* text) {
    if (row != nullptr) {
        row->setText(kColXfer, QString::fromLatin1(text));
    }
}

void CProgramFileXferDlg::OnRestartSelected() {
    if (!TakeTargets()) {
        return;
    }
    if (CMessageBox::Show("Are you sure that you want to restart the selected positions?",
                          kDiagMessageCaption, MessageButtons::YesNo, MessageIcon::Question) != IDYES) {
        // After a No the targets are dropped, so no list remains from a restart that was not
        // carried out.
        m_targets.clear();
        return;
    }
    SetBusy(true);
    // The requests go out without waiting for answers. Each row says "Restarted" until a
    // kMsgRestartAcknowledged from that position changes it to "Complete".
    for (const STarget& target : m_targets) {
        SendRestart(target);
    }
    SetBusy(false);
}

// ---- What the background diagnostics tell ----

bool CProgramFileXferDlg::event(QEvent* event) {
    // From gives null for other events, which go on to the base class.
    if (const CDiagWindowEvent* message = CDiagWindowEvent::From(event)) {
        OnDiagMessage(message->Message(), message->WParam(), message->LParam());
        return true;
    }
    return CDialogBase::event(event);
}

// lParam is the address of the position concerned. wParam depends on the message: the percentage
// for progress, the reason code for a failed expansion. After Close nothing is handled any more,
// even if events are still queued.
void CProgramFileXferDlg::OnDiagMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (m_closed) {
        return;
    }
    if (message == Diag::kMsgProgramInfo) {
        OnProgramInfo(static_cast<uint16_t>(lParam));
        return;
    }
    if (message == Diag::kMsgRestartAcknowledged) {
        // Handled whatever the run state and matched against all rows, since restarts are also
        // sent outside a transfer.
        for (int row = 0; row < m_list->topLevelItemCount(); ++row) {
            QTreeWidgetItem* item = m_list->topLevelItem(row);
            const CRtPicInfo* pic = PicOf(item);
            if (pic != nullptr && (pic->m_card.CardIndex() & 0x0FFF) == (lParam & 0x0FFF)) {
                SetXferStatus(item, "Complete");
            }
        }
        return;
    }
    // The rest speak of the current target's transfer.
    if (m_runState != kTransferring || !IsCurrentTarget(lParam)) {
        return;
    }
    QTreeWidgetItem* row = m_targets[m_currentTarget].row;
    switch (message) {
        case Diag::kMsgTransferProgress:
            // Limited to 100 before the cast, so a large unsigned value cannot turn into a
            // negative int.
            m_progress->setValue(static_cast<int>(std::min<uintptr_t>(wParam, 100)));
            break;
        case Diag::kMsgTransferVerified: {
            CCardPacket expand = OwnCardPacket(m_targets[m_currentTarget].address, CardOp::ExpandArchive,
                                               CardSub::ExpandArchive::Expand, kExpandPathSize);
            // At most 127 characters are written, leaving the last of the 128 payload bytes free.
            // A longer path is cut off.
            const std::string path = ArchivePath().string().substr(0, kExpandPathSize - 1);
            for (size_t i = 0; i < path.size(); ++i) {
                expand.PutByte(i, static_cast<uint8_t>(path[i]));
            }
            m_services.Send(expand);
            m_status->setText(QStringLiteral("Expanding compressed file"));
            // The bar changes its scale from percent to the expansion count; SendTo sets it back
            // to percent for the next target.
            m_progress->setRange(0, kExpandLimit);
            m_progress->setValue(0);
            m_expanding = true;
            m_expandCount = 0;
            m_timer.start();
            break;
        }
        case Diag::kMsgTransferFailed:
            SetXferStatus(row, "Error");
            NextTarget();
            break;
        case Diag::kMsgArchiveExpanded:
            SetXferStatus(row, "Complete");
            NextTarget();
            break;
        case Diag::kMsgExpansionFailed:
            // Counts just while an expansion is awaited. Otherwise a stray message would end a
            // target whose file is still being sent.
            if (m_expanding) {
                SetXferStatus(row, ExpansionFailureText(wParam));
                NextTarget();
            }
            break;
        default:
            break;
    }
}

void CProgramFileXferDlg::OnTimer() {
    // The timer has two uses, told apart by m_runState: the wait for a query answer and the wait
    // for an expansion. A tick that fits neither stops it.
    if (m_runState == kQuerying) {
        // The tick that brings the count to kQueryTicks gives the position up; an answer before
        // that stops the timer in OnProgramInfo.
        if (++m_queryTickCount < kQueryTicks) {
            return;
        }
        m_timer.stop();
        SetXferStatus(m_queryRow, "Off Line");
        m_queryRow =
            m_queryRow != nullptr ? NextRowToQuery(m_list->indexOfTopLevelItem(m_queryRow)) : nullptr;
        if (m_queryRow != nullptr) {
            QueryNext();
        } else {
            FinishQuery();
        }
        return;
    }
    if (m_runState != kTransferring || !m_expanding) {
        m_timer.stop();
        return;
    }
    if (++m_expandCount > kExpandLimit) {
        SetXferStatus(m_targets[m_currentTarget].row, "Error");
        NextTarget();
        return;
    }
    m_progress->setValue(m_expandCount);
    ++m_expandCount;
}

// ---- Leaving ----

void CProgramFileXferDlg::reject() {
    // A running transfer asks twice: whether to cancel the current target, then whether to cancel
    // the rest. No to the first changes nothing, No to the second goes on with the next target,
    // and Yes to both closes the dialog. When idle or querying it closes at once.
    if (m_runState == kTransferring) {
        if (CMessageBox::Show("Are you sure you wish to cancel the current file transfer?",
                              kDiagMessageCaption, MessageButtons::YesNo, MessageIcon::Question) != IDYES) {
            return;
        }
        SetXferStatus(m_targets[m_currentTarget].row, "Cancelled");
        // The sending must be reset before NextTarget may start another one.
        m_services.Diagnostics().ResetFileSend();
        if (CMessageBox::Show("Do you wish to cancel the file transer to remaining positions?",
                              kDiagMessageCaption, MessageButtons::YesNo, MessageIcon::Question) != IDYES) {
            NextTarget();
            return;
        }
    }
    Close();
}

// Puts back the settings taken when the dialog opened, or those StopTestsEverywhere returned if a
// transfer was started. The window is withdrawn before m_closed is set, which tells the destructor
// that this is done and OnDiagMessage to ignore what still arrives.
void CProgramFileXferDlg::Close() {
    m_timer.stop();
    m_runState = kIdle;
    m_services.RestoreSettings(m_savedSettings);
    m_services.Diagnostics().ResumeSupervision();
    m_services.Diagnostics().SetExchangeWindow(nullptr);
    m_closed = true;
    done(IDCANCEL);
}

std::string CProgramFileXferDlg::RowText(int row, int column) const {
    // A row out of range gives a null item and so an empty string.
    const QTreeWidgetItem* item = m_list->topLevelItem(row);
    return item == nullptr ? std::string() : item->text(column).toStdString();
}

int CProgramFileXferDlg::RowCount() const {
    return m_list->topLevelItemCount();
}
