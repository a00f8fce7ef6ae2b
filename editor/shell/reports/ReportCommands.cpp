/*
 * Connects the report menu commands to CReportWriter. RunReportCommand finds the groups folder,
 * builds a writer from the editor's current data, gives it the viewer from ReportViewer and lets
 * it carry out the command. ReportPrompt separately supplies the status text for a command id.
 */
#include "editor/shell/reports/ReportCommands.h"

#include <QApplication>
#include <QCursor>
#include <QMainWindow>

#include "editor/shell/core/CEditorData.h"
#include "editor/shell/core/CEditorHost.h"
#include "editor/shell/core/CEditorWindowHost.h"
#include "editor/shell/core/CommandIds.h"
#include "editor/shell/core/EditorProfile.h"
#include "editor/shell/reports/CReportWriter.h"
#include "platform/CMessageBox.h"
#include "platform/CProfile.h"
#include "platform/CRootFolder.h"
#include "widgets/CWaitCursor.h"

std::string ReportViewer() {
    return EditorProfile().GetString("Reports", "Viewer", "xdg-open");
}

const char* ReportPrompt(uint32_t command) {
    switch (command) {
        case kCmdReportPosition:
            return "Creating Operator Position Report File";
        case kCmdReportTrc:
            return "Creat Transmit Receive Report File ";
        case kCmdReportTri:
            return "Creat Tri Receive Report File";
        case kCmdReportCardCage:
            return "Creating Card Cage Assignment Report File ";
        case kCmdReportEncoder:
            return "Creating Encode single buttons File";
        case kCmdReportAll:
            return "Creating all the files";
        default:
            return nullptr;
    }
}

void RunReportCommand(CEditorHost& editor, uint32_t command) {
    // Without a mapped folder there is nowhere to write, so the command ends with a message before
    // a writer exists.
    const std::optional<std::filesystem::path> groups = CRootFolder::Map("C:\\VEXL\\GROUPS");
    if (!groups) {
        CMessageBox::Show("Cannot find the groups folder of the configuration.", CReportWriter::kAppTitle);
        return;
    }
    // Created after the folder check, so the error message appears without it, and held until the
    // function returns.
    const CWaitCursor wait;
    const CEditorData& data = editor.Data();
    CReportWriter writer(data.m_map, *groups, data.m_strWorkGroup, data.m_strRunGroup, data.m_strUserName);
    // Set before RunCommand, so that the viewer is known when the report is ready to show.
    writer.SetViewer(&editor.Launcher(), ReportViewer(), &editor.Window().MainWindow());
    writer.RunCommand(command);
}
