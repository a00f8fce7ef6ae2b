#include "widgets/StartWhenShown.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

// Runs its action after each show of the watched widget.
class CShownWatcher : public QObject {
public:
    CShownWatcher(QWidget& watched, std::function<void()> start)
        : QObject(&watched), m_start(std::move(start)) {
        watched.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched == parent()) {
            // Like a posted message: the show is handled before the work.
            QTimer::singleShot(0, this, [this] {
                if (m_start) {
                    m_start();
                }
            });
        }
        return false;
    }

private:
    std::function<void()> m_start;
};

}  // namespace

void StartWhenShown(QWidget& dialog, std::function<void()> start) {
    new CShownWatcher(dialog, std::move(start));  // owned by the dialog
}
