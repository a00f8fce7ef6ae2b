#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <QTimer>

#include "runtime/core/app/CPositionState.h"
#include "runtime/diag/dialogs/CDiagDialogServices.h"
#include "runtime/diag/dialogs/CDialogBase.h"

class CRtPicInfo;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// Hands this position's configuration to the other operator positions
// (dialog 10116, "Programming File Transfer"). On opening it asks every
// other position for the times of its configuration (146/2, three seconds
// each, one at a time); "Start" packs the groups folder's configuration
// files into "PgmFiles.zip" under the root, sends it to each selected
// position that is on line through the background diagnostics' file
// exchange, has the position expand it (195/0) and, when asked, restarts
// the positions (196/0). The background diagnostics tell it what happened
// through window messages 1049 to 1056, whose last parameter is the
// position's address. While it runs, every position's card tests are off
// (the settings are broadcast reduced to the alarm tone) and closing puts
// them back.
class CProgramFileXferDlg : public CDialogBase {
public:
    static constexpr int IDD = 10116;

    // The list's columns.
    enum EColumn : int { kColName = 0, kColQelTime = 1, kColScreenTime = 2, kColStatus = 3, kColXfer = 4 };
    // Idle, asking the positions, sending.
    enum ERunState : int { kIdle = 0, kQuerying = 1, kTransferring = 2 };

    static constexpr int kTimerMs = 100;
    // Ticks before a queried position counts as off line.
    static constexpr int kQueryTicks = 30;
    // The expansion counter's limit (it advances by two a tick: about 30 s).
    static constexpr int kExpandLimit = 600;

    // The archive's name under the root folder.
    static constexpr const char* kArchiveName = "PgmFiles.zip";

    CProgramFileXferDlg(QWidget* parent, const CDiagDialogServices& services);
    ~CProgramFileXferDlg() override;

    static int Run(QWidget* parent, const CDiagDialogServices& services);

    int RunState() const { return m_runState; }
    // A row's text (rows from the top).
    std::string RowText(int row, int column) const;
    int RowCount() const;
    // The archive this dialog builds and sends.
    std::filesystem::path ArchivePath() const;

    // A window message of the background diagnostics (what the posted
    // events carry; the processor's kMsgProgramInfo to kMsgRestartAcknowledged).
    void OnDiagMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);

    void OnStart();
    void OnRestartSelected();
    void reject() override;

protected:
    bool event(QEvent* event) override;

private:
    struct STarget {
        uint16_t address = 0;
        QTreeWidgetItem* row = nullptr;
    };

    void BuildControls();
    void FillThisPosition();
    void FillPositions();
    void SetBusy(bool busy);

    static CRtPicInfo* PicOf(const QTreeWidgetItem* row);
    bool IsOwnPic(const CRtPicInfo* pic) const;
    QTreeWidgetItem* NextRowToQuery(int after) const;
    void StartQuery(int count);
    void QueryNext();
    void OnProgramInfo(uint16_t source);
    void FinishQuery();

    // The selected rows whose PIC is on line; false, with the operator told,
    // when there are none.
    bool TakeTargets();
    // Builds the archive; false, with the operator told why, when it cannot
    // be built or the configuration is one no position would take.
    bool BuildZip();
    // The archive is no larger than a position takes; false, with the
    // operator told both sizes, when every position would refuse it.
    bool ArchiveFitsAPosition() const;
    void SendTo(size_t target);
    void NextTarget();
    void SendRestart(const STarget& target);
    bool IsCurrentTarget(intptr_t address) const;
    void SetXferStatus(QTreeWidgetItem* row, const char* text);

    void OnTimer();
    void Close();

    CDiagDialogServices m_services;
    QTimer m_timer{this};
    QTreeWidget* m_list = nullptr;
    QCheckBox* m_restart = nullptr;
    QPushButton* m_cancel = nullptr;
    QProgressBar* m_progress = nullptr;
    QGroupBox* m_progressGroup = nullptr;
    QLabel* m_status = nullptr;
    QLineEdit* m_positionName = nullptr;
    QLineEdit* m_current = nullptr;
    QLineEdit* m_count = nullptr;

    int m_runState = kIdle;
    CRtPicInfo* m_ownPic = nullptr;

    QTreeWidgetItem* m_queryRow = nullptr;
    int m_queried = 0;
    int m_queryTickCount = 0;

    std::vector<STarget> m_targets;
    size_t m_currentTarget = 0;
    bool m_built = false;
    bool m_expanding = false;
    int m_expandCount = 0;

    std::array<uint8_t, CPositionState::kDiagSettingsSize> m_savedSettings{};
    // The card tests were stopped for a build: m_savedSettings holds the
    // settings of before, which a later try must not replace.
    bool m_testsStopped = false;
    bool m_closed = false;
};
