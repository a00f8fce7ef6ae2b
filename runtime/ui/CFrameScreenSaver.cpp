/*
 * Does the screen work for the idle logic in m_saver: the dimmer window, the palettes, and mouse
 * presses passed on from a dimmed screen. Dimmer input comes in through OnInput and goes to
 * m_saver, which acts back through the host methods. A press or a talk started this way arms a
 * CReleaseWatch, so its end is caught even when the button goes up over another window of the
 * program.
 */
#include "runtime/ui/CFrameScreenSaver.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include "drawing/ScreenPalette.h"
#include "model/NotificationIds.h"
#include "model/RuntimeServices.h"
#include "model/cards/CPodInfo.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/ui/CDimmerDlg.h"
#include "runtime/ui/screens/CKelvoNTView.h"

namespace {

// Every screen view draws again in the palette now current.
void RedrawScreens() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* view = dynamic_cast<CKelvoNTView*>(window)) {
            view->OnPaletteChanged();
        }
        // findChildren leaves out the window itself, so the cast above is needed as well.
        for (CKelvoNTView* view : window->findChildren<CKelvoNTView*>()) {
            view->OnPaletteChanged();
        }
    }
}

constexpr int kRightMousePushToTalk = 1;

}  // namespace

// Waits for the release of a mouse button anywhere in the program and then
// runs its action once. Armed while the button is already up, it runs at
// once: the release came before the press was handled.
class CFrameScreenSaver::CReleaseWatch final : public QObject {
public:
    CReleaseWatch(Qt::MouseButton button, std::function<void(QObject*)> action)
        : m_button(button), m_action(std::move(action)) {
        // Both members are set by now, so Fire can run the action from inside the constructor; the
        // filter is then never installed.
        if (!QGuiApplication::mouseButtons().testFlag(button)) {
            Fire(nullptr);
            return;
        }
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~CReleaseWatch() override { Disarm(); }
    CReleaseWatch(const CReleaseWatch&) = delete;
    CReleaseWatch& operator=(const CReleaseWatch&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Qt can show the same release to the filter for the native window object first; waiting
        // for a widget gives the action a receiver it can compare with a view.
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == m_button && watched->isWidgetType()) {
            Fire(watched);
        }
        return false;
    }

private:
    void Fire(QObject* receiver) {
        Disarm();
        if (m_action) {
            // Moved out before it runs, so the action cannot run twice and stays alive even if it
            // deletes this watch.
            auto action = std::move(m_action);
            m_action = nullptr;
            action(receiver);
        }
    }
    void Disarm() {
        if (QCoreApplication* app = QCoreApplication::instance()) {
            app->removeEventFilter(this);
        }
    }

    Qt::MouseButton m_button;
    std::function<void(QObject*)> m_action;
};

CFrameScreenSaver::CFrameScreenSaver(CNotificationHost& commands, QWidget& frame,
                                     std::function<QWidget*()> currentView)
    : m_commands(commands), m_frame(frame), m_currentView(std::move(currentView)), m_saver(*this) {}

CFrameScreenSaver::~CFrameScreenSaver() {
    // The saver stops first, while the dimmer and the watches its host calls use still exist.
    // Dropping a watch removes its filter without running its action.
    m_saver.Stop();
    m_pressRelease.reset();
    m_talkRelease.reset();
    DestroyDimmer();
}

void CFrameScreenSaver::OnInput(uint32_t id, intptr_t param) {
    switch (id) {
        case NotifyId::Click:
            m_saver.OnDimmerClick(static_cast<uint32_t>(param));
            break;
        case NotifyId::Move:
            m_saver.OnDimmerMove();
            break;
        case NotifyId::RightClick: {
            const CPodInfo* own = ThePositionState().GetOwnPicInfo();
            m_saver.OnDimmerRightClick(own != nullptr,
                                       own != nullptr && own->m_nRightMouse == kRightMousePushToTalk);
            break;
        }
        default:
            break;
    }
}

void CFrameScreenSaver::DestroyDimmer() {
    m_dimmer.reset();
}

bool CFrameScreenSaver::HasUser() const {
    // Both sides are in screen coordinates: a frame of 800 by 600 at (100, 50) holds x 100 to 899
    // and y 50 to 649.
    const QRect client(m_frame.mapToGlobal(QPoint(0, 0)), m_frame.size());
    return client.contains(QCursor::pos(m_frame.screen()));
}

bool CFrameScreenSaver::UsesPalette() const {
    return CurrentScreenPalette() != nullptr;
}

void CFrameScreenSaver::BuildNightPalette(int level) {
    CreateNightPalette(CDisplayCaps::Palette256(), level);
}

void CFrameScreenSaver::SelectNightPalette() {
    // The :: reaches the palette function; without it this method would call itself. Views are
    // redrawn only on a nonzero result.
    if (::SelectNightPalette() != 0) {
        RedrawScreens();
    }
}

void CFrameScreenSaver::SelectDayPalette() {
    if (::SelectDayPalette() != 0) {
        RedrawScreens();
    }
}

bool CFrameScreenSaver::CreateDimmer(int level) {
    if (!m_dimmer) {
        m_dimmer = std::make_unique<CDimmerDlg>(level, m_commands);
    }
    return true;
}

void CFrameScreenSaver::ShowDimmer() {
    if (m_dimmer) {
        m_dimmer->show();
    }
}

void CFrameScreenSaver::HideDimmer() {
    if (m_dimmer) {
        m_dimmer->hide();
    }
}

void CFrameScreenSaver::PressViewAt(int x, int y) {
    QWidget* view = m_currentView ? m_currentView() : nullptr;
    if (view == nullptr) {
        return;
    }
    const QPoint global(x, y);
    const QPointF local = view->mapFromGlobal(global);
    // Queued before the watch is made: if the button is already up, the watch posts the release at
    // once, and the view must get the press first. Qt deletes posted events itself.
    QCoreApplication::postEvent(view, new QMouseEvent(QEvent::MouseButtonPress, local, QPointF(global),
                                                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    // The button goes up over the dimmer, or over whatever lies under the
    // pointer once the dimmer is gone: the view hears it either way, so the
    // key pressed through the dimmer is let go again.
    m_pressRelease = std::make_unique<CReleaseWatch>(
        Qt::LeftButton, [view = QPointer<QWidget>(view), global](QObject* receiver) {
            // The pointer turns null if the view is deleted while the button is held. A view that
            // got the real release needs no second one.
            if (view == nullptr || receiver == view.data()) {
                return;
            }
            // Uses the point of the press, not the pointer's present place, so both events name
            // the same spot on the screen.
            QCoreApplication::postEvent(
                view, new QMouseEvent(QEvent::MouseButtonRelease, view->mapFromGlobal(global),
                                      QPointF(global), Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
        });
}

void CFrameScreenSaver::PushToTalk() {
    // Posted before the watch is made, so a button that is already up gives 1 and then 0, never
    // the reverse.
    m_commands.PostNotification(NotifyId::PushToTalkDetected, 1);
    // The talk ends with the release of the button, wherever it lands.
    m_talkRelease = std::make_unique<CReleaseWatch>(Qt::RightButton, [this](QObject* /*receiver*/) {
        m_commands.PostNotification(NotifyId::PushToTalkDetected, 0);
    });
}
