/*
 * Edits which channels are blocked at which positions, working on a copy of the published table.
 * The constructor parses the current packet into m_working, a map from position to channels, and
 * ShowSelection turns that into highlighted rows. In single mode (m_nMode 0) each position has its
 * own channels, stored whenever the user moves to another position. In multiple mode (1) all
 * highlighted positions share one set of channels, written only in OnOK. The table changes when
 * OnOK publishes; Cancel drops the copy. m_bUpdating keeps selections made by the code from being
 * taken for the user's.
 */
#include "runtime/ui/CTakeoverDlg.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <utility>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "model/cards/CCardDef.h"
#include "platform/CMessageBox.h"
#include "platform/Cp1252.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "widgets/AddControl.h"
#include "widgets/CDialogUnits.h"

namespace {

constexpr const char* kTakeoverTitle = "Channel Position Takeover";
constexpr const char* kMessageCaption = "KelvoNT";
// The texts of the system, as they have always read.
constexpr const char* kTooManyPositions =
    "Too may positions selected. The maximum number of positionsthat may be selected is %d";
constexpr const char* kTooManyChannels =
    "Too may channels selected. The maximum number of channelsthat may be selected is %d";
constexpr const char* kTableTooLarge =
    "Too many positions and channels selected: the takeover table cannot be sent. Select fewer "
    "positions or channels.";

// The format must take exactly one int; a text longer than 159 characters is cut.
std::string Format(const char* format, int value) {
    std::array<char, 160> text{};
    std::snprintf(text.data(), text.size(), format, value);
    return text.data();
}

// A TRC left out of the channels list: the standby card of a redundant pair.
bool IsStandbyOfPair(const CCardTable& cards, const CCardDef& card) {
    const auto* trc = dynamic_cast<const CRtTrcInfo*>(&card);
    if (trc == nullptr || trc->HasBackup() == 0 || trc->IsStandby() == 0) {
        return false;
    }
    // A standby whose backup name finds no TRC card does not count as one of a pair, so it stays
    // in the channels list.
    const int backup = cards.IndexOfName(trc->GetBackupName());
    return backup >= 0 && dynamic_cast<const CRtTrcInfo*>(cards.GetCard(backup)) != nullptr;
}

// Rows sorted by name, case ignored, as the list boxes sort.
void FillSorted(QListWidget& list, std::vector<std::pair<std::string, uint16_t>> rows,
                std::map<uint16_t, int>& rowOf) {
    // Names that differ only in case keep the order in which they were collected.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return std::lexicographical_compare(a.first.begin(), a.first.end(), b.first.begin(), b.first.end(),
                                            [](char x, char y) {
                                                // tolower is undefined for negative values, which a
                                                // plain char can give for Windows-1252 letters above
                                                // 0x7F.
                                                return std::tolower(static_cast<unsigned char>(x)) <
                                                       std::tolower(static_cast<unsigned char>(y));
                                            });
    });
    for (const auto& [name, index] : rows) {
        // Passing the list as parent appends the item and gives the list ownership of it.
        auto* item = new QListWidgetItem(QString::fromStdString(Cp1252ToUtf8(name)), &list);
        item->setData(Qt::UserRole, index);
        // The row stays valid because items are appended in their final order and none is inserted
        // or removed later.
        rowOf[index] = list.row(item);
    }
}

}  // namespace

CTakeoverDlg::CTakeoverDlg(CTakeoverTable& table, QWidget* parent) : QDialog(parent), m_table(table) {
    setObjectName(QString::number(IDD));
    setWindowTitle(QLatin1String(kTakeoverTitle));
    const CDialogUnits units(8);
    units.SetUp(*this, 250, 203);

    auto* title = AddControl<QLabel>(this, "1010", QLatin1String(kTakeoverTitle));
    title->setAlignment(Qt::AlignCenter);
    units.Place(*title, 7, 6, 236, 10);
    auto* positionsGroup = AddControl<QGroupBox>(this, "IDC_POSITIONS_GROUP", QStringLiteral("Positions"));
    units.Place(*positionsGroup, 7, 20, 115, 112);
    auto* channelsGroup = AddControl<QGroupBox>(this, "IDC_CHANNELS_GROUP", QStringLiteral("Channels"));
    units.Place(*channelsGroup, 128, 20, 115, 112);
    m_positions = AddControl<QListWidget>(this, "1020");
    units.Place(*m_positions, 13, 31, 103, 95);
    m_channels = AddControl<QListWidget>(this, "1022");
    units.Place(*m_channels, 134, 31, 103, 95);
    for (QListWidget* list : {m_positions, m_channels}) {
        // Both modes use multi-selection lists; single mode is enforced by OnPositionsChanged.
        list->setSelectionMode(QAbstractItemView::MultiSelection);
    }
    m_single = AddControl<QRadioButton>(this, "1017", QStringLiteral("Single"));
    units.Place(*m_single, 13, 137, 50, 10);
    m_multiple = AddControl<QRadioButton>(this, "1018", QStringLiteral("Multiple"));
    units.Place(*m_multiple, 13, 149, 50, 10);
    m_mute = AddControl<QCheckBox>(this, "1023", QStringLiteral("Mute Blocked Channels"));
    units.Place(*m_mute, 134, 137, 103, 10);
    auto* note = AddControl<QLabel>(
        this, "IDC_NOTE",
        QStringLiteral("Note: Highlighted channels will be blocked at the highlighted positions."));
    note->setWordWrap(true);
    units.Place(*note, 7, 163, 236, 16);
    auto* clearAll = AddControl<QPushButton>(this, "1005", QStringLiteral("Clear All"));
    units.Place(*clearAll, 7, 183, 50, 14);
    auto* ok = AddControl<QPushButton>(this, "1", QStringLiteral("OK"));
    units.Place(*ok, 139, 183, 50, 14);
    ok->setDefault(true);
    auto* cancel = AddControl<QPushButton>(this, "2", QStringLiteral("Cancel"));
    units.Place(*cancel, 193, 183, 50, 14);

    // Must come before ShowSelection, which finds its rows through the maps filled here.
    FillLists();
    m_table.CopyPacket(m_packet);
    // Any packet mode other than 1 is treated as single.
    m_nMode = CTakeoverTable::PacketMode(m_packet) == 1 ? 1 : 0;
    (m_nMode == 1 ? m_multiple : m_single)->setChecked(true);
    m_mute->setChecked(CTakeoverTable::PacketMuteFlag(m_packet) == 1);
    CTakeoverTable::ParseTable(m_packet, m_working);
    ShowSelection();

    connect(m_positions, &QListWidget::itemSelectionChanged, this, [this] { OnPositionsChanged(); });
    connect(m_channels, &QListWidget::itemSelectionChanged, this, [this] { OnChannelsChanged(); });
    // Only a user's click emits clicked, so the setChecked call above does not run OnSingle or
    // OnMultiple, which would drop the selection.
    connect(m_single, &QRadioButton::clicked, this, [this] { OnSingle(); });
    connect(m_multiple, &QRadioButton::clicked, this, [this] { OnMultiple(); });
    connect(clearAll, &QPushButton::clicked, this, [this] { OnClearAll(); });
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
    m_positions->setFocus();
}

int CTakeoverDlg::Run(CTakeoverTable& table) {
    // The dialog lives only inside the callback, and the table is held by reference, so it must
    // outlive the call.
    return CMessageBox::RunModal(IDD, kTakeoverTitle, IDCANCEL, [&table] {
        CTakeoverDlg dialog(table);
        return dialog.exec();
    });
}

void CTakeoverDlg::FillLists() {
    const CCardTable& cards = TheCardTable();
    std::vector<std::pair<std::string, uint16_t>> positions;
    std::vector<std::pair<std::string, uint16_t>> channels;
    for (const auto& [index, card] : cards.CardsByIndex()) {
        if (card == nullptr) {
            continue;
        }
        // A card index holds its last part in the low four bits: 0x23 splits into 2 and 3.
        const std::string name = cards.CardNameAt(static_cast<uint16_t>(index >> 4), index & 0x0F);
        if (card->GetCardType() == kCardTypePic) {
            positions.emplace_back(name, index);
        } else if (card->GetCardType() == kCardTypeTrc && !IsStandbyOfPair(cards, *card)) {
            channels.emplace_back(name, index);
        }
    }
    FillSorted(*m_positions, std::move(positions), m_positionRows);
    FillSorted(*m_channels, std::move(channels), m_channelRows);
}

// Rows come out in ascending order, so the first one is the topmost selected row.
std::vector<int> CTakeoverDlg::SelectedRows(const QListWidget& list) const {
    std::vector<int> rows;
    for (int row = 0; row < list.count(); ++row) {
        if (list.item(row)->isSelected()) {
            rows.push_back(row);
        }
    }
    return rows;
}

void CTakeoverDlg::SelectRows(QListWidget& list, const std::vector<int>& rows) {
    // Each change below emits itemSelectionChanged at once, and the flag makes the handlers ignore
    // it. The former value is put back, not false, so a nested call does not lift an outer
    // caller's guard.
    const bool updating = std::exchange(m_bUpdating, true);
    list.clearSelection();
    for (const int row : rows) {
        if (QListWidgetItem* item = list.item(row)) {
            item->setSelected(true);
        }
    }
    m_bUpdating = updating;
}

uint16_t CTakeoverDlg::PositionAt(int row) const {
    const QListWidgetItem* item = m_positions->item(row);
    // Returns 0 when the row has no item.
    return item != nullptr ? static_cast<uint16_t>(item->data(Qt::UserRole).toUInt()) : 0;
}

std::vector<uint16_t> CTakeoverDlg::SelectedChannels() const {
    std::vector<uint16_t> channels;
    for (const int row : SelectedRows(*m_channels)) {
        channels.push_back(static_cast<uint16_t>(m_channels->item(row)->data(Qt::UserRole).toUInt()));
    }
    return channels;
}

void CTakeoverDlg::ShowChannelsOf(uint16_t position) {
    std::vector<int> rows;
    if (const auto entry = m_working.find(position); entry != m_working.end()) {
        for (const uint16_t channel : entry->second) {
            // A channel without a row in the list is passed over.
            if (const auto row = m_channelRows.find(channel); row != m_channelRows.end()) {
                rows.push_back(row->second);
            }
        }
    }
    SelectRows(*m_channels, rows);
    // Read back from the list, so the fallback for an over-limit pick matches what is really
    // highlighted.
    m_acceptedChannels = SelectedRows(*m_channels);
}

// Highlights what m_working holds, skipping positions that are not listed. If it holds positions 5
// and 9 and 5 has no row, single mode selects 9 and shows the channels of 9.
void CTakeoverDlg::ShowSelection() {
    std::vector<int> rows;
    for (const auto& [position, channels] : m_working) {
        if (const auto row = m_positionRows.find(position); row != m_positionRows.end()) {
            rows.push_back(row->second);
            if (m_nMode == 0) {
                break;
            }
        }
    }
    SelectRows(*m_positions, rows);
    m_acceptedPositions = SelectedRows(*m_positions);
    if (m_nMode == 0) {
        m_nCurrent = m_acceptedPositions.empty() ? -1 : m_acceptedPositions.front();
    }
    // Single mode shows the channels of the position it selected; a table
    // entry naming a position not listed here is never shown as if it were
    // the current one (its channels would be stored under the wrong one).
    if (m_nMode == 0 && m_nCurrent >= 0) {
        ShowChannelsOf(PositionAt(m_nCurrent));
    } else if (m_nMode == 1 && !m_working.empty()) {
        // OnOK gives all positions the same channels in this mode, so the first entry stands for
        // the whole table.
        ShowChannelsOf(m_working.begin()->first);
    } else {
        SelectRows(*m_channels, {});
        m_acceptedChannels.clear();
    }
}

// Writes the highlighted channels as the position's entry. With none highlighted the entry is
// removed, so no empty entry is stored.
void CTakeoverDlg::StoreChannelsFor(uint16_t position) {
    std::vector<uint16_t> channels = SelectedChannels();
    if (channels.empty()) {
        m_working.erase(position);
    } else {
        m_working[position] = std::move(channels);
    }
}

void CTakeoverDlg::OnPositionsChanged() {
    // The selection is being changed by SelectRows, not by the user.
    if (m_bUpdating) {
        return;
    }
    const std::vector<int> selected = SelectedRows(*m_positions);
    if (m_nMode == 1) {
        if (static_cast<int>(selected.size()) > kMaxPositions) {
            CMessageBox::Show(Format(kTooManyPositions, kMaxPositions), kMessageCaption);
            // The operator's earlier picks stay; only the last one is undone.
            SelectRows(*m_positions, m_acceptedPositions);
            return;
        }
        m_acceptedPositions = selected;
        return;
    }
    // Single mode: one position at a time, each with its own channels.
    int next = -1;
    // A click adds a row to the selection, so the newly picked position is the one that is not
    // current: with row 2 current, a click on row 5 gives 2 and 5, and 5 is next.
    for (const int row : selected) {
        if (row != m_nCurrent) {
            next = row;
            break;
        }
    }
    if (selected.empty() || next < 0) {
        SelectRows(*m_positions, {});
        if (selected.empty()) {
            // A click on the current position deselects it, and the channel highlights go with it.
            SelectRows(*m_channels, {});
        }
        m_nCurrent = -1;
    } else {
        if (m_nCurrent >= 0) {
            // Has to run before ShowChannelsOf, which replaces the highlights that belong to the
            // old position.
            StoreChannelsFor(PositionAt(m_nCurrent));
        }
        SelectRows(*m_positions, {next});
        m_nCurrent = next;
        ShowChannelsOf(PositionAt(next));
    }
    m_acceptedPositions = SelectedRows(*m_positions);
}

void CTakeoverDlg::OnChannelsChanged() {
    if (m_bUpdating) {
        return;
    }
    const std::vector<int> selected = SelectedRows(*m_channels);
    if (static_cast<int>(selected.size()) > kMaxChannels) {
        CMessageBox::Show(Format(kTooManyChannels, kMaxChannels), kMessageCaption);
        // Goes back to the last selection within the limit, so only the pick that went over it is
        // lost.
        SelectRows(*m_channels, m_acceptedChannels);
        return;
    }
    m_acceptedChannels = selected;
}

void CTakeoverDlg::OnSingle() {
    m_nMode = 0;
    SelectRows(*m_positions, {});
    m_acceptedPositions.clear();
    // With no current position, the next click does not store the channels still highlighted under
    // an earlier one.
    m_nCurrent = -1;
}

void CTakeoverDlg::OnMultiple() {
    m_nMode = 1;
    SelectRows(*m_positions, {});
    m_acceptedPositions.clear();
    // Entries made per position do not apply here; OnOK builds the table anew from both
    // selections.
    m_working.clear();
}

void CTakeoverDlg::OnClearAll() {
    // Only the working copy is emptied, so Cancel still leaves the published table as it was.
    m_working.clear();
    ShowSelection();
}

void CTakeoverDlg::OnOK() {
    const std::vector<int> positions = SelectedRows(*m_positions);
    if (m_nMode == 1) {
        // Rebuilt from nothing, so positions no longer highlighted drop out. Without highlighted
        // channels the table ends up empty, which blocks nothing.
        m_working.clear();
        for (const int row : positions) {
            StoreChannelsFor(PositionAt(row));
        }
    } else if (positions.size() == 1) {
        // Channel picks reach m_working only on a move to another position, so those of the last
        // position are still to be stored.
        StoreChannelsFor(PositionAt(positions.front()));
    }
    // A table that does not fit one packet is refused: the dialog stays
    // with the operator's choice and nothing is sent.
    if (CTakeoverTable::EntryWords(m_working) > CTakeoverTable::kMaxEntryWords) {
        CMessageBox::Show(kTableTooLarge, kMessageCaption);
        return;
    }
    // Publishes the whole table, including entries for positions that are not highlighted in
    // single mode.
    m_table.Publish(m_working, m_nMode, m_mute->isChecked() ? 1 : 0);
    m_working.clear();
    done(IDOK);
}

void CTakeoverDlg::OnCancel() {
    m_working.clear();
    done(IDCANCEL);
}
