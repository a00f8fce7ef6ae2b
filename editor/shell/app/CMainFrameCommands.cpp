// The main frame's commands of the System, Utility and Report menus, the
// screen copy and delete, and Run Mode.
#include <QApplication>
#include <QCursor>

#include "editor/pages/cards/SystemMapSave.h"
#include "editor/pages/efj/CTrunkingSetupDlg.h"
#include "editor/shell/app/CKelvowinApp.h"
#include "editor/shell/app/CMainFrame.h"
#include "editor/shell/cage/CCardCageDialog.h"
#include "editor/shell/core/CEditorData.h"
#include "editor/shell/core/CEditorDialogs.h"
#include "editor/shell/core/CommandIds.h"
#include "editor/shell/core/ScreenFileUtils.h"
#include "editor/shell/design/CKelvowinDoc.h"
#include "editor/shell/reports/ReportCommands.h"
#include "model/screens/GroupPaths.h"
#include "platform/CMessageBox.h"
#include "platform/CProcessLauncher.h"
#include "platform/CRootFolder.h"
#include "platform/ConfigZip.h"
#include "widgets/CWaitCursor.h"

namespace fs = std::filesystem;

namespace {

// Carries out the main frame's setup, group, backup, report and Run Mode commands. OnSetupCommand
// sorts a command id to its handler, and most handlers open a dialog through the application's
// dialog interface. The card and advanced setup dialogs edit a working copy of the system map,
// which is copied into the shared editor data and written to disk only after IDOK. A card sheet
// can also be queued with a request, held in m_pendingCardSheet until its command runs. Restoring
// reads the map and group list again, so memory follows the files.
const char* StartFailureText(int result) {
    switch (result) {
        case 0:
        case 8:
            return "Insufficient memory for";
        case 2:
        case 3:
            return "Can not found";
        case 10:
        case 12:
        case 13:
            return "Incorrect operating system for";
        case 11:
        case 14:
        case 15:
        case 19:
            return "Invalid";
        case 20:
        case 21:
            return "Missing some files for";
        default:
            return "Incorrect file configuration for";
    }
}

// Ids listed here share OnCardSheet. An id missing from this list falls through to the switch in
// OnSetupCommand, which reports it as not handled unless it has a case there.
bool IsCardSheet(uint32_t id) {
    switch (id) {
        case kCmdPositionSetup:
        case kCmdTrcSetup:
        case kCmdTriSetup:
        case kCmdAudioDistSetup:
        case kCmdTrTelSetup:
        case kCmdQplSetup:
        case kCmdQtiSetup:
        case kCmdTriEfjSetup:
        case kCmdTrcEfjSetup:
            return true;
        default:
            return false;
    }
}

bool IsReport(uint32_t id) {
    switch (id) {
        case kCmdReportCardCage:
        case kCmdReportPosition:
        case kCmdReportTrc:
        case kCmdReportTri:
        case kCmdReportTrTel:
        case kCmdReportQpl:
        case kCmdReportQti:
        case kCmdReportEncoder:
        case kCmdReportRelay:
        case kCmdReportPunch:
        case kCmdReportAll:
            return true;
        default:
            return false;
    }
}

std::string ScreenCaption(const std::string& verb) {
    return "Varenta NT - Screen " + verb;
}

// The group and screen name of the active screen; empty when none or when
// its file lies in no group folder.
std::pair<std::string, std::string> ActiveScreenNames(CKelvowinDoc* doc) {
    if (doc == nullptr) {
        return {};
    }
    const std::string group = GetGroupOfPath(doc->GetPathName());
    // Without a group the screen name is dropped too, so the copy and delete dialogs never get a
    // screen name that belongs to no group.
    if (group.empty()) {
        return {};
    }
    std::string name = doc->GetTitle();
    StripExtension(name);
    return {group, name};
}

}  // namespace

// True means the id belongs to this set, not that the work succeeded: a cancelled dialog or a
// failed save still returns true. False leaves the id to be handled elsewhere.
bool CMainFrame::OnSetupCommand(uint32_t id) {
    if (IsCardSheet(id)) {
        OnCardSheet(id);
        return true;
    }
    if (IsReport(id)) {
        RunReportCommand(m_app, id);
        return true;
    }
    switch (id) {
        case kCmdAdvancedSetup:
            OnWorkingCopyDialog(id);
            return true;
        case kCmdCardCage:
            OnCardCage();
            return true;
        case kCmdTrunking:
            OnTrunking();
            return true;
        case kCmdSetUserGroup:
            OnSetUserGroup();
            return true;
        case kCmdScreenCopy:
        case kCmdScreenDelete:
            OnScreenCopyOrDelete(id);
            return true;
        case kCmdBackup:
            m_app.Dialogs().ConfigBackup(this, false);
            return true;
        case kCmdRestore:
            OnRestore();
            return true;
        case kCmdBackupZip:
            OnBackupZip(false);
            return true;
        case kCmdRestoreZip:
            OnBackupZip(true);
            return true;
        case kCmdRunMode:
            OnRunMode();
            return true;
        default:
            return false;
    }
}

// Unlike the card dialogs, this one gets the live map and trunking data, not a copy, so its result
// code is not needed here. It saves through the saveMap hook and sets off other commands through
// postCommand.
void CMainFrame::OnTrunking() {
    CEditorData& data = m_app.Data();
    CTrunkingSetupDlg::CEditorHooks hooks;
    hooks.saveMap = [this] { return SaveSystemMap(); };
    hooks.postCommand = [this](uint32_t id) { PostCommand(id); };
    hooks.efjRead = &data.m_bEfjRead;
    CTrunkingSetupDlg dialog(data.m_map, data.m_efj, std::move(hooks), this);
    dialog.exec();
}

bool CMainFrame::SaveSystemMap() {
    CEditorData& data = m_app.Data();
    if (SaveSystemMapTelling(data.m_map)) {
        // After a successful write the file holds the map in memory, so an earlier failure to read
        // it no longer counts. A failed write leaves the flag as it was.
        data.m_bMapUnreadable = false;
        return true;
    }
    return false;
}

bool CMainFrame::SaveGroupRegistry() {
    const std::optional<fs::path> path = GroupRegistryPath();
    // The path is tested first because there may be none; the message then falls back to the bare
    // file name GROUPS.DAT.
    if (path && m_app.Data().m_groups.Save(*path)) {
        return true;
    }
    CMessageBox::Show(
        "The group list could not be written to " + (path ? path->string() : "GROUPS.DAT") + ".",
        CKelvowinApp::kAppTitle, MessageButtons::Ok, MessageIcon::Error);
    return false;
}

// A posted command carries only its id, so the request waits in the member and is stored before
// the command is posted. There is one slot: a second request replaces one still waiting.
void CMainFrame::PostCardSheet(uint32_t id, const CCardSheetRequest& request) {
    m_pendingCardSheet.emplace(id, request);
    PostCommand(id);
}

void CMainFrame::OnCardSheet(uint32_t id) {
    CEditorData& data = m_app.Data();
    CCardSheetRequest request;
    // The queued request is used only by the command it was queued for. The same sheet chosen from
    // the menu with nothing queued starts from a default request.
    if (m_pendingCardSheet && m_pendingCardSheet->first == id) {
        request = std::move(m_pendingCardSheet->second);
    }
    // Cleared whether or not it matched, so an old request, and the map it points to, cannot reach
    // a later sheet.
    m_pendingCardSheet.reset();
    // Declared outside the block below because request.workMap may point to it until the copy back
    // after the dialog. When the request brings its own map, as one from the card cage dialog can,
    // this one stays unused.
    CQelMap working;
    if (request.workMap == nullptr) {
        const CWaitCursor wait;
        working.CopyFrom(data.m_map);
        request.workMap = &working;
    }
    request.editorMap = &data.m_map;
    request.setupHints = &data.m_setupHints;
    if (m_app.Dialogs().CardSheet(this, id, request) == IDOK) {
        // Copies from the map the sheet worked on, which may be the caller's. In that case other
        // edits already made in that map are taken over and saved as well.
        data.m_map.CopyFrom(*request.workMap);
        SaveSystemMap();
    }
}

void CMainFrame::OnWorkingCopyDialog(uint32_t) {
    CEditorData& data = m_app.Data();
    CQelMap working;
    // Edits go to the copy, so cancelling leaves the editor's map and its file untouched.
    working.CopyFrom(data.m_map);
    if (m_app.Dialogs().AdvancedSetup(this, working, &data.m_setupHints) == IDOK) {
        data.m_map.CopyFrom(working);
        SaveSystemMap();
    }
}

void CMainFrame::OnCardCage() {
    CEditorData& data = m_app.Data();
    CQelMap working;
    {
        const CWaitCursor wait;
        working.CopyFrom(data.m_map);
    }
    // Lets the dialog open other sheets by posting commands rather than calling the handlers
    // directly. The callbacks capture this frame, and a request may point to the working map
    // above.
    const CCardCageServices services{
        &m_app.Dialogs(), &data.m_setupHints, [this](uint32_t id) { PostCommand(id); },
        [this](uint32_t id, const CCardSheetRequest& request) { PostCardSheet(id, request); }};
    const int result = m_app.Dialogs().CardCage(this, working, services);
    // A card sheet no one opened would outlive the dialog's working map.
    if (m_pendingCardSheet && m_pendingCardSheet->second.workMap == &working) {
        m_pendingCardSheet.reset();
    }
    if (result == IDOK) {
        data.m_map.CopyFrom(working);
        SaveSystemMap();
    }
}

void CMainFrame::OnSetUserGroup() {
    CEditorData& data = m_app.Data();
    // The user group dialog needs a group to choose from, so with no group folder one is created
    // first. Giving up there ends the command with nothing set; cancelling the later dialog still
    // keeps the new group as the work group.
    if (CountSubfolders(GroupsFolder()) == 0) {
        const std::optional<std::string> group = m_app.Dialogs().NewGroup(this);
        if (!group || group->empty()) {
            return;
        }
        data.m_strWorkGroup = *group;
    }
    if (m_app.Dialogs().SetUserGroup(this, data) != IDOK) {
        return;
    }
    data.m_strRunGroup = data.m_groups.m_strCurrentGroup;
    // The user name changes only when the chosen group is found in the registry; otherwise the
    // previous name stays.
    if (const CGroupData* group = data.m_groups.FindGroup(data.m_strRunGroup)) {
        data.m_strUserName = group->m_strUserName;
    }
    // An existing work group is kept. For example, with work group A and run group B chosen,
    // editing stays in A; an empty work group becomes B.
    if (data.m_strWorkGroup.empty()) {
        data.m_strWorkGroup = data.m_strRunGroup;
    }
}

void CMainFrame::OnScreenCopyOrDelete(uint32_t id) {
    const int groups = CountSubfolders(GroupsFolder());
    const auto [group, screen] = ActiveScreenNames(ActiveDocument());
    if (id == kCmdScreenCopy) {
        // Copying needs a source and a different target group, deleting just one group. With
        // exactly one group, copy shows the message while delete opens its dialog.
        if (groups >= 2) {
            m_app.Dialogs().ScreenCopy(this, group, screen);
        } else {
            CMessageBox::Show("Need at least two groups to do screen copy.", ScreenCaption("Copy"),
                              MessageButtons::Ok, MessageIcon::Information);
        }
        return;
    }
    if (groups >= 1) {
        m_app.Dialogs().ScreenDelete(this, group, screen);
    } else {
        CMessageBox::Show("No screens to delete, because\nno groups were found.", ScreenCaption("Delete"),
                          MessageButtons::Ok, MessageIcon::Information);
    }
}

void CMainFrame::ReloadConfiguration() {
    CEditorData& data = m_app.Data();
    // Only a file that exists but fails to load counts as unreadable. A missing file gives false,
    // and after a successful load the existence test is not even made.
    data.m_bMapUnreadable =
        !data.m_map.Load(CQelMap::SystemMapPath()) && fs::exists(CQelMap::SystemMapPath());
    if (const std::optional<fs::path> path = GroupRegistryPath()) {
        data.m_groups.Load(*path);
    }
}

void CMainFrame::OnRestore() {
    const CEditorDialogs::CRestoreResult result = m_app.Dialogs().ConfigBackup(this, true);
    // A restore that never started has touched nothing, so memory and files are left alone.
    if (!result.started) {
        return;
    }
    if (result.finished) {
        ReloadConfiguration();
    } else {
        // A restore that stopped partway may have replaced some files, so the map and group list
        // still in memory are written back over them.
        SaveSystemMap();
        SaveGroupRegistry();
    }
}

void CMainFrame::OnBackupZip(bool restore) {
    const std::optional<fs::path> archive = m_app.Dialogs().ZipTarget(this, restore);
    if (!archive) {
        return;
    }
    // What the configuration or the archive holds is named as such (the
    // bound it passes, the file concerned); the medium is blamed only when
    // the archive could not be opened or written.
    SZipRefusal refusal;
    if (!restore) {
        const int result = m_app.Dialogs().Zip(*archive, refusal);
        // The refusal is tested before the plain result because it can name the exact cause; the
        // general message about the medium comes last.
        if (refusal.result != kZipOk) {
            CMessageBox::Show("The configuration cannot be backed up: " + DescribeZipRefusal(refusal) +
                                  ".\nNothing was written.",
                              CKelvowinApp::kAppTitle, MessageButtons::Ok, MessageIcon::Warning);
        } else if (result == kZipNothingToStore) {
            CMessageBox::Show("The groups folder holds no configuration file.\nNothing was written.",
                              CKelvowinApp::kAppTitle, MessageButtons::Ok, MessageIcon::Warning);
        } else if (result != kZipOk) {
            CMessageBox::Show(
                "Error detected while zipping program mode files. If backing up to floppy disk, make "
                "sure a disk is inserted into the drive and try again.",
                CKelvowinApp::kAppTitle);
        }
        return;
    }
    const int result = m_app.Dialogs().Unzip(*archive, refusal);
    if (refusal.result != kZipOk) {
        CMessageBox::Show("The archive " + archive->string() + " cannot be restored: " +
                              DescribeZipRefusal(refusal) + ".\nNothing was restored.",
                          CKelvowinApp::kAppTitle, MessageButtons::Ok, MessageIcon::Warning);
    } else if (result == kZipDamaged) {
        CMessageBox::Show("The archive " + archive->string() +
                              " is damaged: a file in it cannot be read whole.\nNothing was restored.",
                          CKelvowinApp::kAppTitle, MessageButtons::Ok, MessageIcon::Warning);
    } else if (result != kZipOk) {
        CMessageBox::Show(
            "Error unzipping program mode files. If restoring from floppy disk, make sure that the "
            "disk is inserted into the drive and try again.",
            CKelvowinApp::kAppTitle);
    }
    // Reached after every restore attempt, failed ones included, so the map and group list are
    // taken from what is on disk now.
    ReloadConfiguration();
}

void CMainFrame::OnRunMode() {
    CEditorData& data = m_app.Data();
    // Checked before any question is asked, since Run Mode shows the screens of the current user
    // group.
    if (data.m_groups.m_strCurrentGroup.empty()) {
        CMessageBox::Show("Please set user group in the System menu.", CKelvowinApp::kAppTitle);
        return;
    }
    if (CMessageBox::Show("Proceed to Run Mode?", CKelvowinApp::kAppTitle, MessageButtons::YesNo,
                          MessageIcon::Question, IDNO) != IDYES) {
        return;
    }
    // Runs before the launch so the new program finds the saved screens. The first document whose
    // SaveModified returns false cancels Run Mode; documents handled before it are not rolled
    // back.
    for (CKelvowinDoc* doc : Documents()) {
        if (!doc->SaveModified()) {
            return;
        }
    }
    const fs::path program = CProcessLauncher::OwnExecutable().parent_path() / "kelvont";
    std::string error;
    // The root folder is passed on so that both programs work on the same configuration.
    if (m_app.Launcher().Start(program, {"--root", CRootFolder::Get().string()}, error)) {
        // Posted, so the editor closes after this handler has returned, and only once the program
        // has started.
        PostCommand(kCmdAppExit);
        return;
    }
    std::error_code ec;
    // Picks the code for the message: a missing program gives 2 and "Can not found", a present one
    // that would not start gives 31, which takes the default text "Incorrect file configuration
    // for". The error_code overload keeps a failing lookup from throwing; it then counts as
    // missing.
    const int result = fs::exists(program, ec) ? 31 : 2;
    CMessageBox::Show(std::string("Unable to start Run Mode.\n") + StartFailureText(result) +
                          " run-mode application.  (" + std::to_string(result) + ")",
                      CKelvowinApp::kAppTitle, MessageButtons::Ok, MessageIcon::Error);
}
