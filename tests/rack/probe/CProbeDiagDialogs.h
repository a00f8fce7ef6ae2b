#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CBkGndDiagAccess;
class CErrorLog;
struct CDiagDialogServices;
class CProbeReporter;
class QApplication;
class QDialog;
class QListWidgetItem;

// The technician's diagnostics dialogs on the probe's position, shown
// offscreen and driven by signals as a technician would press their
// buttons, with what they show reported as lines:
//
// Once closed, the next press opens the dialog again.
//
// - transfer: the first press opens Programming File Transfer (which asks
//   the other positions at once), the next selects every row and presses
//   Start, the next closes it; "xfer row N TEXT|TEXT|TEXT|TEXT|TEXT" for a
//   row that changed (top row 0), "xfer status TEXT", "xfer run N".
// - t1: the first press opens the T1 Link Test, the next closes it; "t1
//   counts SENT OK RETRIES" and "t1 explanation TEXT" as they change.
// - line CH: the first press opens Advanced Diagnostics with the card CH
//   (card index) selected and presses Off Line, the next On Line, the next
//   closes it; "advanced row TEXT" for the card's line as it changes.
// - download CH,...: the first press opens Software Download on the cards
//   CH (card indexes; 0xFFFE the local CIC) in that order and presses
//   Start, the next closes it; "download card N of M", "download status
//   TEXT" as they change and "download ended RESULT" once the run ended.
//   Its waits are shortened: an erase tick of 100 ms, 2 s for a batch's
//   answer, 200 ms for the settings to spread.
//
// It makes the program's QApplication (offscreen unless a platform is
// set), and the diagnostics' window messages reach the dialogs through its
// event loop, run a slice at a time on the probe's main thread.
class CProbeDiagDialogs final {
public:
    enum class EKind { transfer, t1, line, download };
    // The local CIC among the cards of download.
    static constexpr uint16_t kLocalCic = 0xFFFE;

    // `cards`: the card of line, the cards of download.
    CProbeDiagDialogs(CProbeReporter& reporter, CBkGndDiagAccess& diagnostics, CErrorLog& log, EKind kind,
                      std::vector<uint16_t> cards);
    ~CProbeDiagDialogs();
    CProbeDiagDialogs(const CProbeDiagDialogs&) = delete;
    CProbeDiagDialogs& operator=(const CProbeDiagDialogs&) = delete;

    // Main thread.
    void OnSignal();
    // Main thread: runs what the event loop holds and reports what changed.
    void RunPending();

private:
    void ReportChanges();
    std::unique_ptr<QDialog> MakeDownload(const CDiagDialogServices& services) const;
    // Advanced Diagnostics' line of the card, or none.
    QListWidgetItem* CardRow() const;
    void SelectCardAndPress(const char* button);
    void Note(const std::string& key, const std::string& line);

    CProbeReporter& m_reporter;
    CBkGndDiagAccess& m_diagnostics;
    CErrorLog& m_log;
    EKind m_kind;
    std::vector<uint16_t> m_cards;
    int m_argc = 1;
    char m_name[16] = "probe";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_app;
    std::unique_ptr<QDialog> m_dialog;
    int m_presses = 0;
    // The last line reported under each key.
    std::map<std::string, std::string> m_shown;
};
