/*
 * Starts the editor and carries out its application commands. InitInstance loads the system map,
 * makes the main frame, opens the first screens and may put up a splash; after that, commands come
 * in through OnCommand. The open screens live in the frame, and the methods here find them through
 * its Documents(). The splash runs on a timer and an application-wide event filter, which
 * CreateSplash sets up and CloseSplash takes down. Methods such as OnFileNew and Window use
 * m_frame unchecked, so InitInstance must have made it first.
 */
#include "editor/shell/app/CKelvowinApp.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "control/host/CControlHost.h"
#include "editor/shell/app/CMainFrame.h"
#include "editor/shell/core/CEditorDialogs.h"
#include "editor/shell/core/CommandIds.h"
#include "editor/shell/core/EditorProfile.h"
#include "editor/shell/core/ScreenFileUtils.h"
#include "editor/shell/design/CKelvowinDoc.h"
#include "editor/shell/design/CKelvowinFrame.h"
#include "editor/shell/dialogs/CEditorDialogBoxes.h"
#include "platform/CDetachedProcessLauncher.h"
#include "platform/CMessageBox.h"
#include "platform/CProfile.h"
#include "platform/CRootFolder.h"
#include "platform/Log.h"
#include "platform/TickCount.h"

namespace fs = std::filesystem;

namespace {

// The splash picture: the program's name on its colours.
QPixmap SplashPicture() {
    QPixmap picture(360, 180);
    picture.fill(QColor(0x00, 0x00, 0x80));
    QPainter painter(&picture);
    painter.setPen(QColor(0xFF, 0xFF, 0x80));
    QFont font = painter.font();
    font.setPixelSize(36);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("Varenta NT\nKelvowin"));
    return picture;
}

}  // namespace

// Runs with a real CControlHost; the other constructor takes a host from the caller, much as
// SetDialogs and SetLauncher replace the other two helpers.
CKelvowinApp::CKelvowinApp() : CKelvowinApp(std::make_unique<CControlHost>()) {}

CKelvowinApp::CKelvowinApp(std::unique_ptr<CControlHost> host)
    : m_host(std::move(host)),
      m_dialogs(std::make_unique<CEditorDialogBoxes>(*this)),
      m_launcher(std::make_unique<CDetachedProcessLauncher>()) {}

CKelvowinApp::~CKelvowinApp() {
    // The splash is a child of the frame, so it goes first. Resetting the frame here, in the body,
    // destroys it while the app's other members still exist.
    if (m_splash) {
        delete m_splash.data();
    }
    m_frame.reset();
}

void CKelvowinApp::SetDialogs(std::unique_ptr<CEditorDialogs> dialogs) {
    m_dialogs = std::move(dialogs);
}

void CKelvowinApp::SetLauncher(std::unique_ptr<CProcessLauncher> launcher) {
    m_launcher = std::move(launcher);
}

CProfile CKelvowinApp::EditorProfile() {
    // The leading :: picks the free function; without it this method would call itself without
    // end.
    return ::EditorProfile();
}

CEditorWindowHost& CKelvowinApp::Window() const {
    return *m_frame;
}

// Answers false only when the frame cannot be created. An unreadable map or a screen that will not
// open does not stop the start.
bool CKelvowinApp::InitInstance(bool noTimer, const std::string& commandLine) {
    const fs::path mapPath = CQelMap::SystemMapPath();
    std::error_code ec;
    // A map that fails to load counts as unreadable only if the file is there; a missing file just
    // means an empty start, with no warning.
    m_data.m_bMapUnreadable = !m_data.m_map.Load(mapPath) && fs::exists(mapPath, ec);

    m_frame = std::make_unique<CMainFrame>(*this);
    if (!m_frame->Create(!noTimer)) {
        return false;
    }
    // Without a window manager "maximised" means nothing: the frame takes
    // the screen's free area itself.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        m_frame->setGeometry(screen->availableGeometry());
    }
    m_frame->showMaximized();
    m_frame->update();
    // The warning waits until the frame is up, so it appears over the editor's window.
    if (m_data.m_bMapUnreadable) {
        CMessageBox::Show(
            "The system map " + mapPath.string() +
                " could not be read. The editor starts with a new system map; the unreadable file "
                "is kept as QELMAP.DAT.unreadable when the map is first saved.",
            kAppTitle, MessageButtons::Ok, MessageIcon::Warning);
    }
    m_frame->LoadStartupData();
    // An untitled screen is made even when a file was named, so a failed open still leaves a
    // screen to work on.
    OnFileNew();
    if (!commandLine.empty()) {
        // A file that is not there has been named as such by the open: the
        // path is not shown a second time.
        if (OpenDocumentFile(commandLine) != nullptr || fs::exists(commandLine, ec)) {
            // Reached after a good open and also for a file that exists but would not open.
            CMessageBox::Show(commandLine, "CommandLine", MessageButtons::Ok, MessageIcon::Information);
        }
    }
    if (!m_frame->isMinimized() && commandLine.empty()) {
        CreateSplash();
    }
    // The splash's time counts from here, so loading and message boxes take nothing from it. The
    // timer's first tick comes later, from the event loop, and finds this value set.
    m_dwStartTicks = GetTickCount32();
    const CProfile profile = EditorProfile();
    // Records the working folder, cut to its first 256 bytes. With ec, a folder that cannot be
    // read gives an empty path and not an exception.
    profile.WriteString("ApplicationPath", "AppPath", fs::current_path(ec).string().substr(0, 256));
    // The remembered group is cleared in the profile and in memory, so each run starts without
    // one.
    profile.WriteString("Groups", "LastSelected", "");
    m_data.m_strWorkGroup.clear();
    m_frame->InsertEfjMenus();
    return true;
}

// Puts up a frameless dialog filled by one flat picture button, so a click anywhere on it closes
// the splash.
void CKelvowinApp::CreateSplash() {
    auto* splash = new QDialog(m_frame.get(), Qt::FramelessWindowHint | Qt::Dialog);
    splash->setObjectName(QString::number(kSplashDialogId));
    auto* button = new QPushButton(splash);
    button->setObjectName(QStringLiteral("201"));
    button->setFlat(true);
    const QPixmap picture = SplashPicture();
    button->setIcon(picture);
    button->setIconSize(picture.size());
    button->setFixedSize(picture.size());
    splash->setFixedSize(picture.size());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Centre minus half the size gives the top left corner: on a 1920 by 1080 screen at the
        // origin, (959, 539) - (179, 89) = (780, 450).
        splash->move(screen->geometry().center() - splash->rect().center());
    }
    connect(button, &QPushButton::clicked, this, &CKelvowinApp::CloseSplash);
    splash->show();
    m_splash = splash;
    m_mouseMoved = false;
    // Installed on the application, the filter sees the events of every object in the program, not
    // just those of the splash.
    qApp->installEventFilter(this);
    m_idleTimer = new QTimer(this);
    m_idleTimer->setInterval(100);
    // Each tick tells OnIdle whether the mouse moved since the last one. The flag is cleared
    // before the call, so a move counts for one tick only.
    connect(m_idleTimer, &QTimer::timeout, this, [this] {
        const bool moved = m_mouseMoved;
        m_mouseMoved = false;
        OnIdle(moved);
    });
    m_idleTimer->start();
}

bool CKelvowinApp::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove) {
        m_mouseMoved = true;
    } else if (event->type() == QEvent::NonClientAreaMouseButtonPress && m_splash &&
               TickDiff(m_dwStartTicks, GetTickCount32()) < kSplashMaxMs) {
        CloseSplash();
    }
    // The base class answers false, so the filter only watches and the event still reaches its
    // target.
    return QObject::eventFilter(watched, event);
}

// Answers true while the splash should stay up. Past kSplashMaxMs it closes regardless; between
// kSplashMinMs and that, a mouse move closes it. A move before the minimum is forgotten with its
// tick, so the mouse must move again later.
bool CKelvowinApp::OnIdle(bool mouseMovePending) {
    if (!m_splash) {
        return false;
    }
    const uint32_t elapsed = TickDiff(m_dwStartTicks, GetTickCount32());
    if (elapsed > kSplashMaxMs || (mouseMovePending && elapsed > kSplashMinMs)) {
        CloseSplash();
        return false;
    }
    return true;
}

// May be called from the button's click, the timer's tick or the event filter. The timer and the
// dialog therefore go by deleteLater, as deleting them directly could destroy the object whose
// signal is still being handled. The members are cleared at once, so a second call finds nothing
// left to close.
void CKelvowinApp::CloseSplash() {
    if (m_idleTimer != nullptr) {
        m_idleTimer->stop();
        m_idleTimer->deleteLater();
        m_idleTimer = nullptr;
    }
    qApp->removeEventFilter(this);
    if (m_splash) {
        m_splash->hide();
        m_splash->deleteLater();
        m_splash = nullptr;
    }
    m_frame->update();
}

void CKelvowinApp::OnCommand(uint32_t id) {
    switch (id) {
        case kCmdFileNew:
            OnFileNew();
            break;
        case kCmdFileOpen:
            OnFileOpen();
            break;
        case kCmdAppAbout:
            OnAppAbout();
            break;
        case kCmdExitToWindows:
            OnExitToWindows();
            break;
        case kCmdAppExit:
            // close() sends the frame a close event, which it can refuse, so this command need not
            // end the program.
            m_frame->close();
            break;
        default:
            break;
    }
}

// The frame takes ownership of the document, so the pointer returned is valid only while the
// screen is open.
CKelvowinDoc* CKelvowinApp::OnFileNew() {
    auto doc = std::make_unique<CKelvowinDoc>(*this);
    // The counter goes up with each new screen, so two untitled screens do not share a number,
    // even if the first was closed.
    doc->OnNewDocument(++m_untitled);
    CKelvowinDoc* made = doc.get();
    m_frame->AddScreen(std::move(doc));
    m_frame->AddScreenTitle(made->m_strTitleText, true);
    return made;
}

// With at least one group folder the open dialog is shown, starting at the active screen's group
// and name. With none there is nothing to open, so the user is asked for a first group and gets an
// untitled screen.
void CKelvowinApp::OnFileOpen() {
    if (CountSubfolders(GroupsFolder()) >= 1) {
        std::string group;
        std::string name;
        if (CKelvowinDoc* active = m_frame->ActiveDocument()) {
            group = GetGroupOfPath(active->GetPathName());
            name = active->GetTitle();
            StripExtension(name);
        }
        const std::optional<CEditorDialogs::CScreenChoice> choice =
            m_dialogs->ScreenOpen(m_frame.get(), group, name);
        if (!choice) {
            return;
        }
        m_data.m_strWorkGroup = choice->group;
        // A choice without a path asks for a new screen in the chosen group.
        if (choice->path.empty()) {
            OnFileNew();
        } else {
            OpenDocumentFile(choice->path);
        }
        return;
    }
    const std::optional<std::string> group = m_dialogs->NewGroup(m_frame.get());
    // Cancelling leaves the work group as it was, and the new screen is made all the same.
    if (group) {
        m_data.m_strWorkGroup = *group;
    }
    OnFileNew();
}

// Returns the open document, or null when the file could not be opened. A path that is already
// open, compared without regard to case, brings its window to the front, so one file is not edited
// in two windows.
CKelvowinDoc* CKelvowinApp::OpenDocumentFile(const fs::path& path) {
    for (CKelvowinDoc* doc : m_frame->Documents()) {
        if (SamePathIgnoringCase(doc->GetPathName(), path)) {
            if (CKelvowinFrame* frame = m_frame->FrameOf(doc)) {
                m_frame->MdiArea()->setActiveSubWindow(frame);
            }
            m_frame->AddScreenTitle(doc->m_strTitleText, true);
            return doc;
        }
    }
    auto doc = std::make_unique<CKelvowinDoc>(*this);
    doc->UpdateNames(&path);
    CKelvowinDoc* made = doc.get();
    // The keys' controls are made before the window joins the shown client
    // area; a screen that cannot be opened is never shown.
    std::unique_ptr<CKelvowinFrame> frame = m_frame->MakeScreen(std::move(doc));
    if (!made->OnOpenDocument(path)) {
        // The frame was never shown, and its unique_ptr destroys it on return.
        return nullptr;
    }
    frame->setWindowTitle(QString::fromStdString(made->m_strTitleText));
    m_frame->ShowScreen(std::move(frame));
    m_frame->AddScreenTitle(made->m_strTitleText, true);
    return made;
}

// Closes the open screen with this path, passing over `except`. False means no such screen was
// found.
bool CKelvowinApp::CloseOpenScreen(const fs::path& path, const CKelvowinDoc* except) {
    for (CKelvowinDoc* doc : m_frame->Documents()) {
        if (doc != except && SamePathIgnoringCase(doc->GetPathName(), path)) {
            m_frame->CloseScreen(doc);
            // Leaves at once, so the loop does not go on over a list the close may have changed.
            return true;
        }
    }
    return false;
}

// Writes each modified screen to its recovery path and leaves its own file untouched. One failure
// does not stop the others; it only turns the final answer to false. Without a frame there are no
// screens to lose, so the answer is true.
bool CKelvowinApp::KeepUnsavedScreens() {
    if (!m_frame) {
        return true;
    }
    bool kept = true;
    for (CKelvowinDoc* doc : m_frame->Documents()) {
        if (!doc->IsModified()) {
            continue;
        }
        const fs::path copy = doc->RecoveryPath();
        const std::string screen =
            doc->GetPathName().empty() ? doc->GetTitle() + " (untitled)" : doc->GetPathName().string();
        if (doc->GetPathName().empty()) {
            // The groups folder of a root that has none yet; a screen's own
            // folder is never made again, as it would be a new group.
            std::error_code ec;
            // An error here is not reported by itself: if the folder is missing, the save below
            // fails and is logged.
            fs::create_directories(copy.parent_path(), ec);
        }
        if (doc->File().SaveFile(copy)) {
            LogLine("kelvowin: the unsaved changes of " + screen + " are kept in " + copy.string());
        } else {
            LogLine("kelvowin: the unsaved changes of " + screen + " cannot be kept in " + copy.string() +
                    " and are lost");
            kept = false;
        }
    }
    return kept;
}

void CKelvowinApp::OnAppAbout() {
    QDialog about(m_frame.get());
    about.setObjectName(QString::number(kAboutDialogId));
    about.setWindowTitle(QStringLiteral("About Kelvowin"));
    auto* layout = new QVBoxLayout(&about);
    auto* icon = new QLabel(&about);
    // 360 by 180 fits 120 by 60 exactly, so the splash picture is shown at a third of its size.
    icon->setPixmap(SplashPicture().scaled(120, 60, Qt::KeepAspectRatio));
    layout->addWidget(icon);
    layout->addWidget(
        new QLabel(QStringLiteral("Kelvowin Version %1").arg(QLatin1String(VEXL_VERSION_STRING)), &about));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &about);
    connect(buttons, &QDialogButtonBox::accepted, &about, &QDialog::accept);
    layout->addWidget(buttons);
    // The lambda answers IDOK however the box is closed, so Escape counts the same as OK.
    CMessageBox::RunModal(kAboutDialogId, "About Kelvowin", IDOK, [&about] {
        about.exec();
        return IDOK;
    });
}

void CKelvowinApp::OnExitToWindows() {
    if (CMessageBox::Show("Exit to Windows?", kAppTitle, MessageButtons::YesNo, MessageIcon::Question,
                          IDNO) == IDYES) {
        // Posted, not closed from here, so leaving goes through the same command as an ordinary
        // exit. Any answer but Yes leaves the editor running.
        m_frame->PostCommand(kCmdAppExit);
    }
}
