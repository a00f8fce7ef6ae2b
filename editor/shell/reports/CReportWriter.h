#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "editor/shell/reports/CReportFile.h"
#include "editor/shell/reports/ReportText.h"

class CProcessLauncher;
class CQelMap;
class QWidget;

// The configuration reports: ten text files in the groups folder, each shown
// in the user's text viewer after it is written, and "All of the above",
// which writes all ten and joins them into one file. Reports only read the
// card cage map, the screens of the current group and the side files.
//
// Every entry point takes the batch flag: 0 when the user chose the report,
// 1 when "All of the above" runs it (no viewer, failures told once at the
// end). It returns whether the report file was written.
class CReportWriter {
public:
    // Title of the editor's message boxes.
    static constexpr const char* kAppTitle = "Varenta NT";
    static constexpr const char* kNoScreenInformation = "There is no screen information to print";

    // The report files, in the order "All of the above" runs and joins them.
    static constexpr const char* kCardCageFile = "cardasi.txt";
    static constexpr const char* kPositionFile = "rep_pic.txt";
    static constexpr const char* kTrcFile = "rep_trc.txt";
    static constexpr const char* kTriFile = "rep_tri.txt";
    static constexpr const char* kTrTelFile = "trtelrep.txt";
    static constexpr const char* kQplFile = "qplrep.txt";
    static constexpr const char* kQtiFile = "qtirep.txt";
    static constexpr const char* kEncoderFile = "encsngl.txt";
    static constexpr const char* kRelayFile = "relayrep.txt";
    static constexpr const char* kPunchFile = "punchrep.txt";
    static constexpr const char* kAllFile = "RepAll.txt";
    static const std::vector<std::string_view>& ReportFiles();

    // `groupsFolder` is the folder the reports are written to and the group
    // folders lie in; `workGroup` the group being edited, `runGroup` the user
    // group and `userName` its user.
    CReportWriter(const CQelMap& map, std::filesystem::path groupsFolder, std::string workGroup,
                  std::string runGroup, std::string userName);

    // The viewer a single report is shown in: `viewer` is a program name
    // (looked up on PATH) or path, started detached with the report's path
    // as its one argument. Without a launcher nothing is shown. When the
    // viewer cannot be started, or fails within kViewerWatch of its start
    // (as xdg-open does where no program is set up for text files), the
    // report is shown in a window of the editor's own, owned by
    // `windowParent`; without one a message says so.
    void SetViewer(CProcessLauncher* launcher, std::string viewer, QWidget* windowParent = nullptr);
    static constexpr std::chrono::milliseconds kViewerWatch{5000};

    // Shows a report the viewer could not show in the editor's own window
    // (a message when there is none), saying why; the reason is logged.
    static void ShowInEditor(QWidget* windowParent, const std::filesystem::path& path,
                             const std::string& why);

    // Runs the report of a Report menu command (32807 "All of the above");
    // false for any other command.
    bool RunCommand(uint32_t command);

    bool WriteCardCageAssignmentReport(int batch);
    bool WriteOperatorPositionReport(int batch);
    bool WriteTransmitReceiveReport(int batch);
    bool WriteTriReceiveReport(int batch);
    bool WriteTrTelReport(int batch);
    bool WriteQplReport(int batch);
    bool WriteQtiReport(int batch);
    bool WriteEncoderSingleButtonReport(int batch);
    bool WriteRelayButtonReport(int batch);
    bool WritePunchBlockReport(int batch);
    bool WriteAllReports();

    // Appends the title block of a report. Without a known group the
    // message "There is no screen information to print" comes first.
    void BuildReportTitle(ReportLines& lines, std::string_view title) const;
    // The screen files of the current group's folder, in name order
    // ignoring case (the order does not hang on the file system). False,
    // after the message, when no group is known.
    bool CollectScreenFiles(std::vector<std::filesystem::path>& files) const;
    // The group being edited, else the user group.
    const std::string& GroupName() const;
    // Where a report file of that name is written (an existing file of the
    // same name in another case is taken).
    std::filesystem::path ReportPath(std::string_view name) const;

    // The paths a program was asked to show them in, and the report files
    // that could not be written, for the callers and the tests.
    const std::vector<std::filesystem::path>& Failures() const { return m_failures; }

private:
    using CardBuilder = int (*)(const CQelMap& map, int cage, int slot, ReportLines& lines);
    // A report that lists every card of a type with one card builder.
    bool WriteCardSettingsReport(int batch, std::string_view file, std::string_view title,
                                 CardBuilder builder, bool leadingLineEnd = false);
    bool WritePhoneCardReport(int batch, std::string_view file, std::string_view title, int cardType);
    // Writes the report's file; shows it unless batch. A failure is told
    // at once (single) or kept for the one message at the end (batch).
    bool Finish(const CReportFile& report, std::string_view file, int batch);
    void ShowFile(const std::filesystem::path& path);
    void ReportFailures(const std::vector<std::filesystem::path>& failed) const;

    const CQelMap& m_map;
    std::filesystem::path m_groups;
    std::string m_strWorkGroup;
    std::string m_strRunGroup;
    std::string m_strUserName;
    CProcessLauncher* m_launcher = nullptr;
    std::string m_viewer;
    QWidget* m_windowParent = nullptr;
    std::vector<std::filesystem::path> m_failures;
};
