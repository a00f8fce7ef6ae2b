/*
 * Builds a small modeless notice from a table of three choices and turns each button press into a
 * posted notification for the main frame. The dialog does nothing else with a press; ShowNotice
 * only positions it and brings it to the front.
 */
#include "runtime/ui/CPositionNotRespondingDlg.h"

#include <QLabel>
#include <QPushButton>

#include "model/NotificationIds.h"
#include "model/RuntimeServices.h"
#include "widgets/AddControl.h"
#include "widgets/CDialogUnits.h"

namespace {

// Where the notice shows, in screen coordinates.
constexpr QPoint kNoticePosition{200, 200};

struct SChoice {
    const char* id;
    const char* text;
    uint32_t command;
    int x;
};
// The x values share the 188 unit width evenly: 7 to 57, 69 to 119 and 131 to 181, so gaps are 12
// and both margins 7.
constexpr SChoice kChoices[] = {
    {"1005", "Demo Mode", NotifyId::ID_ENTER_DEMO_MODE, 7},
    {"1003", "Diagnostics", NotifyId::IDC_ERROR_BUTTON, 69},
    {"1004", "Exit", NotifyId::Exit, 131},
};

}  // namespace

CPositionNotRespondingDlg::CPositionNotRespondingDlg(CNotificationHost& mainFrame, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint) {
    setObjectName(QString::number(IDD));
    setModal(false);
    const CDialogUnits units(10);
    units.SetUp(*this, 188, 79);

    auto* text = AddControl<QLabel>(
        this, "IDC_STATIC",
        QStringLiteral(
            "Position interface not responding. Press Diagnosics for an explanation. Press Exit to "
            "exit the program or Demo Mode to continue."));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    units.Place(*text, 7, 7, 174, 40);

    for (const SChoice& choice : kChoices) {
        auto* button = AddControl<QPushButton>(this, choice.id, QLatin1String(choice.text));
        // Without this, Qt would let Enter press a button that merely has the focus or comes
        // first.
        button->setAutoDefault(false);
        units.Place(*button, choice.x, 58, 50, 14);
        const uint32_t command = choice.command;
        // The frame is captured by reference, so it must outlive this dialog; the command is
        // captured by value.
        connect(button, &QPushButton::clicked, this,
                [&mainFrame, command] { mainFrame.PostNotification(command, 0); });
    }
}

void CPositionNotRespondingDlg::ShowNotice() {
    move(kNoticePosition);
    show();
    raise();
}
