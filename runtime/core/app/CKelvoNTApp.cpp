/*
 * Runs the program's life from the main window to exit or restart, and tracks which screens are
 * shown. InitInstance registers the automation objects and starts the frame; ShutDown stops the
 * device and threads, and ExitInstance frees what is left. The application owns the card device
 * while the workers hold plain pointers to it, so threads must stop before the device is deleted.
 * OpenCurrentGroup or SetGroupFolder has to supply a folder before screens can be opened.
 * ShowScreen then works on m_currentScreen, m_previousScreen and m_popupNames, whose front entry
 * is the pop-up shown last.
 */
#include "runtime/core/app/CKelvoNTApp.h"

#include <algorithm>
#include <system_error>

#include "model/screens/CGroupInfo.h"
#include "model/screens/GroupPaths.h"
#include "platform/CMessageBox.h"
#include "platform/CProcessLauncher.h"
#include "platform/CRootFolder.h"
#include "platform/Cp1252Case.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/ThreadPriority.h"
#include "runtime/core/app/CAppFrame.h"
#include "runtime/core/app/CAutomationObjects.h"
#include "runtime/core/app/CScreenWindows.h"
#include "runtime/core/device/CCICard.h"
#include "runtime/core/recorder/CFileCopyThread.h"

namespace {

CWorkerPtr<CKelvoThread> MakePlainWorker(CCICard* device) {
    return MakeWorker<CKelvoThread>(device);
}

// A copy thread that tells no one how its copies went, until the program
// gives it the main frame to tell.
CWorkerPtr<CKelvoThread> MakeSilentCopyThread(CCICard* device) {
    return MakeWorker<CFileCopyThread>(device);
}

}  // namespace

CKelvoNTApp::CKelvoNTApp(CProcessLauncher& launcher, std::unique_ptr<CCICard> device)
    : m_launcher(launcher),
      m_pCard(device ? std::move(device) : std::make_unique<CCICard>()),
      m_factories{MakePlainWorker, MakePlainWorker, MakePlainWorker, {}},
      m_fileCopyFactory(MakeSilentCopyThread) {}

// Defined here because the header only declares CAutomationObjects, and deleting it through the
// unique_ptr needs the full type.
CKelvoNTApp::~CKelvoNTApp() = default;

void CKelvoNTApp::AddAutomationObject(std::string progId, QObject& object) {
    m_moreAutomation.emplace_back(std::move(progId), &object);
}

void CKelvoNTApp::SetShutDownSteps(CAppShutDownSteps* steps) {
    // Null falls back to the do-nothing steps, so m_pSteps is never null and the shut-down code
    // calls it without a test.
    m_pSteps = steps != nullptr ? steps : &m_noSteps;
}

bool CKelvoNTApp::InitInstance(CAppFrame& frame, CNotificationHost& sink) {
    // The automation objects serve outside clients only; without a session
    // bus the registration logs and the console runs on.
    m_automation = std::make_unique<CAutomationObjects>(sink);
    for (const auto& [progId, object] : m_moreAutomation) {
        m_automation->Add(QString::fromStdString(progId), *object);
    }
    m_automation->RegisterAll();

    if (!frame.Create()) {
        LogLine("The main window could not be created");
        return false;
    }
    // Set before StartUp, because OpenCurrentGroup can put the group's title in the caption only
    // once m_pFrame is known.
    m_pFrame = &frame;
    frame.ShowMaximized();
    frame.StartUp();
    return true;
}

int CKelvoNTApp::ExitInstance() {
    // The automation objects go first: they post to the main frame's sink,
    // which does not outlive the frame, and their bus names must be free
    // before the program starts again, or the new process cannot take them
    // and runs without its automation objects.
    m_automation.reset();
    m_pSteps->DeleteInputRouter();
    FreeResources();
    // Comes after FreeResources, so this process has stopped its workers and deleted the card
    // device before the new one starts. A failed restart is logged and the exit still completes.
    if (m_nRestart == 1) {
        std::string error;
        if (!m_launcher.RestartSelf(CRootFolder::Get(), error)) {
            LogLine("The program could not be started again: " + error);
        }
    }
    m_pFrame = nullptr;
    return 0;
}

bool CKelvoNTApp::ReplaceCardDevice(std::unique_ptr<CCICard> device) {
    // Started workers were handed the old device's plain pointer, so replacing it then would leave
    // them using a deleted object.
    if (device == nullptr || m_threads.IsStarted()) {
        return false;
    }
    m_pCard = std::move(device);
    return true;
}

void CKelvoNTApp::SetThreadFactories(CWorkerThreads::Factories factories) {
    m_factories = std::move(factories);
}

void CKelvoNTApp::SetFileCopyThreadFactory(std::function<CWorkerPtr<CKelvoThread>(CCICard*)> factory) {
    m_fileCopyFactory = std::move(factory);
}

bool CKelvoNTApp::StartWorkerThreads() {
    return m_threads.Start(m_pCard.get(), m_factories, m_packetLogPath);
}

void CKelvoNTApp::ResumeStartUpThreads() {
    m_threads.ResumeForStartUp();
}

void CKelvoNTApp::AttachThread(CKelvoThread& thread, bool resume) {
    // The device is set before the resume, so the thread does not start running without it.
    thread.m_pCard = m_pCard.get();
    if (resume) {
        thread.ResumeThread();
    }
}

bool CKelvoNTApp::StartFileCopyThread() {
    if (m_pFileCopyThread != nullptr) {
        return true;
    }
    CWorkerPtr<CKelvoThread> thread = m_fileCopyFactory(m_pCard.get());
    if (thread == nullptr || !thread->CreateThread(CKelvoThread::kPriorityBelowNormal)) {
        LogLine("The file copy thread could not be started");
        return false;
    }
    // Stored only after the thread was created, so a failure leaves the member null and a later
    // call can try again.
    m_pFileCopyThread = std::move(thread);
    AttachThread(*m_pFileCopyThread, true);
    return true;
}

void CKelvoNTApp::StopFileCopyThread() {
    if (m_pFileCopyThread != nullptr) {
        // Leaves m_fileCopyStopped alone, so a thread stopped here is not listed by GetStopOrder,
        // unlike one stopped by ShutDown or FreeResources.
        StopWorkerThread(std::move(m_pFileCopyThread));
    }
}

CFileCopyProcessHndlr* CKelvoNTApp::GetFileCopier() const {
    // The cast of a null pointer gives null, so the one test below covers both a missing thread
    // and one of another type.
    auto* thread = dynamic_cast<CFileCopyThread*>(m_pFileCopyThread.get());
    return thread != nullptr ? &thread->Copier() : nullptr;
}

int CKelvoNTApp::SuspendWorkerThreads() {
    return m_threads.SuspendWorkerThreads();
}

void CKelvoNTApp::ShutDown() {
    SetCallingThreadPriority(EThreadPriority::normal);
    // A file copy thread can run without the other workers; in that case it is left for
    // FreeResources to stop.
    if (!m_threads.IsStarted()) {
        return;
    }
    m_pSteps->SuspendDiagnosticsSupervision();
    if (m_pCard != nullptr) {
        m_pCard->Close();
    }
    m_pSteps->CloseSerialPorts();
    if (m_pWindows != nullptr) {
        // The window is hidden before the keys go, so the operator does not watch the screens
        // being emptied.
        m_pWindows->HideMainWindow();
        for (CScreenDocument* doc : m_pWindows->GetDocuments()) {
            doc->DeleteAllKeys();
        }
    }
    // A worker waiting for the operator's answer would hold up its stop.
    CMessageBox::ReleaseWaitingThreads();
    m_threads.StopAll();
    if (m_pFileCopyThread != nullptr) {
        StopWorkerThread(std::move(m_pFileCopyThread));
        m_fileCopyStopped = true;
    }
}

std::vector<std::string> CKelvoNTApp::GetStopOrder() const {
    std::vector<std::string> order = m_threads.StopOrder();
    if (m_fileCopyStopped) {
        order.emplace_back("file copy");
    }
    return order;
}

void CKelvoNTApp::FreeResources() {
    m_popupNames.clear();
    // The workers use the card device: never delete it under them.
    CMessageBox::ReleaseWaitingThreads();
    // ShutDown may have returned early or not have run, so the stops are repeated here. m_pCard is
    // reset last, when no worker can still reach it.
    m_threads.StopAll();
    if (m_pFileCopyThread != nullptr) {
        StopWorkerThread(std::move(m_pFileCopyThread));
        m_fileCopyStopped = true;
    }
    m_pCard.reset();
}

bool CKelvoNTApp::OpenCurrentGroup() {
    const auto registryPath = GroupRegistryPath();
    if (!registryPath || !theGroupInfo.Load(*registryPath)) {
        return false;
    }
    const CGroupData* record = theGroupInfo.CurrentGroupRecord();
    const auto folder = GroupFolderPath(theGroupInfo.m_strCurrentGroup);
    if (record == nullptr || !folder) {
        return false;
    }
    // The record points into theGroupInfo, so it is copied before RemoveAllGroups empties the
    // registry below.
    m_currentGroup.CopyFrom(*record);
    m_currentGroupName = theGroupInfo.m_strCurrentGroup;
    m_groupFolder = *folder;
    theGroupInfo.RemoveAllGroups();
    if (m_pFrame != nullptr && m_pFrame->HasCaptionBar()) {
        // Only the caption text is cut; m_currentGroup keeps the full text.
        m_pFrame->SetGroupTitle(m_currentGroup.m_strUserName.substr(0, CGroupData::kShownUserNameLength));
    }
    return true;
}

bool CKelvoNTApp::SetGroupFolder(std::string_view groupName) {
    const auto folder = GroupFolderPath(groupName);
    if (!folder) {
        return false;
    }
    m_groupFolder = *folder;
    return true;
}

bool CKelvoNTApp::SetCurrentGroup(std::string_view groupName) {
    // Only the registry changes: the running program keeps its group folder
    // (files it saves on the way out, such as the local volumes, belong to
    // the group they were made for) until the restart opens the new group.
    const auto registryPath = GroupRegistryPath();
    if (!registryPath) {
        return false;
    }
    return theGroupInfo.MakeGroupCurrent(*registryPath, groupName, m_currentGroup.m_strUserName);
}

std::filesystem::path CKelvoNTApp::MakeGroupPath(std::string_view fileName) const {
    // Refusing anything but one plain component keeps the result inside the group's folder.
    // Callers must be ready for an empty path.
    if (m_groupFolder.empty() || !IsSinglePlainComponent(fileName)) {
        return {};
    }
    return ResolveCaseInsensitive(m_groupFolder, fileName);
}

int CKelvoNTApp::ReloadScreens() {
    int seen = 0;
    // A screen that is already open does not count as opened, so calling this with every screen
    // still open also gives -2.
    if (OpenAllScreens(seen) == 0) {
        return -2;
    }
    ShowScreen(m_homeScreen);
    if (m_pWindows != nullptr) {
        // A second pass after the opening loop, so it reaches each document open by then, whatever
        // order the files came in.
        for (CScreenDocument* doc : m_pWindows->GetDocuments()) {
            doc->CollectChangeScreenCellHandlers();
        }
    }
    return 0;
}

int CKelvoNTApp::OpenAllScreens(int& seen) {
    seen = 0;
    if (m_groupFolder.empty()) {
        return 0;
    }
    std::vector<std::string> files;
    std::error_code ec;
    // The error_code forms do not throw: a folder that cannot be read gives an empty list, and an
    // error part way ends the loop with the names found so far.
    for (std::filesystem::directory_iterator it(m_groupFolder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // More than 4 characters means there is a name before the extension: "A.SCN" passes and a
        // bare ".scn" does not.
        if (name.size() > 4 && EqualNoCaseCp1252(name.substr(name.size() - 4), ".scn") &&
            it->is_regular_file(ec)) {
            files.push_back(name);
        }
    }
    // Case-free name order, so the screens open in the same order whatever
    // order the folder lists them in.
    std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
        const std::string la = ToLowerCp1252(a);
        const std::string lb = ToLowerCp1252(b);
        // Names that differ only in case are ordered by their bytes, so "MAIN.SCN" comes before
        // "main.scn" on every run.
        return la != lb ? la < lb : a < b;
    });

    // The home screen is the first opened screen in case-free order. A file
    // whose name is too long is never opened, so it cannot be the home
    // screen either: the choice is made among the opened screens only.
    int opened = 0;
    std::string home;
    for (const std::string& file : files) {
        // With the limit at 14, "MAINPANEL.SCN" (13 characters) is opened and "LONGSCREEN.SCN"
        // (14) is passed over. Names passed over are not counted in `seen`.
        if (file.size() >= kMaxScreenFileName) {
            continue;
        }
        ++seen;
        if (OpenScreen(file, false) == nullptr) {
            continue;
        }
        ++opened;
        const std::string lower = ToLowerCp1252(file);
        if (home.empty() || lower < home) {
            home = lower;
        }
    }
    if (opened > 0) {
        // The extension's 4 characters are cut off, so "main.scn" becomes "MAIN". When nothing
        // opened, the earlier home screen stays.
        m_homeScreen = ToUpperCp1252(home.substr(0, home.size() - 4));
    }
    return opened;
}

// Takes a file name or a bare screen name, since the extension is cut off and ".SCN" put back:
// "main.scn" and "main" both look for "main.SCN", in whatever case the folder has it.
// OpenAllScreens passes the first form and ShowScreen the second.
CScreenDocument* CKelvoNTApp::OpenScreen(std::string_view fileName, bool show) {
    if (m_pWindows == nullptr || m_groupFolder.empty() || !IsSinglePlainComponent(fileName)) {
        return nullptr;
    }
    // The screen's name is the file name cut at its last '.'.
    std::string_view name = fileName;
    if (const size_t dot = name.rfind('.'); dot != std::string_view::npos) {
        name = name.substr(0, dot);
    }
    if (name.empty() || m_pWindows->FindDocument(std::string(name)) != nullptr) {
        return nullptr;
    }
    const std::filesystem::path path = ResolveCaseInsensitive(m_groupFolder, std::string(name) + ".SCN");
    CScreenDocument* doc = m_pWindows->OpenDocument(path, show);
    if (doc == nullptr) {
        return nullptr;
    }
    CScreenView* view = doc->GetFirstView();
    // A document without a view still counts as opened, but it is neither placed nor given its
    // keys.
    if (view == nullptr) {
        return doc;
    }
    CScreenFrame* frame = doc->GetFrame();
    if (!doc->IsFullScreen() && frame != nullptr) {
        QRect rect = m_pWindows->ClientFromScreen(doc->GetWindowRect());
        // A pop-up without a caption gets one, and its height is added so the client area is not
        // reduced. With a caption of 20, a rectangle at y 100 and 200 high ends up at y 120 and
        // 220 high.
        if (!doc->HasCaption()) {
            frame->AddCaption();
            const int caption = m_pWindows->GetCaptionHeight();
            rect.setHeight(rect.height() + caption);
            rect.translate(0, caption);
        }
        frame->Place(rect);
        doc->SetTitle("");
        if (!show) {
            frame->Hide();
        }
    }
    doc->SetUpKeys(*view);
    return doc;
}

int CKelvoNTApp::ShowScreen(std::string name) {
    // Upper case matches the form kept in m_homeScreen and m_popupNames, and this same string may
    // become m_currentScreen below.
    name = ToUpperCp1252(name).substr(0, kMaxScreenName);
    if (IsScreenOnTop(name)) {
        return 1;
    }
    // Taken before anything is raised, so that focus can go back to this view if the new screen is
    // a pop-up.
    CScreenView* currentView = GetCurrentScreenView();
    CScreenDocument* doc = FindDocument(name);
    // The screen is opened hidden and the call ends there: it is not raised, and the current and
    // previous screens do not change.
    if (doc == nullptr) {
        OpenScreen(name, false);
        return 1;
    }
    CScreenView* view = doc->GetFirstView();
    CScreenFrame* frame = doc->GetFrame();
    if (frame == nullptr) {
        return 1;
    }
    // A screen opened hidden may not have had its first update yet, so it gets it before it is
    // raised.
    if (view != nullptr && !view->HasInitialUpdate()) {
        frame->InitialUpdate(false);
    }
    BringScreenToFront(*doc, *frame);
    if (doc->IsFullScreen()) {
        // Pop-ups leave both names alone. Going from MAIN to RADIO makes MAIN the previous screen;
        // ShowPreviousScreen then shows MAIN and makes RADIO the previous one, so repeated calls
        // swap the two.
        m_previousScreen = m_currentScreen;
        m_currentScreen = name;
    }
    m_pWindows->UpdateMainWindow();
    // A pop-up does not keep the focus: it returns to the view of the full screen beneath.
    if (!doc->IsFullScreen() && currentView != nullptr) {
        m_pWindows->SendSetViewFocus(*currentView);
    }
    return 1;
}

void CKelvoNTApp::ShowPreviousScreen() {
    if (!m_previousScreen.empty()) {
        ShowScreen(m_previousScreen);
    }
}

void CKelvoNTApp::BringScreenToFront(CScreenDocument& doc, CScreenFrame& frame) {
    if (doc.IsFullScreen()) {
        // The top pop-up finishes its pending painting before the window order changes and redraw
        // is switched off.
        if (CScreenFrame* top = GetTopPopupFrame()) {
            top->Update();
        }
        // The full screen goes below every shown pop-up, so they stay on top.
        if (CScreenFrame* bottom = GetBottomPopupFrame()) {
            SetPopupRedraw(false);
            frame.PlaceBelow(*bottom, true);
            frame.PlaceBelow(*bottom, false);
            SetPopupRedraw(true);
            // Returning here skips ShowOnTop, which would put the full screen over the pop-ups.
            return;
        }
    } else {
        AddPopupName(doc.GetName());
    }
    frame.ShowOnTop();
}

void CKelvoNTApp::HidePopupScreen(CScreenDocument& doc) {
    if (doc.IsFullScreen()) {
        return;
    }
    // The name goes first, or BringScreenToFront below could take this pop-up for the bottom one
    // and place the full screen beneath a hidden frame.
    RemovePopupName(doc.GetName());
    if (CScreenFrame* frame = doc.GetFrame()) {
        frame->MoveToBottom();
        frame->Hide();
        if (m_pWindows != nullptr) {
            m_pWindows->InvalidateMainWindow(frame->GetRect());
            m_pWindows->UpdateMainWindow();
        }
    }
    // Raises the current full screen again, beneath the pop-ups that are still listed.
    if (CScreenDocument* current = FindDocument(m_currentScreen)) {
        if (CScreenFrame* frame = current->GetFrame()) {
            BringScreenToFront(*current, *frame);
        }
    }
}

void CKelvoNTApp::ForgetScreen(std::string_view name) {
    if (!m_currentScreen.empty() && EqualNoCaseCp1252(m_currentScreen, name)) {
        // A closed screen left as current would make IsScreenOnTop answer true, and ShowScreen
        // would then return without opening it again.
        m_currentScreen.clear();
    }
    RemovePopupName(name);
}

bool CKelvoNTApp::IsScreenOnTop(std::string_view name) const {
    if (name.empty()) {
        return false;
    }
    // The current full screen counts as on top even with pop-ups over it. Of the pop-ups only the
    // one shown last counts, so ShowScreen can still raise one lying deeper.
    return EqualNoCaseCp1252(m_currentScreen, name) ||
           (!m_popupNames.empty() && EqualNoCaseCp1252(m_popupNames.front(), name));
}

bool CKelvoNTApp::IsPopupScreen(std::string_view name) const {
    const CScreenDocument* doc = FindDocument(name);
    // Tells the kind of an open screen, not whether it is shown; a hidden pop-up also gives true.
    return doc != nullptr && !doc->IsFullScreen();
}

CScreenView* CKelvoNTApp::FindScreenView(std::string_view name) const {
    const CScreenDocument* doc = FindDocument(name);
    return doc != nullptr ? doc->GetFirstView() : nullptr;
}

CScreenView* CKelvoNTApp::GetCurrentScreenView() const {
    return m_currentScreen.empty() ? nullptr : FindScreenView(m_currentScreen);
}

CScreenDocument* CKelvoNTApp::GetTopPopupDoc() const {
    return m_popupNames.empty() ? nullptr : FindDocument(m_popupNames.front());
}

CScreenFrame* CKelvoNTApp::GetTopPopupFrame() const {
    return m_popupNames.empty() ? nullptr : PopupFrame(m_popupNames.front());
}

CScreenFrame* CKelvoNTApp::GetBottomPopupFrame() const {
    return m_popupNames.empty() ? nullptr : PopupFrame(m_popupNames.back());
}

std::vector<CScreenView*> CKelvoNTApp::GetPopupViewsOldestFirst() const {
    std::vector<CScreenView*> views;
    // The list runs from newest to oldest, so it is walked backwards: C, B, A gives the views of
    // A, B, C. Names without an open document or view are left out.
    for (auto it = m_popupNames.rbegin(); it != m_popupNames.rend(); ++it) {
        if (CScreenView* view = FindScreenView(*it)) {
            views.push_back(view);
        }
    }
    return views;
}

void CKelvoNTApp::SetPopupRedraw(bool on) {
    for (CScreenView* view : GetPopupViewsOldestFirst()) {
        view->SetRedraw(on);
    }
}

void CKelvoNTApp::AddPopupName(std::string_view name) {
    if (name.empty()) {
        return;
    }
    const std::string upper = ToUpperCp1252(name);
    if (!m_popupNames.empty() && EqualNoCaseCp1252(m_popupNames.front(), upper)) {
        return;
    }
    // Removing the old entry first keeps each name in the list once: with B, A listed, showing A
    // gives A, B. The upper-case copy stays valid even if `name` refers to the entry being
    // removed.
    RemovePopupName(upper);
    m_popupNames.push_front(upper);
}

void CKelvoNTApp::RemovePopupName(std::string_view name) {
    std::erase_if(m_popupNames, [name](const std::string& entry) { return EqualNoCaseCp1252(entry, name); });
}

void CKelvoNTApp::RedrawPopupScreens() {
    if (m_pWindows == nullptr) {
        return;
    }
    for (CScreenDocument* doc : m_pWindows->GetDocuments()) {
        CScreenView* view = doc->GetFirstView();
        CScreenFrame* frame = doc->GetFrame();
        // Goes by the views' visibility rather than by m_popupNames, so a visible pop-up is
        // redrawn even if it is not listed.
        if (doc->IsFullScreen() || view == nullptr || frame == nullptr || !view->IsVisible()) {
            continue;
        }
        // Redraw is switched on before the invalidation, as a window with redraw off would not
        // paint. The frame paints at once through Update, while the view is only marked for its
        // next paint.
        frame->SetRedraw(true);
        frame->Invalidate();
        frame->Update();
        view->Invalidate();
    }
}

CScreenDocument* CKelvoNTApp::FindDocument(std::string_view name) const {
    // With this test the lookups built on it give null before SetScreenWindows was called, instead
    // of failing.
    if (m_pWindows == nullptr || name.empty()) {
        return nullptr;
    }
    return m_pWindows->FindDocument(std::string(name));
}

CScreenFrame* CKelvoNTApp::PopupFrame(const std::string& name) const {
    const CScreenDocument* doc = FindDocument(name);
    return doc != nullptr ? doc->GetFrame() : nullptr;
}
