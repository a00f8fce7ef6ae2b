// kelvowin-user: the editor as kelvowin runs it, with a user at its message
// boxes, for the tests that run the editor as a program. The user reads each
// box as it comes up, writing "kelvowin-user: box CAPTION: TEXT" (the text's
// lines joined by " / ") to standard error, and answers the box that shows
// the command line with OK, as someone at the editor would. Every other box
// is left up, unanswered.
#include <cstdio>

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "editor/shell/app/CKelvowinProgram.h"

namespace {

class CKelvowinUser final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            if (auto* box = qobject_cast<QMessageBox*>(watched)) {
                Read(*box);
            }
        }
        return false;
    }

private:
    static void Read(QMessageBox& box) {
        QString text = box.text();
        text.replace(QLatin1Char('\n'), QStringLiteral(" / "));
        std::fprintf(stderr, "kelvowin-user: box %s: %s\n", qPrintable(box.windowTitle()), qPrintable(text));
        std::fflush(stderr);
        if (box.windowTitle() == QLatin1String("CommandLine")) {
            // Once the box's own event loop runs.
            QTimer::singleShot(0, &box, [&box] {
                if (QAbstractButton* ok = box.button(QMessageBox::Ok)) {
                    ok->click();
                }
            });
        }
    }
};

// Runs as the application object is made, before the editor's start-up.
void AttachKelvowinUser() {
    QCoreApplication* application = QCoreApplication::instance();
    application->installEventFilter(new CKelvowinUser(application));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(AttachKelvowinUser)

int main(int argc, char** argv) {
    return CKelvowinProgram::Main(argc, argv);
}
