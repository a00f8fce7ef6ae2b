#include "runtime/ui/screens/CQtScreenWindows.h"

#include <algorithm>
#include <iterator>

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "model/NotificationIds.h"
#include "platform/Cp1252Case.h"
#include "runtime/core/app/CKelvoNTApp.h"
#include "runtime/core/status/CNotification.h"
#include "runtime/ui/screens/CChildFrame.h"
#include "runtime/ui/screens/CKelvoNTDoc.h"
#include "runtime/ui/screens/CKelvoNTView.h"

namespace {

QSize ScreenSize(const QWidget& widget) {
    const QScreen* screen = widget.screen() != nullptr ? widget.screen() : QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->geometry().size() : QSize(0, 0);
}

}  // namespace

CQtScreenWindows::CQtScreenWindows(QWidget& mainWindow, QWidget& container, CScreenFrameHost* host)
    : m_mainWindow(mainWindow), m_container(container), m_pHost(host) {
    m_container.installEventFilter(this);
}

CQtScreenWindows::~CQtScreenWindows() {
    m_container.removeEventFilter(this);
    // The frames (with their views) go before the documents they show.
    for (SScreen& screen : m_screens) {
        delete screen.frame.data();
    }
}

void CQtScreenWindows::SetKeyInput(CScreenKeyInput* input) {
    m_pInput = input;
    for (const SScreen& screen : m_screens) {
        if (CKelvoNTView* view = screen.doc->GetFirstView()) {
            view->SetKeyInput(input);
        }
    }
}

CKelvoNTDoc* CQtScreenWindows::OpenDocument(const std::filesystem::path& file, bool visible) {
    auto doc = std::make_unique<CKelvoNTDoc>();
    if (!doc->OnOpenDocument(file, ScreenSize(m_mainWindow))) {
        return nullptr;
    }
    doc->SetCloseHandler([this](const std::string& name) {
        if (m_pApp != nullptr) {
            m_pApp->ForgetScreen(name);
        }
    });
    auto* frame = new CChildFrame(&m_container, m_pHost);
    auto* view = new CKelvoNTView(*doc);
    view->SetKeyInput(m_pInput);
    frame->SetView(view);
    frame->SetActivateHandler([this](CChildFrame& activated) { OnFrameActivated(activated); });
    if (visible) {
        frame->InitialUpdate(true);
        frame->raise();
        m_activeFrame = frame;
    } else {
        frame->hide();
        frame->InitialUpdate(false);
    }
    CKelvoNTDoc* opened = doc.get();
    if (!m_byName.try_emplace(ToLowerCp1252(opened->GetName()), opened).second) {
        ++m_nSameNames;  // the first of a name is the one found
    }
    m_screens.push_back({std::move(doc), frame});
    return opened;
}

CKelvoNTDoc* CQtScreenWindows::FindDocument(const std::string& name) const {
    const auto found = m_byName.find(ToLowerCp1252(name));
    return found != m_byName.end() ? found->second : nullptr;
}

std::vector<CScreenDocument*> CQtScreenWindows::GetDocuments() const {
    std::vector<CScreenDocument*> docs;
    docs.reserve(m_screens.size());
    for (const SScreen& screen : m_screens) {
        docs.push_back(screen.doc.get());
    }
    return docs;
}

std::vector<CQtScreenWindows::SScreen>::iterator CQtScreenWindows::Find(const CKelvoNTDoc& doc) {
    return std::find_if(m_screens.begin(), m_screens.end(),
                        [&](const SScreen& screen) { return screen.doc.get() == &doc; });
}

void CQtScreenWindows::CloseDocument(CKelvoNTDoc& doc) {
    const auto it = Find(doc);
    if (it != m_screens.end()) {
        CloseAt(it, true);
    }
}

void CQtScreenWindows::CloseAt(std::vector<SScreen>::iterator at, bool findNextOfName) {
    CKelvoNTDoc& doc = *at->doc;
    doc.OnCloseDocument();
    const std::string key = ToLowerCp1252(doc.GetName());
    const auto named = m_byName.find(key);
    const bool indexed = named != m_byName.end() && named->second == &doc;
    if (indexed) {
        m_byName.erase(named);
    } else if (m_nSameNames > 0) {
        --m_nSameNames;
    }
    delete at->frame.data();
    m_screens.erase(at);  // the document goes with it
    // Another open screen of the same name, if any, is found from now on.
    if (findNextOfName && indexed && m_nSameNames > 0) {
        for (const SScreen& screen : m_screens) {
            if (ToLowerCp1252(screen.doc->GetName()) == key) {
                m_byName.emplace(key, screen.doc.get());
                --m_nSameNames;
                break;
            }
        }
    }
}

void CQtScreenWindows::CloseAllDocuments() {
    // From the last: the screen found by a name is the first open of it,
    // so when it goes no other of its name is left to find, and no search
    // is needed, neither for the screen nor for its name.
    while (!m_screens.empty()) {
        CloseAt(std::prev(m_screens.end()), false);
    }
}

QRect CQtScreenWindows::ClientFromScreen(const QRect& screenRect) const {
    return QRect(m_mainWindow.mapFromGlobal(screenRect.topLeft()), screenRect.size());
}

int CQtScreenWindows::GetCaptionHeight() const {
    return CChildFrame::CaptionHeight();
}

void CQtScreenWindows::UpdateMainWindow() {
    // Paints what is waiting to be painted now.
    QCoreApplication::sendPostedEvents(m_mainWindow.window(), QEvent::UpdateRequest);
}

void CQtScreenWindows::InvalidateMainWindow(const QRect& rect) {
    m_mainWindow.update(rect);
}

void CQtScreenWindows::HideMainWindow() {
    m_mainWindow.hide();
}

void CQtScreenWindows::SendSetViewFocus(CScreenView& view) {
    void* handle = static_cast<void*>(&view);
    if (m_sendCommand) {
        m_sendCommand(CNotification(NotifyId::SetViewFocus, reinterpret_cast<intptr_t>(handle),
                                    SViewFocusTarget{handle}));
        return;
    }
    auto* qtView = dynamic_cast<CKelvoNTView*>(&view);
    if (qtView == nullptr) {
        return;
    }
    // The view's frame comes to the front as the application stacks
    // screens: a full screen stays below the shown popups, so the popup
    // just shown is not covered by the screen that gets the focus back.
    if (CChildFrame* frame = qtView->GetParentFrame()) {
        if (m_pApp != nullptr) {
            m_pApp->BringScreenToFront(qtView->GetDocument(), *frame);
        } else {
            frame->ShowOnTop();
        }
    }
    qtView->setFocus(Qt::OtherFocusReason);
}

void CQtScreenWindows::OnFrameActivated(CChildFrame& frame) {
    if (m_activeFrame == &frame) {
        return;
    }
    m_activeFrame = &frame;
    CKelvoNTView* view = frame.GetView();
    if (m_pApp != nullptr && view != nullptr) {
        m_pApp->BringScreenToFront(view->GetDocument(), frame);
    }
}

bool CQtScreenWindows::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_container && event->type() == QEvent::Resize) {
        for (const SScreen& screen : m_screens) {
            if (screen.doc->IsFullScreen() && screen.frame != nullptr) {
                screen.frame->setGeometry(0, 0, m_container.width(), m_container.height());
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
