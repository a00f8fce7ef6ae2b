/*
 * Runs the phone book display key against a real book file in a temporary root. A test writes the
 * book, makes the key from a stored one, drives its dialogs through a message box host that fills
 * in the fields, and then compares both the shown rows and the file. The two orders differ: rows
 * are sorted by name without regard to case, while the file keeps the order of entry. Additions
 * and deletions made directly on the key are followed by SaveBook before the file is read.
 */
#include "runtime/ui/keys/CPhoneBookKey.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QWidget>

#include "model/functions/CPhoneBook.h"
#include "model/functions/PhoneBookKeyFunctions.h"
#include "platform/CMessageBox.h"
#include "platform/CRootFolder.h"
#include "platform/CScriptedMessageBoxHost.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/KeyPressFlow.h"
#include "runtime/keys/frame/CRegistryKeyHost.h"
#include "runtime/ui/screens/CKelvoNTDoc.h"
#include "runtime/ui/screens/CKelvoNTView.h"
#include "tests/runtime_ui/DialogTestUtil.h"
#include "tests/runtime_ui/keys/DisplayKeyFixture.h"
#include "tests/runtime_ui/screens/ScreenFixture.h"
#include "tests/support/CPositionRuntimeGuard.h"
#include "tests/support/CRootFolderGuard.h"
#include "tests/support/CTempDir.h"

namespace {

namespace fs = std::filesystem;
using Entry = CPhoneBookKey::Entry;
using Texts = std::vector<std::string>;
// The stored key, the helpers and the file must agree on this number; with another one the key
// would show a different book from the one written here.
constexpr int kBook = 3;

// Reads through a new CPhoneBook and not through the key, so the result is what reached the file.
// Entries come in file order, unsorted.
std::vector<Entry> FileEntries() {
    const CPhoneBook book(kBook);
    std::vector<Entry> entries;
    for (int i = 0; i < book.GetCount(); ++i) {
        Entry e;
        // The four parts are name, number, fax number and comments, in the order of the list's
        // columns.
        book.GetEntry(i, e[0], e[1], e[2], e[3]);
        entries.push_back(e);
    }
    return entries;
}

// Fills the entry dialog's four fields and presses OK.
std::function<void(QWidget&)> Fill(const Entry& entry) {
    // The entry is captured by value because the returned function runs later, when the dialog
    // opens, and a temporary passed to Fill is gone by then.
    return [entry](QWidget& dialog) {
        // In the order of Entry: 1024 takes the name, 1025 the number, 1026 the fax number and
        // 1027 the comments.
        const char* ids[] = {"1024", "1025", "1026", "1027"};
        for (size_t i = 0; i < 4; ++i) {
            Control<QLineEdit>(dialog, ids[i]).setText(QString::fromStdString(entry[i]));
        }
        QTest::mouseClick(&Control<QPushButton>(dialog, "1"), Qt::LeftButton);
    };
}

// A root whose phone book 3 is written as the editor writes it, and the
// book's display key made on a view.
class CPhoneBookKeyTest : public ::testing::Test {
protected:
    void WriteBook(const std::vector<Entry>& entries) {
        std::filesystem::create_directories(m_root.Path() / "GROUPS");
        CPhoneBook book(kBook);
        // A second call in the same test would otherwise add to what the first one wrote. Deleting
        // index 0 until none is left avoids an index that shifts as the book shrinks.
        while (book.GetCount() > 0) {
            book.DeleteEntry(0);
        }
        for (const Entry& e : entries) {
            book.AddEntry(e[0], e[1], e[2], e[3]);
        }
        // A failure leaves this helper but not the calling test, which then runs on with the old
        // file.
        ASSERT_TRUE(book.Save());
    }
    std::unique_ptr<CPhoneBookKey> MakeKey() {
        m_stored.push_back(MakeDisplayKey(74, 600, 200));
        // Set on the stored key before the runtime key is made from it, since Setup reads the book
        // this number names.
        dynamic_cast<CPhoneBookDisplay&>(*m_stored.back()->GetFunction()).m_nPhoneBook = kBook;
        auto key = std::make_unique<CPhoneBookKey>(*m_stored.back(), nullptr);
        EXPECT_EQ(key->Setup(0, &m_view), 1);
        return key;
    }
    static Texts Names(const CPhoneBookKey& key) {
        Texts names;
        for (int row = 0; row < key.RowCount(); ++row) {
            names.push_back(key.CellText(row, 0));
        }
        return names;
    }
    // Takes a row as shown, not an index into the file. The old selection is cleared first so that
    // one row remains selected.
    static void Select(CPhoneBookKey& key, int row) {
        key.GetList()->clearSelection();
        key.GetList()->topLevelItem(row)->setSelected(true);
    }
    std::vector<std::string> Asked() const {
        std::vector<std::string> texts;
        for (const CMessageRequest& request : m_host->Asked()) {
            // Requests for a dialog are listed by their number, plain messages by their text.
            texts.push_back(request.dialogId != 0 ? std::to_string(request.dialogId) : request.text);
        }
        return texts;
    }

    // The order of these members matters. The guard needs the folder's path, and the scope needs
    // the host; on the way out they go in reverse, so the root is given back before its folder is
    // removed.
    CTempDir m_root;
    CRootFolderGuard m_rootGuard{m_root.Path()};
    std::shared_ptr<CScriptedMessageBoxHost> m_host = std::make_shared<CScriptedMessageBoxHost>();
    CMessageBox::Scope m_scope{m_host};
    QWidget m_view;
    std::vector<std::unique_ptr<CKelvoKey>> m_stored;
};

TEST_F(CPhoneBookKeyTest, TheBooksEntriesAreListedByName) {
    WriteBook(
        {{"Police", "5550100", "5550101", "Desk"}, {"ems", "5550200", "", ""}, {"Fire", "911", "", "x"}});
    auto key = MakeKey();
    EXPECT_EQ(key->GetBookNumber(), kBook);
    EXPECT_EQ(key->ColumnTitles(), (Texts{"Name", "Number", "FAX Number", "Comments"}));
    // Case is ignored here; by character codes "ems" would come last. Police is therefore row 2,
    // which the next two checks read.
    EXPECT_EQ(Names(*key), (Texts{"ems", "Fire", "Police"}));
    EXPECT_EQ(key->CellText(2, 2), "5550101");
    EXPECT_EQ(key->CellText(2, 3), "Desk");
    // Columns 24, 18, 18 and 64 letters wide.
    EXPECT_EQ(key->GetList()->columnWidth(0) * 3, key->GetList()->columnWidth(1) * 4);
    EXPECT_EQ(key->GetList()->columnWidth(3) * 3, key->GetList()->columnWidth(0) * 8);
}

TEST_F(CPhoneBookKeyTest, SelectionProblemsAreToldAndNothingIsChanged) {
    // No book has been written yet, so this key has an empty list and nothing to select. Its
    // question is the first of the three messages compared below.
    auto empty = MakeKey();
    EXPECT_EQ(empty->GetSelectedNumber(), std::nullopt);
    WriteBook({{"Fire", "911", "", ""}});
    auto key = MakeKey();
    EXPECT_FALSE(key->DeleteSelected());
    Select(*key, 0);
    // Answers the confirmation with No. The entry must survive in the list, still selected, as
    // well as in the file.
    m_host->SetNextAnswer(IDNO);
    EXPECT_FALSE(key->DeleteSelected());
    EXPECT_EQ(key->GetSelectedNumber(), "911");
    EXPECT_EQ(Asked(), (Texts{"Please select an item in the phone book list first",
                              "Please select an item in the phone book list first",
                              "Are you sure you want to delete an item from the phone book?"}));
    EXPECT_EQ(FileEntries().size(), 1U);
}

TEST_F(CPhoneBookKeyTest, DeletingTheSelectedEntryRemovesItsRowAndBookEntry) {
    WriteBook({{"B", "2", "", ""}, {"A", "1", "", ""}});
    auto key = MakeKey();
    // Row 0 is "A", the second entry in the file. Using the row number as a file index would
    // delete "B" instead.
    Select(*key, 0);
    m_host->SetNextAnswer(IDYES);
    ASSERT_TRUE(key->DeleteSelected());
    key->SaveBook();
    EXPECT_EQ(Names(*key), (Texts{"B"}));
    EXPECT_EQ(FileEntries(), (std::vector<Entry>{{"B", "2", "", ""}}));
}

TEST_F(CPhoneBookKeyTest, AnAddedEntryIsListedInItsPlaceAndWritten) {
    WriteBook({{"Alpha", "1", "", ""}, {"Zulu", "2", "", ""}});
    auto key = MakeKey();
    std::string count;
    CRunningHost host([&count](QWidget& dialog) {
        // Read before Fill runs, because Fill presses OK. The field shows the two entries there
        // are before the new one is added.
        count = Control<QLineEdit>(dialog, "1073").text().toStdString();
        Fill({"Mike", "5551234", "5554321", "Night desk"})(dialog);
    });
    // The host lives on the stack, so the shared pointer gets a deleter that does nothing. The
    // scope is declared after the host and ends before it, and while it lasts it stands in for the
    // fixture's host.
    CMessageBox::Scope scope(std::shared_ptr<CMessageBoxHost>(&host, [](CMessageBoxHost*) {}));
    ASSERT_TRUE(key->AddEntry());
    key->SaveBook();
    EXPECT_EQ(count, "2");
    EXPECT_EQ(Names(*key), (Texts{"Alpha", "Mike", "Zulu"}));
    // The file gets the new entry at its end, while the list shows it between Alpha and Zulu.
    EXPECT_EQ(FileEntries().back(), (Entry{"Mike", "5551234", "5554321", "Night desk"}));
}

// A change reads the file first: an entry the editor (or another key of the
// same book) wrote meanwhile is kept and listed.
TEST_F(CPhoneBookKeyTest, AChangeKeepsWhatOthersWroteMeanwhile) {
    WriteBook({{"Alpha", "1", "", ""}});
    auto key = MakeKey();
    // The key has listed Alpha alone by now. If AddEntry worked from that older list, saving would
    // wipe out Bravo.
    WriteBook({{"Alpha", "1", "", ""}, {"Bravo", "2", "", ""}});
    CRunningHost host(Fill({"Charlie", "3", "", ""}));
    CMessageBox::Scope scope(std::shared_ptr<CMessageBoxHost>(&host, [](CMessageBoxHost*) {}));
    ASSERT_TRUE(key->AddEntry());
    key->SaveBook();
    EXPECT_EQ(Names(*key), (Texts{"Alpha", "Bravo", "Charlie"}));
    EXPECT_EQ(FileEntries().size(), 3U);
}

TEST_F(CPhoneBookKeyTest, EditingOneOfTwoEqualEntriesEditsTheFirst) {
    WriteBook({{"Dup", "1", "", ""}, {"Other", "9", "", ""}, {"Dup", "1", "", ""}});
    auto key = MakeKey();
    // The list shows Dup, Dup, Other, so this is the second Dup. Equal entries cannot be told
    // apart, and the change goes to the first match, file index 0. The row number taken as a file
    // index would have hit Other.
    Select(*key, 1);
    std::string shown;
    CRunningHost host([&shown](QWidget& dialog) {
        shown = Control<QLineEdit>(dialog, "1024").text().toStdString() + "/" +
                Control<QLineEdit>(dialog, "1025").text().toStdString();
        Fill({"Aaa", "7", "", ""})(dialog);
    });
    CMessageBox::Scope scope(std::shared_ptr<CMessageBoxHost>(&host, [](CMessageBoxHost*) {}));
    key->EditSelected();
    EXPECT_EQ(shown, "Dup/1");
    // SaveBook is not called in this test: EditSelected is expected to write the file itself.
    EXPECT_EQ(FileEntries(),
              (std::vector<Entry>{{"Aaa", "7", "", ""}, {"Other", "9", "", ""}, {"Dup", "1", "", ""}}));
    EXPECT_EQ(Names(*key), (Texts{"Aaa", "Dup", "Other"}));
    // The changed entry moves from row 1 to row 0 when the list is sorted anew, so the selection
    // has to follow the entry and not the row.
    EXPECT_EQ(key->GetSelectedNumber(), "7") << "the edited entry stays selected";
}

TEST_F(CPhoneBookKeyTest, SearchSelectsTheFirstNameBeginningWithTheText) {
    WriteBook({{"Fire North", "1", "", ""}, {"Ambulance", "2", "", ""}, {"fire south", "3", "", ""}});
    auto key = MakeKey();
    // The pointer is captured as it is, which is fine for string literals because they last as
    // long as the program.
    const auto search = [](const char* name) {
        return [name](QWidget& dialog) {
            Control<QLineEdit>(dialog, "1072").setText(QString::fromLatin1(name));
            QTest::mouseClick(&Control<QPushButton>(dialog, "1"), Qt::LeftButton);
        };
    };
    {
        // The inner block ends this host and its scope before the next pair is set up. "FIRE"
        // matches two names without regard to case, and Fire North comes first in the list.
        CRunningHost host(search("FIRE"));
        CMessageBox::Scope scope(std::shared_ptr<CMessageBoxHost>(&host, [](CMessageBoxHost*) {}));
        key->SearchByName();
    }
    EXPECT_EQ(key->GetSelectedNumber(), "1");
    CRunningHost host(search("Police"));
    CMessageBox::Scope scope(std::shared_ptr<CMessageBoxHost>(&host, [](CMessageBoxHost*) {}));
    key->SearchByName();
    // The search dialog itself is the first request, the message about the missing name the
    // second.
    ASSERT_EQ(host.m_asked.size(), 2U);
    EXPECT_EQ(host.m_asked[1].text, "Name not found in phone book");
}

// The Edit and Delete keys of the book reach the display key through its
// handler: pressed on a screen, they change the selected entry and write
// the file.
TEST_F(CPhoneBookKeyTest, TheBooksKeysActOnTheDisplayThroughItsHandler) {
    WriteBook({{"Alpha", "1", "", ""}, {"Bravo", "2", "", ""}});
    const fs::path file = m_root.Path() / "KEYS.SCN";
    WriteScreen(file, {KeySpec(74, 0, 0, 600, 200, "display"), KeySpec(77, 0, 210, 80, 40, "edit"),
                       KeySpec(76, 100, 210, 80, 40, "delete")});
    CScreenFile screen;
    ASSERT_TRUE(screen.LoadFile(file));
    // The key specs carry no book number. The screen is therefore loaded, each of the three
    // functions is given kBook, and the file is saved again before the document opens it.
    for (const auto& key : screen.Keys()) {
        if (auto* display = dynamic_cast<CPhoneBookDisplay*>(key->GetFunction())) {
            display->m_nPhoneBook = kBook;
        } else if (auto* edit = dynamic_cast<CPhoneBookEdit*>(key->GetFunction())) {
            edit->m_nPhoneBook = kBook;
        } else if (auto* remove = dynamic_cast<CPhoneBookDelete*>(key->GetFunction())) {
            remove->m_nPhoneBook = kBook;
        }
    }
    ASSERT_TRUE(screen.SaveFile(file));
    // The position's notification road between the keys.
    CPositionRuntimeGuard runtime;
    CRegistryKeyHost registry;
    CKeyHandlerHostGuard routing{&registry};
    CKelvoNTDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(file, QSize(1024, 768)));
    CKelvoNTView view(doc);
    view.resize(1024, 768);
    doc.SetUpKeys(view);
    // Finds a key's handler by the function type on its screen key. The first match is enough, as
    // the screen has one key of each type.
    const auto keyOf = [&doc](int type) -> CRtFunction* {
        for (const auto& key : doc.Keys()) {
            if (CKelvoNTDoc::KeyView(*key)->FunctionType() == type) {
                return key.get();
            }
        }
        return nullptr;
    };
    auto* display = dynamic_cast<CPhoneBookKey*>(CKelvoNTDoc::KeyView(*keyOf(74)));
    ASSERT_NE(display, nullptr);
    ASSERT_EQ(Names(*display), (Texts{"Alpha", "Bravo"}));
    // A full press is both events, sent through the handler as a screen would send them.
    const auto press = [&](int type) {
        RunKeyPressFlow(*keyOf(type), CScreenKey::PointerPress, nullptr);
        RunKeyPressFlow(*keyOf(type), CScreenKey::PointerRelease, nullptr);
    };
    Select(*display, 1);
    CRunningHost host(Fill({"Charlie", "3", "", ""}));
    CMessageBox::Scope scope(std::shared_ptr<CMessageBoxHost>(&host, [](CMessageBoxHost*) {}));
    press(77);
    // The file is read right after the press, without SaveBook, so the key's own path has to write
    // it.
    EXPECT_EQ(FileEntries(), (std::vector<Entry>{{"Alpha", "1", "", ""}, {"Charlie", "3", "", ""}}));
    Select(*display, 0);
    press(76);
    EXPECT_EQ(FileEntries(), (std::vector<Entry>{{"Charlie", "3", "", ""}}));
    EXPECT_EQ(Names(*display), (Texts{"Charlie"}));
}

// A book file that does not read is shown empty and kept aside before the
// first change writes the file anew.
TEST_F(CPhoneBookKeyTest, AnUnreadableBookIsKeptAsideBeforeItIsWritten) {
    std::filesystem::create_directories(m_root.Path() / "GROUPS");
    const std::filesystem::path file = *CRootFolder::Map(CPhoneBook::FileNameFor(kBook));
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before the key reads it.
    std::ofstream(file, std::ios::binary) << "damaged";
    auto key = MakeKey();
    EXPECT_EQ(key->RowCount(), 0);
    CRunningHost host(Fill({"New", "1", "", ""}));
    CMessageBox::Scope scope(std::shared_ptr<CMessageBoxHost>(&host, [](CMessageBoxHost*) {}));
    ASSERT_TRUE(key->AddEntry());
    key->SaveBook();
    EXPECT_EQ(FileEntries(), (std::vector<Entry>{{"New", "1", "", ""}}));
    std::ifstream kept(file.string() + ".unreadable", std::ios::binary);
    // The damaged bytes must be kept unchanged under the added suffix, beside the new book.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "damaged");
}

}  // namespace
