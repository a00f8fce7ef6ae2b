// The list pages of the Advanced Setup sheet: the ANI lists, the operator
// logins of OpPWords.dat and the ALI text layout of AliDefs.dat.
#include <chrono>
#include <functional>

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include "editor/pages/advanced/CAdvancedNetworkPage.h"
#include "editor/pages/advanced/CAdvancedSetupSheet.h"
#include "editor/pages/advanced/CAliFieldDlg.h"
#include "editor/pages/advanced/CAliTextPage.h"
#include "editor/pages/advanced/CAniListsPage.h"
#include "editor/pages/engine/PageMessages.h"
#include "model/sidefiles/COpPasswordList.h"
#include "platform/FileSystem.h"
#include "tests/editor_pages/PagesFixture.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be read fails the test without ending it, and whatever bytes were read,
// possibly none, are returned.
std::vector<uint8_t> SideFileBytes(const fs::path& path) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(ReadWholeFile(path, bytes)) << path;
    return bytes;
}

// Searches the raw bytes at every offset, so it finds a text wherever the file format has put it.
bool HoldsText(const std::vector<uint8_t>& bytes, const std::string& text) {
    return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

// Open comes first in a test, since the other helpers reach pages through m_sheet. The working map
// m_map belongs to the base fixture and outlives a sheet, so what one sheet stored there can be
// checked after it was cancelled.
class AdvancedListPagesTest : public CPagesTest {
protected:
    AdvancedListPagesTest() { fs::create_directories(m_root / "GROUPS"); }

    CAdvancedSetupSheet& Open() {
        // A second Open replaces the sheet of the first, which is how a test sees what a fresh
        // sheet reads from disk.
        m_sheet = std::make_unique<CAdvancedSetupSheet>(nullptr, &m_hints, m_root / "OPFN01.DAT");
        m_sheet->SetWorkMap(&m_map);
        m_sheet->show();
        return *m_sheet;
    }
    // Finds a page by its object name, the dialog id in decimal, and makes it the active one.
    // Moving to a different page leaves the current one, which stores its data; On and Rows come
    // through here as well, so even reading a control can switch pages.
    QWidget* Show(int dialogId) {
        for (int i = 0; i < m_sheet->GetPageCount(); ++i) {
            if (m_sheet->GetPage(i)->objectName() == QString::number(dialogId)) {
                EXPECT_TRUE(m_sheet->SetActivePage(i));
                return m_sheet->GetPage(i);
            }
        }
        ADD_FAILURE() << "no page " << dialogId;
        // Callers look up controls on the result without testing it, so a wrong id is reported
        // here first.
        return nullptr;
    }
    template <class W>
    W* On(int dialogId, int id) {
        return Control<W>(Show(dialogId), id);
    }
    // Presses a page's button; `fill` plays the user in the dialog it opens
    // (filling fields by id) and ends with OK unless it ended the dialog.
    void PressWithDialog(int dialogId, int button, const std::function<void(QDialog&)>& fill) {
        // Queued before the click, which does not return until the modal dialog has closed. `fill`
        // is copied into the lambda so that the timer holds its own.
        QTimer::singleShot(0, [fill] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            fill(*dialog);
            // A dialog that refused its entries is still open at this point. Rejecting it lets the
            // click return; otherwise the test would hang. `fill` therefore has to press OK itself
            // when the entries should be taken.
            if (dialog->isVisible()) {
                dialog->reject();
            }
        });
        On<QPushButton>(dialogId, button)->click();
    }
    static void Fill(QDialog& dialog, int id, const char* text) {
        auto* edit = dialog.findChild<QLineEdit*>(QString::number(id));
        ASSERT_NE(edit, nullptr) << id;
        // Replaces the whole text, so a test that edits an entry fills just the fields it wants to
        // change.
        edit->setText(QString::fromLatin1(text));
    }
    static void Ok(QDialog& dialog) { dialog.findChild<QPushButton*>(QStringLiteral("1"))->click(); }
    QTreeWidget* Rows(int dialogId, int id) { return On<QTreeWidget>(dialogId, id); }
    static QStringList Column(QTreeWidget* list, int column) {
        QStringList texts;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            texts << list->topLevelItem(i)->text(column);
        }
        return texts;
    }
    // The row must exist. Callers often get it from indexOf, which gives -1 for a missing text,
    // and there is no item for that.
    void Select(QTreeWidget* list, int row) {
        list->clearSelection();
        list->topLevelItem(row)->setSelected(true);
    }
    // Asks the active page to store its data without moving to another page, so the same page can
    // be used on afterwards. False means that the page refused to be left.
    bool Leave() { return m_sheet->GetActivePage()->OnKillActive(); }
    // Leaves the page over a side file that did not read whole: the user is
    // told once, and the file is kept aside as it was.
    void LeaveKeepingAside(const fs::path& file, const std::vector<uint8_t>& damaged) {
        // The answer has to be waiting before the page is left, because the message appears while
        // it saves.
        m_boxes->SetNextAnswer(IDOK);
        // An ASSERT in here ends just this helper, so callers test HasFatalFailure afterwards.
        ASSERT_TRUE(Leave());
        const std::vector<std::string> told = TakeMessages();
        ASSERT_EQ(told.size(), 1U);
        EXPECT_NE(told[0].find("could not be read. It was kept as"), std::string::npos);
        // The suffix goes after the full file name, extension included, and the copy must hold the
        // damaged bytes unchanged.
        EXPECT_EQ(SideFileBytes(fs::path(file.string() + ".unreadable")), damaged);
    }

    std::unique_ptr<CAdvancedSetupSheet> m_sheet;
};

// --- ANI Lists -----------------------------------------------------------

TEST_F(AdvancedListPagesTest, AniEntriesAreAddedPerDecoderAndReachTheWorkingMap) {
    m_map.m_qelInfo.m_aniMdc1200["100"] = std::make_unique<CAniListEntry>("Unit 100", "North");
    Open();
    const auto add = [this](const char* id, const char* name, const char* group) {
        // Copies the three pointers, which is enough because the texts passed in are literals that
        // live as long as the program.
        PressWithDialog(253, CAniListsPage::kAddId, [=](QDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Add New ANI Entry"));
            Fill(dialog, 680, id);
            Fill(dialog, 674, name);
            Fill(dialog, 675, group);
            Ok(dialog);
        });
    };
    add("200", "Unit 200", "South");
    // The new entry 200 stands above 100. Further down, the blank id comes after both, although it
    // is added last.
    EXPECT_EQ(Column(Rows(253, 672), 0), (QStringList{"200", "100"}));
    // The same id again in the same list: refused, nothing changes.
    m_boxes->SetNextAnswer(IDOK);
    add("100", "Other", "X");
    // The text is compared character for character, including the run of blanks inside it.
    EXPECT_EQ(TakeMessages(),
              std::vector<std::string>{"There already is a caller I/D = 100 in the ANI list, cannot "
                                       "add a duplicate         caller I/D"});
    // The names are compared, not the ids: "Unit 100" shows that the refused entry did not replace
    // the old one.
    EXPECT_EQ(Column(Rows(253, 672), 1), (QStringList{"Unit 200", "Unit 100"}));
    // In another list it is welcome; switching back keeps the first's edits.
    auto* decoder = On<QComboBox>(253, CAniListsPage::kDecoderId);
    decoder->setCurrentIndex(2);
    // Qt emits activated for a choice made by the user and not for setCurrentIndex, so the test
    // sends it itself to make the page switch lists.
    emit decoder->activated(2);
    EXPECT_EQ(Rows(253, 672)->topLevelItemCount(), 0);
    add("100", "Transcrypt 100", "T");
    decoder->setCurrentIndex(0);
    emit decoder->activated(0);
    // The first list comes back with both entries, the one from the map and the one added,
    // although neither has been stored yet.
    EXPECT_EQ(Rows(253, 672)->topLevelItemCount(), 2);
    // An id of blanks is an id; an empty one is not.
    m_boxes->SetNextAnswer(IDOK);
    PressWithDialog(253, CAniListsPage::kAddId, [](QDialog& dialog) {
        Ok(dialog);
        // The refused dialog stays open for correction; PressWithDialog then closes it.
        EXPECT_TRUE(dialog.isVisible());
    });
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Caller ID cannot be blank"});
    // Two blanks pass as an id, so the check is for an empty text and the id is not trimmed.
    add("  ", "Blank", "");
    EXPECT_EQ(Rows(253, 672)->topLevelItemCount(), 3);

    // Edit keeps the id; Delete asks and removes only the selected entry.
    m_boxes->SetNextAnswer(IDOK);
    On<QPushButton>(253, CAniListsPage::kEditId)->click();
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Please select an item to edit first"});
    // The row is looked up by its id, so the test does not depend on the order of the rows.
    Select(Rows(253, 672), Column(Rows(253, 672), 0).indexOf("100"));
    PressWithDialog(253, CAniListsPage::kEditId, [](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Edit ANI Entry"));
        EXPECT_FALSE(dialog.findChild<QLineEdit*>(QStringLiteral("680"))->isEnabled());
        // The group field is left alone, and "North" must still be there when the map is checked
        // at the end.
        Fill(dialog, 674, "Renamed");
        Ok(dialog);
    });
    Select(Rows(253, 672), Column(Rows(253, 672), 0).indexOf("200"));
    // Cancel in the question keeps the entry: three rows remain. The second round answers OK and
    // removes it, so the same question is seen twice.
    m_boxes->SetNextAnswer(IDCANCEL);
    On<QPushButton>(253, CAniListsPage::kDeleteId)->click();
    EXPECT_EQ(Rows(253, 672)->topLevelItemCount(), 3);
    m_boxes->SetNextAnswer(IDOK);
    On<QPushButton>(253, CAniListsPage::kDeleteId)->click();
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"Are you sure you want to delete this item?",
                                                        "Are you sure you want to delete this item?"}));
    EXPECT_EQ(Column(Rows(253, 672), 0), (QStringList{"100", "  "}));

    // Leaving the page gives the lists to the working map, even if the
    // sheet is then cancelled.
    EXPECT_TRUE(m_map.m_qelInfo.m_aniTranscrypt.empty());
    // Any other page would do; it is the switch away from the lists that stores them.
    Show(179);
    m_sheet->reject();
    const CQelInfo& info = m_map.m_qelInfo;
    // Two entries: "100" and the one made of two blanks; "200" was deleted.
    ASSERT_EQ(info.m_aniMdc1200.size(), 2U);
    // The new name together with the old group shows that the edit changed the existing entry
    // field by field.
    EXPECT_EQ(info.m_aniMdc1200.at("100")->m_strCallerName, "Renamed");
    EXPECT_EQ(info.m_aniMdc1200.at("100")->m_strGroup, "North");
    // The same id holds a different name in the other list, so the lists do not share entries.
    EXPECT_EQ(info.m_aniTranscrypt.at("100")->m_strCallerName, "Transcrypt 100");
    EXPECT_TRUE(info.m_aniGeStar.empty());
}

// --- Network -------------------------------------------------------------

TEST_F(AdvancedListPagesTest, ServerAddressIsStoredFirstFieldHighest) {
    // 0xC0A80001 splits into C0, A8, 00 and 01, that is 192, 168, 0 and 1; field0 shows the
    // highest byte and field3 the lowest.
    m_map.m_qelInfo.m_dwServerAddress = 0xC0A80001;
    Open();
    auto* page = Show(304);
    EXPECT_EQ(page->findChild<QLineEdit*>(QStringLiteral("field0"))->text(), QStringLiteral("192"));
    EXPECT_EQ(page->findChild<QLineEdit*>(QStringLiteral("field3"))->text(), QStringLiteral("1"));
    const char* fields[] = {"10", "1", "2", "3"};
    for (int i = 0; i < 4; ++i) {
        page->findChild<QLineEdit*>(QStringLiteral("field%1").arg(i))
            ->setText(QString::fromLatin1(fields[i]));
    }
    On<QLineEdit>(304, CAdvancedNetworkPage::kServerNameId)->setText(QStringLiteral("SERVER"));
    m_sheet->OkButton()->click();
    // The fields 10, 1, 2 and 3 become the bytes 0A, 01, 02 and 03, from the highest down.
    EXPECT_EQ(m_map.m_qelInfo.m_dwServerAddress, 0x0A010203U);
    EXPECT_EQ(m_map.m_qelInfo.m_strServerName, "SERVER");
    // Nothing touched the logins: no file.
    EXPECT_FALSE(fs::exists(*COpPasswordList::FilePath()));
}

TEST_F(AdvancedListPagesTest, LoginsAreStoredHashedAndChecked) {
    Open();
    const auto add = [this](const char* name, const char* login, const char* password) {
        // Each call opens a new dialog, which the page fills the list from when OK is accepted; a
        // refused one leaves the list as it was.
        PressWithDialog(304, CAdvancedNetworkPage::kAddId, [=](QDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Add A New Operator"));
            Fill(dialog, 790, name);
            Fill(dialog, 788, login);
            Fill(dialog, 789, password);
            Ok(dialog);
        });
    };
    // Each empty field in turn, first failing test first.
    const struct {
        const char* name;
        const char* login;
        const char* password;
        const char* message;
    } refused[] = {
        {"", "", "", "The operator's name cannot be empty!"},
        {"Ann", "", "", "The login name cannot be empty"},
        {"Ann", "ann", "", "The password cannot be empty"},
    };
    // Each row fills one field more than the row before, so the message moves on from the name to
    // the login and then to the password.
    for (const auto& c : refused) {
        m_boxes->SetNextAnswer(IDOK);
        add(c.name, c.login, c.password);
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{c.message});
    }
    EXPECT_EQ(Rows(304, 783)->topLevelItemCount(), 0);
    add("Ann", "ann", "s3cret-typed");
    add("Bob", "bob", "other-typed");
    // The two passwords are 12 and 11 characters long, yet both show as eight stars, so the list
    // does not give away the length.
    EXPECT_EQ(Column(Rows(304, 783), 2), (QStringList{"********", "********"}));
    m_boxes->SetNextAnswer(IDOK);
    // The name differs and the login is the same; it is the login that has to be unique.
    add("Ann Again", "ann", "x");
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"The operator with a Login ID of ann has already been "
                                                       "entered. The login name must be unique"});
    ASSERT_TRUE(Leave());
    const fs::path file = *COpPasswordList::FilePath();
    const std::vector<uint8_t> bytes = SideFileBytes(file);
    // Neither typed password may occur anywhere in the file. The next check finds the mark of the
    // salted hash stored in its place.
    EXPECT_FALSE(HoldsText(bytes, "s3cret-typed"));
    EXPECT_FALSE(HoldsText(bytes, "other-typed"));
    EXPECT_TRUE(HoldsText(bytes, "$pbkdf2-sha256$"));
    COpPasswordList read;
    ASSERT_EQ(read.LoadFile(file), 1);
    EXPECT_TRUE(read.CheckLogin("ann", "s3cret-typed"));
    // Tried with Bob's password, so a check that accepted any stored password would fail here.
    EXPECT_FALSE(read.CheckLogin("ann", "other-typed"));
    EXPECT_EQ(read.Lookup("bob")->m_strOperatorName, "Bob");

    // Edit: the login id is fixed; an empty password keeps the old one.
    Select(Rows(304, 783), Column(Rows(304, 783), 1).indexOf("ann"));
    PressWithDialog(304, CAdvancedNetworkPage::kEditId, [](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Edit Operator Settings"));
        EXPECT_FALSE(dialog.findChild<QLineEdit*>(QStringLiteral("788"))->isEnabled());
        // The password field stays empty. That it kept the old password is proved after the next
        // save, when the first password still opens the login.
        Fill(dialog, 790, "Ann B");
        Ok(dialog);
    });
    // A saved login whose row was deleted is still taken until the page saves.
    Select(Rows(304, 783), Column(Rows(304, 783), 1).indexOf("bob"));
    m_boxes->SetNextAnswer(IDOK);
    On<QPushButton>(304, CAdvancedNetworkPage::kDeleteId)->click();
    EXPECT_EQ(TakeMessages(),
              std::vector<std::string>{"Are you sure you want to delete the selectedopertor?"});
    EXPECT_EQ(Column(Rows(304, 783), 1), (QStringList{"ann"}));
    m_boxes->SetNextAnswer(IDOK);
    add("Bob", "bob", "new");
    // This is another message than the one for a duplicate row: bob is no longer in the list, so
    // the check that refuses him is the one against the saved logins.
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"This Login ID is already in use"});
    ASSERT_TRUE(Leave());
    // Emptied first so that logins from the earlier load cannot stand in for what the file now
    // holds.
    read.DeleteAll();
    ASSERT_EQ(read.LoadFile(file), 1);
    // Saving is what makes the deletion real; from here on the file no longer holds the login.
    EXPECT_FALSE(read.HasLogin("bob"));
    EXPECT_EQ(read.Lookup("ann")->m_strOperatorName, "Ann B");
    EXPECT_TRUE(read.CheckLogin("ann", "s3cret-typed"));

    // The last operator deleted: an empty list.
    Select(Rows(304, 783), 0);
    m_boxes->SetNextAnswer(IDOK);
    On<QPushButton>(304, CAdvancedNetworkPage::kDeleteId)->click();
    EXPECT_EQ(TakeMessages(),
              std::vector<std::string>{"Are you sure you want to delete the selectedopertor?"});
    m_boxes->SetNextAnswer(IDOK);
    // With no rows at all the message says so, instead of asking for a selection.
    On<QPushButton>(304, CAdvancedNetworkPage::kEditId)->click();
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"No items in the list"});
    m_sheet->OkButton()->click();
    // Compared byte for byte: deleting the last operator still writes a file, one that holds an
    // empty list.
    EXPECT_EQ(SideFileBytes(file), (std::vector<uint8_t>{0x01, 0x00, 0x00, 0x00, 0x00, 0x00}));
}

TEST_F(AdvancedListPagesTest, AnUnreadableLoginFileIsKeptAsideBeforeItIsReplaced) {
    const fs::path file = *COpPasswordList::FilePath();
    const std::vector<uint8_t> damaged{1, 0, 0, 0, 5, 0, 'x'};
    // Written before the sheet is opened, since the page reads the file on its own and must meet
    // the damage then.
    ASSERT_TRUE(SaveFileAtomically(file, damaged));
    Open();
    // Nothing from the damaged file may reach the list, not even a part that could be read.
    EXPECT_EQ(Rows(304, 783)->topLevelItemCount(), 0);
    PressWithDialog(304, CAdvancedNetworkPage::kAddId, [](QDialog& dialog) {
        Fill(dialog, 790, "Ann");
        Fill(dialog, 788, "ann");
        Fill(dialog, 789, "pw");
        Ok(dialog);
    });
    LeaveKeepingAside(file, damaged);
    // A fatal failure inside the helper does not stop this test, so it is asked for here before
    // the file is read.
    ASSERT_FALSE(HasFatalFailure());
    COpPasswordList read;
    // The new list stands under the normal name and reads whole, while the old bytes are beside
    // it.
    EXPECT_EQ(read.LoadFile(file), 1);
}

// --- ALI text ------------------------------------------------------------

TEST_F(AdvancedListPagesTest, AliFieldsMayNotOverlapAFieldOfAnotherName) {
    CE911AliTextDefs layout;
    auto calling = std::make_unique<CE911AliField>();
    calling->m_strFieldName = "Calling Number";
    // Start 10 and length 10 cover positions 10 to 19; the cases below are placed around these two
    // ends.
    calling->m_nStart = 10;
    calling->m_nLength = 10;
    layout.SetField(std::move(calling));
    // A field covers start to start + length - 1. So 5 with length 6 reaches 10 and touches the
    // existing field, while 5 with length 5 ends at 9 and is free; 20 with length 492 ends at 511,
    // the last position allowed.
    const struct {
        int start;
        int length;
        bool taken;
    } cases[] = {
        {12, 3, false},   // inside
        {5, 20, false},   // around
        {5, 6, false},    // over its start
        {19, 5, false},   // over its end
        {5, 5, true},     // ends just before it
        {20, 492, true},  // starts just after it, to the end
        {1, 512, false},  // longer than the text
    };
    for (const auto& c : cases) {
        CAliFieldDlg dialog(layout, nullptr);
        // Entry 2 is "House Number", a name the layout does not hold yet, so the range alone
        // decides the outcome.
        dialog.findChild<QComboBox*>(QStringLiteral("831"))->setCurrentIndex(2);
        dialog.findChild<QLineEdit*>(QStringLiteral("832"))->setText(QString::number(c.start));
        dialog.findChild<QLineEdit*>(QStringLiteral("833"))->setText(QString::number(c.length));
        // Queued for every case, because the loop does not know beforehand whether a message will
        // come.
        m_boxes->SetNextAnswer(IDOK);
        dialog.accept();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.taken) << c.start << "+" << c.length;
        if (c.taken) {
            EXPECT_EQ(dialog.m_strFieldName, "House Number");
            EXPECT_EQ(dialog.m_nFieldNumber, 2);
            EXPECT_EQ(dialog.m_nStart, c.start);
            // An accepted field raised no message, so the queued answer was not used. A new host
            // drops it before the next case, and the count of messages already seen starts again
            // with it.
            m_boxes = MakeScriptedMessageBoxHost();
            CMessageBox::Install(m_boxes);
            m_seenMessages = 0;
        } else {
            // The last case, 1 with length 512, would overlap as well, but its length is tested
            // first and gives the message about the range.
            EXPECT_EQ(TakeMessages(),
                      std::vector<std::string>{c.length == 512
                                                   ? page_messages::IntegerOutOfRange(1, 511)
                                                   : "This field overlaps with an existing text field"});
        }
    }
    // Editing: its own old range is no overlap; a used name is refused when adding.
    CAliFieldDlg edit(layout, nullptr);
    // SetField puts the dialog in the state for editing. The new range 10 to 21 covers the field's
    // own old range 10 to 19, which must not count against it.
    edit.SetField("Calling Number", 10, 10);
    edit.findChild<QLineEdit*>(QStringLiteral("833"))->setText(QStringLiteral("12"));
    edit.accept();
    EXPECT_EQ(edit.result(), QDialog::Accepted);
    EXPECT_EQ(edit.m_nLength, 12);
    CAliFieldDlg again(layout, nullptr);
    // Entry 1 is "Calling Number", which the layout already has. No range has been entered, and
    // the dialog must not be accepted.
    again.findChild<QComboBox*>(QStringLiteral("831"))->setCurrentIndex(1);
    m_boxes->SetNextAnswer(IDOK);
    again.accept();
    EXPECT_NE(again.result(), QDialog::Accepted);
}

TEST_F(AdvancedListPagesTest, TheAliLayoutIsWrittenWhenThePageSavesAChange) {
    Open();
    Show(317);
    // Without a layout file the page starts with the largest total it accepts.
    EXPECT_EQ(On<QLineEdit>(317, CAliTextPage::kTotalLengthId)->text(), QStringLiteral("511"));
    // Untouched: no file.
    ASSERT_TRUE(Leave());
    const fs::path file = *CE911AliTextDefs::FilePath();
    EXPECT_FALSE(fs::exists(file));

    const auto add = [this](int nameIndex, const char* start, const char* length) {
        PressWithDialog(317, CAliTextPage::kAddId, [=](QDialog& dialog) {
            // The name is chosen by its place in the combo box: 0 is "NPA", 1 "Calling Number" and
            // 2 "House Number".
            dialog.findChild<QComboBox*>(QStringLiteral("831"))->setCurrentIndex(nameIndex);
            Fill(dialog, 832, start);
            Fill(dialog, 833, length);
            Ok(dialog);
        });
    };
    // A field added and saved, then deleted: the empty layout.
    add(2, "7", "2");
    ASSERT_TRUE(Leave());
    // Read back through a separate object, so the check sees the file and not what the page still
    // holds in memory.
    CE911AliTextDefs written;
    ASSERT_EQ(written.LoadFile(file), 1);
    ASSERT_EQ(written.m_fields.size(), 1U);
    // Leave did not switch pages, so the row added before the save is still there to be selected.
    Select(Rows(317, 826), 0);
    // This page asks a yes or no question, unlike the operator list, which is answered with OK.
    m_boxes->SetNextAnswer(IDYES);
    On<QPushButton>(317, CAliTextPage::kDeleteId)->click();
    ASSERT_TRUE(Leave());
    // The empty layout is still written, with its total length, so the field saved a moment ago
    // does not survive in the file.
    EXPECT_EQ(SideFileBytes(file), (std::vector<uint8_t>{0x01, 0, 0, 0, 0xFF, 0x01, 0, 0, 0x00, 0x00}));

    add(1, "20", "10");
    add(0, "1", "3");
    // "NPA" was added second but starts at 1, before 20, so it is listed first.
    EXPECT_EQ(Column(Rows(317, 826), 2), (QStringList{"NPA", "Calling Number"}));
    EXPECT_EQ(Column(Rows(317, 826), 0), (QStringList{"1", "20"}));
    // Deleted and added again in the same visit.
    Select(Rows(317, 826), 0);
    m_boxes->SetNextAnswer(IDYES);
    On<QPushButton>(317, CAliTextPage::kDeleteId)->click();
    // A deleted name can be used again before the page is saved. The new field covers 5 and 6.
    add(0, "5", "2");
    // Edit moves a field; the rows follow their start positions.
    Select(Rows(317, 826), 1);
    PressWithDialog(317, CAliTextPage::kEditId, [](QDialog& dialog) {
        EXPECT_FALSE(dialog.findChild<QComboBox*>(QStringLiteral("831"))->isEnabled());
        // Moves "Calling Number" from 20 to the positions 1 to 3, clear of "NPA" at 5, so it now
        // takes the first row.
        Fill(dialog, 832, "1");
        Fill(dialog, 833, "3");
        Ok(dialog);
    });
    EXPECT_EQ(Column(Rows(317, 826), 2), (QStringList{"Calling Number", "NPA"}));
    // Takes the delete questions off the record, so the next comparison sees just the message
    // about the total length.
    TakeMessages();
    // 512 is refused; a total below a field's end is taken.
    On<QLineEdit>(317, CAliTextPage::kTotalLengthId)->setText(QStringLiteral("512"));
    m_boxes->SetNextAnswer(IDOK);
    // A refused total keeps the page from being left, so the layout is not saved until the value
    // is corrected.
    EXPECT_FALSE(Leave());
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{page_messages::IntegerOutOfRange(1, 511)});
    On<QLineEdit>(317, CAliTextPage::kTotalLengthId)->setText(QStringLiteral("6"));
    ASSERT_TRUE(Leave());
    // Cancelling the sheet does not undo the layout: leaving the page has already written it.
    m_sheet->reject();
    CE911AliTextDefs read;
    ASSERT_EQ(read.LoadFile(file), 1);
    EXPECT_EQ(read.m_nTotalLength, 6);
    ASSERT_EQ(read.m_fields.size(), 2U);
    EXPECT_EQ(read.m_fields.at("Calling Number")->m_nStart, 1);
    EXPECT_EQ(read.m_fields.at("Calling Number")->m_nLength, 3);
    // The field keeps the number of its name, 1 from the combo box, through the edit and through
    // its move to the first row.
    EXPECT_EQ(read.m_fields.at("Calling Number")->m_nFieldNumber, 1);
    EXPECT_EQ(read.m_fields.at("NPA")->m_nStart, 5);
    // Messages without a selection.
    Open();
    m_boxes->SetNextAnswer(IDOK);
    On<QPushButton>(317, CAliTextPage::kEditId)->click();
    m_boxes->SetNextAnswer(IDOK);
    On<QPushButton>(317, CAliTextPage::kDeleteId)->click();
    // The two buttons have different texts, so the record also shows that each press gave its own
    // message.
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"Please select an item to edit.",
                                                        "Please select an item to delete."}));
}

// An untouched page leaves a readable layout file as it is (not even
// rewritten with the same bytes); one that does not read whole is kept
// aside and written anew by the next save, changed or not.
TEST_F(AdvancedListPagesTest, AnUntouchedAliPageWritesOnlyOverAnUnreadableFile) {
    const fs::path file = *CE911AliTextDefs::FilePath();
    CE911AliTextDefs layout;
    auto field = std::make_unique<CE911AliField>();
    field->m_strFieldName = "NPA";
    field->m_nStart = 4;
    field->m_nLength = 3;
    // Together with the total of 300 below, this gives the file content of its own, which a page
    // writing its defaults would destroy.
    field->m_nFieldNumber = 2;
    layout.SetField(std::move(field));
    layout.m_nTotalLength = 300;
    ASSERT_EQ(layout.SaveFile(file), 1);
    const std::vector<uint8_t> bytes = SideFileBytes(file);
    // The file is dated a day back, so that any rewrite would give it a clearly different time,
    // however coarse the file system's clock.
    const fs::file_time_type stamp = fs::last_write_time(file) - std::chrono::hours(24);
    fs::last_write_time(file, stamp);
    Open();
    EXPECT_EQ(Column(Rows(317, 826), 2), (QStringList{"NPA"}));
    // Both ways of saving are tried: leaving the page here and closing the sheet with OK next.
    ASSERT_TRUE(Leave());
    m_sheet->OkButton()->click();
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
    EXPECT_EQ(SideFileBytes(file), bytes);
    // Equal bytes alone could also come from a rewrite with the same content; the unchanged time
    // rules that out.
    EXPECT_EQ(fs::last_write_time(file), stamp);

    const std::vector<uint8_t> damaged{1, 0, 0, 0, 0x2C, 0x01, 0, 0, 3};
    ASSERT_TRUE(SaveFileAtomically(file, damaged));
    Open();
    // The damaged file contributes no rows, and the test changes nothing on the page before
    // leaving it.
    EXPECT_EQ(Rows(317, 826)->topLevelItemCount(), 0);
    LeaveKeepingAside(file, damaged);
    ASSERT_FALSE(HasFatalFailure());
    // Leaving has put an empty layout with the default total in place, although no field was
    // touched: the same bytes as after the only field is deleted.
    EXPECT_EQ(SideFileBytes(file), (std::vector<uint8_t>{0x01, 0, 0, 0, 0xFF, 0x01, 0, 0, 0x00, 0x00}));
    // Once written it is left alone again.
    m_sheet->OkButton()->click();
    // The warning is not repeated on the second save, because the file now reads whole.
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{});
}

}  // namespace
