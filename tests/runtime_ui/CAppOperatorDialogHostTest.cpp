/*
 * Runs operator dialogs for real, with a host that answers each one from a callback while it is
 * open. A key handler or a direct call reaches them through OperatorDialogHost(), and fakes record
 * the clock setting and the posted notification.
 */
#include "runtime/ui/CAppOperatorDialogHost.h"

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "model/NotificationIds.h"
#include "model/RuntimeServices.h"
#include "platform/CClockSetter.h"
#include "platform/CMessageBox.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/keys/console/CDateTimeSetHndlr.h"
#include "runtime/ui/dialogs/CTouchKeyboardDlg.h"
#include "tests/runtime_ui/DialogTestUtil.h"
#include "tests/support/CPositionRuntimeGuard.h"

namespace {

class CHostTestClock : public CClockSetter {
public:
    std::tm LocalNow() const override {
        std::tm t{};
        // Years count from 1900 and months from 0, so this is 5 March 2024.
        t.tm_year = 124;
        t.tm_mon = 2;
        t.tm_mday = 5;
        return t;
    }
    // Only counts the call, so the test never changes the machine's clock.
    bool SetLocalTime(const std::tm& /*local*/) override {
        ++sets;
        return true;
    }
    int sets = 0;
};

class CHostTestPosts : public CNotificationHost {
public:
    void PostNotification(uint32_t id, intptr_t) override { ids.push_back(id); }
    std::vector<uint32_t> ids;
};

// The program's dialogs answer the console keys: the Date Time Set key
// opens 123 and its OK sets the clock; the keyboard and the message text
// run for real with their ids.
TEST(CAppOperatorDialogHostTest, TheConsoleKeysOpenTheProgramsDialogs) {
    CPositionRuntimeGuard runtime;
    CHostTestClock clock;
    CHostTestPosts frame;
    // Not named again below: its construction alone makes it the host that OperatorDialogHost()
    // returns.
    CAppOperatorDialogHost dialogs(ThePositionRuntime(), clock, frame);
    CRunningHost host([](QWidget& dialog) {
        if (dialog.objectName() == "152") {
            // The cast relies on the object name check above.
            static_cast<CTouchKeyboardDlg&>(dialog).OnKey(1039);
        }
        QTest::mouseClick(&Control<QPushButton>(dialog, "1"), Qt::LeftButton);
    });
    // The host lives on the stack, so the shared pointer gets a deleter that does nothing.
    CMessageBox::Scope scope(std::shared_ptr<CMessageBoxHost>(&host, [](CMessageBoxHost*) {}));

    CDateTimeSetHndlr key;
    key.OnKey(nullptr, 1, nullptr, 0);
    EXPECT_EQ(clock.sets, 1);
    EXPECT_EQ(frame.ids, std::vector<uint32_t>{NotifyId::SetDateAndTime});

    std::string text = "x";
    EXPECT_EQ(OperatorDialogHost().RunTouchKeyboard("Enter Password", true, text), IDOK);
    // The typed h lands before the initial x, and the result comes back through the same string.
    EXPECT_EQ(text, "hx");
    EXPECT_EQ(OperatorDialogHost().RunMessageText("Help", "text"), IDOK);
    std::vector<int> ids;
    for (const CMessageRequest& request : host.m_asked) {
        ids.push_back(request.dialogId);
    }
    // Compares order as well as content: one request per dialog, as they were opened.
    EXPECT_EQ(ids, (std::vector<int>{123, 152, 146}));
}

}  // namespace
