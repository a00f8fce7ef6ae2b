#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <QElapsedTimer>
#include <QTimer>

#include "model/DiagReplyMessages.h"
#include "runtime/diag/dialogs/CDiagDialogServices.h"
#include "runtime/diag/dialogs/CDialogBase.h"
#include "runtime/diag/dialogs/CHexDownloadFile.h"

class CCardPacket;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// Loads new firmware into the flash of the selected cards, one after the
// other (dialog 129, "Software Download"). For each card: both of its HEX
// files (the main file and a banked card's CPLD/DSP file, from the program
// folder) are read and checked first, so a damaged file never reaches an
// erased card; then the card is taken off line (148/2 to every position),
// erases its flash (192/0, answered 192/1 within 65 s), takes the records
// in batches (192/2 text lines, 192/9 19-byte or 192/10 banked 20-byte
// records, each answered 192/3 within 5 s, 192/5 after the end flag), and
// is reset (193) and put back on line. While rack cards load, every
// position's diagnostic tests are off (the nine settings broadcast as 0 but
// the alarm tone); they are put back whatever way the dialog ends. The own
// CIC (0xFFFE) or PIC (0xFFFD) is loaded alone with supervision held back,
// and the position starts its initialisation again afterwards.
//
// Replies come through the download reply slot (message 1037); each is
// read once, only the card being loaded is heard, and only the answers its
// step expects: anything else leaves the step's time-out running.
class CSoftwareDownloadDlg : public CDialogBase {
public:
    static constexpr int IDD = 129;
    static constexpr int kResultDone = 0;
    static constexpr int kResultCancel = 1210;
    static constexpr uint32_t kMsgDownloadReply = DiagReplyMessage::Download;
    // The error raised for a card that failed to load.
    static constexpr int kErrDownloadFailed = 319;
    // Erase ticks: a card silent for more ticks fails, one slower than the
    // shorter count is warned of.
    static constexpr int kEraseTicks = 65;
    static constexpr int kSlowEraseTicks = 30;
    static constexpr int kRecordRange = 4096;

    // Failure kinds (ReportFailure).
    enum {
        kFailPrepare = 0,
        kFailAcknowledge = 2,
        kFailNak = 4,
        kFailMainErase = 6,
        kFailBootErase = 7,
        kFailPastEnd = 9
    };

    // The waits, in milliseconds: one erase tick, a batch's answer, and the
    // settle time after the settings went to every position.
    struct STimings {
        int tickMs = 1000;
        int batchMs = 5000;
        int settleMs = 1000;
    };

    CSoftwareDownloadDlg(QWidget* parent, const CDiagDialogServices& services,
                         std::span<const SCardSelection> cards, STimings timings);
    CSoftwareDownloadDlg(QWidget* parent, const CDiagDialogServices& services,
                         std::span<const SCardSelection> cards)
        : CSoftwareDownloadDlg(parent, services, cards, STimings{}) {}
    ~CSoftwareDownloadDlg() override;

    // Runs the dialog modally: kResultDone after the last card or a stop,
    // kResultCancel after Cancel.
    static int Run(QWidget* parent, const CDiagDialogServices& services,
                   std::span<const SCardSelection> cards);

    // The message of a failure kind; empty for another kind.
    static const char* FailureText(int kind);

    // "Start" pressed: starts the run, or while it runs asks to stop after
    // the current card.
    void OnStartStop();
    // Cancel: only before a run; puts back what was changed.
    void OnCancel();
    // The reply timer ran out (the erase clock ticks once each time).
    void OnReplyTimer();
    // A card is being loaded: Cancel and Escape are refused.
    bool IsLoading() const { return m_running; }

    void reject() override;

protected:
    bool event(QEvent* event) override;

private:
    enum class EPhase { idle, settling, erasing, records };

    void ShowCard();
    void StartCard();
    // Reads and checks the current card's files; false when the card is
    // refused (told and logged) or, with `endRun` set, when its main file
    // cannot be opened at all.
    bool LoadFiles(bool* endRun);
    bool LoadOne(const std::string& name, CHexDownloadFile& file, bool second, bool* endRun);
    uint16_t TargetAddress();
    void TakeOffLineAndErase();
    void SendErase();
    void OnReply();
    bool FromCurrentCard(uint16_t source) const;
    void SendNextRecords();
    void ReportFailure(int kind);
    void RefuseCard(const std::string& text);
    void FinishCard();
    // Moves to the next card; false when none is left or a stop was asked.
    bool NextCard();
    void FinishRun();
    // Puts back the settings and supervision and leaves the reply slot; runs
    // once, whatever way the dialog ends.
    void RestoreAll();
    void StartTimer(int ms);
    // The erase ticks counted, or the ticks the erase has taken by the
    // clock when timers ran late.
    int EraseTicks() const;
    void StepProgress();
    void SetStatus(const char* text);
    void SendPacket(const CCardPacket& packet);
    bool IsLocalCic(const CCardDef* card) const;
    bool IsOwnPic(const CCardDef* card) const;

    CDiagDialogServices m_services;
    std::vector<SCardSelection> m_cards;
    STimings m_timings;
    QTimer m_timer{this};
    QTimer m_settle{this};

    QPushButton* m_start = nullptr;
    QPushButton* m_cancel = nullptr;
    QLabel* m_status = nullptr;
    QProgressBar* m_progress = nullptr;
    QLineEdit* m_records = nullptr;

    size_t m_index = 0;
    uint16_t m_address = 0;  // the current card's index (own card index for the local CIC)
    uint16_t m_target = 0;   // where its packets go
    int m_cardType = 0;
    EDownloadFormat m_format = EDownloadFormat::text;
    SDownloadFiles m_fileNames;
    CHexDownloadFile m_mainFile;
    CHexDownloadFile m_secondFile;
    bool m_onSecondFile = false;
    bool m_endSent = false;
    bool m_erased = false;  // the current card was told to erase its flash

    EPhase m_phase = EPhase::idle;
    int m_eraseTicks = 0;
    QElapsedTimer m_eraseClock;
    int m_expected = 0;  // the failure kind of a time-out
    int m_recordCount = 0;
    int m_progressStep = 12;
    uint64_t m_repliesTaken = 0;

    bool m_running = false;
    bool m_stopAfterCard = false;
    bool m_ownCic = false;
    bool m_ownPic = false;
    bool m_settingsSaved = false;
    bool m_suspended = false;
    bool m_attached = false;
    CDiagDialogServices::DiagSettings m_savedSettings{};
};
