/*
 * Shows the active records of the error log in two lists and leads from there to the explanation,
 * the advanced diagnostics and the service contacts. FillLists walks the log, has FormatLine build
 * the text of a row, and notes the record index in a vector that runs parallel to the list;
 * OnExplain uses that vector to get from the selected row back to the log. The lists are a
 * snapshot, renewed only by another FillLists. The service contacts are written only through
 * accept, which asks first when they were edited.
 */
#include "runtime/diag/dialogs/CDiagnosticsControlDlg.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "model/NotificationIds.h"
#include "platform/CMessageBox.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/diag/CErrorLog.h"
#include "runtime/diag/DiagMasterPassword.h"
#include "runtime/diag/dialogs/CAdvancedDiagDlg.h"
#include "runtime/diag/dialogs/CErrorExplanationDlg.h"
#include "runtime/diag/dialogs/CPasswordDlg.h"
#include "runtime/diag/dialogs/DiagTexts.h"
#include "runtime/diag/dialogs/ErrorLogWalk.h"
#include "runtime/diag/dialogs/ServiceContacts.h"
#include "widgets/AddControl.h"
#include "widgets/CDialogUnits.h"
#include "widgets/CTextBox.h"
#include "widgets/ParentedDialog.h"

namespace {

// Records with this error code get a line without a card, so their location is not looked up.
constexpr int kPositionCode = 130;

// The list font is shared with the header labels above the lists, so that the padded columns of
// FormatLine line up with the captions.
QListWidget* AddList(QWidget* parent, const char* id) {
    auto* list = AddControl<QListWidget>(parent, id);
    list->setFont(DiagListFont());
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

}  // namespace

CDiagnosticsControlDlg::CDiagnosticsControlDlg(QWidget* parent, const CDiagDialogServices& services)
    : CDialogBase(IDD, parent), m_services(services) {
    // Zero offsets replace the base's 20, 20, so the dialog is centred exactly over its parent.
    m_xOffset = 0;
    m_yOffset = 0;
    setWindowTitle(QStringLiteral("Diagnostics Control"));
    const CDialogUnits units(8);
    units.SetUp(*this, 400, 262);

    auto* errorGroup = AddControl<QGroupBox>(this, "IDC_ERROR_GROUP", QStringLiteral("Error Messages"));
    units.Place(*errorGroup, 7, 4, 386, 96);
    auto* errorHeader =
        AddControl<QLabel>(this, "1038", QStringLiteral("Type  Channel Name  Cage/Slot  Error"));
    errorHeader->setFont(DiagListFont());
    units.Place(*errorHeader, 14, 15, 372, 9);
    m_errors = AddList(this, "1018");
    units.Place(*m_errors, 14, 25, 372, 70);

    auto* cautionGroup = AddControl<QGroupBox>(this, "IDC_CAUTION_GROUP", QStringLiteral("Backup Cautions"));
    units.Place(*cautionGroup, 7, 102, 386, 70);
    auto* cautionHeader =
        AddControl<QLabel>(this, "1037", QStringLiteral("Type  Channel Name  Cage/Slot  Caution"));
    cautionHeader->setFont(DiagListFont());
    units.Place(*cautionHeader, 14, 113, 372, 9);
    m_cautions = AddList(this, "1019");
    units.Place(*m_cautions, 14, 123, 372, 44);

    auto* contactsGroup =
        AddControl<QGroupBox>(this, "IDC_CONTACTS_GROUP", QStringLiteral("Service Contacts"));
    units.Place(*contactsGroup, 7, 174, 236, 82);
    m_contacts = AddControl<CTextBox>(this, "1029");
    units.Place(*m_contacts, 14, 185, 222, 65);

    auto* reset = AddControl<QPushButton>(this, "1002", QStringLiteral("Reset Transmit Count ->"));
    reset->setAutoDefault(false);
    units.Place(*reset, 250, 180, 96, 15);
    m_transmitCount = AddControl<QLineEdit>(this, "1003");
    m_transmitCount->setReadOnly(true);
    units.Place(*m_transmitCount, 350, 180, 36, 15);

    auto* explain = AddControl<QPushButton>(this, "1000", QStringLiteral("Explain"));
    explain->setAutoDefault(false);
    units.Place(*explain, 250, 200, 50, 16);
    auto* info = AddControl<QPushButton>(this, "1004", QStringLiteral("Position Information"));
    info->setAutoDefault(false);
    units.Place(*info, 304, 200, 82, 16);
    auto* advanced = AddControl<QPushButton>(this, "1001", QStringLiteral("Advanced"));
    advanced->setAutoDefault(false);
    units.Place(*advanced, 250, 220, 50, 16);
    auto* ok = AddControl<QPushButton>(this, "1", QStringLiteral("OK"));
    ok->setDefault(true);
    units.Place(*ok, 321, 240, 65, 16);

    connect(ok, &QPushButton::clicked, this, &CDiagnosticsControlDlg::accept);
    connect(explain, &QPushButton::clicked, this, [this] { OnExplain(); });
    connect(advanced, &QPushButton::clicked, this, [this] { OnAdvanced(); });
    connect(reset, &QPushButton::clicked, this, [this] { OnResetTransmitCount(); });
    connect(info, &QPushButton::clicked, this, [this] { m_services.Host().ShowPositionInfo(this); });
    // One selection between the two lists.
    connect(m_errors, &QListWidget::itemSelectionChanged, this, [this] {
        // Clearing the other list makes it emit this signal as well. The test for an empty
        // selection stops that second call from clearing the row the user has just picked.
        if (!m_errors->selectedItems().isEmpty()) {
            m_cautions->clearSelection();
        }
    });
    connect(m_cautions, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_cautions->selectedItems().isEmpty()) {
            m_errors->clearSelection();
        }
    });

    // Filled at once, so the dialog shows its contents to whoever asks
    // before it is first shown.
    FillLists();
    ShowTransmitCount();
    m_contacts->setPlainText(QString::fromStdString(LoadServiceContacts()));
    // Connected only after the loaded text has been set; otherwise loading would count as an edit
    // and accept would ask about saving each time.
    connect(m_contacts, &CTextBox::textChanged, this, [this] { m_contactsChanged = true; });
}

int CDiagnosticsControlDlg::Run(QWidget* parent, const CDiagDialogServices& services) {
    return CMessageBox::RunModal(IDD, "Diagnostics Control", IDOK, [&] {
        CParentedDialog<CDiagnosticsControlDlg> dialog(parent, services);
        return dialog.Exec();
    });
}

// Scrolls again although FillLists already did, because that ran in the constructor, before the
// dialog was shown at its final layout.
bool CDiagnosticsControlDlg::OnInitDialog() {
    CDialogBase::OnInitDialog();
    m_errors->scrollToBottom();
    m_cautions->scrollToBottom();
    return true;
}

// Builds one row by resolving the record's location to a card. The low twelve bits are the card
// index, sixteen slots to a cage: index 37 gives cage 2 and slot 5 counted from zero, shown as
// "03/06". The position code and cards that are not in the table leave early with lines of the
// same column widths.
std::string CDiagnosticsControlDlg::FormatLine(const CErrorRecord& record,
                                               const CDiagDialogServices& services) {
    const char* text = CErrorLog::GetErrorText(record.code, record.detail);
    if (text == nullptr) {
        text = "Unknown Error";
    }
    if (record.code == kPositionCode) {
        return FormatDiag("%-6s%-13s %-11s%3d %-35s", "POS   ", "", "", record.code, text);
    }
    const auto location = static_cast<uint16_t>(record.location);
    const bool own = location == CErrorLog::kOwnPicLocation || location == CErrorLog::kLocalCicLocation;
    // The two special locations stand for the position's own card and carry no usable index
    // themselves, so the index comes from the position state.
    const uint16_t index =
        own ? services.State().GetOwnCardIndex() : static_cast<uint16_t>(location & 0x0FFF);
    CCardTable& cards = services.Cards();
    const auto found = cards.CardsByIndex().find(index);
    // A record can name a card that the table does not have, or has only as a null entry. The line
    // then says "Unknown" but keeps the code and the error text.
    if (found == cards.CardsByIndex().end() || found->second == nullptr) {
        return FormatDiag("%-6s%-13s %-11s%3d %-35s", "", "Unknown", "Unknown", record.code, text);
    }
    const int cage = index / 16;
    const int slot = index % 16;
    // Two digits, a slash, two digits and six blanks make the eleven characters of the cage/slot
    // column.
    const std::string cageSlot = FormatDiag("%02d/%02d      ", cage + 1, slot + 1);
    std::string type;
    std::string name;
    // The local location is named by the kind of device and leaves the channel name blank; the own
    // PIC location takes the ordinary path below with the own card's index.
    if (location == CErrorLog::kLocalCicLocation) {
        type = services.IsCam() ? "CAM   " : "CIC   ";
    } else {
        // The format pads short texts but does not cut long ones, so the type is limited to 6
        // characters and the name to 13. A longer one would push the later columns to the right.
        type = std::string(CardTypeShortName(found->second->GetCardType())).substr(0, 6);
        name = cards.CardNameAt(static_cast<uint16_t>(cage), static_cast<uint16_t>(slot)).substr(0, 13);
    }
    return FormatDiag("%-6s%-13s %-11s%3d %-35s", type.c_str(), name.c_str(), cageSlot.c_str(), record.code,
                      text);
}

// Rebuilds both lists and both index vectors together. Row n of a list belongs to entry n of its
// vector, so an item must never be added, removed or sorted without the same change to the vector.
void CDiagnosticsControlDlg::FillLists() {
    m_errors->clear();
    m_cautions->clear();
    m_errorIndexes.clear();
    m_cautionIndexes.clear();
    CErrorLog& log = m_services.Log();
    // The card names are read while the log is held: the card table takes no
    // lock of the log's, so the order of locks stays one way.
    WalkErrorLog(log, [this](int index, const CErrorRecord& record) {
        if (record.active == 0) {
            return;
        }
        // Inactive records and codes that are neither error nor warning get no row. A list row
        // therefore differs from the record index: if record 0 is inactive, record 1 may stand in
        // row 0.
        const bool error = CErrorLog::IsError(record.code);
        if (!error && !CErrorLog::IsWarning(record.code)) {
            return;
        }
        QListWidget* list = error ? m_errors : m_cautions;
        list->addItem(QString::fromStdString(FormatLine(record, m_services)));
        (error ? m_errorIndexes : m_cautionIndexes).push_back(index);
    });
    m_errors->scrollToBottom();
    m_cautions->scrollToBottom();
}

// Looks at the error list first and falls back to the cautions. As the two lists clear each
// other's selection, at most one of them has a selected row.
void CDiagnosticsControlDlg::OnExplain() {
    QListWidget* list = m_errors;
    const std::vector<int>* indexes = &m_errorIndexes;
    if (list->selectedItems().isEmpty()) {
        list = m_cautions;
        indexes = &m_cautionIndexes;
    }
    const QList<QListWidgetItem*> selected = list->selectedItems();
    if (selected.isEmpty()) {
        CMessageBox::Show("Select an error or backup caution first, then press Explain", kDiagMessageCaption);
        return;
    }
    const int row = list->row(selected.front());
    // Guards the vector access in case the list and its indexes do not match; the request is then
    // dropped without a message.
    if (row < 0 || static_cast<size_t>(row) >= indexes->size()) {
        return;
    }
    const int recordIndex = (*indexes)[static_cast<size_t>(row)];
    // The card tests get the first chance to explain the record. Only when they decline does the
    // general explanation open, with an empty header so that it uses its own default.
    if (m_services.Tests().ExplainQplLoopError(this, recordIndex)) {
        return;
    }
    CErrorExplanationDlg::Run(this, m_services, selected.front()->text().toStdString(), recordIndex, {});
}

void CDiagnosticsControlDlg::OnAdvanced() {
    const std::optional<std::string> entry = CPasswordDlg::Ask(this, QStringLiteral("Enter Password"));
    // No entry means the prompt gave no password to check, which ends the request without a
    // message, as a rejected entry does below.
    if (!entry) {
        return;
    }
    const auto stored = m_services.State().GetDiagPassword();
    // The view only borrows the bytes of the local copy above, which must outlive it. It spans the
    // whole stored array and does not stop at a zero byte.
    const std::string_view storedText(reinterpret_cast<const char*>(stored.data()), stored.size());
    if (!IsDiagnosticsEntryAccepted(*entry, storedText, LoadDiagMasterPasswordHash(),
                                    m_services.IsDemoMode())) {
        return;
    }
    const int result = CAdvancedDiagDlg::Run(this, m_services);
    switch (result) {
        case kExitToWindows:
            // The log is saved before the command is posted, so the save has been attempted by the
            // time the main window is asked to act. The design mode case keeps the same order.
            m_services.Log().Save();
            m_services.PostCommand(NotifyId::Exit);
            done(IDOK);
            break;
        case kDesignMode:
            m_services.Log().Save();
            m_services.PostCommand(NotifyId::ProgramMode);
            done(IDOK);
            break;
        case 0:
            done(IDOK);
            break;
        case -1:
            break;
        default:
            // The log may have changed while Advanced Diagnostics was open, so the rows and their
            // record indexes are read anew. This also drops the selection.
            FillLists();
            break;
    }
}

// The state is reset before the host is told and before the field is refreshed, so the field shows
// the count as the state now reports it.
void CDiagnosticsControlDlg::OnResetTransmitCount() {
    m_services.State().ResetTransmitCount();
    m_services.Host().TransmitCountReset();
    ShowTransmitCount();
}

void CDiagnosticsControlDlg::ShowTransmitCount() {
    m_transmitCount->setText(
        QString::fromStdString(FormatDiag("%-4d", m_services.State().GetTransmitCount())));
}

// Closes at once when the contacts are unchanged. Otherwise OK saves and closes, while any other
// answer closes and leaves the typed text unsaved. After a failed save the changed flag stays set,
// so the next OK asks and tries again.
void CDiagnosticsControlDlg::accept() {
    if (m_contactsChanged) {
        const int answer =
            CMessageBox::Show("Service Contacts have changed, do you wish to save the changes?",
                              kDiagMessageCaption, MessageButtons::OkCancel, MessageIcon::Question);
        if (answer == IDOK) {
            if (!SaveServiceContacts(m_contacts->toPlainText().toStdString())) {
                // Said, and the dialog stays open with the text, so nothing
                // typed is lost unseen.
                CMessageBox::Show(
                    "The Service Contacts could not be saved. Check that the groups folder can be "
                    "written, then press OK again.",
                    kDiagMessageCaption, MessageButtons::Ok, MessageIcon::Error);
                return;
            }
            m_contactsChanged = false;
        }
    }
    done(IDOK);
}
