#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include <QDialog>

#include "runtime/keys/takeover/CTakeoverTable.h"

class QCheckBox;
class QListWidget;
class QRadioButton;

// The "Channel Position Takeover" dialog (150): the supervisor picks
// positions and the channels to block at them. In "Multiple" mode the
// channels picked are blocked at every position picked (at most 6 positions
// and 10 channels); in "Single" mode one position is picked at a time and
// each keeps its own channels. OK publishes the table to every position
// (an empty one lifts every takeover); Cancel sends nothing.
//
// Controls by id: 1010 title, 1020 positions, 1022 channels, 1017 "Single",
// 1018 "Multiple", 1023 "Mute Blocked Channels", 1005 "Clear All", 1 OK,
// 2 Cancel. List rows carry their card index (Qt::UserRole).
class CTakeoverDlg : public QDialog {
public:
    static constexpr int IDD = 150;
    static constexpr int kMaxPositions = 6;
    static constexpr int kMaxChannels = 10;

    // Lists the position (PIC) and channel (TRC, not the standby of a pair)
    // cards of the program's card table, and shows the stored table.
    explicit CTakeoverDlg(CTakeoverTable& table, QWidget* parent = nullptr);

    // Runs the dialog modally on the table through the modal seam.
    static int Run(CTakeoverTable& table);

    // The operator's actions, as the controls call them.
    void OnPositionsChanged();
    void OnChannelsChanged();
    void OnSingle();
    void OnMultiple();
    void OnClearAll();
    void OnOK();
    void OnCancel();

    const CTakeoverMap& GetWorkingTable() const { return m_working; }
    int GetMode() const { return m_nMode; }
    // The current position row in Single mode; -1 when none.
    int GetCurrentRow() const { return m_nCurrent; }

private:
    void FillLists();
    // Both selections from the working table (Single mode: only its first
    // position), with the channels of its first position.
    void ShowSelection();
    // The channels of a position selected, no others.
    void ShowChannelsOf(uint16_t position);
    // The selected channels become the position's entry (none: no entry).
    void StoreChannelsFor(uint16_t position);
    std::vector<uint16_t> SelectedChannels() const;
    std::vector<int> SelectedRows(const QListWidget& list) const;
    void SelectRows(QListWidget& list, const std::vector<int>& rows);
    uint16_t PositionAt(int row) const;

    CTakeoverTable& m_table;
    QListWidget* m_positions = nullptr;
    QListWidget* m_channels = nullptr;
    QRadioButton* m_single = nullptr;
    QRadioButton* m_multiple = nullptr;
    QCheckBox* m_mute = nullptr;
    std::map<uint16_t, int> m_positionRows;
    std::map<uint16_t, int> m_channelRows;
    CTakeoverMap m_working;
    std::array<uint8_t, CTakeoverTable::kPacketSize> m_packet{};
    int m_nMode = 0;
    int m_nCurrent = -1;
    // The selections last accepted (their sizes are the counts of selected
    // positions and channels), restored when a pick goes over a limit.
    std::vector<int> m_acceptedPositions;
    std::vector<int> m_acceptedChannels;
    // Set while the dialog itself changes a selection: only the operator's
    // changes are acted on.
    bool m_bUpdating = false;
};
