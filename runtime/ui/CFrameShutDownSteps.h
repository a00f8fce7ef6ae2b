#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "runtime/core/app/CFrameShutDownHost.h"

class CFrameRecorder;
class CFrameScreenSaver;
class CFrameShutDown;
class CKelvoNTApp;
class CNotificationDispatcher;
class CNotificationHost;
class CProcessLauncher;
class CScpResignation;
class CStartUpControlSocket;
class CStartUpStores;
class QWidget;

// The main frame's ways out (exit, program mode, restart) and the steps
// they take through the window, the application and the frame's parts: the
// exit warning over the window, the application's shut-down, the editor
// started beside the program, the frame's sounds, recorder and dimmer, the
// start-up's control socket and volume store. Owned by the main frame; main
// thread only.
class CFrameShutDownSteps final : public CFrameShutDownHost {
public:
    // The editor, started in program mode.
    static constexpr const char* kEditorProgram = "kelvowin";

    struct SParts {
        // The window the exit warning is shown over.
        QWidget& window;
        // Drops notifications once the program is on its way out.
        CNotificationDispatcher& dispatcher;
        // Where the exit command is posted.
        CNotificationHost& commands;
        CFrameRecorder& recorder;
        CFrameScreenSaver& saver;
    };

    explicit CFrameShutDownSteps(SParts parts);
    ~CFrameShutDownSteps() override;
    CFrameShutDownSteps(const CFrameShutDownSteps&) = delete;
    CFrameShutDownSteps& operator=(const CFrameShutDownSteps&) = delete;

    // The application, how the editor is started and the start-up's
    // services; all outlive this object (null: none yet).
    void SetApplication(CKelvoNTApp* app, CProcessLauncher* launcher, CStartUpControlSocket* controlSocket,
                        CStartUpStores* stores);

    // 32791, 32793 and 32888 / 32935 / the restart request.
    void Exit();
    void ProgramMode();
    void Restart();

    // CFrameShutDownHost
    // Dialog 132 before the editor starts.
    void ShowExitWarning() override;
    void ShutDownApplication() override;
    std::filesystem::path MakeGroupPath(std::string_view fileName) override;
    void StartEditor() override;
    void SetRestartFlag() override;
    void SetShutDownFlag() override;
    void PostAppExit() override;
    bool IsTonePlaying() override;
    void StopTone() override;
    void DeleteLocalControlSocket() override;
    void DeletePositionVolumeStore() override;
    void SaveEncoderHistory() override;
    void SaveErrorLog() override;
    void StopAlertSound() override;
    void DeleteInternalRecorder() override;
    void DestroyTddAndDimmerWindows() override;

private:
    SParts m_parts;
    CKelvoNTApp* m_app = nullptr;
    CProcessLauncher* m_launcher = nullptr;
    CStartUpControlSocket* m_controlSocket = nullptr;
    CStartUpStores* m_stores = nullptr;
    std::unique_ptr<CScpResignation> m_scp;
    std::unique_ptr<CFrameShutDown> m_shutDown;
};
