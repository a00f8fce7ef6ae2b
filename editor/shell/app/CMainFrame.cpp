/*
 * Runs the editor's main window: the menus, toolbar, status bar, Tool Box, help window and the
 * area that holds the open screens. The constructor makes one action per command, Create builds
 * the menus and toolbar from those shared actions, and LoadStartupData then fills the
 * application's editor data. A command reaches OnCommand and is offered in turn to the active
 * view, the active document, the frame and the application until one takes it; UpdateCommandUI
 * then sets ticks and enabled states again. UpdateMenus swaps the menu set when the first screen
 * opens or the last one goes. An event filter on the whole application settles keys that are both
 * an accelerator and a menu letter.
 */
#include "editor/shell/app/CMainFrame.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QWhatsThis>

#include "editor/shell/app/CHelpWindow.h"
#include "editor/shell/app/CKelvowinApp.h"
#include "editor/shell/app/CommandHelpTexts.h"
#include "editor/shell/cage/CCardCageDialog.h"
#include "editor/shell/core/CEditorData.h"
#include "editor/shell/core/CEditorDialogs.h"
#include "editor/shell/core/CommandIds.h"
#include "editor/shell/core/EditorProfile.h"
#include "editor/shell/core/ScreenFileUtils.h"
#include "editor/shell/design/CKelvowinDoc.h"
#include "editor/shell/design/CKelvowinFrame.h"
#include "editor/shell/design/CKelvowinView.h"
#include "editor/shell/design/CLumox12.h"
#include "editor/shell/design/KeyOperations.h"
#include "editor/shell/preview/CStatusBarPreview.h"
#include "editor/shell/reports/ReportCommands.h"
#include "editor/shell/toolbox/CToolBox.h"
#include "model/hints/CHintInfo.h"
#include "model/keys/CKelvoKey.h"
#include "model/screens/GroupPaths.h"
#include "platform/CMessageBox.h"
#include "platform/CProfile.h"
#include "platform/CRootFolder.h"
#include "platform/Cp1252.h"

namespace fs = std::filesystem;

namespace {

// One row of the two command tables. CreateActions reads text from kCommands without a check, so
// it must not be null there; from kMoreShortcuts it reads just the id and the shortcut, so text is
// null in that table.
struct CCommandText {
    uint32_t id;
    const char* text;
    const char* shortcut;  // null for none
};

// Every command's menu text and first accelerator.
constexpr CCommandText kCommands[] = {
    {kCmdFileNew, "&New", "Ctrl+N"},
    {kCmdFileOpen, "&Open...", "Ctrl+O"},
    {kCmdFileClose, "&Close", nullptr},
    {kCmdFileSave, "&Save", "Ctrl+S"},
    {kCmdFileSaveAs, "Save &As...", nullptr},
    {kCmdScreenType, "Screen &Type...", nullptr},
    {kCmdFilePrint, "&Print...", "Ctrl+P"},
    {kCmdFilePrintPreview, "Print Pre&view", nullptr},
    {kCmdFilePrintSetup, "P&rint Setup...", nullptr},
    {kCmdViewToolBar, "&Toolbar", nullptr},
    {kCmdViewStatusBar, "&Status Bar", nullptr},
    {kCmdToolBox, "Tool &Box", nullptr},
    {kCmdFullScreen, "&Full Screen", "Alt+F"},
    {kCmdGrid, "&Grid", nullptr},
    {kCmdGridSettings, "Grid Setting...", nullptr},
    {kCmdEditUndo, "&Undo", "Ctrl+Z"},
    {kCmdEditCut, "Cu&t", "Ctrl+X"},
    {kCmdEditCopy, "&Copy", "Ctrl+C"},
    {kCmdEditPaste, "&Paste", "Ctrl+V"},
    {kCmdEditClear, "Delete", "Del"},
    {kCmdEditSelectAll, "Select &All", nullptr},
    {kCmdCopyFunction, "Copy Function", nullptr},
    {kCmdPasteFunction, "Paste Function", nullptr},
    {kCmdLockButtons, "&Lock Buttons", nullptr},
    {kCmdBackgroundColour, "&Background Color", nullptr},
    {kCmdCardCage, "&Card Cage Assignment", nullptr},
    {kCmdPositionSetup, "&Operator Position", nullptr},
    {kCmdTrcSetup, "&Transmit Receive", nullptr},
    {kCmdTriSetup, "Tr&i-Receive", nullptr},
    {kCmdAudioDistSetup, "&Audio Distribution", nullptr},
    {kCmdTrTelSetup, "TRC Telephone Interface", nullptr},
    {kCmdQplSetup, "Quad Phone Line", nullptr},
    {kCmdQtiSetup, "Quad Trunk Interface", nullptr},
    {kCmdAdvancedSetup, "Advanced Setup", nullptr},
    {kCmdTrunking, "Trunking", nullptr},
    {kCmdSetUserGroup, "Set User &Group", nullptr},
    {kCmdTriEfjSetup, "TRI-EFJ", nullptr},
    {kCmdTrcEfjSetup, "TRC-EFJ", nullptr},
    {kCmdScreenCopy, "Copy...", nullptr},
    {kCmdScreenDelete, "Delete...", nullptr},
    {kCmdBackup, "&Backup Configuration...", nullptr},
    {kCmdRestore, "&Restore Configuration...", nullptr},
    {kCmdBackupZip, "Backup With Compression...", nullptr},
    {kCmdRestoreZip, "Restore Compressed Configuration...", nullptr},
    {kCmdReportCardCage, "Card Cage Assignment", nullptr},
    {kCmdReportPosition, "Operator Position", "Ctrl+B"},
    {kCmdReportTrc, "Transmit Receive", nullptr},
    {kCmdReportTri, "Tri-Receive", nullptr},
    {kCmdReportTrTel, "TR-TEL Report", nullptr},
    {kCmdReportQpl, "QPL Report", nullptr},
    {kCmdReportQti, "QTI Report", nullptr},
    {kCmdReportEncoder, "Encode Single Buttons", nullptr},
    {kCmdReportRelay, "Relay Buttons", nullptr},
    {kCmdReportPunch, "Punch Block", nullptr},
    {kCmdReportAll, "All of the above", nullptr},
    {kCmdAppAbout, "&About Kelvowin...", nullptr},
    {kCmdRunMode, "&Run Mode", "Alt+R"},
    {kCmdExitToWindows, "E&xit", "Alt+X"},
    {kCmdAppExit, "Exit", nullptr},
    {kCmdMacroStart, "OPFN_DLG_MACRO_START", nullptr},
    {kCmdDisableEfjMenus, "Disable EFJ Menus", nullptr},
    {kCmdEnableEfjMenus, "Enable EFJ Menus", nullptr},
    {kCmdAltD, "", "Alt+D"},
    {kCmdHelp, "&Help Topics", "F1"},
    {kCmdHelpIndex, "&Index", nullptr},
    {kCmdHelpUsing, "&Using Help", nullptr},
    {kCmdDefaultHelp, "", nullptr},
    {kCmdContextHelp, "Help", "Shift+F1"},
    {kCmdNextPane, "", "F6"},
    {kCmdPrevPane, "", "Shift+F6"},
};

// The second accelerators of commands that have two.
constexpr CCommandText kMoreShortcuts[] = {
    {kCmdEditUndo, nullptr, "Alt+Backspace"},
    {kCmdEditCut, nullptr, "Shift+Del"},
};

// The toolbar's 20 buttons; 0 is a separator.
constexpr uint32_t kToolBarButtons[] = {kCmdFileNew,
                                        kCmdFileOpen,
                                        kCmdFileSave,
                                        0,
                                        0,
                                        0,
                                        0,
                                        kCmdEditCut,
                                        kCmdEditCopy,
                                        kCmdEditPaste,
                                        0,
                                        0,
                                        kCmdToolBox,
                                        kCmdBackgroundColour,
                                        kCmdGrid,
                                        kCmdLockButtons,
                                        0,
                                        0,
                                        kCmdAppAbout,
                                        kCmdContextHelp};

}  // namespace

// Makes the actions but no menus or bars: Create must run before the combo box, the panes or the
// Tool Box are used.
CMainFrame::CMainFrame(CKelvowinApp& app) : m_app(app), m_mdiArea(new QMdiArea(this)) {
    setObjectName(QStringLiteral("mainFrame"));
    setWindowTitle(QStringLiteral("Varenta NT"));
    m_mdiArea->setObjectName(QStringLiteral("mdiClient"));
    setCentralWidget(m_mdiArea);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, &CMainFrame::OnSubWindowActivated);
    // The connection is queued, so a posted command runs later from the event loop and not inside
    // PostCommand.
    connect(this, &CMainFrame::CommandPosted, this, &CMainFrame::OnCommand, Qt::QueuedConnection);
    CreateActions();
    m_mdiArea->setWhatsThis(QString::fromLatin1(kScreenAreaWhatsThis));
    // The accelerators come before the menu bar's underlined letters.
    qApp->installEventFilter(this);
}

// The filter goes first, so that no key reaches a frame that is half gone.
CMainFrame::~CMainFrame() {
    qApp->removeEventFilter(this);
    // The screens go while the frame is whole: their end updates the menus.
    m_destroying = true;
    // Deleting a window makes the area activate another one, which would call OnSubWindowActivated
    // during the teardown. This covers the area's signals; the destroyed signal of each frame is
    // still connected, and its handler checks m_destroying instead.
    disconnect(m_mdiArea, nullptr, this, nullptr);
    // subWindowList returns a list of its own, so deleting a window does not disturb the loop.
    for (QMdiSubWindow* sub : m_mdiArea->subWindowList()) {
        delete sub;
    }
}

// Makes one action for each row of kCommands and files it in m_actions by its id. Menus, toolbar
// and shortcuts then share that action, so its text, tick and enabled state are kept in one place.
void CMainFrame::CreateActions() {
    for (const CCommandText& command : kCommands) {
        auto* action = new QAction(QString::fromLatin1(command.text), this);
        action->setObjectName(QString::number(command.id));
        if (command.shortcut != nullptr) {
            QList<QKeySequence> keys{QKeySequence(QString::fromLatin1(command.shortcut))};
            // The first key stays in front and further ones are appended: Undo ends with Ctrl+Z
            // and Alt+Backspace, Cut with Ctrl+X and Shift+Del. A row in kMoreShortcuts has an
            // effect only if the command has a first shortcut in kCommands.
            for (const CCommandText& more : kMoreShortcuts) {
                if (more.id == command.id) {
                    keys.append(QKeySequence(QString::fromLatin1(more.shortcut)));
                }
            }
            action->setShortcuts(keys);
        }
        // A copy for the lambda below, which outlives this pass of the loop.
        const uint32_t id = command.id;
        if (const char* prompt = ReportPrompt(id)) {
            action->setStatusTip(QString::fromLatin1(prompt));
        }
        if (const char* text = CommandWhatsThis(id)) {
            action->setWhatsThis(QString::fromLatin1(text));
        }
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
        // Shortcuts work with the menu bar hidden (full screen) too.
        addAction(action);
        m_actions[id] = action;
    }
    // A checkable action flips its own tick when it is triggered. UpdateCommandUI, which runs
    // after the command, puts the tick of the bars and the Tool Box back in line with what is
    // shown. These ids must be in kCommands, since the [] lookup would give a null action for an
    // unknown one.
    for (uint32_t id : {kCmdViewToolBar, kCmdViewStatusBar, kCmdToolBox, kCmdGrid, kCmdLockButtons}) {
        m_actions[id]->setCheckable(true);
    }
}

// Looks the id up without adding it, and gives null when there is no such command. BuildMenu and
// Create pass the result on unchecked, so each id in a menu list or in kToolBarButtons needs a row
// in kCommands.
QAction* CMainFrame::Action(uint32_t id) const {
    const auto it = m_actions.find(id);
    return it != m_actions.end() ? it->second : nullptr;
}

// Builds one drop-down menu from a list of command ids, where 0 stands for a separator.
QMenu* CMainFrame::BuildMenu(const QString& title, const std::vector<uint32_t>& ids) {
    auto* menu = new QMenu(title, this);
    for (uint32_t id : ids) {
        if (id == 0) {
            menu->addSeparator();
        } else {
            menu->addAction(Action(id));
        }
    }
    // States are worked out again just before the menu opens, so changes that no command caused,
    // such as a bar hidden in some other way, show correctly.
    connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);
    return menu;
}

// Fills m_topsNoScreen and m_topsScreen with the top-level items, from left to right, and leaves
// the menu bar itself alone; UpdateMenus puts one of the sets on it. Must run once, before the
// first UpdateMenus, since a second run would append every item again.
void CMainFrame::BuildMenus() {
    const std::vector<uint32_t> fileNoScreen{kCmdFileNew, kCmdFileOpen,     0, kCmdFilePrintSetup,
                                             0,           kCmdExitToWindows};
    const std::vector<uint32_t> fileScreen{kCmdFileNew,        kCmdFileOpen,
                                           kCmdFileClose,      kCmdFileSave,
                                           kCmdFileSaveAs,     0,
                                           kCmdScreenType,     0,
                                           kCmdFilePrint,      kCmdFilePrintPreview,
                                           kCmdFilePrintSetup, 0,
                                           kCmdExitToWindows};
    const std::vector<uint32_t> view{kCmdViewToolBar, kCmdViewStatusBar, kCmdToolBox, kCmdFullScreen};
    const std::vector<uint32_t> edit{kCmdEditUndo,
                                     0,
                                     kCmdEditCut,
                                     kCmdEditCopy,
                                     kCmdEditPaste,
                                     kCmdEditClear,
                                     kCmdEditSelectAll,
                                     0,
                                     kCmdCopyFunction,
                                     kCmdPasteFunction,
                                     0,
                                     kCmdGrid,
                                     kCmdGridSettings,
                                     kCmdLockButtons,
                                     kCmdBackgroundColour};
    const std::vector<uint32_t> system{kCmdCardCage,      kCmdPositionSetup,  kCmdTrcSetup,
                                       kCmdTriSetup,      kCmdAudioDistSetup, kCmdTrTelSetup,
                                       kCmdQplSetup,      kCmdQtiSetup,       0,
                                       kCmdAdvancedSetup, kCmdTrunking,       0,
                                       kCmdSetUserGroup};
    const std::vector<uint32_t> utility{kCmdScreenCopy, kCmdScreenDelete, 0, kCmdBackup, kCmdRestore, 0,
                                        kCmdBackupZip,  kCmdRestoreZip};
    const std::vector<uint32_t> report{kCmdReportCardCage,
                                       kCmdReportPosition,
                                       kCmdReportTrc,
                                       kCmdReportTri,
                                       kCmdReportTrTel,
                                       kCmdReportQpl,
                                       kCmdReportQti,
                                       kCmdReportEncoder,
                                       kCmdReportRelay,
                                       kCmdReportPunch,
                                       0,
                                       kCmdReportAll};
    const std::vector<uint32_t> help{kCmdHelp, kCmdHelpIndex, kCmdHelpUsing, 0, kCmdAppAbout};

    // The two menu sets share one menu bar; their top-level items are
    // swapped when the first screen opens and when the last one closes.
    for (const bool screen : {false, true}) {
        // Each pass makes menus of its own, but the command actions inside are the same objects,
        // so a tick or a disabled state holds in both sets.
        std::vector<QAction*>& tops = screen ? m_topsScreen : m_topsNoScreen;
        tops.push_back(BuildMenu(QStringLiteral("&File"), screen ? fileScreen : fileNoScreen)->menuAction());
        tops.push_back(BuildMenu(QStringLiteral("&View"), view)->menuAction());
        if (screen) {
            tops.push_back(BuildMenu(QStringLiteral("&Edit"), edit)->menuAction());
        }
        tops.push_back(BuildMenu(QStringLiteral("&System"), system)->menuAction());
        tops.push_back(BuildMenu(QStringLiteral("&Utility"), utility)->menuAction());
        tops.push_back(BuildMenu(QStringLiteral("Report"), report)->menuAction());
        if (screen) {
            QMenu* window = BuildMenu(QStringLiteral("&Window"), {});
            // The list of windows is made afresh at each opening, so it follows screens that were
            // opened, closed or renamed since. clear also deletes the entries of the last opening,
            // which belong to the menu.
            connect(window, &QMenu::aboutToShow, this, [this, window] {
                window->clear();
                for (QMdiSubWindow* sub : m_mdiArea->subWindowList()) {
                    window->addAction(sub->windowTitle(), this,
                                      [this, sub] { m_mdiArea->setActiveSubWindow(sub); });
                }
            });
            tops.push_back(window->menuAction());
        }
        tops.push_back(BuildMenu(QStringLiteral("&Help"), help)->menuAction());
        // These two are plain commands on the bar without a menu, so menu() is null for them; code
        // that walks the top-level items must allow for that.
        tops.push_back(Action(kCmdRunMode));
        tops.push_back(Action(kCmdExitToWindows));
    }
}

QMenuBar* CMainFrame::CurrentMenuBar() const {
    return menuBar();
}

// Puts the menu set on the bar that fits whether a screen is open. It is called after each screen
// is shown or destroyed and mostly returns at once: with one screen open, a second one changes
// nothing.
void CMainFrame::UpdateMenus() {
    const bool screen = !m_mdiArea->subWindowList().isEmpty();
    QMenuBar* bar = menuBar();
    // The test for an empty bar lets the very first call through, when no set has been put up yet
    // although m_screenMenus may already match.
    if (screen == m_screenMenus && !bar->actions().isEmpty()) {
        return;
    }
    // Remembered beforehand, because RemoveEfjMenus clears m_efjInserted. The two entries must
    // leave the old set and join the new one, and InsertEfjMenus looks at the items on the bar, so
    // it can run only after the bar is filled again.
    const bool efj = m_efjInserted;
    if (efj) {
        RemoveEfjMenus();
    }
    m_screenMenus = screen;
    // Takes the items off the bar without deleting them; they belong to their menus or to the
    // frame and are used again at the next swap.
    bar->clear();
    bar->setObjectName(QStringLiteral("%1").arg(screen ? 3 : 2));
    for (QAction* top : screen ? m_topsScreen : m_topsNoScreen) {
        bar->addAction(top);
    }
    // A screen that opens or closes during full screen must not bring the menu bar back.
    bar->setVisible(m_bFullScreen == 0);
    if (efj) {
        InsertEfjMenus();
    }
}

// Builds everything around the screen area. The menus come first, since UpdateMenus at the end
// needs both sets, and the Tool Box comes before any command that shows or hides it. The result is
// true in every case.
bool CMainFrame::Create(bool previewTimer) {
    m_bPreviewTimer = previewTimer ? 1 : 0;
    BuildMenus();
    m_wndToolBar = new QToolBar(QStringLiteral("Toolbar"), this);
    m_wndToolBar->setObjectName(QString::number(kCmdViewToolBar));
    m_wndToolBar->setMovable(false);
    // Counts the separators too, since the place in kToolBarButtons decides what a 0 becomes. The
    // entries run New 0, Open 1, Save 2, then 0 at places 3 to 6: place 4 becomes the screen
    // selector and the others become separators. An entry added before place 4 means changing that
    // number as well.
    int index = 0;
    for (uint32_t id : kToolBarButtons) {
        if (id != 0) {
            m_wndToolBar->addAction(Action(id));
        } else if (index == 4) {
            m_wndScreenCombo = new QComboBox(m_wndToolBar);
            m_wndScreenCombo->setObjectName(QString::number(kScreenSelectorId));
            m_wndScreenCombo->setToolTip(QStringLiteral("Select different screen"));
            m_wndScreenCombo->setWhatsThis(QString::fromLatin1(kScreenSelectorWhatsThis));
            m_wndScreenCombo->setFixedWidth(200);
            m_wndScreenCombo->setMaxVisibleItems(8);
            // activated comes just from a choice by the user, so SelectScreenTitle can move the
            // selection from code without starting OnScreenSelected.
            connect(m_wndScreenCombo, &QComboBox::activated, this, &CMainFrame::OnScreenSelected);
            m_wndToolBar->addWidget(m_wndScreenCombo);
        } else {
            m_wndToolBar->addSeparator();
        }
        ++index;
    }
    addToolBar(Qt::TopToolBarArea, m_wndToolBar);

    QStatusBar* status = statusBar();
    status->setObjectName(QString::number(kCmdViewStatusBar));
    status->setWhatsThis(QString::fromLatin1(kStatusBarWhatsThis));
    m_statusMessage = new QLabel(status);
    m_statusMessage->setObjectName(QStringLiteral("0"));
    // The stretch of 1 gives the message all the room that the permanent panes on the right leave.
    status->addWidget(m_statusMessage, 1);
    const std::pair<const char*, const char*> panes[] = {
        {"59137", "CAP"}, {"59138", "NUM"}, {"59142", "      "}, {"59143", "    "}};
    for (const auto& [id, text] : panes) {
        auto* pane = new QLabel(QString::fromLatin1(text), status);
        pane->setObjectName(QLatin1String(id));
        status->addPermanentWidget(pane);
        // This pane shows the mouse position. The width of eight digits keeps its neighbours still
        // while the text changes, for example from "5,7" to "1023,767".
        if (std::string_view(id) == "59143") {
            m_pointerPane = pane;
            pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(QStringLiteral("33333333")));
        }
    }

    // The operator status bar preview of full screen: hidden below the
    // screens until full screen shows it.
    auto* previewBar = new QToolBar(QStringLiteral("Preview"), this);
    previewBar->setObjectName(QStringLiteral("PreviewBar"));
    previewBar->setMovable(false);
    previewBar->setWhatsThis(QString::fromLatin1(kPreviewBarWhatsThis));
    m_pPreview = new CStatusBarPreview(EditorProfile(), previewBar);
    previewBar->addWidget(m_pPreview);
    addToolBar(Qt::BottomToolBarArea, previewBar);
    previewBar->hide();
    m_pPreviewBar = previewBar;
    // Without the preview timer m_nTimer is not created here, and the preview is not advanced by
    // Tick. With it, the timer fires ten times a second for the whole run, also outside full
    // screen.
    if (m_bPreviewTimer != 0) {
        m_nTimer = new QTimer(this);
        m_nTimer->setTimerType(Qt::PreciseTimer);
        m_nTimer->setInterval(100);
        connect(m_nTimer, &QTimer::timeout, this, &CMainFrame::OnPreviewTimer);
        m_nTimer->start();
    }

    m_wndToolBox = new CToolBox(m_app, this);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen a size of 1024 by 768 is assumed, which puts the Tool Box at 1024 *
    // 2 / 3 = 682 and 768 / 4 = 192.
    const QRect geometry = screen != nullptr ? screen->geometry() : QRect(0, 0, 1024, 768);
    m_wndToolBox->move(geometry.width() * 2 / 3, geometry.height() / 4);
    m_wndToolBox->Fill(m_app.Data().TrunkingEnabled());
    // Fills the menu bar for the first time, normally with the set for no open screen.
    UpdateMenus();
    return true;
}

// Called by m_nTimer every 100 ms. Leaving full screen therefore freezes the preview without
// stopping the timer, and the next full screen carries on from there.
void CMainFrame::OnPreviewTimer() {
    // The preview bar advances its display only while the screen is shown full.
    if (m_bFullScreen == 0) {
        return;
    }
    m_pPreview->Tick();
}

// Fills the editor data that the application object keeps. A file that cannot be read does not
// stop the start-up: the steps after it still run.
void CMainFrame::LoadStartupData() {
    CEditorData& data = m_app.Data();
    m_bLoaded = 1;
    // Without a path, or when Load fails, the run group, work group and user name stay as they
    // were. Otherwise both groups start as the registry's current group, and the user name is
    // taken over only if that group is found.
    if (const std::optional<fs::path> path = GroupRegistryPath(); path && data.m_groups.Load(*path)) {
        data.m_strRunGroup = data.m_groups.m_strCurrentGroup;
        data.m_strWorkGroup = data.m_groups.m_strCurrentGroup;
        if (const CGroupData* group = data.m_groups.FindGroup(data.m_strRunGroup)) {
            data.m_strUserName = group->m_strUserName;
        }
    }
    // m_bEfjRead records that the read was made; it is set without looking at how Load went.
    if (data.TrunkingEnabled()) {
        data.m_efj.Load();
        data.m_bEfjRead = true;
    }
    // A missing or damaged hint file leaves its Help pages empty (or short).
    LoadHints(data.m_functionHints, FunctionHintsPath());
    LoadHints(data.m_setupHints, SetupHintsPath());
}

// Commands.

void CMainFrame::PostCommand(uint32_t id) {
    // Returns before the command has run, so a caller must not count on its effect yet.
    Q_EMIT CommandPosted(id);
}

// The single entry for menu items, toolbar buttons, shortcuts and calls from code. The first taker
// ends the route; what nobody takes goes to the application object.
void CMainFrame::OnCommand(uint32_t id) {
    // The flags of the bars and the grid follow every one of their commands.
    if (id == kCmdViewToolBar) {
        // The flag flips before anyone handles the command, and OnFrameCommand then just applies
        // it: a shown toolbar goes from 1 to 0 and is then set invisible. Each call is a toggle,
        // so code that wants a certain state must test the flag first, as OnFullScreen does.
        m_bToolBarShown = m_bToolBarShown != 0 ? 0 : 1;
    } else if (id == kCmdViewStatusBar) {
        m_bStatusBarShown = m_bStatusBarShown != 0 ? 0 : 1;
    } else if (id == kCmdGrid) {
        m_bGridShown = m_bGridShown != 0 ? 0 : 1;
    }
    // The view comes first, so it can take over any command, including those handled further down.
    if (CKelvowinView* view = ActiveView(); view != nullptr && view->OnCommand(id)) {
        UpdateCommandUI();
        return;
    }
    // Without an open screen these commands fall through to the frame and the application.
    if (CKelvowinDoc* doc = ActiveDocument()) {
        switch (id) {
            case kCmdFileSave:
                doc->OnFileSave();
                UpdateCommandUI();
                return;
            case kCmdFileSaveAs:
                doc->SaveScreenAs();
                UpdateCommandUI();
                return;
            case kCmdScreenType:
                doc->OnScreenType();
                return;
            case kCmdFileClose:
                // close sends the window a normal close event, while CloseScreen goes through
                // CloseWithoutQuestion. The document may be gone afterwards, so nothing here
                // touches doc again.
                if (CKelvowinFrame* frame = FrameOf(doc)) {
                    frame->close();
                }
                return;
            default:
                break;
        }
    }
    // The set-up commands are tried only when the frame has declined the id.
    if (OnFrameCommand(id) || OnSetupCommand(id)) {
        UpdateCommandUI();
        return;
    }
    m_app.OnCommand(id);
    UpdateCommandUI();
}

// Handles the commands of the window itself; true means the command is taken and goes no further.
bool CMainFrame::OnFrameCommand(uint32_t id) {
    switch (id) {
        // Relies on the flag that OnCommand has just flipped; called directly, these two cases
        // would change nothing.
        case kCmdViewToolBar:
            m_wndToolBar->setVisible(m_bToolBarShown != 0);
            return true;
        case kCmdViewStatusBar:
            statusBar()->setVisible(m_bStatusBarShown != 0);
            return true;
        case kCmdToolBox:
            // The Tool Box has no flag here, so its real visibility decides. It stays right when
            // the box was closed by other means.
            ShowToolBox(!m_wndToolBox->isVisible());
            return true;
        case kCmdFullScreen:
            OnFullScreen();
            return true;
        case kCmdDisableEfjMenus:
            RemoveEfjMenus();
            return true;
        case kCmdEnableEfjMenus:
            InsertEfjMenus();
            return true;
        case kCmdFilePrintSetup:
            m_app.Dialogs().PageSetup(this, m_app.Dialogs().Printer());
            return true;
        case kCmdHelp:
        case kCmdDefaultHelp:
            OnHelp("");
            return true;
        case kCmdHelpIndex:
            // The card cage dialog's Help asks for the part on the setup sheets.
            OnHelp(dynamic_cast<CCardCageDialog*>(QApplication::activeModalWidget()) != nullptr ? "setup"
                                                                                                : "index");
            return true;
        case kCmdHelpUsing:
            OnHelp("using");
            return true;
        case kCmdContextHelp:
            QWhatsThis::enterWhatsThisMode();
            return true;
        case kCmdMacroStart:
            // The flag is set even when no screen is open; only an active view is switched to
            // macro mode at once.
            m_bMacroRecording = 1;
            if (CKelvowinView* view = ActiveView()) {
                view->m_nMode = CKelvowinView::kMacro;
            }
            return true;
        default:
            return false;
    }
}

// Sets the tick or enabled state of each command. The active view is asked first, and an action it
// answers for is left as the view set it.
void CMainFrame::UpdateCommandUI() {
    CKelvowinView* view = ActiveView();
    for (const auto& [id, action] : m_actions) {
        if (view != nullptr && view->UpdateCommand(id, *action)) {
            continue;
        }
        switch (id) {
            case kCmdViewToolBar:
                // Reads the real visibility and not m_bToolBarShown. A widget inside a hidden
                // window counts as invisible, so the tick is off until the main window is shown.
                // The null test covers calls made before Create.
                action->setChecked(m_wndToolBar != nullptr && m_wndToolBar->isVisible());
                break;
            case kCmdViewStatusBar:
                action->setChecked(statusBar()->isVisible());
                break;
            case kCmdToolBox:
                action->setChecked(m_wndToolBox != nullptr && m_wndToolBox->isVisible());
                break;
            case kCmdEditCopy:
            case kCmdEditCut:
            case kCmdEditClear:
            case kCmdEditPaste:
            case kCmdEditUndo:
            case kCmdCopyFunction:
            case kCmdPasteFunction:
            case kCmdFileSave:
            case kCmdFileSaveAs:
            case kCmdFileClose:
            case kCmdScreenType:
            case kCmdFilePrint:
            case kCmdFilePrintPreview:
            case kCmdBackgroundColour:
            case kCmdGridSettings:
                // These commands work on a screen, so they are greyed when none is open.
                action->setEnabled(view != nullptr);
                break;
            default:
                // Enabling again matters after a screen closes: a state the view had set would
                // otherwise remain with no view left to change it.
                action->setEnabled(true);
                break;
        }
    }
}

// Screens.

std::unique_ptr<CKelvowinFrame> CMainFrame::MakeScreen(std::unique_ptr<CKelvowinDoc> doc) {
    // A hidden child of the client area until it is shown: in the main
    // window already, so joining the area moves no focus chain.
    return std::make_unique<CKelvowinFrame>(std::move(doc), m_mdiArea);
}

// Makes and shows a screen in one step. MakeScreen and ShowScreen are separate so that a caller
// can work on the frame while it is still hidden.
CKelvowinFrame* CMainFrame::AddScreen(std::unique_ptr<CKelvowinDoc> doc) {
    return ShowScreen(MakeScreen(std::move(doc)));
}

// Puts a finished frame into the area, maximised, and brings the menus in line. The returned
// pointer is for use only; the caller no longer owns the frame.
CKelvowinFrame* CMainFrame::ShowScreen(std::unique_ptr<CKelvowinFrame> owned) {
    // The client area owns the window from here on (and deletes it on close).
    CKelvowinFrame* frame = owned.release();
    m_mdiArea->addSubWindow(frame);
    // The signal comes from the last stage of the frame's destruction, when it is no longer a
    // CKelvowinFrame. The handler therefore leaves that frame alone and works from the screens
    // that remain.
    connect(frame, &QObject::destroyed, this, [this] {
        if (m_destroying) {
            return;
        }
        // When the last screen goes, this brings back the menus for no screen; otherwise the
        // selector moves to the title of the screen that is now active.
        UpdateMenus();
        if (CKelvowinDoc* active = ActiveDocument()) {
            SelectScreenTitle(active->m_strTitleText);
        }
    });
    // A new window shown maximised while another is maximised would have the
    // area restore that one itself, with the updates of every control of
    // every open screen turned off and on around it; restored first, the
    // screens end the same: the new one maximised, the others restored.
    for (QMdiSubWindow* sub : m_mdiArea->subWindowList()) {
        if (sub != frame && sub->isMaximized() && sub->isVisible()) {
            sub->showNormal();
        }
    }
    // The frame must already be in the area here, and UpdateMenus must come after that, since it
    // counts the area's windows to choose the menu set.
    frame->showMaximized();
    UpdateMenus();
    return frame;
}

// Lists the open documents in the order their windows were added, oldest first. The list is a
// copy, so a caller can close screens while walking through it, as closeEvent does; the pointers
// last only as long as their frames.
std::vector<CKelvowinDoc*> CMainFrame::Documents() const {
    std::vector<CKelvowinDoc*> docs;
    for (QMdiSubWindow* sub : m_mdiArea->subWindowList()) {
        if (auto* frame = qobject_cast<CKelvowinFrame*>(sub)) {
            docs.push_back(&frame->Document());
        }
    }
    return docs;
}

// Gives the document that commands apply to, or null when no screen is open.
CKelvowinDoc* CMainFrame::ActiveDocument() const {
    auto* frame = qobject_cast<CKelvowinFrame*>(m_mdiArea->activeSubWindow());
    if (frame == nullptr) {
        // Offscreen or before activation: the most recent screen.
        const QList<QMdiSubWindow*> list = m_mdiArea->subWindowList(QMdiArea::ActivationHistoryOrder);
        frame = list.isEmpty() ? nullptr : qobject_cast<CKelvowinFrame*>(list.back());
    }
    return frame != nullptr ? &frame->Document() : nullptr;
}

CKelvowinView* CMainFrame::ActiveView() const {
    CKelvowinDoc* doc = ActiveDocument();
    return doc != nullptr ? doc->GetFirstView() : nullptr;
}

// Finds the window of a document, or null if it has none. doc is only compared by address and
// never read.
CKelvowinFrame* CMainFrame::FrameOf(const CKelvowinDoc* doc) const {
    for (QMdiSubWindow* sub : m_mdiArea->subWindowList()) {
        if (auto* frame = qobject_cast<CKelvowinFrame*>(sub); frame != nullptr && &frame->Document() == doc) {
            return frame;
        }
    }
    return nullptr;
}

// Closes the screen of doc without asking about changes, so the caller must have settled those
// before. A document without a window is ignored.
void CMainFrame::CloseScreen(CKelvowinDoc* doc) {
    if (CKelvowinFrame* frame = FrameOf(doc)) {
        frame->CloseWithoutQuestion();
    }
}

// Also runs when the area reports that no window is active, for instance when focus leaves the
// main window. ActiveView then still gives the most recent screen.
void CMainFrame::OnSubWindowActivated() {
    if (CKelvowinView* view = ActiveView()) {
        view->OnActivate();
    }
    UpdateCommandUI();
}

// Adds a title to the screen selector once, and on request selects it, also when it was there
// before.
void CMainFrame::AddScreenTitle(const std::string& title, bool select) {
    const QString text = QString::fromStdString(Cp1252ToUtf8(title));
    // MatchFixedString ignores case, so "Main" and "MAIN" share one entry. The sorting and
    // OnScreenSelected ignore case as well, and all of them must agree.
    if (m_wndScreenCombo->findText(text, Qt::MatchFixedString) < 0) {
        // A sorted list.
        int at = 0;
        // Stops at the first entry that does not sort before the new title: with "Alarm" and
        // "Radio" in the list, "main" passes "Alarm", stops at "Radio" and goes in at place 1.
        // With no such entry it goes to the end.
        while (at < m_wndScreenCombo->count() &&
               QString::compare(m_wndScreenCombo->itemText(at), text, Qt::CaseInsensitive) < 0) {
            ++at;
        }
        m_wndScreenCombo->insertItem(at, text);
    }
    if (select) {
        SelectScreenTitle(title);
    }
}

// Takes the title off the selector, ignoring case as AddScreenTitle does; a title that is not
// listed is ignored.
void CMainFrame::RemoveScreenTitle(const std::string& title) {
    const int at =
        m_wndScreenCombo->findText(QString::fromStdString(Cp1252ToUtf8(title)), Qt::MatchFixedString);
    if (at >= 0) {
        m_wndScreenCombo->removeItem(at);
    }
}

// Moves the selector to a title without activating any screen. A title that is not listed leaves
// the selection as it is.
void CMainFrame::SelectScreenTitle(const std::string& title) {
    const int at =
        m_wndScreenCombo->findText(QString::fromStdString(Cp1252ToUtf8(title)), Qt::MatchFixedString);
    if (at >= 0) {
        m_wndScreenCombo->setCurrentIndex(at);
    }
}

// Brings up the first open screen whose title equals the chosen entry, ignoring case. If no open
// screen has that title, nothing happens.
void CMainFrame::OnScreenSelected() {
    const QString text = m_wndScreenCombo->currentText();
    for (CKelvowinDoc* doc : Documents()) {
        if (QString::fromStdString(Cp1252ToUtf8(doc->m_strTitleText)).compare(text, Qt::CaseInsensitive) ==
            0) {
            if (CKelvowinFrame* frame = FrameOf(doc)) {
                m_mdiArea->setActiveSubWindow(frame);
                frame->raise();
            }
            return;
        }
    }
}

// The editor keeps its texts in code page 1252 and Qt in Unicode, so the text is converted here
// and converted back in StatusText.
void CMainFrame::SetStatusText(const std::string& text) {
    m_statusMessage->setText(QString::fromStdString(Cp1252ToUtf8(text)));
}

std::string CMainFrame::StatusText() const {
    return Utf8ToCp1252(m_statusMessage->text().toStdString());
}

void CMainFrame::ShowPointerPos(int x, int y) {
    // Mouse positions are ignored until LoadStartupData has begun. The pane itself comes from
    // Create, so Create has to run before LoadStartupData.
    if (m_bLoaded != 0) {
        m_pointerPane->setText(QStringLiteral("%1,%2").arg(x).arg(y));
    }
}

void CMainFrame::ShowToolBox(bool show) {
    m_wndToolBox->setVisible(show);
    // Sets the tick here too, for callers that do not come through OnCommand. setChecked does not
    // trigger the action, so this cannot loop back into the command.
    if (QAction* action = Action(kCmdToolBox)) {
        action->setChecked(show);
    }
}

// Switches full screen on or off. It hides the menu bar and the shown bars in favour of the Tool
// Box and the preview bar, and notes which bars it hid so that leaving can undo just that.
void CMainFrame::OnFullScreen() {
    if (m_bFullScreen == 0) {
        m_bFullScreen = 1;
        CurrentMenuBar()->hide();
        // The bar is hidden through its own command, so that flag, visibility and tick change
        // together. With the toolbar shown and the status bar already off, only the toolbar is
        // hidden and noted, and the status bar stays off afterwards.
        if (m_bToolBarShown != 0) {
            OnCommand(kCmdViewToolBar);
            m_toolBarHiddenByFullScreen = true;
        }
        if (m_bStatusBarShown != 0) {
            OnCommand(kCmdViewStatusBar);
            m_statusBarHiddenByFullScreen = true;
        }
        ShowToolBox(true);
        m_pPreviewBar->show();
        // Built the first time full screen shows.
        m_pPreview->Setup();
    } else {
        m_bFullScreen = 0;
        CurrentMenuBar()->show();
        // Only the bars that full screen hid come back.
        if (m_toolBarHiddenByFullScreen && m_bToolBarShown == 0) {
            OnCommand(kCmdViewToolBar);
        }
        if (m_statusBarHiddenByFullScreen && m_bStatusBarShown == 0) {
            OnCommand(kCmdViewStatusBar);
        }
        // Cleared so that the next full screen starts without notes from this one.
        m_toolBarHiddenByFullScreen = false;
        m_statusBarHiddenByFullScreen = false;
        m_pPreviewBar->hide();
    }
    const std::vector<CKelvowinDoc*> docs = Documents();
    if (!docs.empty()) {
        CKelvowinDoc* first = docs.front();
        for (const auto& key : first->Keys()) {
            if (CKelvowinView* view = first->GetFirstView()) {
                view->update(ToQRect(KeyArea(*key)));
            }
            if (CLumox12* control = KeyControl(*key)) {
                control->SetEnabled(false);
            }
        }
    }
}

// Adds the two EFJ set-up commands to a menu on the bar. It does nothing while trunking is off or
// when they are already in, so repeated calls add no duplicates.
void CMainFrame::InsertEfjMenus() {
    if (!m_app.Data().TrunkingEnabled() || m_efjInserted) {
        return;
    }
    const QList<QAction*> tops = CurrentMenuBar()->actions();
    if (tops.size() < 3 || tops[2]->menu() == nullptr) {
        return;
    }
    QMenu* menu = tops[2]->menu();
    // The items are read anew for each insertion, since the first one shifts those behind it. A
    // position past the end gives a null anchor, which makes insertAction append.
    const auto insertAt = [menu](int position, QAction* action) {
        const QList<QAction*> items = menu->actions();
        menu->insertAction(position < items.size() ? items[position] : nullptr, action);
    };
    insertAt(7, Action(kCmdTriEfjSetup));
    insertAt(8, Action(kCmdTrcEfjSetup));
    m_efjInserted = true;
}

// Clears both menu sets, whichever is on the bar; removing an action from a menu that lacks it
// does nothing. The actions themselves live on in m_actions and can be inserted again.
void CMainFrame::RemoveEfjMenus() {
    for (const std::vector<QAction*>* tops : {&m_topsNoScreen, &m_topsScreen}) {
        if (tops->size() >= 3 && (*tops)[2]->menu() != nullptr) {
            (*tops)[2]->menu()->removeAction(Action(kCmdTriEfjSetup));
            (*tops)[2]->menu()->removeAction(Action(kCmdTrcEfjSetup));
        }
    }
    m_efjInserted = false;
}

// Asks for all screens first and closes them only afterwards. If the user cancels at the third of
// four screens, all four stay open and the program goes on.
void CMainFrame::closeEvent(QCloseEvent* event) {
    for (CKelvowinDoc* doc : Documents()) {
        if (!doc->SaveModified()) {
            event->ignore();
            return;
        }
    }
    // The questions are settled by now, so the screens close without asking again.
    for (CKelvowinDoc* doc : Documents()) {
        CloseScreen(doc);
    }
    m_wndToolBox->hide();
    event->accept();
    QApplication::quit();
}

CHelpWindow* CMainFrame::HelpWindow() const {
    return m_helpWindow;
}

// Shows a section of the help in one window that is kept and used again. With no modal dialog
// running, it belongs to the main frame.
void CMainFrame::OnHelp(const char* section) {
    // While a modal dialog runs (the card cage dialog's Help), the help
    // window belongs to it, so that it can be read and scrolled meanwhile.
    QWidget* owner = QApplication::activeModalWidget();
    if (owner == nullptr) {
        owner = this;
    }
    if (m_helpWindow == nullptr) {
        m_helpWindow = new CHelpWindow(owner);
    } else if (m_helpWindow->parentWidget() != owner) {
        // Passing the flags on keeps it a window of its own; setParent without them would turn it
        // into a plain child inside the owner. Changing the parent also hides it, which is why
        // show follows in each case.
        m_helpWindow->setParent(owner, m_helpWindow->windowFlags());
    }
    m_helpWindow->ShowSection(QString::fromLatin1(section));
    m_helpWindow->show();
    m_helpWindow->raise();
    m_helpWindow->activateWindow();
}

// Gives the command to run for a key that is both a letter of the menu bar and an accelerator, and
// null for any other key, which Qt then handles as usual. Alt+F matches "&File" and Full Screen,
// so Full Screen is returned; Alt+V matches "&View" but no accelerator, so the menu opens.
QAction* CMainFrame::AcceleratorOverMnemonic(const QKeyEvent& event) const {
    const QKeySequence key(event.keyCombination());
    QMenuBar* bar = menuBar();
    // With the bar hidden, as in full screen, its letters compete with nothing and the ordinary
    // shortcuts do the work.
    if (bar == nullptr || !bar->isVisible()) {
        return nullptr;
    }
    const QList<QAction*> tops = bar->actions();
    const bool underlined = std::any_of(tops.begin(), tops.end(), [&key](const QAction* top) {
        return top->isVisible() && QKeySequence::mnemonic(top->text()) == key;
    });
    if (!underlined) {
        return nullptr;
    }
    for (const auto& [id, action] : m_actions) {
        // A disabled command does not win, so its key opens the menu instead. All shortcuts of an
        // action count, the second ones included.
        if (action->isEnabled() && action->shortcuts().contains(key)) {
            return action;
        }
    }
    return nullptr;
}

// Sees the events of all objects in the application and returns true only for a key it takes over.
bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    // A key that is both an accelerator (Alt+X Exit, Alt+R Run Mode, Alt+F
    // Full Screen) and the underlined letter of a menu bar item would be
    // ambiguous to Qt, which then runs neither: the accelerator wins. Taking
    // the shortcut override keeps the shortcut map out; the key press that
    // follows runs the command.
    const QEvent::Type type = event->type();
    // This runs for each event in the program, so everything but keys leaves at once.
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress) {
        return false;
    }
    const auto* widget = qobject_cast<QWidget*>(watched);
    // Keys typed in dialogs or other windows are left to them. Qt also sends keys to window
    // objects that are not widgets; skipping those keeps one key press from being handled twice.
    if (widget == nullptr || widget->window() != this) {
        return false;
    }
    QAction* action = AcceleratorOverMnemonic(*static_cast<QKeyEvent*>(event));
    if (action == nullptr) {
        return false;
    }
    event->accept();
    // One key stroke arrives as an override and then as a press. The command runs on the press
    // alone, otherwise Alt+F would switch full screen on and off again.
    if (type == QEvent::KeyPress) {
        action->trigger();
    }
    return true;
}
