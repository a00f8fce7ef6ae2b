/*
 * Checks the phone book, search, ring mute and answer pages, with the books as real files below
 * the fixture's root folder. The book tests mostly seed a file, run a sheet and read the file
 * anew, so they see what was written and not what a page holds in memory. Adding an entry goes
 * through a dialog nested in the sheet, and one test hands the saved screen to a separate process.
 * Files and keys count the books from 0, while the page's list counts them from 1.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QTreeWidget>

#include "editor/pages/engine/CTablePage.h"
#include "editor/pages/function/CPhoneBookEntryAddDlg.h"
#include "model/cards/CQplInfo.h"
#include "model/cards/CQtiInfo.h"
#include "model/cards/CTrcTelInfo.h"
#include "model/functions/CPhoneAnswer.h"
#include "model/functions/CPhoneBook.h"
#include "model/functions/CPhoneRingMute.h"
#include "model/functions/PhoneBookKeyFunctions.h"
#include "model/screens/CScreenFile.h"
#include "platform/FileSystem.h"
#include "tests/editor_pages/PagesFixture.h"

namespace {

class PhonePages : public CPagesTest {
protected:
    // The folder has to be there first, since a plain ofstream, as used for the damaged book, does
    // not create it.
    PhonePages() { std::filesystem::create_directories(m_root / "GROUPS"); }

    std::filesystem::path BookPath(int book) const {
        return m_root / "GROUPS" / ("phnbk" + std::to_string(book) + ".dat");
    }
    void WriteBook(int book, std::initializer_list<const char*> names) {
        CPhoneBook phoneBook(book);
        for (const char* name : names) {
            // The number is made from the name, so ALPHA gets ALPHA-NUM; fax and comments stay
            // empty.
            phoneBook.AddEntry(name, std::string(name) + "-NUM", "", "");
        }
        ASSERT_TRUE(phoneBook.Save());
    }
    // Static, so it cannot use BookPath: the book finds its file from the number alone. The names
    // come in the order of the file, not in the sorted order of the page's list.
    static std::vector<std::string> Names(int book) {
        CPhoneBook phoneBook(book);
        std::vector<std::string> names;
        for (int i = 0; i < phoneBook.GetCount(); ++i) {
            std::string name, number, fax, comments;
            phoneBook.GetEntry(i, name, number, fax, comments);
            names.push_back(name);
        }
        return names;
    }
    static QStringList Rows(const QTreeWidget* list) {
        QStringList rows;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            rows << list->topLevelItem(i)->text(0);
        }
        return rows;
    }
    static void AddEntry(QWidget* page, const char* name) {
        PressWithDialog<CPhoneBookEntryAddDlg>(page, 1160, [name](CPhoneBookEntryAddDlg& dialog) {
            Control<QLineEdit>(&dialog, 1161)->setText(QString::fromLatin1(name));
            // In the dialog 1164 is the phone number, on the page it is the list of books, so the
            // parent given to Control decides which one is found.
            Control<QLineEdit>(&dialog, 1164)->setText(QStringLiteral("555"));
            // Accepting closes the dialog, so PressWithDialog finds it hidden and does not cancel
            // it.
            dialog.accept();
        });
    }
};

// For display keys only; a search key has another class, and the unchecked cast would give null.
int StoredBook(const CKelvoKey& key) {
    return dynamic_cast<const CPhoneBookDisplay*>(key.GetFunction())->m_nPhoneBook;
}

}  // namespace

TEST_F(PhonePages, BookTenReadsTheTenthFileAndAnUnknownBookShowsTheFirst) {
    WriteBook(9, {"NINTH"});
    auto key = MakeKey(74);
    // Books run from 0 to 9, so 12 is none of them and the page falls back to the first.
    dynamic_cast<CPhoneBookDisplay*>(key->GetFunction())->m_nPhoneBook = 12;
    Run(*key, [&](CFunctionSheet& sheet) {
        QWidget* page = ActivePage(sheet);
        auto* books = Control<QComboBox>(page, 1164);
        EXPECT_EQ(books->currentText(), QStringLiteral(" 1"));
        EXPECT_EQ(books->count(), 10);
        EXPECT_EQ(books->itemText(9), QStringLiteral("10"));
        books->setCurrentIndex(9);
        // Setting the index from code does not emit activated, which Qt keeps for a user's choice,
        // so it is sent by hand.
        emit books->activated(9);
        EXPECT_EQ(Rows(Control<QTreeWidget>(page, 1159)), QStringList({"NINTH"}));
        sheet.OkButton()->click();
    });
    EXPECT_EQ(StoredBook(*key), 9);
    // A search key of book 12 stores the first book.
    auto search = MakeKey(79);
    dynamic_cast<CPhoneBookSearch*>(search->GetFunction())->m_nPhoneBook = 12;
    // OK alone, with nothing touched, is enough to store the fallback.
    Run(*search, [](CFunctionSheet& sheet) { sheet.OkButton()->click(); });
    EXPECT_EQ(dynamic_cast<const CPhoneBookSearch*>(search->GetFunction())->m_nPhoneBook, 0);
}

TEST_F(PhonePages, EntriesAreWrittenAtOnceEvenWhenTheSheetIsCancelled) {
    WriteBook(0, {"SAME", "OTHER", "SAME"});
    auto key = MakeKey(74);
    Run(*key, [&](CFunctionSheet& sheet) {
        QWidget* page = ActivePage(sheet);
        auto* list = Control<QTreeWidget>(page, 1159);
        EXPECT_EQ(list->headerItem()->text(3), QStringLiteral("Comments"));
        // The list is sorted by name while the file keeps the order of entry, so a row number is
        // not an entry number.
        EXPECT_EQ(Rows(list), QStringList({"OTHER", "SAME", "SAME"}));
        PressWithDialog<CPhoneBookEntryAddDlg>(page, 1160, [](CPhoneBookEntryAddDlg& dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Add New Entry"));
            // The three entries have the indexes 0 to 2, so the new one gets 3 and goes to the end
            // of the file.
            EXPECT_EQ(Control<QLineEdit>(&dialog, 1166)->text(), QStringLiteral("3"));
            EXPECT_TRUE(Control<QLineEdit>(&dialog, 1166)->isReadOnly());
            Control<QLineEdit>(&dialog, 1161)->setText(QStringLiteral("ADDED"));
            dialog.accept();
        });
        EXPECT_EQ(Rows(list), QStringList({"ADDED", "OTHER", "SAME", "SAME"}));
        // Without a selection Delete asks for one.
        list->clearSelection();
        // The answer has to be queued before the click, because the message comes up during it.
        AnswerOk();
        Control<QPushButton>(page, 1158)->click();
        EXPECT_EQ(TakeMessages(), std::vector<std::string>({"Please select an entry to delete"}));
        // The last of the two same names is the book's third entry.
        list->topLevelItem(3)->setSelected(true);
        // The row carries its entry's index in the book, the one thing that tells the two SAME
        // rows apart. It is read now because the row goes away with the deletion.
        const int entry = list->topLevelItem(3)->data(0, Qt::UserRole).toInt();
        m_boxes->SetNextAnswer(IDNO);
        Control<QPushButton>(page, 1158)->click();
        EXPECT_EQ(list->topLevelItemCount(), 4);
        // After No the row is still there and still selected, so the second press asks again
        // without a new selection.
        m_boxes->SetNextAnswer(IDYES);
        Control<QPushButton>(page, 1158)->click();
        EXPECT_EQ(TakeMessages(),
                  std::vector<std::string>(2, "Are you sure you wish to delete the selected item"));
        std::vector<std::string> left = {"SAME", "OTHER", "SAME", "ADDED"};
        // With entry 2 removed, SAME, OTHER and ADDED are left. The file is read while the sheet
        // is still open, which shows that the deletion did not wait for OK.
        left.erase(left.begin() + entry);
        EXPECT_EQ(Names(0), left);
        sheet.CancelButton()->click();
    });
    // Three entries, one added and one deleted make three; Cancel has taken nothing back.
    EXPECT_EQ(Names(0).size(), 3u);
    EXPECT_EQ(Names(0).back(), "ADDED");
}

// An entry added on the page reaches the position: its phone book display
// key, opened by the position's screen document in a process of its own,
// lists it from the file the page wrote.
TEST_F(PhonePages, ThePositionsDisplayKeyListsAnEntryAddedHere) {
    WriteBook(4, {"ALPHA"});
    auto key = MakeKey(74);
    Run(*key, [&](CFunctionSheet& sheet) {
        QWidget* page = ActivePage(sheet);
        auto* books = Control<QComboBox>(page, 1164);
        books->setCurrentIndex(4);
        emit books->activated(4);
        AddEntry(page, "MIKE");
        sheet.OkButton()->click();
    });
    // Checked before the key is moved into the screen, after which this pointer is null.
    ASSERT_EQ(StoredBook(*key), 4);
    key->m_nX = 20;
    key->m_nY = 30;
    key->m_nWidth = 600;
    key->m_nHeight = 200;
    CScreenFile screen;
    screen.AddKey(std::move(key));
    const std::filesystem::path file = m_root / "GROUPS" / "BOOK.SCN";
    ASSERT_TRUE(screen.SaveFile(file));

    QProcess position;
    // Starts from the inherited environment so that the child keeps its search paths; the root is
    // then set to the temporary folder, where the book was written.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VEXL_ROOT"), QString::fromStdString(m_root.Path().string()));
    // Lets Qt run without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    position.setProcessEnvironment(environment);
    position.start(QStringLiteral(VEXL_RUNTIME_SCREEN_KEYS),
                   {QStringLiteral("--rows"), QString::fromStdString(file.string())});
    // Also false when the program could not be started at all.
    ASSERT_TRUE(position.waitForFinished(60000));
    EXPECT_EQ(position.exitCode(), 0) << position.readAllStandardError().toStdString();
    // The first line repeats the key's x and y set above. A row holds name, number, fax and
    // comments, so the two bars at the end stand for the empty last fields.
    EXPECT_EQ(QString::fromUtf8(position.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
              QStringList({"list 20 30", "row ALPHA|ALPHA-NUM||", "row MIKE|555||"}));
}

TEST_F(PhonePages, ABookThatCannotBeWrittenIsToldAndTheListShowsTheFile) {
    WriteBook(0, {"KEPT"});
    auto key = MakeKey(74);
    Run(*key, [&](CFunctionSheet& sheet) {
        QWidget* page = ActivePage(sheet);
        // A folder where the book's file should be: nothing can replace it.
        std::filesystem::remove(BookPath(0));
        // The inner folder keeps the outer one from being empty, so even a plain remove fails on
        // it. This happens with the sheet already up, so it is the writing that fails and not the
        // first reading.
        std::filesystem::create_directories(BookPath(0) / "blocked");
        AnswerOk();
        AddEntry(page, "LOST");
        // The message names the book by its c:\vexl path and not by the temporary folder.
        EXPECT_EQ(TakeMessages(),
                  std::vector<std::string>({"Cannot save phone book c:\\vexl\\groups\\phnbk0.dat"}));
        // Neither LOST nor KEPT is listed: the rows follow what can be read from the file now,
        // which is nothing.
        EXPECT_EQ(Control<QTreeWidget>(page, 1159)->topLevelItemCount(), 0);
        sheet.OkButton()->click();
    });
    EXPECT_TRUE(std::filesystem::is_directory(BookPath(0)));
}

TEST_F(PhonePages, AnUnreadableBookIsKeptAsideBeforeItIsWritten) {
    {
        // The inner block closes the stream, so the bytes are on disk before the sheet opens.
        std::ofstream damaged(BookPath(2), std::ios::binary);
        damaged << "not a phone book at all";
    }
    auto key = MakeKey(74);
    dynamic_cast<CPhoneBookDisplay*>(key->GetFunction())->m_nPhoneBook = 2;
    Run(*key, [&](CFunctionSheet& sheet) {
        QWidget* page = ActivePage(sheet);
        EXPECT_EQ(Control<QTreeWidget>(page, 1159)->topLevelItemCount(), 0);
        AddEntry(page, "NEW");
        AddEntry(page, "NEWER");
        sheet.OkButton()->click();
    });
    EXPECT_EQ(Names(2), std::vector<std::string>({"NEW", "NEWER"}));
    std::ifstream kept(m_root / "GROUPS" / "phnbk2.dat.unreadable", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, "not a phone book at all");
    // The first entry has made the book readable again, so the second one sets nothing aside.
    EXPECT_FALSE(std::filesystem::exists(m_root / "GROUPS" / "phnbk2.dat.unreadable.1"));
}

TEST_F(PhonePages, RingMuteListsEachLineGroupOnceAndDropsGroupsNoLongerThere) {
    AddCard("TEL1", kCardTypeTrTel, 0, 1);
    AddCard("QPL1", kCardTypeQpl, 0, 2);
    AddCard("QTI1", kCardTypeQti, 0, 3);
    dynamic_cast<CTrcTelInfo*>(m_map.m_qelInfo.LookupCard("TEL1"))->m_strPhoneLineGroup = "DISPATCH";
    auto* qpl = dynamic_cast<CQplInfo*>(m_map.m_qelInfo.LookupCard("QPL1"));
    // The same group as on TEL1, so it must still give a single row.
    qpl->GetLineInfo(1)->m_strPhoneLineGroup = "DISPATCH";
    qpl->GetLineInfo(2)->m_strPhoneLineGroup = "ADMIN";
    dynamic_cast<CQtiInfo*>(m_map.m_qelInfo.LookupCard("QTI1"))->GetLineInfo(4)->m_strPhoneLineGroup = "E911";
    auto key = MakeKey(152);
    // No card has the group GONE, so it gets no row to be checked and OK leaves it out.
    dynamic_cast<CPhoneRingMute*>(key->GetFunction())->m_lineGroups = {"E911", "GONE"};
    Run(*key, [&](CFunctionSheet& sheet) {
        auto* list = Control<QTreeWidget>(ActivePage(sheet), 1249);
        // The rows are indexed below, so a wrong list must stop the script here; Run then cancels
        // the sheet.
        ASSERT_EQ(Rows(list), QStringList({"ADMIN", "DISPATCH", "E911"}));
        EXPECT_EQ(list->topLevelItem(0)->checkState(0), Qt::Unchecked);
        EXPECT_EQ(list->topLevelItem(2)->checkState(0), Qt::Checked);
        list->topLevelItem(0)->setCheckState(0, Qt::Checked);
        sheet.OkButton()->click();
    });
    EXPECT_EQ(dynamic_cast<const CPhoneRingMute*>(key->GetFunction())->m_lineGroups,
              std::vector<std::string>({"ADMIN", "E911"}));
}

TEST_F(PhonePages, AnswerKeepsItsScreenWhenTheGroupHasNone) {
    auto key = MakeKey(125);
    dynamic_cast<CPhoneAnswer*>(key->GetFunction())->m_strScreenName = "MAIN";
    Run(*key, [&](CFunctionSheet& sheet) {
        // No group folder was set up, so there is nothing to choose from; OK must not replace the
        // stored name with the empty choice.
        EXPECT_FALSE(Control<QComboBox>(ActivePage(sheet), 8015)->isEnabled());
        sheet.OkButton()->click();
    });
    EXPECT_EQ(dynamic_cast<const CPhoneAnswer*>(key->GetFunction())->m_strScreenName, "MAIN");
}
