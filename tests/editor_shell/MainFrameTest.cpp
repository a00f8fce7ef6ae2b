// The main frame's start-up, splash, Run Mode, card sheets on working
// copies, full screen and the trunking menu items.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <functional>
#include <memory>

#include "editor/pages/advanced/CAdvancedSetupSheet.h"
#include "editor/pages/cards/CTrcSetupSheet.h"
#include "editor/pages/cards/CTriEfjSetupSheet.h"
#include "editor/pages/cards/CTriSetupSheet.h"
#include "editor/pages/efj/CTrunkingSetupDlg.h"
#include "editor/shell/app/CEditorOptions.h"
#include "editor/shell/app/CMainFrame.h"
#include "editor/shell/cage/CCardCageDialog.h"
#include "editor/shell/cage/CCardCageListBox.h"
#include "editor/shell/design/CKelvowinDoc.h"
#include "editor/shell/toolbox/CToolBox.h"
#include "model/cards/CTrcInfo.h"
#include "model/cards/CTriEfjInfo.h"
#include "model/cards/CTriInfo.h"
#include "model/cards/NewCardDef.h"
#include "model/screens/GroupPaths.h"
#include "platform/CProfile.h"
#include "platform/ConfigZip.h"
#include "platform/FileSystem.h"
#include "tests/editor_shell/EditorFixture.h"
#include "tests/support/CClockGuard.h"
#include "tools/SampleConfig.h"

namespace fs = std::filesystem;

namespace {

// Runs `act` on the modal window of type T once it is up (null when it
// never comes). A card sheet opened from the card cage dialog runs from a
// command the main window takes in turn: this looks again each turn of the
// event loop until the sheet is up.
template <class T>
void WhenModal(std::function<void(T*)> act, int turnsLeft = 100000) {
    auto* modal = dynamic_cast<T*>(QApplication::activeModalWidget());
    if (modal == nullptr && turnsLeft > 0) {
        QTimer::singleShot(
            0, [act = std::move(act), turnsLeft]() mutable { WhenModal<T>(std::move(act), turnsLeft - 1); });
        return;
    }
    act(modal);
}

class MainFrameTest : public CEditorFixture {
protected:
    void Command(uint32_t id) { m_app->Frame().OnCommand(id); }
    std::vector<uint8_t> MapBytes() const {
        std::vector<uint8_t> bytes;
        ReadWholeFile(CQelMap::SystemMapPath(), bytes);
        return bytes;
    }
};

TEST(EditorOptionsTest, CommandLines) {
    const struct {
        std::vector<std::string> arguments;
        CEditorOptions::Action action;
        bool noTimer;
        const char* commandLine;
        const char* root;
    } cases[] = {
        {{}, CEditorOptions::Action::Run, false, "", ""},
        {{"NoTimer"}, CEditorOptions::Action::Run, true, "", ""},
        {{"--root", "/r", "NoTimer"}, CEditorOptions::Action::Run, true, "", "/r"},
        {{"--root=/r", "a.scn"}, CEditorOptions::Action::Run, false, "a.scn", "/r"},
        {{"my", "screen.scn"}, CEditorOptions::Action::Run, false, "my screen.scn", ""},
        {{"notimer"}, CEditorOptions::Action::Run, false, "notimer", ""},
        // Only "--" begins an option: a single dash may begin a file name.
        {{"-night.scn"}, CEditorOptions::Action::Run, false, "-night.scn", ""},
        {{"--help"}, CEditorOptions::Action::Help, false, "", ""},
        {{"--version"}, CEditorOptions::Action::Version, false, "", ""},
        {{"--root"}, CEditorOptions::Action::Error, false, "", ""},
        {{"--what"}, CEditorOptions::Action::Error, false, "", ""},
    };
    for (const auto& c : cases) {
        const CEditorOptions options = CEditorOptions::Parse(c.arguments);
        EXPECT_EQ(options.action, c.action) << testing::PrintToString(c.arguments);
        if (options.action == CEditorOptions::Action::Run) {
            EXPECT_EQ(options.noTimer, c.noTimer);
            EXPECT_EQ(options.commandLine, c.commandLine);
            EXPECT_EQ(options.root.string(), c.root);
        }
    }
}

TEST_F(MainFrameTest, SplashClosesOnAMoveAfterTwoSecondsOrByItselfAfterFifteen) {
    CClockGuard clock(1000);
    ASSERT_TRUE(StartEditor());
    // StartEditor closed the splash; start one again as start-up made it.
    const struct {
        uint32_t elapsed;
        bool moved;
        bool closes;
    } cases[] = {{1000, true, false}, {2000, true, false},   {2001, false, false},
                 {2001, true, true},  {15000, false, false}, {15001, false, true}};
    for (const auto& c : cases) {
        m_app.reset();
        ASSERT_TRUE(m_app == nullptr);
        m_app = std::make_unique<CKelvowinApp>();
        clock.SetTicks(1000);
        ASSERT_TRUE(m_app->InitInstance(true, ""));
        ASSERT_NE(m_app->Splash(), nullptr);
        EXPECT_EQ(m_app->Splash()->objectName(), QStringLiteral("103"));
        clock.SetTicks(1000 + c.elapsed);
        m_app->OnIdle(c.moved);
        EXPECT_EQ(m_app->Splash() == nullptr, c.closes) << c.elapsed << (c.moved ? " moved" : "");
    }
}

TEST_F(MainFrameTest, CommandLineOpensTheScreenAndShowsNoSplash) {
    const fs::path screen = SampleScreenPath("PHONES");
    m_app = std::make_unique<CKelvowinApp>();
    m_boxes->SetNextAnswer(IDOK);
    ASSERT_TRUE(m_app->InitInstance(false, screen.string()));
    EXPECT_EQ(m_app->Splash(), nullptr);
    const auto asked = m_boxes->Asked();
    ASSERT_EQ(asked.size(), 1U);
    EXPECT_EQ(asked[0].caption, "CommandLine");
    EXPECT_EQ(asked[0].text, screen.string());
    EXPECT_EQ(asked[0].icon, MessageIcon::Information);
    ASSERT_NE(m_app->Frame().ActiveDocument(), nullptr);
    EXPECT_EQ(m_app->Frame().ActiveDocument()->m_strTitleText, "SAMPLE - phones");
    // The profile beside the position program's.
    EXPECT_EQ(CKelvowinApp::EditorProfile().GetString("Groups", "LastSelected", "x"), "");
    EXPECT_EQ(CKelvowinApp::EditorProfile().Path().filename(), "kelvowin.ini");
}

TEST_F(MainFrameTest, ACommandLineNamingNoFileSaysSoOnce) {
    const fs::path missing = SampleScreenPath("PHONES").parent_path() / "NOSUCH.SCN";
    m_app = std::make_unique<CKelvowinApp>();
    m_boxes->SetNextAnswer(IDOK);
    ASSERT_TRUE(m_app->InitInstance(false, missing.string()));
    const auto asked = m_boxes->Asked();
    ASSERT_EQ(asked.size(), 1U);
    EXPECT_EQ(asked[0].text, "The screen file " + missing.string() + " was not found.");
    EXPECT_EQ(asked[0].icon, MessageIcon::Error);
    EXPECT_FALSE(fs::exists(missing));
}

TEST_F(MainFrameTest, RunModeAsksSavesAndStartsThePositionProgram) {
    ASSERT_TRUE(StartEditor());
    CKelvowinDoc* doc = OpenSampleScreen("DISPATCH");
    ASSERT_NE(doc, nullptr);
    doc->SetModifiedFlag();

    // No: nothing. A cancelled save prompt: nothing.
    m_boxes->SetNextAnswer(IDNO);
    Command(32785);
    m_boxes->SetNextAnswer(IDYES);
    m_boxes->SetNextAnswer(IDCANCEL);
    Command(32785);
    EXPECT_TRUE(m_launcher->started.empty());
    EXPECT_TRUE(doc->IsModified());

    // Yes and Yes: the screen is saved and kelvont starts on the same root.
    m_boxes->SetNextAnswer(IDYES);
    m_boxes->SetNextAnswer(IDYES);
    Command(32785);
    ASSERT_EQ(m_launcher->started.size(), 1U);
    EXPECT_EQ(m_launcher->started[0].filename(), "kelvont");
    EXPECT_EQ(m_launcher->lastArguments, (std::vector<std::string>{"--root", Root().string()}));
    EXPECT_FALSE(doc->IsModified());
    const auto asked = m_boxes->Asked();
    ASSERT_GE(asked.size(), 2U);
    EXPECT_EQ(asked[0].text, "Proceed to Run Mode?");
    EXPECT_EQ(asked[0].defaultAnswer, IDNO);

    // A start that fails says so and the editor stays.
    m_launcher->succeed = false;
    m_boxes->SetNextAnswer(IDYES);
    m_boxes->SetNextAnswer(IDOK);
    Command(32785);
    EXPECT_EQ(m_boxes->Asked().back().text.rfind("Unable to start Run Mode.\n", 0), 0U);

    // Without a current group only string 108 is shown.
    m_app->Data().m_groups.m_strCurrentGroup.clear();
    const size_t before = m_boxes->Asked().size();
    m_boxes->SetNextAnswer(IDOK);
    Command(32785);
    ASSERT_EQ(m_boxes->Asked().size(), before + 1);
    EXPECT_EQ(m_boxes->Asked().back().text, "Please set user group in the System menu.");
}

TEST_F(MainFrameTest, CardSheetsWorkOnACopy) {
    ASSERT_TRUE(StartEditor());
    const std::vector<uint8_t> original = MapBytes();
    CQelMap* edited = nullptr;
    m_dialogs->cardSheet = [&edited](uint32_t, CQelMap& map) {
        edited = &map;
        map.m_qelInfo.m_strServerName = "changed";
        return IDCANCEL;
    };
    for (uint32_t id : {32776U, 32777U, 32813U, 32825U, 32775U}) {
        Command(id);
        ASSERT_NE(edited, nullptr);
        EXPECT_NE(edited, &m_app->Data().m_map) << id;
        EXPECT_EQ(MapBytes(), original) << id;
        EXPECT_NE(m_app->Data().m_map.m_qelInfo.m_strServerName, "changed");
    }
    m_dialogs->cardSheet = [](uint32_t, CQelMap& map) {
        map.m_qelInfo.m_strServerName = "changed";
        return IDOK;
    };
    Command(32777);
    EXPECT_EQ(m_app->Data().m_map.m_qelInfo.m_strServerName, "changed");
    CQelMap reread;
    ASSERT_TRUE(reread.Load(CQelMap::SystemMapPath()));
    EXPECT_EQ(reread.m_qelInfo.m_strServerName, "changed");
}

// Advanced Setup (32825) runs the sheet on a working copy: Cancel leaves
// the editor's map and file alone, OK puts the new settings into both.
TEST_F(MainFrameTest, AdvancedSetupSavesItsSettingsOnOk) {
    ASSERT_TRUE(StartEditor());
    const std::vector<uint8_t> original = MapBytes();
    const auto inSheet = [](bool ok) {
        QTimer::singleShot(0, [ok] {
            auto* sheet = dynamic_cast<CAdvancedSetupSheet*>(QApplication::activeModalWidget());
            ASSERT_NE(sheet, nullptr);
            ASSERT_TRUE(sheet->SetActivePage(2));
            auto* total = sheet->GetPage(2)->findChild<QLineEdit*>(QStringLiteral("645"));
            ASSERT_NE(total, nullptr);
            total->setText(QStringLiteral("33"));
            (ok ? sheet->OkButton() : sheet->CancelButton())->click();
        });
    };
    inSheet(false);
    Command(32825);
    EXPECT_EQ(MapBytes(), original);
    inSheet(true);
    Command(32825);
    EXPECT_EQ(m_app->Data().m_map.m_qelInfo.m_wTotalAssignments, 33);
    CQelMap reread;
    ASSERT_TRUE(reread.Load(CQelMap::SystemMapPath()));
    EXPECT_EQ(reread.m_qelInfo.m_wTotalAssignments, 33);
}

// The card cage command runs the dialog on a working copy: "Save" puts a new
// card into the editor's map and the file; a card's sheet opened from the
// dialog and ended with OK saves the dialog's working map even though the
// dialog is cancelled afterwards.
TEST_F(MainFrameTest, CardCageDialogSavesThroughTheCommandAndItsCardSheets) {
    ASSERT_TRUE(StartEditor());
    m_dialogs->realCardCage = true;
    const auto inDialog = [](const std::function<void(CCardCageDialog&)>& act) {
        QTimer::singleShot(0, [act] {
            auto* dialog = dynamic_cast<CCardCageDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            act(*dialog);
        });
    };
    const auto rowAt = [](CCardCageListBox& list, int cage, int slot) {
        for (int row = 0; row < list.count(); ++row) {
            const CCardDef& card = *list.Item(row)->m_pCard;
            if (card.m_card.m_wCage == cage && card.m_card.m_wSlot == slot) {
                return row;
            }
        }
        return -1;
    };
    const auto leave = [](QWidget* control) {
        QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(control, &event);
    };

    inDialog([&](CCardCageDialog& dialog) {
        // The sample's one cage mixes radio and telephone cards: a second cage.
        auto* cages = dialog.findChild<QLineEdit*>(QStringLiteral("358"));
        cages->setText(QStringLiteral("2"));
        leave(cages);
        dialog.List()->setCurrentRow(rowAt(*dialog.List(), 1, 5));
        auto* type = dialog.findChild<QComboBox*>(QStringLiteral("355"));
        type->setCurrentIndex(type->findText(QStringLiteral("TRC")));
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("559"));
        name->setText(QStringLiteral("NEWTRC"));
        leave(name);
        dialog.findChild<QPushButton*>(QStringLiteral("565"))->click();
    });
    Command(32775);
    const CCardDef* added = m_app->Data().m_map.m_qelInfo.LookupCard("NEWTRC");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetCardType(), kCardTypeTrc);
    EXPECT_EQ(added->m_card.CardIndex(), 21);
    CQelMap reread;
    ASSERT_TRUE(reread.Load(CQelMap::SystemMapPath()));
    ASSERT_NE(reread.m_qelInfo.LookupCard("NEWTRC"), nullptr);

    std::vector<uint32_t> sheets;
    m_dialogs->cardSheet = [&sheets](uint32_t id, CQelMap&) {
        sheets.push_back(id);
        return IDOK;
    };
    inDialog([&](CCardCageDialog& dialog) {
        dialog.List()->setCurrentRow(rowAt(*dialog.List(), 1, 5));
        auto* comment = dialog.findChild<QLineEdit*>(QStringLiteral("357"));
        comment->setText(QStringLiteral("from the dialog"));
        leave(comment);
        emit dialog.List()->itemDoubleClicked(dialog.List()->currentItem());
        QCoreApplication::sendPostedEvents();
        dialog.findChild<QPushButton*>(QStringLiteral("2"))->click();
    });
    Command(32775);
    EXPECT_EQ(sheets, std::vector<uint32_t>{32777});
    ASSERT_TRUE(reread.Load(CQelMap::SystemMapPath()));
    EXPECT_EQ(reread.m_qelInfo.LookupCard("NEWTRC")->m_strComment, "from the dialog");

    // The real sheet of the double-clicked card: its OK saves the dialog's
    // map, edits of the sheet and of the dialog, though the dialog is
    // cancelled afterwards.
    m_dialogs->cardSheet = nullptr;
    m_dialogs->realCardSheets = true;
    inDialog([&](CCardCageDialog& dialog) {
        dialog.List()->setCurrentRow(rowAt(*dialog.List(), 1, 5));
        auto* comment = dialog.findChild<QLineEdit*>(QStringLiteral("357"));
        comment->setText(QStringLiteral("again from the dialog"));
        leave(comment);
        // A timer, not a posted call: it fires once the sheet runs.
        QTimer::singleShot(20, [] {
            auto* sheet = dynamic_cast<CTrcSetupSheet*>(QApplication::activeModalWidget());
            ASSERT_NE(sheet, nullptr);
            EXPECT_EQ(sheet->CardName(), "NEWTRC");
            ASSERT_TRUE(sheet->SetActivePage(3));
            sheet->GetPage(3)->findChild<QLineEdit*>(QStringLiteral("298"))->setText(QStringLiteral("9"));
            sheet->OkButton()->click();
        });
        emit dialog.List()->itemDoubleClicked(dialog.List()->currentItem());
        QCoreApplication::sendPostedEvents();
        dialog.findChild<QPushButton*>(QStringLiteral("2"))->click();
    });
    Command(32775);
    ASSERT_TRUE(reread.Load(CQelMap::SystemMapPath()));
    EXPECT_EQ(reread.m_qelInfo.LookupCard("NEWTRC")->m_strComment, "again from the dialog");
    EXPECT_EQ(dynamic_cast<const CTrcInfo*>(reread.m_qelInfo.LookupCard("NEWTRC"))->m_nCallLightDelay, 9);
}

// A TRC sheet opened from the card cage dialog, its edit dropped by a card
// switch answered "No": the card is put back where the dialog's rows point,
// and every row reads again (as a repaint does).
TEST_F(MainFrameTest, ADiscardedCardSwitchLeavesTheCageListOnLiveCards) {
    ASSERT_TRUE(StartEditor());
    m_dialogs->realCardCage = true;
    m_dialogs->realCardSheets = true;
    bool ran = false;
    QTimer::singleShot(0, [this, &ran] {
        auto* dialog = dynamic_cast<CCardCageDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        CCardCageListBox& list = *dialog->List();
        int row = 0;
        while (row < list.count() && list.Item(row)->m_pCard->GetCardType() != kCardTypeTrc) {
            ++row;
        }
        ASSERT_LT(row, list.count());
        list.setCurrentRow(row);
        auto* opened = dynamic_cast<CTrcInfo*>(list.Item(row)->m_pCard);
        ASSERT_NE(opened, nullptr);
        const int32_t delayBefore = opened->m_nCallLightDelay;
        WhenModal<CTrcSetupSheet>([this, opened, delayBefore](CTrcSetupSheet* sheet) {
            ASSERT_NE(sheet, nullptr);
            ASSERT_EQ(sheet->GetCard(), opened);
            const std::string openedName = sheet->CardName();
            ASSERT_TRUE(sheet->SetActivePage(3));
            auto* delay = sheet->GetPage(3)->findChild<QLineEdit*>(QStringLiteral("298"));
            delay->setText(QString::number(delayBefore + 1));
            emit delay->textEdited(delay->text());
            ASSERT_TRUE(sheet->IsAnyPageModified());
            ASSERT_TRUE(sheet->SetActivePage(0));
            auto* names = sheet->GetPage(0)->findChild<QComboBox*>(QStringLiteral("610"));
            ASSERT_NE(names, nullptr);
            ASSERT_GE(names->count(), 2);
            const int other = names->currentIndex() == 0 ? 1 : 0;
            names->setCurrentIndex(other);
            m_boxes->SetNextAnswer(IDNO);
            emit names->activated(other);
            EXPECT_NE(sheet->CardName(), openedName);
            EXPECT_EQ(sheet->WorkMap().FindCard(openedName), opened);
            sheet->CancelButton()->click();
        });
        emit list.itemDoubleClicked(list.currentItem());
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(opened->m_nCallLightDelay, delayBefore);
        for (int each = 0; each < list.count(); ++each) {
            EXPECT_FALSE(list.RowText(each).isEmpty());
        }
        ran = true;
        dialog->findChild<QPushButton*>(QStringLiteral("2"))->click();
    });
    Command(32775);
    EXPECT_TRUE(ran);
}

// The card cage dialog renames a receiver of a TRI and, by giving its
// partner's slot another type, ends its pairing; then the TRI's sheet, opened
// from the dialog, takes edits that a card switch answered "No" drops: the
// card's settings, comments and card data come back from the editor's map,
// but the receiver's new name and the ended pairing stay.
TEST_F(MainFrameTest, ANoOnACardSwitchKeepsTheNamesAndPairingOfTheCageDialog) {
    ASSERT_TRUE(StartEditor());
    m_dialogs->realCardCage = true;
    m_dialogs->realCardSheets = true;
    CQelMap& editor = m_app->Data().m_map;
    // The sample's one cage mixes radio and telephone cards: a second cage.
    editor.m_qelInfo.m_wCageCount = 2;
    const auto addTri = [&editor](const std::string& name, uint16_t slot, const std::string& partner) {
        auto tri = std::make_unique<CTriInfo>();
        tri->m_card.m_wCage = 1;
        tri->m_card.m_wSlot = slot;
        tri->SetLineName(name, 1);
        tri->SetLineName(name + "B", 2);
        tri->SetLineName(name + "C", 3);
        tri->SetBackupName(partner);
        tri->GetRcvrData(1)->m_nCallLightDelay = 3;
        tri->SetLineComment("as saved", 1);
        tri->SetLineComment("second as saved", 2);
        editor.SetCard(name, std::move(tri));
    };
    addTri("TRIA", 0, "TRIP");
    addTri("TRIP", 1, "TRIA");
    addTri("TRIZ", 2, "");
    const auto leave = [](QWidget* control) {
        QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(control, &event);
    };
    bool ran = false;
    QTimer::singleShot(0, [this, &ran, &leave] {
        auto* dialog = dynamic_cast<CCardCageDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        CCardCageListBox& list = *dialog->List();
        const auto rowAt = [&list](int slot, int section) {
            for (int row = 0; row < list.count(); ++row) {
                const CCageListItem& item = *list.Item(row);
                if (item.m_pCard->m_card.m_wCage == 1 && item.m_pCard->m_card.m_wSlot == slot &&
                    item.m_nSection == section) {
                    return row;
                }
            }
            return -1;
        };
        // The partner's slot becomes an empty one; the TRI's second receiver
        // gets a new name.
        list.setCurrentRow(rowAt(1, 1));
        auto* type = dialog->findChild<QComboBox*>(QStringLiteral("355"));
        type->setCurrentIndex(type->findText(QStringLiteral("None")));
        list.setCurrentRow(rowAt(0, 1));
        auto* second = dialog->findChild<QLineEdit*>(QStringLiteral("560"));
        second->setText(QStringLiteral("TRIA2"));
        leave(second);
        list.setCurrentRow(rowAt(0, 1));
        auto* opened = dynamic_cast<CTriInfo*>(list.Item(list.currentRow())->m_pCard);
        ASSERT_NE(opened, nullptr);
        ASSERT_EQ(opened->GetLineName(2), "TRIA2");
        ASSERT_EQ(opened->GetBackupName(), "");

        WhenModal<CTriSetupSheet>([this, opened](CTriSetupSheet* sheet) {
            ASSERT_NE(sheet, nullptr);
            ASSERT_EQ(sheet->GetCard(), opened);
            // Leaving a page takes its values into the card.
            auto* comment = sheet->GetPage(0)->findChild<QLineEdit*>(QStringLiteral("379"));
            comment->setText(QStringLiteral("edited"));
            emit comment->textEdited(comment->text());
            ASSERT_TRUE(sheet->SetActivePage(2));
            auto* delay = sheet->GetPage(2)->findChild<QLineEdit*>(QStringLiteral("298"));
            delay->setText(QStringLiteral("9"));
            emit delay->textEdited(delay->text());
            ASSERT_TRUE(sheet->SetActivePage(0));
            ASSERT_EQ(opened->GetRcvrData(1)->m_nCallLightDelay, 9);
            ASSERT_EQ(opened->GetLineComment(1), "edited");
            opened->SetLineComment("second edited", 2);

            auto* names = sheet->GetPage(0)->findChild<QComboBox*>(QStringLiteral("610"));
            const int other = names->findText(QStringLiteral("TRIZ"));
            ASSERT_GE(other, 0);
            names->setCurrentIndex(other);
            m_boxes->SetNextAnswer(IDNO);
            emit names->activated(other);
            EXPECT_EQ(sheet->CardName(), "TRIZ");
            // Settings, comments and card data as the editor's map has them.
            EXPECT_EQ(opened->GetRcvrData(1)->m_nCallLightDelay, 3);
            EXPECT_EQ(opened->GetLineComment(1), "as saved");
            EXPECT_EQ(opened->m_strComment, "as saved");
            EXPECT_EQ(opened->GetLineComment(2), "second as saved");
            EXPECT_EQ(opened->GetCardType(), kCardTypeTri);
            EXPECT_EQ(opened->m_card.m_wCage, 1);
            EXPECT_EQ(opened->m_card.m_wSlot, 0);
            // Names and pairing as the card cage dialog left them.
            EXPECT_EQ(opened->GetLineName(1), "TRIA");
            EXPECT_EQ(opened->GetLineName(2), "TRIA2");
            EXPECT_EQ(opened->GetLineName(3), "TRIAC");
            EXPECT_EQ(opened->GetBackupName(), "");
            EXPECT_EQ(opened->HasBackup(), 0);
            EXPECT_EQ(sheet->WorkMap().FindCard("TRIA2"), opened);
            sheet->CancelButton()->click();
        });
        emit list.itemDoubleClicked(list.currentItem());
        QCoreApplication::sendPostedEvents();
        ran = true;
        dialog->findChild<QPushButton*>(QStringLiteral("2"))->click();
    });
    Command(32775);
    EXPECT_TRUE(ran);
}

// The Transmit Receive command runs the real sheet on a working copy: OK
// saves its edit into the editor's map and the file, Cancel leaves both.
TEST_F(MainFrameTest, TheTrcSheetSavesThroughItsCommand) {
    ASSERT_TRUE(StartEditor());
    m_dialogs->realCardSheets = true;
    auto trc = NewCardDef(kCardTypeTrc);
    trc->m_card.m_wSlot = 5;
    m_app->Data().m_map.SetCard("SHEETTRC", std::move(trc));
    const auto inSheet = [](const char* delay, bool ok) {
        QTimer::singleShot(0, [delay, ok] {
            auto* sheet = dynamic_cast<CTrcSetupSheet*>(QApplication::activeModalWidget());
            ASSERT_NE(sheet, nullptr);
            auto* names = sheet->GetPage(0)->findChild<QComboBox*>(QStringLiteral("610"));
            const int index = names->findText(QStringLiteral("SHEETTRC"));
            ASSERT_GE(index, 0);
            names->setCurrentIndex(index);
            emit names->activated(index);
            ASSERT_TRUE(sheet->SetActivePage(3));
            sheet->GetPage(3)
                ->findChild<QLineEdit*>(QStringLiteral("298"))
                ->setText(QString::fromLatin1(delay));
            (ok ? sheet->OkButton() : sheet->CancelButton())->click();
        });
    };
    const auto delayIn = [](const CQelMap& map) {
        return dynamic_cast<const CTrcInfo*>(map.m_qelInfo.LookupCard("SHEETTRC"))->m_nCallLightDelay;
    };
    inSheet("7", true);
    Command(32777);
    EXPECT_EQ(delayIn(m_app->Data().m_map), 7);
    CQelMap reread;
    ASSERT_TRUE(reread.Load(CQelMap::SystemMapPath()));
    EXPECT_EQ(delayIn(reread), 7);
    const std::vector<uint8_t> saved = MapBytes();
    inSheet("9", false);
    Command(32777);
    EXPECT_EQ(delayIn(m_app->Data().m_map), 7);
    EXPECT_EQ(MapBytes(), saved);
}

// "TRI-EFJ" runs its sheet on a working copy: values the pages took before
// Cancel reach neither the editor's map nor the file; OK saves them.
TEST_F(MainFrameTest, TheTriEfjSheetCancelledFromTheMenuLeavesTheMapAlone) {
    ASSERT_TRUE(StartEditor());
    m_dialogs->realCardSheets = true;
    auto efj = NewCardDef(kCardTypeTriEfj);
    efj->m_card.m_wSlot = 6;
    m_app->Data().m_map.SetCard("SHEETEFJ", std::move(efj));
    ASSERT_TRUE(m_app->Data().m_map.Save(CQelMap::SystemMapPath()));
    const std::vector<uint8_t> before = MapBytes();
    const auto inSheet = [](const char* level, bool ok) {
        QTimer::singleShot(0, [level, ok] {
            auto* sheet = dynamic_cast<CTriEfjSetupSheet*>(QApplication::activeModalWidget());
            ASSERT_NE(sheet, nullptr);
            ASSERT_TRUE(sheet->SetActivePage(1));
            sheet->GetPage(1)
                ->findChild<QLineEdit*>(QStringLiteral("738"))
                ->setText(QString::fromLatin1(level));
            // Leaving the page takes its values into the map the sheet edits.
            ASSERT_TRUE(sheet->SetActivePage(0));
            (ok ? sheet->OkButton() : sheet->CancelButton())->click();
        });
    };
    const auto levelIn = [](const CQelMap& map) {
        return dynamic_cast<const CTriEfjInfo*>(map.m_qelInfo.LookupCard("SHEETEFJ"))->m_fTransmitLevel;
    };
    inSheet("-7", false);
    Command(32813);
    EXPECT_EQ(levelIn(m_app->Data().m_map), 0.0F);
    EXPECT_EQ(MapBytes(), before);
    inSheet("-7", true);
    Command(32813);
    EXPECT_EQ(levelIn(m_app->Data().m_map), -7.0F);
    CQelMap reread;
    ASSERT_TRUE(reread.Load(CQelMap::SystemMapPath()));
    EXPECT_EQ(levelIn(reread), -7.0F);
}

TEST_F(MainFrameTest, UnreadableSystemMapIsReportedOnceAndKeptAsideByTheFirstSave) {
    const fs::path map = CQelMap::SystemMapPath();
    const std::vector<uint8_t> damaged{1, 2, 3};
    ASSERT_TRUE(SaveFileAtomically(map, damaged));
    m_boxes->SetNextAnswer(IDOK);
    ASSERT_TRUE(StartEditor());
    ASSERT_EQ(m_boxes->Asked().size(), 1U);
    EXPECT_NE(m_boxes->Asked()[0].text.find("could not be read"), std::string::npos);
    m_dialogs->cardSheet = [](uint32_t, CQelMap&) { return IDOK; };
    Command(32776);
    std::vector<uint8_t> kept;
    ASSERT_TRUE(ReadWholeFile(fs::path(map.string() + ".unreadable"), kept));
    EXPECT_EQ(kept, damaged);
    EXPECT_EQ(m_boxes->Asked().size(), 1U);
}

TEST_F(MainFrameTest, FullScreenHidesTheBarsAndGivesBackOnlyThoseItHid) {
    ASSERT_TRUE(StartEditor());
    CMainFrame& frame = m_app->Frame();
    QToolBar* toolBar = frame.findChild<QToolBar*>(QStringLiteral("59392"));
    ASSERT_NE(toolBar, nullptr);
    Command(59393);  // the status bar hidden before
    EXPECT_FALSE(frame.statusBar()->isVisible());
    Command(32791);
    EXPECT_EQ(frame.m_bFullScreen, 1);
    EXPECT_FALSE(toolBar->isVisible());
    EXPECT_FALSE(frame.CurrentMenuBar()->isVisible());
    EXPECT_TRUE(frame.ToolBox()->isVisible());
    Command(32791);
    EXPECT_EQ(frame.m_bFullScreen, 0);
    EXPECT_TRUE(toolBar->isVisible());
    EXPECT_FALSE(frame.statusBar()->isVisible());
    EXPECT_TRUE(frame.CurrentMenuBar()->isVisible());
    EXPECT_TRUE(frame.ToolBox()->isVisible());
}

TEST_F(MainFrameTest, TrunkingItemsFollowTheFlag) {
    ASSERT_TRUE(StartEditor());
    CMainFrame& frame = m_app->Frame();
    const auto inThirdMenu = [&frame](uint32_t id) {
        const QList<QAction*> tops = frame.CurrentMenuBar()->actions();
        return tops.size() >= 3 && tops[2]->menu()->actions().contains(frame.Action(id));
    };
    EXPECT_FALSE(inThirdMenu(32813));
    m_app->Data().m_map.m_qelInfo.m_nEfjEnabled = 1;
    Command(32816);
    EXPECT_TRUE(inThirdMenu(32813));
    EXPECT_TRUE(inThirdMenu(32814));
    EXPECT_EQ(frame.CurrentMenuBar()->actions()[2]->menu()->actions().indexOf(frame.Action(32813)), 7);
    Command(32815);
    EXPECT_FALSE(inThirdMenu(32813));
    EXPECT_FALSE(inThirdMenu(32814));
}

// "Trunking" (32812) opens the trunking switch: "Enable" sets the flag in
// the map and its file and brings the trunking card items into the menu.
TEST_F(MainFrameTest, TrunkingCommandEnablesTheTrunkingKeys) {
    ASSERT_TRUE(StartEditor());
    CMainFrame& frame = m_app->Frame();
    EXPECT_TRUE(frame.Action(32812)->isEnabled());
    QTimer::singleShot(0, [] {
        auto* dialog = dynamic_cast<CTrunkingSetupDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* setup = dialog->findChild<QPushButton*>(QStringLiteral("708"));
        EXPECT_FALSE(setup->isEnabled());
        dialog->findChild<QCheckBox*>(QStringLiteral("707"))->click();
        EXPECT_TRUE(setup->isEnabled());
        dialog->accept();
    });
    Command(32812);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_app->Data().m_map.m_qelInfo.m_nEfjEnabled, 1);
    CQelMap reread;
    ASSERT_TRUE(reread.Load(CQelMap::SystemMapPath()));
    EXPECT_EQ(reread.m_qelInfo.m_nEfjEnabled, 1);
    const QList<QAction*> tops = frame.CurrentMenuBar()->actions();
    EXPECT_TRUE(tops[2]->menu()->actions().contains(frame.Action(32813)));
}

// Save and Save As write through a temporary file: a write that fails
// keeps the old file whole and says so.
TEST_F(MainFrameTest, FailedSaveKeepsTheOldFileAndSaysSo) {
    ASSERT_TRUE(StartEditor());
    CKelvowinDoc* doc = OpenSampleScreen("TOOLS");
    ASSERT_NE(doc, nullptr);
    const fs::path path = SampleScreenPath("TOOLS");
    std::vector<uint8_t> before;
    ASSERT_TRUE(ReadWholeFile(path, before));
    doc->Keys().clear();
    doc->SetModifiedFlag();
    // The temporary file goes missing before it can take the old one's place.
    SetSaveBeforeRenameHook([](const fs::path& temp) { fs::remove(temp); });
    m_boxes->SetNextAnswer(IDOK);
    m_boxes->SetNextAnswer(IDOK);
    const bool saved = doc->OnFileSave();
    m_dialogs->saveFiles.push_back(path);
    const bool savedAs = doc->SaveScreenAs();
    SetSaveBeforeRenameHook(nullptr);
    EXPECT_FALSE(saved);
    EXPECT_FALSE(savedAs);
    std::vector<uint8_t> after;
    ASSERT_TRUE(ReadWholeFile(path, after));
    EXPECT_EQ(after, before);
    ASSERT_EQ(m_boxes->Asked().size(), 2U);
    EXPECT_NE(m_boxes->Asked()[0].text.find("keeps its previous contents"), std::string::npos);
    EXPECT_TRUE(doc->IsModified());
}

// The accelerators that are also the underlined letters of the menu bar's
// items (E&xit, &Run Mode, &File) reach their commands, with the menu bar
// shown or hidden (full screen).
TEST_F(MainFrameTest, AltAcceleratorsReachTheirCommandsBeforeTheMenuBarLetters) {
    ASSERT_TRUE(StartEditor());
    ASSERT_NE(OpenSampleScreen("DISPATCH"), nullptr);
    CMainFrame& frame = m_app->Frame();
    frame.show();
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    const auto press = [&frame](Qt::Key key) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr && focus->window() == &frame ? focus : &frame, key, Qt::AltModifier);
    };
    const struct Case {
        Qt::Key key;
        const char* question;  // null: full screen flips
    } cases[] = {
        {Qt::Key_X, "Exit to Windows?"},
        {Qt::Key_R, "Proceed to Run Mode?"},
        {Qt::Key_F, nullptr},
    };
    for (const bool fullScreen : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(fullScreen ? "full screen, " : "") + "Alt+" + char(c.key));
            const size_t asked = m_boxes->Asked().size();
            if (c.question != nullptr) {
                m_boxes->SetNextAnswer(IDNO);
                press(c.key);
                ASSERT_EQ(m_boxes->Asked().size(), asked + 1);
                EXPECT_EQ(m_boxes->Asked().back().text, c.question);
            } else {
                press(c.key);
                EXPECT_NE(frame.IsFullScreen(), fullScreen);
                press(c.key);
                EXPECT_EQ(frame.IsFullScreen(), fullScreen);
            }
        }
        frame.OnFullScreen();
    }
    EXPECT_EQ(m_boxes->PendingAnswers(), 0U);
}

// A restore from an archive that is damaged, or holds what no configuration
// does, says so; only an archive that cannot be opened at all is blamed on
// the disk. Neither changes GROUPS.
TEST_F(MainFrameTest, RestoreNamesADamagedArchiveAndBlamesTheDiskOnlyWhenItCannotBeRead) {
    ASSERT_TRUE(StartEditor());
    const fs::path groups = SampleGroupsFolder(Root());
    const fs::path out = Root() / "backups";
    fs::create_directories(out);
    const fs::path backup = out / "good.zip";
    ASSERT_EQ(ZipConfig(backup), kZipOk);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(backup, bytes));
    bytes[bytes.size() / 4] ^= 0x55;
    ASSERT_TRUE(SaveFileAtomically(out / "flipped.zip", bytes));
    const std::string text = "not an archive";
    ASSERT_TRUE(SaveFileAtomically(out / "text.zip", std::vector<uint8_t>(text.begin(), text.end())));
    // A member renamed to no configuration file, in both of its headers.
    ASSERT_TRUE(ReadWholeFile(backup, bytes));
    std::string renamed(bytes.begin(), bytes.end());
    for (size_t at = renamed.find("GROUPS.DAT"); at != std::string::npos; at = renamed.find("GROUPS.DAT")) {
        renamed.replace(at, 10, "GROUPS.TXT");
    }
    ASSERT_TRUE(
        SaveFileAtomically(out / "renamed.zip", std::vector<uint8_t>(renamed.begin(), renamed.end())));
    const std::string disk =
        "Error unzipping program mode files. If restoring from floppy disk, make sure that the disk is "
        "inserted into the drive and try again.";
    const std::string damaged = " is damaged: a file in it cannot be read whole.\nNothing was restored.";
    const std::string refused =
        " cannot be restored: \"vexl/groups/GROUPS.TXT\" is not a configuration file below the groups "
        "folder.\nNothing was restored.";
    const struct Case {
        const char* archive;
        const std::string* says;  // after the archive's name; null: the disk is blamed
    } cases[] = {{"missing.zip", nullptr},
                 {"text.zip", &damaged},
                 {"flipped.zip", &damaged},
                 {"renamed.zip", &refused}};
    const auto before = FolderBytes(groups);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.archive);
        m_dialogs->zipTarget = out / c.archive;
        m_boxes->SetNextAnswer(IDOK);
        Command(32811);
        ASSERT_FALSE(m_boxes->Asked().empty());
        const std::string said = m_boxes->Asked().back().text;
        if (c.says != nullptr) {
            EXPECT_EQ(said, "The archive " + (out / c.archive).string() + *c.says);
        } else {
            EXPECT_EQ(said, disk);
        }
        EXPECT_EQ(FolderBytes(groups), before);
    }
    // The good archive restores without a word.
    const size_t asked = m_boxes->Asked().size();
    m_dialogs->zipTarget = backup;
    Command(32811);
    EXPECT_EQ(m_boxes->Asked().size(), asked);
    EXPECT_EQ(FolderBytes(groups), before);
}

}  // namespace
