/*
 * Checks the serial CAD function's sheet, mainly its table of received strings and the functions
 * they run, and also its port page. KeyWith builds a key with a filled table, and Run opens the
 * sheet and hands it to a callback that edits and closes it. Cad then reads the saved function
 * from the same key. Page 1 holds the port and page 2 the table, and adding or double-clicking a
 * row can open a second, modal function sheet on top of the first.
 */
#include <gtest/gtest.h>
#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>

#include "editor/pages/engine/CTablePage.h"
#include "editor/pages/function/FunctionNames.h"
#include "model/functions/CChannelPatch.h"
#include "model/functions/CSerialCADInterface.h"
#include "model/functions/CSerialCADMacro.h"
#include "tests/editor_pages/PagesFixture.h"

namespace {

class SerialPages : public CPagesTest {
protected:
    // A serial CAD key whose table holds the strings, each running a
    // Select function.
    static std::unique_ptr<CKelvoKey> KeyWith(std::initializer_list<const char*> strings) {
        auto key = MakeKey(51);
        auto* cad = dynamic_cast<CSerialCADInterface*>(key->GetFunction());
        for (const char* text : strings) {
            auto entry = std::make_unique<CSerialCADMacro>();
            entry->m_strReceived = text;
            // Function number 47 is Select. The entry owns its function, and the table takes over
            // the entry when it is moved in below.
            entry->m_pFunction = CreateFunction(47);
            cad->m_translations.push_back(std::move(entry));
        }
        return key;
    }
    static QWidget* TranslationPage(CFunctionSheet& sheet) {
        // The helper returns a value, and the ASSERT macros work only in functions that return
        // void, so a failed page change is reported but does not stop the test.
        EXPECT_TRUE(sheet.SetActivePage(2));
        return sheet.GetActivePage();
    }
    static const CSerialCADInterface& Cad(const CKelvoKey& key) {
        return *dynamic_cast<const CSerialCADInterface*>(key.GetFunction());
    }
};

}  // namespace

TEST_F(SerialPages, LongStringsAreCutInTheListAndShownWholeInTheEdit) {
    // The string has 30 characters. The list shows the first 20, up to T, followed by four dots,
    // while the edit must show all 30.
    const std::string thirty = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";
    auto key = KeyWith({thirty.c_str(), "SHORT"});
    Run(*key, [&](CFunctionSheet& sheet) {
        QWidget* page = TranslationPage(sheet);
        auto* list = Control<QTreeWidget>(page, 1085);
        ASSERT_EQ(list->topLevelItemCount(), 2);
        // The row's text is kept as data on its first column, with a tab between the string and
        // the function's name.
        EXPECT_EQ(list->topLevelItem(0)->data(0, Qt::UserRole).toString(),
                  QStringLiteral("ABCDEFGHIJKLMNOPQRST....\tSelect"));
        EXPECT_EQ(list->topLevelItem(1)->data(0, Qt::UserRole).toString(), QStringLiteral("SHORT\tSelect"));
        // Row 0 is selected at first.
        EXPECT_EQ(Control<QLineEdit>(page, 1088)->text(), QString::fromStdString(thirty));
        EXPECT_EQ(Control<QComboBox>(page, 1087)->currentText(), QStringLiteral("Select"));
        EXPECT_EQ(Control<QComboBox>(page, 1087)->count(), 15);
    });
}

TEST_F(SerialPages, DeletingTheMiddleRowSelectsTheNewMiddleRow) {
    auto key = KeyWith({"ONE", "TWO", "THREE"});
    Run(*key, [&](CFunctionSheet& sheet) {
        QWidget* page = TranslationPage(sheet);
        auto* list = Control<QTreeWidget>(page, 1085);
        // Row 0 starts out selected, so it is cleared first to leave the middle row as the only
        // one selected.
        list->clearSelection();
        list->topLevelItem(1)->setSelected(true);
        EXPECT_EQ(Control<QLineEdit>(page, 1088)->text(), QStringLiteral("TWO"));
        Control<QPushButton>(page, 1155)->click();
        // An ASSERT stops the callback here if the count is wrong, before a missing row could be
        // used through a null pointer.
        ASSERT_EQ(list->topLevelItemCount(), 2);
        // The selection stays at index 1, where THREE has moved up into the place of TWO.
        EXPECT_TRUE(list->topLevelItem(1)->isSelected());
        EXPECT_EQ(Control<QLineEdit>(page, 1088)->text(), QStringLiteral("THREE"));
        // Deleting the last row selects the new last one.
        Control<QPushButton>(page, 1155)->click();
        EXPECT_TRUE(list->topLevelItem(0)->isSelected());
        EXPECT_EQ(Control<QLineEdit>(page, 1088)->text(), QStringLiteral("ONE"));
        // Deleting the only row left has no row to select, so the edit is emptied and the function
        // list is set to no entry.
        Control<QPushButton>(page, 1155)->click();
        EXPECT_EQ(Control<QLineEdit>(page, 1088)->text(), QString());
        EXPECT_EQ(Control<QComboBox>(page, 1087)->currentIndex(), -1);
        sheet.OkButton()->click();
    });
    EXPECT_TRUE(Cad(*key).m_translations.empty());
}

TEST_F(SerialPages, AddingTrimsTheStringAndOpensTheNewFunctionsSheet) {
    auto key = KeyWith({});
    Run(*key, [&](CFunctionSheet& sheet) {
        QWidget* page = TranslationPage(sheet);
        auto* functions = Control<QComboBox>(page, 1087);
        // The spaces at both ends are to be trimmed, but the one inside UNIT 5 must stay.
        Control<QLineEdit>(page, 1088)->setText(QStringLiteral("  UNIT 5  "));
        // No function chosen: nothing is added.
        Control<QPushButton>(page, 1157)->click();
        EXPECT_EQ(Control<QTreeWidget>(page, 1085)->topLevelItemCount(), 0);
        functions->setCurrentIndex(functions->findText(QStringLiteral("Channel Patch")));
        bool opened = false;
        PressWithDialog<CFunctionSheet>(page, 1157, [&](CFunctionSheet& inner) {
            // The flag proves that the inner sheet really came up. Without it the checks in this
            // callback could be skipped unnoticed.
            opened = true;
            EXPECT_EQ(inner.windowTitle(), QStringLiteral("Channel Patch - Function Parameters"));
            ActivePage(inner)->ControlAs<QLineEdit>(1076)->setText(QStringLiteral("7"));
            inner.OkButton()->click();
        });
        EXPECT_TRUE(opened);
        // A double click opens it again; Cancel keeps it.
        auto* list = Control<QTreeWidget>(page, 1085);
        // The double click opens a modal sheet that holds up the emit until it is closed, so the
        // timer has to be started first. It fires from the inner sheet's event loop, types 9 and
        // cancels.
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [] {
            if (auto* inner = dynamic_cast<CFunctionSheet*>(QApplication::activeModalWidget())) {
                ActivePage(*inner)->ControlAs<QLineEdit>(1076)->setText(QStringLiteral("9"));
                inner->CancelButton()->click();
            }
        });
        timer.start(0);
        emit list->itemDoubleClicked(list->topLevelItem(0), 0);
        sheet.OkButton()->click();
    });
    const auto& translations = Cad(*key).m_translations;
    // The size and the cast are asserted because the lines after them index the table and use the
    // pointer.
    ASSERT_EQ(translations.size(), 1u);
    EXPECT_EQ(translations[0]->m_strReceived, "UNIT 5");
    const auto* patch = dynamic_cast<const CChannelPatch*>(translations[0]->m_pFunction.get());
    ASSERT_NE(patch, nullptr);
    // The 7 accepted when the row was added remains, and the 9 typed before Cancel is dropped.
    EXPECT_EQ(patch->m_wPatchGroup, 7);
}

TEST_F(SerialPages, TheQelPortNeedsTheSystemsCadInterface) {
    auto key = MakeKey(51);
    // Port 4 is the QEL port. While it is selected the four other settings on the page are
    // disabled, but the port list itself stays usable so the user can leave it.
    dynamic_cast<CSerialCADInterface*>(key->GetFunction())->m_wComPort = 4;
    const auto openPort = [](CFunctionSheet& sheet) {
        EXPECT_TRUE(sheet.SetActivePage(1));
        return sheet.GetActivePage();
    };
    Run(*key, [&](CFunctionSheet& sheet) {
        QWidget* page = openPort(sheet);
        for (const int id : {8007, 8009, 8008, 1077}) {
            EXPECT_FALSE(Control<QComboBox>(page, id)->isEnabled()) << id;
        }
        EXPECT_TRUE(Control<QComboBox>(page, 8006)->isEnabled());
        // The message box appears while the click is still running, so its answer is set
        // beforehand. A refused OK leaves the sheet open for the next try.
        AnswerOk();
        sheet.OkButton()->click();
        EXPECT_EQ(TakeMessages(), std::vector<std::string>({"The QEL CAD I/F is not programmed"}));
        // OK looks at the map each time, so changes made while the sheet is open count. Enabling
        // the interface moves the refusal on to the missing position, and naming a position lets
        // the third OK close the sheet.
        m_map.m_qelInfo.m_nCadEnabled = 1;
        AnswerOk();
        sheet.OkButton()->click();
        EXPECT_EQ(TakeMessages(),
                  std::vector<std::string>({"QEL CAD I/F is enabled but no PIC is assigned"}));
        m_map.m_qelInfo.m_strCadPosition = "PIC1";
        sheet.OkButton()->click();
        EXPECT_FALSE(sheet.isVisible());
    });
    EXPECT_EQ(Cad(*key).m_wComPort, 4);
    // Leaving the QEL port enables the format again.
    Run(*key, [&](CFunctionSheet& sheet) {
        QWidget* page = openPort(sheet);
        auto* port = Control<QComboBox>(page, 8006);
        port->setCurrentIndex(0);
        // The page reacts to the activated signal, which Qt does not send for a change made in
        // code, so it is emitted here as a user's choice would do.
        emit port->activated(0);
        EXPECT_TRUE(Control<QComboBox>(page, 1077)->isEnabled());
    });
}
