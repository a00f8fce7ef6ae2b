// The service contacts (1029) of the Diagnostics Control dialog, opened as
// the status bar's diagnostics button opens it, pasted into on X11 by every
// road. The box is the position's own, so one that lost its guard ends its
// case. Run by tests/widgets_paste, each case in a process of its own on an
// X server of its own.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTest>

#include "runtime/diag/dialogs/CDiagnosticsControlDlg.h"
#include "runtime/diag/dialogs/ServiceContacts.h"
#include "tests/runtime_diagdlg/DiagDialogFixture.h"
#include "tests/support/gui/PasteRoads.h"

namespace {

class DiagnosticsControlPaste : public DiagDialogFixture {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        EmptyClipboards();
        ASSERT_FALSE(ClipboardHasData(QClipboard::Clipboard));
        ASSERT_FALSE(ClipboardHasData(QClipboard::Selection));
    }

    // Opens the dialog modally, as the main window does, and runs `drive`
    // on the service contacts once the dialog is the active window and the
    // contacts have the focus; then presses OK.
    void WithContacts(const std::function<void(QWidget& dialog, QPlainTextEdit& contacts)>& drive) {
        m_script.Drive(CDiagnosticsControlDlg::IDD, [&](QWidget& dialog) {
            if (!QTest::qWaitForWindowActive(&dialog)) {
                ADD_FAILURE() << "the dialog did not become active";
            } else {
                auto& contacts = Control<QPlainTextEdit>(dialog, "1029");
                contacts.setFocus();
                drive(dialog, contacts);
            }
            Click(dialog, "1");
        });
        CDiagnosticsControlDlg::Run(nullptr, m_services);
    }
};

TEST_F(DiagnosticsControlPaste, APasteFromAnEmptyClipboardLeavesTheContactsAsTheyWere) {
    ASSERT_TRUE(SaveServiceContacts("Radio shop 555-0100"));
    int shortcuts = 0;
    WithContacts([&](QWidget& dialog, QPlainTextEdit& contacts) {
        // A shortcut of the window on the Paste key: the box claims the
        // key, so the key goes nowhere else either.
        auto* windowPaste = new QAction(&dialog);
        windowPaste->setShortcut(QKeySequence::Paste);
        dialog.addAction(windowPaste);
        QObject::connect(windowPaste, &QAction::triggered, [&] { ++shortcuts; });
        for (const SPasteRoad& road : PasteRoads()) {
            PasteBy(road, contacts);
            EXPECT_EQ(contacts.toPlainText().toStdString(), "Radio shop 555-0100") << road.name;
        }
        // The context menu's Paste is greyed out while the clipboard holds
        // no text.
        EXPECT_FALSE(ContextMenuOffersPaste(contacts));
    });
    EXPECT_EQ(shortcuts, 0);
    // Nothing changed: OK asks nothing and the file stays.
    EXPECT_TRUE(m_script.Boxes().empty());
    EXPECT_EQ(m_script.Pending(), 0U);
    EXPECT_EQ(LoadServiceContacts(), "Radio shop 555-0100");
}

// The context menu offers Paste while another program holds text on the
// clipboard; that program ends while the menu is open, as when the user
// closes it; Paste then finds the clipboard empty and changes nothing.
TEST_F(DiagnosticsControlPaste, TheMenusPasteAfterTheCopyingProgramEndedLeavesTheContactsAsTheyWere) {
    ASSERT_TRUE(SaveServiceContacts("Radio shop 555-0100"));
    WithContacts([&](QWidget&, QPlainTextEdit& contacts) {
        PasteByContextMenu(contacts, "Call Pat", true);
        EXPECT_EQ(contacts.toPlainText().toStdString(), "Radio shop 555-0100");
    });
    EXPECT_TRUE(m_script.Boxes().empty());
    EXPECT_EQ(m_script.Pending(), 0U);
    EXPECT_EQ(LoadServiceContacts(), "Radio shop 555-0100");
}

TEST_F(DiagnosticsControlPaste, APasteFromAClipboardWithTextGoesIntoTheContactsOnEveryRoad) {
    WithContacts([this](QWidget&, QPlainTextEdit& contacts) {
        for (const SPasteRoad& road : PasteRoads()) {
            contacts.clear();
            QGuiApplication::clipboard()->setText(QStringLiteral("Call Pat"), road.mode);
            PasteBy(road, contacts);
            EXPECT_EQ(contacts.toPlainText().toStdString(), "Call Pat") << road.name;
            EmptyClipboards();
        }
        // Copied in another program, pasted by the context menu.
        contacts.clear();
        PasteByContextMenu(contacts, "Call Pat", false);
        EXPECT_EQ(contacts.toPlainText().toStdString(), "Call Pat") << "context menu";
        // OK then asks whether to save the changed contacts.
        m_script.Box(IDOK);
    });
    EXPECT_EQ(m_script.Boxes(),
              std::vector<std::string>{"Service Contacts have changed, do you wish to save the changes?"});
    EXPECT_EQ(m_script.Pending(), 0U);
    EXPECT_EQ(LoadServiceContacts(), "Call Pat");
}

}  // namespace
