#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <QDialog>
#include <QObject>
#include <QPointer>

#include "editor/shell/core/CEditorData.h"
#include "editor/shell/core/CEditorHost.h"

class CControlHost;
class CEditorDialogs;
class CKelvowinDoc;
class CMainFrame;
class CProcessLauncher;
class CProfile;
class QDialog;
class QTimer;

// The editor's application object: starts the editor, opens and makes
// screens, shows the splash and About dialogs and keeps the data of the
// run, which it hands to the main frame, the screens and the Tool Box as
// their editor host.
class CKelvowinApp : public QObject, public CEditorHost {
    Q_OBJECT

public:
    // The caption of the editor's message boxes.
    static constexpr const char* kAppTitle = "Varenta NT";
    static constexpr int kSplashDialogId = 103;
    static constexpr int kAboutDialogId = 100;
    // The splash goes at the next idle moment after this long.
    static constexpr uint32_t kSplashMaxMs = 15000;
    // Before that, a mouse move closes it once this long has passed.
    static constexpr uint32_t kSplashMinMs = 2000;

    // The control host of the root's control registry.
    CKelvowinApp();
    explicit CKelvowinApp(std::unique_ptr<CControlHost> host);
    ~CKelvowinApp() override;
    CKelvowinApp(const CKelvowinApp&) = delete;
    CKelvowinApp& operator=(const CKelvowinApp&) = delete;

    void SetDialogs(std::unique_ptr<CEditorDialogs> dialogs);
    void SetLauncher(std::unique_ptr<CProcessLauncher> launcher);

    // The start-up; false ends the program.
    bool InitInstance(bool noTimer, const std::string& commandLine);
    // The splash's share of an idle moment; true while it wants more idle time.
    bool OnIdle(bool mouseMovePending);
    void CloseSplash();
    QDialog* Splash() const { return m_splash.data(); }

    // The application's commands (New, Open, About, Exit).
    void OnCommand(uint32_t id);
    CKelvowinDoc* OnFileNew();
    void OnFileOpen();
    // Opens a screen file (or brings it up when open); null on failure.
    CKelvowinDoc* OpenDocumentFile(const std::filesystem::path& path) override;
    void OnAppAbout();
    void OnExitToWindows();
    // Closes, without a question, an open screen whose file is `path`
    // (other than `except`); false when none is open.
    bool CloseOpenScreen(const std::filesystem::path& path, const CKelvowinDoc* except = nullptr) override;

    // Keeps every screen with unsaved changes in a recovery copy
    // (CKelvowinDoc::RecoveryPath), asking nothing, and logs where each one
    // went. False when a copy could not be written.
    bool KeepUnsavedScreens();

    // The editor's profile "kelvowin.ini" beside the position program's.
    static CProfile EditorProfile();

    CEditorData& Data() override { return m_data; }
    CMainFrame& Frame() const { return *m_frame; }
    CEditorWindowHost& Window() const override;
    CControlHost& ControlHost() const override { return *m_host; }
    CEditorDialogs& Dialogs() const override { return *m_dialogs; }
    CProcessLauncher& Launcher() const override { return *m_launcher; }

    uint32_t m_dwStartTicks = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateSplash();

    CEditorData m_data;
    std::unique_ptr<CControlHost> m_host;
    std::unique_ptr<CEditorDialogs> m_dialogs;
    std::unique_ptr<CProcessLauncher> m_launcher;
    std::unique_ptr<CMainFrame> m_frame;
    QPointer<QDialog> m_splash;
    QTimer* m_idleTimer = nullptr;
    bool m_mouseMoved = false;
    int m_untitled = 0;
};
