// Shows the operator dialogs a person checks by eye: the on-screen keyboard
// in TDD mode (with a text typed and Shift on) beside the ALI Request
// keypad, and under them the macro list of a run-mode key holding a few
// recorded steps, for a few seconds or until closed.
//
//   dialogdemo [seconds]

#include <cstdlib>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <memory>

#include "model/RuntimeServices.h"
#include "model/functions/COpfnMacroArray.h"
#include "model/functions/PlainScreenFunctions.h"
#include "runtime/ui/dialogs/CAliRequestDlg.h"
#include "runtime/ui/dialogs/CMacroListDlg.h"
#include "runtime/ui/dialogs/CTouchKeyboardDlg.h"

namespace {

class CDemoFrame : public CNotificationHost {
public:
    void PostNotification(uint32_t /*id*/, intptr_t /*param*/) override {}
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 5;
    CDemoFrame frame;
    CTouchKeyboardDlg keyboard(frame);
    keyboard.Create();
    keyboard.SetPrompt("TDD Message");
    for (int id : {1039, 1023, 1042, 1042, 1029, 1058, 1038, 1034}) {  // "hello ga"
        keyboard.OnKey(id);
    }
    keyboard.OnKey(CTouchKeyboardDlg::IDC_SHIFT);
    keyboard.move(20, 20);
    keyboard.show();
    CAliRequestDlg keypad(nullptr);
    for (char digit : {'6', '1', '2', '5', '5', '5'}) {
        keypad.OnDigit(digit);
    }
    keypad.move(700, 20);
    keypad.show();
    // A macro of three steps (one caption on two lines) and one step
    // recorded since, inserted below the second line.
    COpfnMacroArray steps;
    COpfnMacroArray recorder;
    const char* const kSteps[][2] = {
        {"Statistics Set", "STATS"}, {"Change Screen", "PHONES\r\nSCREEN"}, {"Help", "HELP"}, {"", "NIGHT"}};
    for (const auto& [name, caption] : kSteps) {
        auto step = std::make_unique<COpfnMacro>();
        step->m_strFunctionName = name;
        step->m_strCaption = caption;
        step->m_pFunction = std::make_unique<CStatisticsSet>();
        (steps.GetSize() < 3 ? steps : recorder).Add(std::move(step));
    }
    CMacroListDlg macros(steps, recorder, nullptr);
    macros.findChild<QListWidget*>(QStringLiteral("1000"))->item(1)->setSelected(true);
    macros.findChild<QPushButton*>(QStringLiteral("5"))->click();
    macros.move(20, 420);
    macros.show();
    // The TDD keyboard refuses a close, so the run ends by exit, not quit.
    QTimer::singleShot(seconds * 1000, &app, [] { QCoreApplication::exit(0); });
    return QApplication::exec();
}
