// The multi-line boxes of a key's "Button Function and Color Setup" sheet
// (the ON and OFF texts 632 and 633 and the comment 379 of its Function
// page) pasted into on X11 by every road. The boxes are the editor's own,
// so one that lost its guard ends its case. Run by tests/widgets_paste, each
// case in a process of its own on an X server of its own.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include "editor/shell/core/CEditorData.h"
#include "editor/shell/keysheet/CKeySetupSheet.h"
#include "model/keys/CKelvoKey.h"
#include "platform/CMessageBox.h"
#include "tests/support/CRootFolderGuard.h"
#include "tests/support/CTempDir.h"
#include "tests/support/ScriptedMessageBoxes.h"
#include "tests/support/gui/PasteRoads.h"

namespace {

constexpr const char* kKeySheetTextBoxes[] = {"632", "633", "379"};

class KeySheetPaste : public testing::Test {
protected:
    KeySheetPaste() {
        std::filesystem::create_directories(m_root / "GROUPS");
        m_key.m_onLook.m_strText = "FIRE ON";
        m_key.m_offLook.m_strText = "FIRE";
        m_key.m_strComment = "North station";
    }

    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        EmptyClipboards();
        ASSERT_FALSE(ClipboardHasData(QClipboard::Clipboard));
        ASSERT_FALSE(ClipboardHasData(QClipboard::Selection));
    }

    // Runs the key's sheet modally, as a double-click on the key does, and
    // runs `drive` on each text box of its Function page once the sheet is
    // the active window, the box holding the focus; then presses OK.
    void WithTextBoxes(const std::function<void(QPlainTextEdit& box)>& drive) {
        CKeySheetServices services{m_data,
                                   nullptr,
                                   [](QWidget*, uint32_t) { return std::optional<uint32_t>(); },
                                   [](uint16_t, CKelvoKey&, QWidget*) { return static_cast<int>(IDCANCEL); },
                                   [] { return true; },
                                   [] {}};
        CKeySetupSheet sheet(m_key, services, nullptr);
        QTimer::singleShot(0, &sheet, [&] {
            if (!QTest::qWaitForWindowActive(&sheet)) {
                ADD_FAILURE() << "the sheet did not become active";
            } else {
                for (const char* id : kKeySheetTextBoxes) {
                    auto* box = sheet.m_functionPage.findChild<QPlainTextEdit*>(QLatin1String(id));
                    if (box == nullptr) {
                        ADD_FAILURE() << "no text box " << id;
                        continue;
                    }
                    SCOPED_TRACE(id);
                    box->setFocus();
                    drive(*box);
                }
            }
            sheet.accept();
        });
        sheet.exec();
    }

    CTempDir m_root;
    CRootFolderGuard m_rootGuard{m_root.Path()};
    CMessageBox::Scope m_boxes{MakeScriptedMessageBoxHost()};
    CEditorData m_data;
    CKelvoKey m_key;
};

TEST_F(KeySheetPaste, APasteFromAnEmptyClipboardLeavesEachTextBoxAndTheKeyAsTheyWere) {
    WithTextBoxes([](QPlainTextEdit& box) {
        const std::string before = box.toPlainText().toStdString();
        for (const SPasteRoad& road : PasteRoads()) {
            PasteBy(road, box);
            EXPECT_EQ(box.toPlainText().toStdString(), before) << road.name;
        }
        EXPECT_FALSE(ContextMenuOffersPaste(box));
    });
    EXPECT_EQ(m_key.m_onLook.m_strText, "FIRE ON");
    EXPECT_EQ(m_key.m_offLook.m_strText, "FIRE");
    EXPECT_EQ(m_key.m_strComment, "North station");
}

// The context menu offers Paste while another program holds text on the
// clipboard; that program ends while the menu is open, as when the user
// closes it; Paste then finds the clipboard empty and changes nothing.
TEST_F(KeySheetPaste, TheMenusPasteAfterTheCopyingProgramEndedLeavesEachTextBoxAndTheKeyAsTheyWere) {
    WithTextBoxes([](QPlainTextEdit& box) {
        const std::string before = box.toPlainText().toStdString();
        PasteByContextMenu(box, "ENGINE 7", true);
        EXPECT_EQ(box.toPlainText().toStdString(), before);
    });
    EXPECT_EQ(m_key.m_onLook.m_strText, "FIRE ON");
    EXPECT_EQ(m_key.m_offLook.m_strText, "FIRE");
    EXPECT_EQ(m_key.m_strComment, "North station");
}

TEST_F(KeySheetPaste, APasteFromAClipboardWithTextGoesIntoEachTextBoxAndTheKeyOnEveryRoad) {
    WithTextBoxes([](QPlainTextEdit& box) {
        for (const SPasteRoad& road : PasteRoads()) {
            box.clear();
            QGuiApplication::clipboard()->setText(QStringLiteral("ENGINE 7"), road.mode);
            PasteBy(road, box);
            EXPECT_EQ(box.toPlainText().toStdString(), "ENGINE 7") << road.name;
            EmptyClipboards();
        }
        // Copied in another program, pasted by the context menu.
        box.clear();
        PasteByContextMenu(box, "ENGINE 7", false);
        EXPECT_EQ(box.toPlainText().toStdString(), "ENGINE 7") << "context menu";
    });
    EXPECT_EQ(m_key.m_onLook.m_strText, "ENGINE 7");
    EXPECT_EQ(m_key.m_offLook.m_strText, "ENGINE 7");
    EXPECT_EQ(m_key.m_strComment, "ENGINE 7");
}

}  // namespace
