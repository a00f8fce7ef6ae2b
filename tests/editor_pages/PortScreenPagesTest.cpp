/*
 * Checks the pages for auxiliary input and output, for changing the screen or the screen group,
 * and for the position volume. The tests put cards in the map or folders below GROUPS, run the
 * key's sheet with a script, and look the function up in the key again afterwards. Much of it is
 * about what OK does with a value the page cannot offer: a port falls back to the first one, while
 * a screen or group name is kept.
 */
#include <fstream>

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "editor/pages/engine/CTablePage.h"
#include "model/functions/CAuxiliaryInput.h"
#include "model/functions/CAuxiliaryOutput.h"
#include "model/functions/CChangeScreen.h"
#include "model/functions/CChangeScreenGroup.h"
#include "model/functions/CPosVolControl.h"
#include "tests/editor_pages/PagesFixture.h"

namespace {

class PortScreenPages : public CPagesTest {
protected:
    PortScreenPages() {
        // TRC1 serves as a target of the port pages; the two PIC cards are the choices of the
        // volume page.
        AddCard("TRC1", kCardTypeTrc, 0, 1);
        AddCard("PIC1", kCardTypePic, 1, 1);
        AddCard("PIC2", kCardTypePic, 1, 2);
    }
    // With no screens given it still makes the folder, which is all that the screen group tests
    // need.
    void AddScreens(const std::string& group, std::initializer_list<const char*> screens) {
        const auto folder = m_root / "GROUPS" / group;
        std::filesystem::create_directories(folder);
        for (const char* screen : screens) {
            // The content is not a real screen file; the lists under test go by the file names.
            std::ofstream(folder / screen) << "screen";
        }
    }
    static QStringList Entries(const QComboBox* combo) {
        QStringList entries;
        for (int i = 0; i < combo->count(); ++i) {
            entries << combo->itemText(i);
        }
        return entries;
    }
    static void Choose(QComboBox* combo, const char* text) {
        // The text must match in full, leading spaces included. An entry that is missing gives -1
        // and clears the choice.
        combo->setCurrentIndex(combo->findText(QString::fromLatin1(text)));
        // A change from code does not emit activated, so the page would not learn of the new
        // target without this.
        emit combo->activated(combo->currentIndex());
    }
};

const QStringList kCardPorts = {"1", "2", "3", "4", "5", "6"};

}  // namespace

TEST_F(PortScreenPages, CardTargetsOfferSixPortsAndTheLocalPositionAll) {
    auto input = MakeKey(8);
    auto* function = dynamic_cast<CAuxiliaryInput*>(input->GetFunction());
    function->m_wBindingKind = BIND_TRC;
    function->m_card.CopyFrom(m_map.m_qelInfo.LookupCard("TRC1")->m_card);
    function->m_wIoPort = 8;  // port 9
    Run(*input, [&](CFunctionSheet& sheet) {
        auto* ports = Control<QComboBox>(sheet.GetActivePage(), 1062);
        EXPECT_EQ(Entries(ports), kCardPorts);
        // Ports are stored from 0, and a card offers only 0 to 5. The stored 8 is not among them,
        // so the page shows the first port, and OK writes 0.
        EXPECT_EQ(ports->currentText(), QStringLiteral("1"));
        sheet.OkButton()->click();
    });
    EXPECT_EQ(dynamic_cast<const CAuxiliaryInput*>(input->GetFunction())->m_wIoPort, 0);

    auto output = MakeKey(9);
    Run(*output, [&](CFunctionSheet& sheet) {
        QWidget* page = sheet.GetActivePage();
        auto* target = Control<QComboBox>(page, 610);
        auto* ports = Control<QComboBox>(page, 1068);
        Choose(target, "  LOCAL POSITION");
        // The local position has fourteen entries: twelve numbers and the two Tel ports.
        EXPECT_EQ(Entries(ports),
                  (kCardPorts + QStringList{"7", "8", "9", "10", "11", "12", "Tel 1", "Tel 2"}));
        ports->setCurrentIndex(ports->findText(QStringLiteral("Tel 2")));
        Choose(target, "TRC1");
        EXPECT_EQ(Entries(ports), kCardPorts);
        // Tel 2 does not exist on a card, so the change of target moves the choice back to the
        // first port.
        EXPECT_EQ(ports->currentText(), QStringLiteral("1"));
        Choose(target, "  LOCAL POSITION");
        ports->setCurrentIndex(ports->findText(QStringLiteral("Tel 1")));
        sheet.OkButton()->click();
    });
    const auto* out = dynamic_cast<const CAuxiliaryOutput*>(output->GetFunction());
    // The stored value is the place in the list: the numbers 1 to 12 take 0 to 11, so Tel 1 is 12.
    EXPECT_EQ(out->m_wIoPort, 12);
    EXPECT_EQ(out->m_wBindingKind, BIND_LOCAL_POSITION);
}

TEST_F(PortScreenPages, InputScreenListOffersNoneAndTheGroupsScreens) {
    m_workGroup = "MAIN";
    AddScreens("MAIN", {"ALPHA.SCN", "beta.scn", "notes.txt"});
    auto key = MakeKey(8);
    dynamic_cast<CAuxiliaryInput*>(key->GetFunction())->m_strScreenName = "beta";
    Run(*key, [&](CFunctionSheet& sheet) {
        auto* screens = Control<QComboBox>(sheet.GetActivePage(), 8015);
        // The extension counts in either case and is cut off, while the rest of the name keeps its
        // own case; notes.txt is not listed.
        EXPECT_EQ(Entries(screens), (QStringList{" None ", "ALPHA", "beta"}));
        EXPECT_EQ(screens->currentText(), QStringLiteral("beta"));
        // Entry 0 stands for no screen and is stored as an empty name, not as its text.
        screens->setCurrentIndex(0);
        Control<QCheckBox>(sheet.GetActivePage(), 1156)->setChecked(true);
        sheet.OkButton()->click();
    });
    const auto* input = dynamic_cast<const CAuxiliaryInput*>(key->GetFunction());
    EXPECT_EQ(input->m_strScreenName, "");
    // No frequency was typed; checking the box is what gives the 1000.
    EXPECT_EQ(input->m_fAlarmTone, 1000.0F);
    // Opened again, the empty name has to find its way back to the None entry.
    Run(*key, [&](CFunctionSheet& sheet) {
        EXPECT_EQ(Control<QComboBox>(sheet.GetActivePage(), 8015)->currentText(), QStringLiteral(" None "));
    });
}

TEST_F(PortScreenPages, ChangeScreenKeepsThePasswordAsAHashOnly) {
    m_workGroup = "MAIN";
    AddScreens("MAIN", {"ONE.SCN", "TWO.SCN"});
    auto key = MakeKey(12);
    auto* function = dynamic_cast<CChangeScreen*>(key->GetFunction());
    function->m_strScreenName = "TWO";
    function->SetPassword("secret");
    // Kept to tell an untouched password from one that was hashed again.
    const std::string hash = function->m_strPassword;
    ASSERT_NE(hash, "secret");
    // Untouched: the stored hash stays, and the edit never shows it.
    Run(*key, [&](CFunctionSheet& sheet) {
        QWidget* page = sheet.GetActivePage();
        EXPECT_EQ(Control<QLabel>(page, 594)->text(), QStringLiteral("Group name:  MAIN"));
        EXPECT_EQ(Control<QComboBox>(page, 8015)->currentText(), QStringLiteral("TWO"));
        auto* password = Control<QLineEdit>(page, 1214);
        EXPECT_EQ(password->echoMode(), QLineEdit::Password);
        EXPECT_FALSE(password->text().contains(QString::fromStdString(hash)));
        sheet.OkButton()->click();
    });
    EXPECT_EQ(dynamic_cast<const CChangeScreen*>(key->GetFunction())->m_strPassword, hash);
    // Typed: hashed once, accepted by the key.
    Run(*key, [&](CFunctionSheet& sheet) {
        auto* password = Control<QLineEdit>(sheet.GetActivePage(), 1214);
        password->clear();
        // Key presses make the edit emit textEdited, which setText does not, so this counts as
        // typing by the user.
        QTest::keyClicks(password, QStringLiteral("new one"));
        // Going to the other page and back gives the page more than one occasion to store the
        // password. If the hash were hashed again, the key would no longer accept "new one".
        ASSERT_TRUE(sheet.SetActivePage(1));
        ASSERT_TRUE(sheet.SetActivePage(0));
        sheet.OkButton()->click();
    });
    const auto* changed = dynamic_cast<const CChangeScreen*>(key->GetFunction());
    EXPECT_TRUE(changed->AcceptsPassword("new one"));
    EXPECT_FALSE(changed->AcceptsPassword("secret"));
    // Emptied: no password.
    Run(*key, [&](CFunctionSheet& sheet) {
        auto* password = Control<QLineEdit>(sheet.GetActivePage(), 1214);
        password->selectAll();
        // An edit emptied by the user must clear the password, whereas the untouched one in the
        // first run kept it.
        QTest::keyClick(password, Qt::Key_Delete);
        sheet.OkButton()->click();
    });
    EXPECT_EQ(dynamic_cast<const CChangeScreen*>(key->GetFunction())->m_strPassword, "");
}

TEST_F(PortScreenPages, ChangeScreenWithoutAGroupChangesNothing) {
    m_workGroup = "GONE";
    auto key = MakeKey(12);
    auto* function = dynamic_cast<CChangeScreen*>(key->GetFunction());
    function->m_strScreenName = "KEEP";
    function->SetPassword("pw");
    // A copy of the whole function, so the comparison below covers every field that IsEqual looks
    // at and not just the two set here.
    const std::unique_ptr<CData> before = function->Clone();
    Run(*key, [&](CFunctionSheet& sheet) {
        QWidget* page = sheet.GetActivePage();
        EXPECT_EQ(Control<QLabel>(page, 594)->text(), QStringLiteral("Cannot access group GONE"));
        EXPECT_FALSE(Control<QComboBox>(page, 8015)->isEnabled());
        // With no group to work on, even a new password must not reach the key.
        Control<QLineEdit>(page, 1214)->setText(QStringLiteral("x"));
        sheet.OkButton()->click();
    });
    EXPECT_TRUE(key->GetFunction()->IsEqual(*before));
    // An empty group folder lists no screens.
    m_workGroup = "EMPTY";
    std::filesystem::create_directories(m_root / "GROUPS" / "EMPTY");
    // The folder exists this time, so the text differs from that for a missing group. The script
    // does not end the sheet; Run cancels it.
    Run(*key, [&](CFunctionSheet& sheet) {
        auto* screens = Control<QComboBox>(sheet.GetActivePage(), 8015);
        EXPECT_EQ(screens->currentText(), QStringLiteral("Screens not found."));
        EXPECT_FALSE(screens->isEnabled());
    });
}

TEST_F(PortScreenPages, ScreenGroupsComeFromTheGroupFolders) {
    AddScreens("NORTH", {});
    AddScreens("SOUTH", {});
    auto key = MakeKey(117);
    Run(*key, [&](CFunctionSheet& sheet) {
        auto* groups = Control<QComboBox>(sheet.GetActivePage(), 1213);
        EXPECT_EQ(Entries(groups), (QStringList{"NORTH", "SOUTH"}));
        // The new key names no group, and the page starts on the first one.
        EXPECT_EQ(groups->currentText(), QStringLiteral("NORTH"));
        // No activated signal is sent here, so the choice has to be read from the list when OK is
        // pressed.
        groups->setCurrentIndex(1);
        sheet.OkButton()->click();
    });
    EXPECT_EQ(dynamic_cast<const CChangeScreenGroup*>(key->GetFunction())->m_strScreenGroup, "SOUTH");
}

TEST_F(PortScreenPages, ATypedScreenGroupIsTakenOnlyWhenListed) {
    AddScreens("NORTH", {});
    AddScreens("SOUTH", {});
    auto key = MakeKey(117);
    auto* function = dynamic_cast<CChangeScreenGroup*>(key->GetFunction());
    // The cases share one key, so their order matters: WEST leaves SOUTH only because the case
    // before it has stored SOUTH.
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {
        {"south", "SOUTH"},  // an entry in another case
        {"WEST", "SOUTH"},   // no entry: the stored name stays
        {"", ""},            // emptied
        {"NORTH", "NORTH"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.typed);
        Run(*key, [&](CFunctionSheet& sheet) {
            auto* groups = Control<QComboBox>(sheet.GetActivePage(), 1213);
            EXPECT_TRUE(groups->isEditable());
            // Changes the text without choosing an entry, so the page has to find the match
            // itself.
            groups->setEditText(QString::fromLatin1(each.typed));
            sheet.OkButton()->click();
        });
        // Looked up again after the run, so the check holds whether the sheet edits the function
        // in place or gives the key a new one.
        function = dynamic_cast<CChangeScreenGroup*>(key->GetFunction());
        EXPECT_EQ(function->m_strScreenGroup, each.stored);
    }
    // A stored group whose folder is gone is shown as it is and kept.
    function->m_strScreenGroup = "EAST";
    Run(*key, [&](CFunctionSheet& sheet) {
        auto* groups = Control<QComboBox>(sheet.GetActivePage(), 1213);
        // No entry is chosen although the text is shown. OK must take this as an untouched name
        // and not as an empty one.
        EXPECT_EQ(groups->currentIndex(), -1);
        EXPECT_EQ(groups->currentText(), QStringLiteral("EAST"));
        sheet.OkButton()->click();
    });
    EXPECT_EQ(dynamic_cast<CChangeScreenGroup*>(key->GetFunction())->m_strScreenGroup, "EAST");
}

TEST_F(PortScreenPages, VolumesMustNest) {
    // Equal values pass, although the messages speak of less and greater. In the second case 55 is
    // also outside both limits, yet only the message about minimum and maximum comes up, so that
    // pair is checked first.
    const struct {
        const char* defaultVolume;
        const char* minimum;
        const char* maximum;
        const char* message;
    } cases[] = {
        {"50", "50", "50", nullptr},
        {"55", "60", "50", "Minimum volume must be less than maximum volume"},
        {"30", "40", "100", "Default speaker volume must be greater than minimum volume"},
        {"90", "0", "80", "Default speaker volume must be less than the maximum volume"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.defaultVolume);
        auto key = MakeKey(114);
        Run(*key, [&](CFunctionSheet& sheet) {
            auto* page = dynamic_cast<CTablePage*>(sheet.GetActivePage());
            EXPECT_EQ(page->ControlAs<QComboBox>(1208)->currentText(), QStringLiteral("Unsel"));
            EXPECT_EQ(page->ControlAs<QComboBox>(1207)->currentText(), QStringLiteral("PIC1"));
            page->ControlAs<QLineEdit>(1209)->setText(QString::fromLatin1(c.defaultVolume));
            page->ControlAs<QLineEdit>(1210)->setText(QString::fromLatin1(c.minimum));
            page->ControlAs<QLineEdit>(1212)->setText(QString::fromLatin1(c.maximum));
            // Queued only when a message is expected; an unused answer would be left for a later
            // one.
            if (c.message != nullptr) {
                m_boxes->SetNextAnswer(IDOK);
            }
            // Checks the values without closing the sheet, which Run cancels after the script.
            EXPECT_EQ(page->UpdateData(true), c.message == nullptr);
            const auto shown = TakeMessages();
            EXPECT_EQ(shown, c.message == nullptr ? std::vector<std::string>{}
                                                  : std::vector<std::string>{c.message});
        });
    }
    auto key = MakeKey(114);
    Run(*key, [&](CFunctionSheet& sheet) {
        auto* page = dynamic_cast<CTablePage*>(sheet.GetActivePage());
        // A new key starts with 40 between 0 and 100, values that nest and so let OK through
        // below.
        EXPECT_EQ(page->ControlAs<QLineEdit>(1209)->text(), QStringLiteral("40"));
        EXPECT_EQ(page->ControlAs<QLineEdit>(1210)->text(), QStringLiteral("0"));
        EXPECT_EQ(page->ControlAs<QLineEdit>(1212)->text(), QStringLiteral("100"));
        page->ControlAs<QComboBox>(1207)->setCurrentIndex(1);
        sheet.OkButton()->click();
    });
    // The key stores the chosen card's name and not its place in the list.
    EXPECT_EQ(dynamic_cast<const CPosVolControl*>(key->GetFunction())->m_strPositionName, "PIC2");
}
