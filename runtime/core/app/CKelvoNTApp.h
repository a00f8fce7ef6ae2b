#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/screens/CGroupData.h"
#include "runtime/core/device/CCICard.h"
#include "runtime/core/device/CKelvoThread.h"
#include "runtime/core/device/CToneGenerator.h"
#include "runtime/core/device/CWorkerThreads.h"
#include "runtime/core/threads/CThreadAttacher.h"

class CAppFrame;
class CAutomationObjects;
class QObject;
class CFileCopyProcessHndlr;
class CNotificationHost;
class CProcessLauncher;
class CRtFunction;
class CScreenDocument;
class CScreenFrame;
class CScreenView;
class CScreenWindows;

// Steps of the shut-down that belong to other parts of the program; each
// does nothing until its part fills it.
class CAppShutDownSteps {
public:
    virtual ~CAppShutDownSteps() = default;
    // Suspends the supervision of the background diagnostics processor.
    virtual void SuspendDiagnosticsSupervision() {}
    virtual void CloseSerialPorts() {}
    // Deletes the user-input router (at exit).
    virtual void DeleteInputRouter() {}
};

// The position program's application object: owns the card device and the
// worker threads, and keeps track of the screens of the current group:
// which full screen is current, which was shown before it, and which
// pop-ups are shown, most recently shown first. The windows themselves are
// driven through CScreenWindows. Every operation runs on the main thread.
class CKelvoNTApp : public CThreadAttacher {
public:
    // Screen file names of this many characters or more (with extension)
    // are not opened.
    static constexpr size_t kMaxScreenFileName = 14;
    // Screen names are kept to this many characters.
    static constexpr size_t kMaxScreenName = 15;

    // `device` is the card device to start with (a CCICard when null).
    explicit CKelvoNTApp(CProcessLauncher& launcher, std::unique_ptr<CCICard> device = nullptr);
    ~CKelvoNTApp() override;
    CKelvoNTApp(const CKelvoNTApp&) = delete;
    CKelvoNTApp& operator=(const CKelvoNTApp&) = delete;

    // The screen windows; set before any screen operation (null: none).
    void SetScreenWindows(CScreenWindows* windows) { m_pWindows = windows; }
    CScreenWindows* GetScreenWindows() const { return m_pWindows; }
    // The later parts' shut-down steps (null: none).
    void SetShutDownSteps(CAppShutDownSteps* steps);

    // Registers the automation objects on the session bus (without a bus:
    // logged, and the program runs on), creates the main frame and shows it
    // maximised, then runs the frame's start-up step. False when the frame
    // cannot be created.
    bool InitInstance(CAppFrame& frame, CNotificationHost& sink);
    // A further automation object (its slots are its methods) registered
    // with the program's own by InitInstance; the caller keeps it alive
    // until ExitInstance.
    void AddAutomationObject(std::string progId, QObject& object);
    // Takes the automation objects off the bus, frees the resources and,
    // when a restart was requested, starts the program again on its root
    // folder. Returns the exit code (0).
    int ExitInstance();

    // Restart request of the main frame: 1 starts the program again at exit.
    void SetRestartFlag(int flag) { m_nRestart = flag; }
    int GetRestartFlag() const { return m_nRestart; }

    // The card device all packets pass through.
    CCICard* GetCardDevice() const { return m_pCard.get(); }
    // Replaces the card device (by the USB module when the card does not
    // open); only before the worker threads are started (false after).
    bool ReplaceCardDevice(std::unique_ptr<CCICard> device);

    // Worker threads. The factories make the start-up, diagnostics and
    // status threads (plain workers by default); set them before starting.
    void SetThreadFactories(CWorkerThreads::Factories factories);
    // The file copy thread (a CFileCopyThread that posts its outcomes
    // nowhere by default); set before it is first started.
    void SetFileCopyThreadFactory(std::function<CWorkerPtr<CKelvoThread>(CCICard*)> factory);
    // Where the receive thread logs packets ("Messages.txt" in the working
    // folder by default).
    void SetPacketLogPath(std::string path) { m_packetLogPath = std::move(path); }
    // Creates the six worker threads suspended with the card device and
    // resumes only the receive thread. False when they could not be made.
    bool StartWorkerThreads();
    // Resumes the start-up, second transmit and diagnostics threads.
    void ResumeStartUpThreads();
    // Gives the thread the card device and resumes it when asked.
    void AttachThread(CKelvoThread& thread, bool resume) override;
    // Creates the file copy thread below normal priority and runs it; nothing
    // when one exists. False when it could not be created.
    bool StartFileCopyThread();
    // Stops the file copy thread and forgets it; nothing when none runs.
    void StopFileCopyThread();
    // Demo Mode: suspends the six workers; the last suspend count.
    int SuspendWorkerThreads();
    // Sets the calling (main) thread's priority back to normal, then stops
    // the card device and the threads: receive, diagnostics, status,
    // start-up, second transmit, first transmit, then the file copy thread.
    // Before the threads were started only the priority is set back.
    void ShutDown();
    // Names of the threads in the order ShutDown stopped them.
    std::vector<std::string> GetStopOrder() const;
    CWorkerThreads& WorkerThreads() { return m_threads; }
    CKelvoThread* GetFileCopyThread() const { return m_pFileCopyThread.get(); }
    // The copier of the running file copy thread; null before it started
    // (or when the factory made a thread that copies nothing).
    CFileCopyProcessHndlr* GetFileCopier() const;
    // Empties the pop-up list and deletes the card device; a worker still
    // running is stopped first, as it uses the device.
    void FreeResources();

    // Screen group. Reads the group registry and makes its current group
    // this program's: false when the registry cannot be read or names no
    // group with a record.
    bool OpenCurrentGroup();
    // Makes another group current in the registry for the next start (the
    // running program keeps its group and folder till then). False when it
    // cannot be saved.
    bool SetCurrentGroup(std::string_view groupName);
    // A file in the current group's folder; empty when there is no group or
    // the name is not one plain file name.
    std::filesystem::path MakeGroupPath(std::string_view fileName) const;
    const std::filesystem::path& GetGroupFolder() const { return m_groupFolder; }
    const CGroupData& GetCurrentGroup() const { return m_currentGroup; }
    const std::string& GetCurrentGroupName() const { return m_currentGroupName; }
    // From now on the screens and group files come from another group's
    // folder (the own position's "Screen Group"); the current group and its
    // title stay. False, and nothing changed, when the name is not one
    // plain folder name.
    bool SetGroupFolder(std::string_view groupName);
    // The group title shown in the caption: the current group's text.
    void SetGroupTitle(std::string title) { m_currentGroup.m_strUserName = std::move(title); }

    // Screens. Opens every screen of the group and shows the home screen;
    // -2 when none could be opened, else 0.
    int ReloadScreens();
    // Opens every screen file of the group hidden and chooses the home
    // screen; returns the number opened, `seen` the files tried.
    int OpenAllScreens(int& seen);
    // Opens a screen file of the group; null when it is open already or
    // cannot be opened.
    CScreenDocument* OpenScreen(std::string_view fileName, bool show);
    // Shows a screen by name (opening it hidden when it is not open). 1.
    int ShowScreen(std::string name);
    void ShowPreviousScreen();
    void HidePopupScreen(CScreenDocument& doc);
    void BringScreenToFront(CScreenDocument& doc, CScreenFrame& frame);
    // A screen document closed.
    void ForgetScreen(std::string_view name);
    bool IsScreenOnTop(std::string_view name) const;
    bool IsPopupScreen(std::string_view name) const;
    CScreenView* FindScreenView(std::string_view name) const;
    CScreenView* GetCurrentScreenView() const;
    CScreenDocument* GetTopPopupDoc() const;
    CScreenFrame* GetTopPopupFrame() const;
    CScreenFrame* GetBottomPopupFrame() const;
    // The views of the shown pop-ups, the first shown first.
    std::vector<CScreenView*> GetPopupViewsOldestFirst() const;
    // Redraw on or off for every shown pop-up's view, the first shown first.
    void SetPopupRedraw(bool on);
    void AddPopupName(std::string_view name);
    void RemovePopupName(std::string_view name);
    // Redraws the shown pop-ups (after a modal dialog closed).
    void RedrawPopupScreens();

    const std::string& GetHomeScreen() const { return m_homeScreen; }
    const std::string& GetCurrentScreen() const { return m_currentScreen; }
    const std::string& GetPreviousScreen() const { return m_previousScreen; }
    // The shown pop-ups' names, most recently shown first.
    const std::deque<std::string>& GetPopupNames() const { return m_popupNames; }

    // The key function whose handler captures key presses; null when none.
    CRtFunction* GetModalKeyFunction() const { return m_pModalKeyFunction; }
    void SetModalKeyFunction(CRtFunction* function) { m_pModalKeyFunction = function; }

    // The position's ring tone on the local interface card.
    CToneGenerator& GetToneGenerator() { return m_toneGenerator; }

private:
    CScreenDocument* FindDocument(std::string_view name) const;
    CScreenFrame* PopupFrame(const std::string& name) const;

    CProcessLauncher& m_launcher;
    CScreenWindows* m_pWindows = nullptr;
    CAppShutDownSteps m_noSteps;
    CAppShutDownSteps* m_pSteps = &m_noSteps;
    CAppFrame* m_pFrame = nullptr;
    std::unique_ptr<CAutomationObjects> m_automation;
    std::vector<std::pair<std::string, QObject*>> m_moreAutomation;
    int m_nRestart = 0;

    std::unique_ptr<CCICard> m_pCard;
    CWorkerThreads::Factories m_factories;
    std::function<CWorkerPtr<CKelvoThread>(CCICard*)> m_fileCopyFactory;
    std::string m_packetLogPath = "Messages.txt";
    CWorkerThreads m_threads;
    CWorkerPtr<CKelvoThread> m_pFileCopyThread;
    bool m_fileCopyStopped = false;

    CRtFunction* m_pModalKeyFunction = nullptr;
    CToneGenerator m_toneGenerator;
    std::filesystem::path m_groupFolder;
    std::string m_currentGroupName;
    CGroupData m_currentGroup;
    std::string m_homeScreen;
    std::deque<std::string> m_popupNames;
    std::string m_currentScreen;
    std::string m_previousScreen;
};
