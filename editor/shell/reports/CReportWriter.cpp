/*
 * Writes the editor's reports as text files in the groups folder and shows them in a viewer.
 * RunCommand picks a report; its method builds a title, adds the body from the map or the group's
 * screen files, and hands the text to Finish, which saves it. With batch 0 the report is shown, or
 * its failure reported, at once. With batch 1 failures gather in m_failures, and WriteAllReports
 * joins the files, reports the failures together and shows the joined file. SetViewer must come
 * first if anything is to be shown.
 */
#include "editor/shell/reports/CReportWriter.h"

#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <span>
#include <system_error>

#include "editor/shell/core/CommandIds.h"
#include "editor/shell/reports/CReportViewerWatch.h"
#include "editor/shell/reports/CReportWindow.h"
#include "editor/shell/reports/CardCageReport.h"
#include "editor/shell/reports/CardSettingsReports.h"
#include "editor/shell/reports/EncoderReport.h"
#include "editor/shell/reports/PhoneCardReports.h"
#include "editor/shell/reports/PunchBlockReport.h"
#include "editor/shell/reports/RelayReport.h"
#include "editor/shell/reports/SystemSummary.h"
#include "model/cards/CCardDef.h"
#include "model/sysmap/CQelMap.h"
#include "platform/CMessageBox.h"
#include "platform/CProcessLauncher.h"
#include "platform/CProgramWatch.h"
#include "platform/CTime.h"
#include "platform/Cp1252Case.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"

namespace fs = std::filesystem;

namespace {

// A program name without a folder is looked up on PATH, as a shell would.
fs::path FindProgram(const std::string& program) {
    // A name with a slash is a path already and is used as given.
    if (program.find('/') != std::string::npos) {
        return program;
    }
    const char* path = std::getenv("PATH");
    // The fixed list stands in only when PATH is not set; a PATH that is set but empty gives no
    // folders to search.
    std::string_view folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!folders.empty()) {
        const size_t colon = folders.find(':');
        const std::string_view folder = folders.substr(0, colon);
        // Cuts off one folder per round: "/usr/bin:/bin" gives "/usr/bin" and leaves "/bin", which
        // has no colon and so ends the loop after its turn.
        folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
        // Empty entries, as in "/bin::/usr/bin", are skipped instead of standing for the current
        // folder.
        if (folder.empty()) {
            continue;
        }
        const fs::path candidate = fs::path(folder) / program;
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    // Found nowhere: the bare name goes to the launcher, whose error text then reaches the user if
    // the start fails.
    return program;
}

}  // namespace

// The order here is the order of the joined report. WriteAllReports also deletes these files
// first, so a new report has to be added here as well as to its list of calls. The joined file
// itself is not in the list.
const std::vector<std::string_view>& CReportWriter::ReportFiles() {
    static const std::vector<std::string_view> files{kCardCageFile, kPositionFile, kTrcFile, kTriFile,
                                                     kTrTelFile,    kQplFile,      kQtiFile, kEncoderFile,
                                                     kRelayFile,    kPunchFile};
    return files;
}

CReportWriter::CReportWriter(const CQelMap& map, fs::path groupsFolder, std::string workGroup,
                             std::string runGroup, std::string userName)
    : m_map(map),
      m_groups(std::move(groupsFolder)),
      m_strWorkGroup(std::move(workGroup)),
      m_strRunGroup(std::move(runGroup)),
      m_strUserName(std::move(userName)) {}

// Without a launcher or with an empty viewer name, reports are written but not shown. A null
// window parent turns the editor's own report window into a message box.
void CReportWriter::SetViewer(CProcessLauncher* launcher, std::string viewer, QWidget* windowParent) {
    m_launcher = launcher;
    m_viewer = std::move(viewer);
    m_windowParent = windowParent;
}

// Runs one report on its own, hence batch 0. False means an unknown command or a report that was
// not written.
bool CReportWriter::RunCommand(uint32_t command) {
    switch (command) {
        case kCmdReportCardCage:
            return WriteCardCageAssignmentReport(0);
        case kCmdReportPosition:
            return WriteOperatorPositionReport(0);
        case kCmdReportTrc:
            return WriteTransmitReceiveReport(0);
        case kCmdReportTri:
            return WriteTriReceiveReport(0);
        case kCmdReportTrTel:
            return WriteTrTelReport(0);
        case kCmdReportQpl:
            return WriteQplReport(0);
        case kCmdReportQti:
            return WriteQtiReport(0);
        case kCmdReportEncoder:
            return WriteEncoderSingleButtonReport(0);
        case kCmdReportRelay:
            return WriteRelayButtonReport(0);
        case kCmdReportPunch:
            return WritePunchBlockReport(0);
        case kCmdReportAll:
            return WriteAllReports();
        default:
            return false;
    }
}

// The work group wins; the run group counts only while no work group is set. Both can be empty,
// which callers must handle.
const std::string& CReportWriter::GroupName() const {
    return m_strWorkGroup.empty() ? m_strRunGroup : m_strWorkGroup;
}

// Writing, deleting and joining all find their files through here, so they agree on the path.
fs::path CReportWriter::ReportPath(std::string_view name) const {
    return ResolveCaseInsensitive(m_groups, name);
}

// An empty group brings up a message but does not stop the title, which then has a blank group
// name.
void CReportWriter::BuildReportTitle(ReportLines& lines, std::string_view title) const {
    if (GroupName().empty()) {
        CMessageBox::Show(kNoScreenInformation, kAppTitle, MessageButtons::Ok);
    }
    const std::string rule = Repeat('=', 91) + "\n";
    // The date takes 19 characters, so a title of 27, such as "Card Cage Assignment Report", is
    // followed by 91 - 19 - 27 = 45 blanks. The sizes are cast to long so that a long title gives
    // a negative number instead of a huge unsigned one.
    const std::string date = CTime::GetCurrentTime().Format("%m/%d/%Y %H:%M:%S");
    // The date ends in column 91; a title too long for that gets 5 blanks.
    const long blanks = 91L - static_cast<long>(date.size()) - static_cast<long>(title.size());
    lines.push_back(rule);
    lines.push_back(std::string(title) + Repeat(' ', blanks < 0 ? 5 : static_cast<size_t>(blanks)) + date +
                    "\n\n");
    // The labels are padded to 12 characters, so both values start in column 13.
    lines.push_back(Printf("%-12s%s\n", "User Name:", m_strUserName.c_str()));
    lines.push_back(Printf("%-12s%s\n", "Group Name:", GroupName().c_str()));
    lines.push_back(rule);
    lines.push_back("\n");
}

// False only when there is no group. True can come with an empty list, for instance when the
// group's folder is missing, and the report is then written without screens.
bool CReportWriter::CollectScreenFiles(std::vector<fs::path>& files) const {
    const std::string& group = GroupName();
    if (group.empty()) {
        CMessageBox::Show(kNoScreenInformation, kAppTitle, MessageButtons::Ok);
        return false;
    }
    // A group name becomes a folder only as one plain component.
    if (!IsSinglePlainComponent(group)) {
        // A name such as "a/b" has no folder of its own here, so it counts as a group without
        // screens.
        return true;
    }
    const fs::path folder = ResolveCaseInsensitive(m_groups, group);
    std::error_code error;
    // The error code versions do not throw: a folder that cannot be opened gives no files, and an
    // error midway keeps those found so far.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const fs::path& path = it->path();
        // Kept apart from the loop's error, so one entry whose type cannot be read does not end
        // the search.
        std::error_code typeError;
        if (it->is_directory(typeError) || !EqualsIgnoreAsciiCase(path.extension().string(), ".scn")) {
            continue;
        }
        files.push_back(path);
    }
    // Name order ignoring case, so the report does not follow the file
    // system's enumeration.
    std::stable_sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
        // Puts "a.scn" before "B.scn". Names that differ only in case compare equal and keep the
        // order in which they were found.
        return ToLowerCp1252(a.filename().string()) < ToLowerCp1252(b.filename().string());
    });
    return true;
}

// The common end of each single report: saves it and returns whether that worked. Trouble with the
// viewer does not change the result, as the file is already written.
bool CReportWriter::Finish(const CReportFile& report, std::string_view file, int batch) {
    const fs::path path = ReportPath(file);
    if (!report.Save(path)) {
        LogLine("report: cannot write " + path.string());
        if (batch != 0) {
            // Kept for the one message at the end of WriteAllReports, so a batch does not stop at
            // each failed file.
            m_failures.push_back(path);
        } else {
            ReportFailures({path});
        }
        return false;
    }
    if (batch == 0) {
        ShowFile(path);
    }
    return true;
}

// Starts the viewer without waiting for it. A failed start is handled here at once; a viewer that
// starts and then fails is left to CReportViewerWatch.
void CReportWriter::ShowFile(const fs::path& path) {
    if (m_launcher == nullptr || m_viewer.empty()) {
        return;
    }
    std::string error;
    CProgramWatch ended;
    if (!m_launcher->StartWatched(FindProgram(m_viewer), {path.string()}, kViewerWatch, ended, error)) {
        ShowInEditor(m_windowParent, path,
                     "Cannot start " + m_viewer + " to show " + path.string() + "\n" + error);
        return;
    }
    if (ended.IsValid()) {
        // The watch object takes over the program watch and deletes itself, so no pointer to it is
        // kept.
        CReportViewerWatch::Follow(std::move(ended), m_windowParent, m_viewer, path);
    }
}

// Also called by CReportViewerWatch when a viewer fails after starting. The reason is logged in
// either case; the message box is the fallback for a missing parent window or a report that cannot
// be read back.
void CReportWriter::ShowInEditor(QWidget* windowParent, const fs::path& path, const std::string& why) {
    LogLine("report: " + why);
    if (windowParent != nullptr &&
        CReportWindow::Open(windowParent, path,
                            why + "\nThe report is shown here. Name another viewer in kelvowin.ini, section "
                                  "[Reports], key Viewer.") != nullptr) {
        return;
    }
    CMessageBox::Show(why, kAppTitle, MessageButtons::Ok, MessageIcon::Warning);
}

// One message for the whole list, with a line for each file.
void CReportWriter::ReportFailures(const std::vector<fs::path>& failed) const {
    std::string text;
    for (const fs::path& path : failed) {
        if (!text.empty()) {
            text += "\n";
        }
        text += "Cannot create report file " + path.string();
    }
    CMessageBox::Show(text, kAppTitle, MessageButtons::Ok, MessageIcon::Error);
}

bool CReportWriter::WriteCardCageAssignmentReport(int batch) {
    CReportFile report;
    ReportLines title;
    BuildReportTitle(title, "Card Cage Assignment Report");
    report.WriteLines(title);
    WriteCardCagePages(m_map, report);
    WriteSystemSummary(m_map, m_groups, report);
    return Finish(report, kCardCageFile, batch);
}

// Shared by the reports that go through the cages slot by slot. The builder is called for each
// slot of each cage and decides what to list; a slot for which it adds no lines leaves no trace in
// the file.
bool CReportWriter::WriteCardSettingsReport(int batch, std::string_view file, std::string_view title,
                                            CardBuilder builder, bool leadingLineEnd) {
    CReportFile report;
    if (leadingLineEnd) {
        report.WriteString("\n");
    }
    ReportLines titleLines;
    BuildReportTitle(titleLines, title);
    report.WriteLines(titleLines);
    for (int cage = 0; cage < m_map.m_qelInfo.m_wCageCount; ++cage) {
        for (int slot = 0; slot < 16; ++slot) {
            // Fresh for each slot, since the lines are written out right after the builder
            // returns.
            ReportLines lines;
            builder(m_map, cage, slot, lines);
            // Each line on a text line of its own, indented by two blanks;
            // the file ends without a line end.
            for (const std::string& line : lines) {
                report.WriteString("\n");
                report.WriteString("  " + line);
            }
        }
    }
    return Finish(report, file, batch);
}

bool CReportWriter::WriteOperatorPositionReport(int batch) {
    return WriteCardSettingsReport(batch, kPositionFile, "Operator Position Report", BuildPicLines);
}

bool CReportWriter::WriteTransmitReceiveReport(int batch) {
    return WriteCardSettingsReport(batch, kTrcFile, "Transmit Receive Card Report", BuildTrcLines);
}

// The last argument puts an empty line above the title, unlike in the other two card settings
// reports.
bool CReportWriter::WriteTriReceiveReport(int batch) {
    return WriteCardSettingsReport(batch, kTriFile, "Tri-Receive Card Report", BuildTriLines, true);
}

// Shared by the three phone card reports, which differ only in file, title and the card type
// passed on.
bool CReportWriter::WritePhoneCardReport(int batch, std::string_view file, std::string_view title,
                                         int cardType) {
    CReportFile report;
    ReportLines titleLines;
    BuildReportTitle(titleLines, title);
    report.WriteLines(titleLines);
    WritePhoneCards(m_map, cardType, report);
    return Finish(report, file, batch);
}

bool CReportWriter::WriteTrTelReport(int batch) {
    return WritePhoneCardReport(batch, kTrTelFile, "TR-TEL Card Report", kCardTypeTrTel);
}

bool CReportWriter::WriteQplReport(int batch) {
    return WritePhoneCardReport(batch, kQplFile, "QPL Card Report", kCardTypeQpl);
}

bool CReportWriter::WriteQtiReport(int batch) {
    return WritePhoneCardReport(batch, kQtiFile, "QTI Card Report", kCardTypeQti);
}

bool CReportWriter::WriteEncoderSingleButtonReport(int batch) {
    // Without a group the report still goes on, with no screens.
    std::vector<fs::path> screens;
    CollectScreenFiles(screens);
    CReportFile report;
    ReportLines title;
    BuildReportTitle(title, "Encoder Single Button Report");
    report.WriteLines(title);
    for (const fs::path& screen : screens) {
        WriteEncoderScreen(m_map, report, screen);
    }
    return Finish(report, kEncoderFile, batch);
}

bool CReportWriter::WriteRelayButtonReport(int batch) {
    std::vector<fs::path> screens;
    // Unlike the encoder report, this one stops without a group: no file is written and no failure
    // is recorded.
    if (!CollectScreenFiles(screens)) {
        return false;
    }
    CReportFile report;
    ReportLines title;
    BuildReportTitle(title, "Relay Button Report");
    report.WriteLines(title);
    for (const fs::path& screen : screens) {
        WriteRelayScreen(m_map, report, screen);
    }
    return Finish(report, kRelayFile, batch);
}

bool CReportWriter::WritePunchBlockReport(int batch) {
    CReportFile report;
    // The title is a callback that writes into the same report, so each title lands at the point
    // where WritePunchBlocks asks for it.
    WritePunchBlocks(m_map, report, [&](const std::string& title) {
        ReportLines lines;
        BuildReportTitle(lines, title);
        report.WriteLines(lines);
    });
    return Finish(report, kPunchFile, batch);
}

// The result tells only whether the joined file was saved. A single report that failed is named in
// the message but does not make it false.
bool CReportWriter::WriteAllReports() {
    m_failures.clear();
    for (const std::string_view file : ReportFiles()) {
        std::error_code error;
        // Old files go first, so that a report that fails this time is left out of the joined file
        // instead of appearing with its previous contents. Errors are ignored, as a file may well
        // not exist.
        fs::remove(ReportPath(file), error);
    }
    // The results are not checked: failed saves are in m_failures, and the remaining reports are
    // still written.
    WriteCardCageAssignmentReport(1);
    WriteOperatorPositionReport(1);
    WriteTransmitReceiveReport(1);
    WriteTriReceiveReport(1);
    WriteTrTelReport(1);
    WriteQplReport(1);
    WriteQtiReport(1);
    WriteEncoderSingleButtonReport(1);
    WriteRelayButtonReport(1);
    WritePunchBlockReport(1);

    // The present files joined in list order, three line ends before each
    // but the first of the list.
    std::string joined;
    size_t i = 0;
    for (const std::string_view file : ReportFiles()) {
        std::vector<uint8_t> bytes;
        const fs::path path = ReportPath(file);
        std::error_code error;
        // A file that is missing or cannot be read is passed over.
        if (fs::exists(path, error) && ReadWholeFile(path, bytes)) {
            if (i != 0) {
                joined += "\r\n\r\n\r\n";
            }
            joined.append(bytes.begin(), bytes.end());
        }
        // Counts places in the list, not files joined: if the first file is missing, the second
        // still gets its line ends in front.
        ++i;
    }
    const fs::path all = ReportPath(kAllFile);
    const bool saved =
        SaveFileAtomically(all, std::span(reinterpret_cast<const uint8_t*>(joined.data()), joined.size()));
    if (!saved) {
        m_failures.push_back(all);
    }
    // Comes before the viewer starts and also covers a joined file that could not be saved.
    if (!m_failures.empty()) {
        ReportFailures(m_failures);
    }
    if (saved) {
        ShowFile(ReportPath("REPAll.TXT"));
    }
    return saved;
}
