#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QMainWindow>
#include <QPointer>

#include "editor/pages/cards/CCardSheetRequest.h"
#include "editor/shell/core/CEditorWindowHost.h"

class CHelpWindow;
class CKelvowinApp;
class CKelvowinDoc;
class CKelvowinFrame;
class CKelvowinView;
class CToolBox;
class QAction;
class QComboBox;
class QKeyEvent;
class QLabel;
class QMdiArea;
class QMenu;
class QMenuBar;
class QTimer;
class CStatusBarPreview;
class QToolBar;

// The editor's main window: the screens in child windows of its client
// area, the menus (one set while no screen is open, one while one is), the
// toolbar with the screen selector, the status bar, the Tool Box and the
// full-screen preview. Every command is a QAction named by its command id.
// It is the editor window host of the screens, the Tool Box and the dialogs.
class CMainFrame : public QMainWindow, public CEditorWindowHost {
    Q_OBJECT

public:
    explicit CMainFrame(CKelvowinApp& app);
    ~CMainFrame() override;

    // Builds the bars, the preview bar and the Tool Box; false ends start-up.
    bool Create(bool previewTimer);
    // The start-up load of the data the editor keeps for its whole run.
    void LoadStartupData();

    // Runs a command as the menus do: the active view, its document, the
    // frame, then the application.
    void OnCommand(uint32_t id) override;
    // Posts a command to run once the current one has ended.
    void PostCommand(uint32_t id) override;
    // Queues a card setup sheet's command with what it is to open on.
    void PostCardSheet(uint32_t id, const CCardSheetRequest& request);
    QAction* Action(uint32_t id) const;
    // Enables and checks the actions for the present state.
    void UpdateCommandUI();

    // Screens.
    // A screen's window not yet in the client area's list nor shown: the
    // controls of its keys are best made there, where showing them walks
    // neither the shown windows nor the events posted for all their controls.
    std::unique_ptr<CKelvowinFrame> MakeScreen(std::unique_ptr<CKelvowinDoc> doc);
    // Puts a screen's window into the client area and shows it maximised.
    CKelvowinFrame* ShowScreen(std::unique_ptr<CKelvowinFrame> frame);
    CKelvowinFrame* AddScreen(std::unique_ptr<CKelvowinDoc> doc);
    std::vector<CKelvowinDoc*> Documents() const;
    CKelvowinDoc* ActiveDocument() const override;
    CKelvowinView* ActiveView() const override;
    CKelvowinFrame* FrameOf(const CKelvowinDoc* doc) const;
    // Closes a screen's window without asking to save.
    void CloseScreen(CKelvowinDoc* doc);
    QMdiArea* MdiArea() const { return m_mdiArea; }

    // The screen selector.
    void AddScreenTitle(const std::string& title, bool select) override;
    void RemoveScreenTitle(const std::string& title) override;
    void SelectScreenTitle(const std::string& title) override;
    QComboBox* ScreenCombo() const { return m_wndScreenCombo; }
    void OnScreenSelected();

    // The status bar.
    void SetStatusText(const std::string& text) override;
    void ShowPointerPos(int x, int y) override;
    std::string StatusText() const;

    void ShowToolBox(bool show) override;
    CToolBox* ToolBox() const { return m_wndToolBox; }
    void OnFullScreen() override;
    bool IsFullScreen() const override { return m_bFullScreen != 0; }
    bool IsMacroRecording() const override { return m_bMacroRecording != 0; }
    void SetMacroRecording(bool recording) override { m_bMacroRecording = recording ? 1 : 0; }
    QMainWindow& MainWindow() override { return *this; }
    void InsertEfjMenus();
    void RemoveEfjMenus();
    // The menus of the present state (with or without a screen).
    void UpdateMenus();
    QMenuBar* CurrentMenuBar() const;

    // The 100 ms preview timer's step.
    void OnPreviewTimer();

    // Opens the editor's help at a section ("" for its top).
    void OnHelp(const char* section);
    CHelpWindow* HelpWindow() const;

    int m_bToolBarShown = 1;
    int m_bStatusBarShown = 1;
    int m_bGridShown = 1;
    int m_bLoaded = 0;
    int m_bFullScreen = 0;
    int m_bPreviewTimer = 1;
    int m_bMacroRecording = 0;
    int m_nToolBoxButtons = 7;

    // Save the editor's system map and group list; a failure shows one
    // message naming the file.
    bool SaveSystemMap() override;
    bool SaveGroupRegistry() override;

Q_SIGNALS:
    void CommandPosted(uint32_t id);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateActions();
    void BuildMenus();
    bool OnFrameCommand(uint32_t id);
    QMenu* BuildMenu(const QString& title, const std::vector<uint32_t>& ids);
    void OnSubWindowActivated();
    // Main frame commands: card sheets, system setup, groups, backups, reports, Run Mode.
    bool OnSetupCommand(uint32_t id);
    void OnCardSheet(uint32_t id);
    // The command of a card sheet queued with its request, and the request.
    std::optional<std::pair<uint32_t, CCardSheetRequest>> m_pendingCardSheet;
    // The card cage assignment dialog on a working copy of the map; "Save"
    // copies it back and writes the file.
    void OnCardCage();
    // "Trunking": the trunking system switch and its database's setup.
    void OnTrunking();
    void OnWorkingCopyDialog(uint32_t id);
    void OnSetUserGroup();
    void OnScreenCopyOrDelete(uint32_t id);
    void OnRestore();
    void OnBackupZip(bool restore);
    void OnRunMode();
    void ReloadConfiguration();
    // The enabled command a key event is the accelerator of, when that key
    // is also the underlined letter of an item of the menu bar shown.
    QAction* AcceleratorOverMnemonic(const QKeyEvent& event) const;

    CKelvowinApp& m_app;
    QMdiArea* m_mdiArea;
    QToolBar* m_wndToolBar = nullptr;
    QComboBox* m_wndScreenCombo = nullptr;
    QLabel* m_statusMessage = nullptr;
    QLabel* m_pointerPane = nullptr;
    QWidget* m_pPreviewBar = nullptr;
    CStatusBarPreview* m_pPreview = nullptr;
    CToolBox* m_wndToolBox = nullptr;
    QPointer<CHelpWindow> m_helpWindow;
    QTimer* m_nTimer = nullptr;
    // The top-level items of the menu bar without and with a screen open.
    std::vector<QAction*> m_topsNoScreen;
    std::vector<QAction*> m_topsScreen;
    std::map<uint32_t, QAction*> m_actions;
    bool m_efjInserted = false;
    bool m_toolBarHiddenByFullScreen = false;
    bool m_statusBarHiddenByFullScreen = false;
    bool m_screenMenus = false;
    bool m_destroying = false;
};
