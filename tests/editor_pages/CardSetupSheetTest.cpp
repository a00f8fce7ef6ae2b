// The base of the card setup sheets, through a small TRC sheet of one page:
// choosing the card, pairing with a partner, a switch with unsaved edits,
// and the save of the working map.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "editor/pages/cards/CCardSetupPage.h"
#include "editor/pages/cards/CCardSetupSheet.h"
#include "editor/pages/cards/CCopySettingsDialog.h"
#include "editor/pages/function/FunctionPageUtils.h"
#include "model/cards/CQplInfo.h"
#include "model/cards/CQtiInfo.h"
#include "model/cards/CTrcInfo.h"
#include "model/cards/CTriInfo.h"
#include "platform/FileSystem.h"
#include "tests/editor_pages/CardSheetFixture.h"
#include "tests/editor_pages/PagesFixture.h"
#include "tests/support/CClockGuard.h"

namespace {

namespace fs = std::filesystem;

// A failed read marks the test as failed but does not stop it, since ASSERT_TRUE cannot be used in
// a function that returns a value.
std::vector<uint8_t> Bytes(const fs::path& path) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(ReadWholeFile(path, bytes)) << path;
    return bytes;
}

// The clock is held at this time, so stamps can be compared exactly: after AdvanceTime(60) a new
// stamp is kNow + 60.
constexpr int64_t kNow = 1772600767;
// This id must differ from those of the shared rows, such as 374, 604, 610 and 627, because the
// tests find controls by id.
constexpr int kPatchId = 700;

// Built on the first call and kept until the program ends, so the reference stays valid for every
// sheet. The rows are the shared ones of the card pages plus one integer edit of the test's own.
const CPageTable& TrcTable() {
    static const CPageTable table = [] {
        CPageTable t{900, "Test", CCardSetupPage::SharedRows("Redundant TRC", true)};
        CPageRow patch = page_rows::MakeRow(kPatchId, ERowKind::intEdit, "Radio Patch");
        patch.field = CFieldBinding::Of<CTrcInfo, int32_t>(&CTrcInfo::m_nRadioPatch, CTrcInfo::Fields());
        // Patch numbers that the tests type or expect to be saved have to lie within 0 to 9, or
        // the page would refuse them.
        t.rows.push_back(patch.Range(0, 9));
        return t;
    }();
    return table;
}

class CTestTrcSheet : public CCardSetupSheet {
public:
    // The page is a member and so is built after the base class; it can be added only in the
    // constructor's body. The template card supplies the values shown when the map has no TRC
    // card.
    CTestTrcSheet(CQelMap& editorMap, const CCardSheetRequest& request)
        : CCardSetupSheet(QStringLiteral("Test TRC"), nullptr, editorMap, request), m_page(TrcTable()) {
        AddPage(&m_page);
        SetTemplateCard(std::make_unique<CTrcInfo>());
    }
    CCardSetupPage m_page;
};

class CardSetupSheetTest : public CPagesTest {
protected:
    // Only the folder is made. The map file itself must not exist yet, as some tests check that
    // nothing has been written.
    CardSetupSheetTest() { fs::create_directories(CQelMap::SystemMapPath().parent_path()); }

    // The card is added to the editor's map, and the pointer returned leads there, so values set
    // through it reach the sheet only if Open comes later. The backup name is set on this card
    // alone; a real pair takes two calls that name each other.
    CTrcInfo* Trc(const std::string& name, uint16_t slot, const std::string& backup = "") {
        AddCard(name, kCardTypeTrc, 0, slot);
        auto* card = dynamic_cast<CTrcInfo*>(m_map.m_qelInfo.LookupCard(name));
        card->SetBackupName(backup);
        return card;
    }
    // The sheet on a working copy of the editor's map, shown.
    CTestTrcSheet& Open(const std::string& selected) {
        // The working map is overwritten here while the sheet works on it by pointer. Tests that
        // open a second time therefore reset m_sheet first.
        m_work.CopyFrom(m_map);
        m_sheet = std::make_unique<CTestTrcSheet>(m_map, CCardSheetRequest{&m_work, selected});
        m_sheet->show();
        return *m_sheet;
    }
    CTrcInfo* Work(const std::string& name) const {
        return dynamic_cast<CTrcInfo*>(m_work.m_qelInfo.LookupCard(name));
    }
    template <class W>
    W* Page(int id) const {
        return Control<W>(&m_sheet->m_page, id);
    }
    // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
    // signal is sent by hand. If the text is not in the list, the assertion leaves only this
    // helper and the test goes on.
    void Choose(int id, const QString& text) {
        auto* combo = Page<QComboBox>(id);
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    // setText does not emit textEdited, so without the explicit signal the page would not learn of
    // an edit.
    void Type(int id, const QString& text) {
        auto* edit = Page<QLineEdit>(id);
        edit->setText(text);
        emit edit->textEdited(text);
    }

    CClockGuard m_clock{0, kNow};
    CQelMap m_work;
    // Declared after m_work so that it is destroyed first: the sheet holds a pointer to the
    // working map.
    std::unique_ptr<CTestTrcSheet> m_sheet;
};

TEST_F(CardSetupSheetTest, OpensOnTheFirstCardAndShowsItsValues) {
    Trc("B", 1)->m_nRadioPatch = 4;
    // A is added after B but has the lower name and slot, so the sheet cannot simply be opening on
    // the card added first.
    Trc("A", 0)->m_nRadioPatch = 3;
    Open("");
    EXPECT_EQ(m_sheet->CardName(), "A");
    EXPECT_EQ(Page<QComboBox>(610)->currentText(), QStringLiteral("A"));
    EXPECT_EQ(Page<QLineEdit>(kPatchId)->text(), QStringLiteral("3"));
    EXPECT_EQ(m_sheet->ApplyButton()->text(), QStringLiteral("&Save"));
    EXPECT_TRUE(m_sheet->ApplyButton()->isVisibleTo(m_sheet.get()));
    EXPECT_FALSE(m_sheet->HelpButton()->isVisibleTo(m_sheet.get()));
    // No partner: the partner list and its comment are hidden.
    EXPECT_FALSE(Page<QCheckBox>(374)->isChecked());
    EXPECT_FALSE(Page<QComboBox>(604)->isVisibleTo(&m_sheet->m_page));
    // A card is never offered as its own partner.
    EXPECT_EQ(Page<QComboBox>(604)->findText(QStringLiteral("A")), -1);
    // Of the two TRC cards only B is left to offer.
    EXPECT_EQ(Page<QComboBox>(604)->count(), 1);
}

TEST_F(CardSetupSheetTest, WithoutCardsTheTemplateShowsAndEditsMarkNothing) {
    Open("");
    EXPECT_TRUE(m_sheet->CardName().empty());
    // Compared with a fresh CTrcInfo and not with a fixed number, so the test holds if the default
    // changes.
    EXPECT_EQ(Page<QLineEdit>(kPatchId)->text(), QString::number(CTrcInfo().m_nRadioPatch));
    Type(379, QStringLiteral("note"));
    EXPECT_FALSE(m_sheet->IsAnyPageModified());
}

TEST_F(CardSetupSheetTest, OneSidedPairingIsDissolvedAndMarked) {
    Trc("A", 0, "B");
    Trc("B", 1, "C");
    // B and C name each other, so A's claim on B is one-sided. Opening on A clears and stamps A
    // alone and leaves the pair B and C as it was.
    Trc("C", 2, "B");
    Open("A");
    EXPECT_TRUE(Work("A")->GetBackupName().empty());
    EXPECT_EQ(Work("A")->GetLineTime(0).GetTime(), kNow);
    EXPECT_EQ(Work("B")->GetBackupName(), "C");
    EXPECT_TRUE(m_sheet->m_page.IsMarkedModified());
    EXPECT_FALSE(Page<QCheckBox>(374)->isChecked());
    // A pairing both sides name stands.
    m_sheet.reset();
    // Open copies the editor's map again, where A still names B. That stale claim does not disturb
    // the pair or mark the page when the sheet opens on C.
    Open("C");
    EXPECT_EQ(m_sheet->PartnerName(), "B");
    EXPECT_TRUE(Page<QCheckBox>(374)->isChecked());
    EXPECT_TRUE(Page<QComboBox>(604)->isVisibleTo(&m_sheet->m_page));
    EXPECT_FALSE(m_sheet->m_page.IsMarkedModified());
}

TEST_F(CardSetupSheetTest, PairingWithATakenPartnerFreesItsOldPartner) {
    Trc("A", 0)->m_nRadioPatch = 7;
    Trc("B", 1, "C");
    Trc("C", 2, "B");
    Open("A");
    // Ticking the box only brings up the partner list; the cards are paired when a partner is
    // chosen from it.
    Page<QCheckBox>(374)->click();
    EXPECT_TRUE(Page<QComboBox>(604)->isVisibleTo(&m_sheet->m_page));
    // B leaves C for A, so three cards change: A and B name each other and C ends up with no
    // partner.
    Choose(604, QStringLiteral("B"));
    EXPECT_EQ(Work("A")->GetBackupName(), "B");
    EXPECT_EQ(Work("B")->GetBackupName(), "A");
    EXPECT_TRUE(Work("C")->GetBackupName().empty());
    // The partner takes the card's settings.
    EXPECT_EQ(Work("B")->m_nRadioPatch, 7);
    EXPECT_EQ(m_sheet->GetPartner(), Work("B"));
    EXPECT_TRUE(m_sheet->m_page.IsMarkedModified());

    // Clearing the box parts both and stamps both.
    m_clock.AdvanceTime(60);
    // The clock has moved on by 60 since the pairing, so the stamps below can only come from the
    // parting.
    Page<QCheckBox>(374)->click();
    EXPECT_TRUE(Work("A")->GetBackupName().empty());
    EXPECT_TRUE(Work("B")->GetBackupName().empty());
    EXPECT_EQ(Work("A")->GetLineTime(0).GetTime(), kNow + 60);
    EXPECT_EQ(Work("B")->GetLineTime(0).GetTime(), kNow + 60);
    EXPECT_EQ(m_sheet->GetPartner(), nullptr);
    EXPECT_FALSE(Page<QComboBox>(604)->isVisibleTo(&m_sheet->m_page));
}

TEST_F(CardSetupSheetTest, SwitchingWithUnsavedEditsAsksFirst) {
    Trc("A", 0)->m_nRadioPatch = 1;
    Trc("B", 1)->m_nRadioPatch = 2;
    Open("A");
    Type(kPatchId, QStringLiteral("5"));
    Type(379, QStringLiteral("edited"));
    ASSERT_TRUE(m_sheet->IsAnyPageModified());
    // Cancel: nothing changes, the list shows the card again.
    m_boxes->SetNextAnswer(IDCANCEL);
    // The message box comes up inside this call, so its answer has to be set beforehand.
    Choose(610, QStringLiteral("B"));
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Save the current changes?"});
    EXPECT_EQ(m_sheet->CardName(), "A");
    EXPECT_EQ(Page<QComboBox>(610)->currentText(), QStringLiteral("A"));
    EXPECT_EQ(Page<QLineEdit>(kPatchId)->text(), QStringLiteral("5"));

    // No: the card goes back to the editor's map, the sheet shows B.
    m_sheet->m_page.Exchange(true);
    // Exchange(true) has moved the typed 5 from the edit into the working card. Without that step
    // the card would still hold 1, and the check that "No" restores it would prove nothing.
    ASSERT_EQ(Work("A")->m_nRadioPatch, 5);
    m_boxes->SetNextAnswer(IDNO);
    Choose(610, QStringLiteral("B"));
    // Empties the record of messages, so that a later check sees only its own.
    TakeMessages();
    EXPECT_EQ(Work("A")->m_nRadioPatch, 1);
    EXPECT_TRUE(Work("A")->m_strComment.empty());
    EXPECT_EQ(m_sheet->CardName(), "B");
    EXPECT_EQ(Page<QLineEdit>(kPatchId)->text(), QStringLiteral("2"));
    EXPECT_FALSE(m_sheet->IsAnyPageModified());
    EXPECT_FALSE(fs::exists(CQelMap::SystemMapPath()));

    // Yes: saved first.
    Type(kPatchId, QStringLiteral("6"));
    m_boxes->SetNextAnswer(IDYES);
    Choose(610, QStringLiteral("A"));
    TakeMessages();
    CQelMap saved;
    // The sheet already shows A by now, so B's 6 is read from the file to prove that it was saved
    // before the switch.
    ASSERT_TRUE(saved.Load(CQelMap::SystemMapPath()));
    EXPECT_EQ(dynamic_cast<CTrcInfo*>(saved.m_qelInfo.LookupCard("B"))->m_nRadioPatch, 6);
    EXPECT_EQ(m_sheet->CardName(), "A");
}

// A sheet opened on the editor's own map (as the EFJ sheets are from the
// menu) has no other copy of the card to go back to: "No" puts back the card
// as the sheet loaded it.
TEST_F(CardSetupSheetTest, NoOnTheEditorsOwnMapPutsBackTheCardAsLoaded) {
    Trc("A", 0)->m_nRadioPatch = 1;
    Trc("B", 1);
    // With a null working map in the request the sheet edits the editor's map directly, as the
    // value 5 found there below confirms.
    m_sheet = std::make_unique<CTestTrcSheet>(m_map, CCardSheetRequest{nullptr, "A"});
    m_sheet->show();
    Type(kPatchId, QStringLiteral("5"));
    m_sheet->m_page.Exchange(true);
    ASSERT_EQ(dynamic_cast<CTrcInfo*>(m_map.m_qelInfo.LookupCard("A"))->m_nRadioPatch, 5);
    m_boxes->SetNextAnswer(IDNO);
    Choose(610, QStringLiteral("B"));
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Save the current changes?"});
    EXPECT_EQ(dynamic_cast<CTrcInfo*>(m_map.m_qelInfo.LookupCard("A"))->m_nRadioPatch, 1);
    EXPECT_EQ(m_sheet->CardName(), "B");
}

// A value the page refuses keeps the card unsaved, whether the sheet is left
// for another card ("Yes, save") or for the copy dialog: the refusal is told,
// nothing is written, no copy dialog opens, and the edits stay.
TEST_F(CardSetupSheetTest, ARefusedValueKeepsTheCardUnsaved) {
    Trc("A", 0)->m_nRadioPatch = 1;
    Trc("B", 1);
    Open("A");
    Type(379, QStringLiteral("kept"));
    Type(kPatchId, QStringLiteral("abc"));
    m_boxes->SetNextAnswer(IDYES);
    // Two boxes come up in turn: the question about saving, answered with "Yes", and then the
    // refusal of "abc".
    AnswerOk();
    Choose(610, QStringLiteral("B"));
    EXPECT_EQ(TakeMessages(),
              (std::vector<std::string>{"Save the current changes?", "Please enter an integer."}));
    EXPECT_EQ(m_sheet->CardName(), "A");
    EXPECT_EQ(Page<QComboBox>(610)->currentText(), QStringLiteral("A"));
    EXPECT_EQ(Page<QLineEdit>(kPatchId)->text(), QStringLiteral("abc"));
    EXPECT_TRUE(m_sheet->IsAnyPageModified());
    EXPECT_FALSE(fs::exists(CQelMap::SystemMapPath()));

    bool copyOpened = false;
    // A modal dialog would block the click below until it is closed. The timer fires inside the
    // dialog's own event loop, notes that it opened and closes it; with no dialog up the cast
    // gives null and the flag stays false.
    QTimer::singleShot(0, [&copyOpened] {
        if (auto* dialog = dynamic_cast<CCopySettingsDialog*>(QApplication::activeModalWidget())) {
            copyOpened = true;
            dialog->reject();
        }
    });
    AnswerOk();
    Page<QPushButton>(627)->click();
    QCoreApplication::sendPostedEvents();
    // With no dialog to run the timer, it is still pending. It has to fire here, because its
    // lambda refers to the local copyOpened.
    QCoreApplication::processEvents();
    EXPECT_FALSE(copyOpened);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Please enter an integer."});
    EXPECT_TRUE(m_sheet->IsAnyPageModified());
    EXPECT_TRUE(m_sheet->m_page.m_bModified);
    EXPECT_EQ(Work("A")->m_nRadioPatch, 1);
}

// A card the editor's map lacks (new in the card cage dialog) goes back to
// how the sheet loaded it.
TEST_F(CardSetupSheetTest, NoRestoresANewCardAsLoaded) {
    Trc("B", 1);
    // Used only to fill the working map from the editor's. The sheet is dropped again before NEW
    // is added to the working map.
    Open("B");
    m_sheet.reset();
    auto fresh = std::make_unique<CTrcInfo>();
    fresh->m_card.m_wSlot = 5;
    fresh->m_nRadioPatch = 2;
    m_work.SetCard("NEW", std::move(fresh));
    // Made directly, because Open would copy the editor's map over the working one and lose NEW.
    m_sheet = std::make_unique<CTestTrcSheet>(m_map, CCardSheetRequest{&m_work, "NEW"});
    m_sheet->show();
    Type(kPatchId, QStringLiteral("8"));
    m_sheet->m_page.Exchange(true);
    m_boxes->SetNextAnswer(IDNO);
    Choose(610, QStringLiteral("B"));
    TakeMessages();
    // The edit had put 8 into the card; 2 is the value it held when the sheet was made.
    EXPECT_EQ(Work("NEW")->m_nRadioPatch, 2);
}

TEST_F(CardSetupSheetTest, SaveWritesTheWorkingMapAndAFailureIsToldOncePerClick) {
    Trc("A", 0);
    Trc("B", 1);
    Open("A");
    Type(kPatchId, QStringLiteral("4"));
    m_sheet->ApplyButton()->click();
    CQelMap saved;
    ASSERT_TRUE(saved.Load(CQelMap::SystemMapPath()));
    EXPECT_EQ(dynamic_cast<CTrcInfo*>(saved.m_qelInfo.LookupCard("A"))->m_nRadioPatch, 4);
    EXPECT_EQ(saved.m_qelInfo.LookupCard("A")->GetLineTime(0).GetTime(), kNow);
    EXPECT_FALSE(m_sheet->IsAnyPageModified());
    EXPECT_TRUE(TakeMessages().empty());
    // The editor's map is the caller's to update.
    EXPECT_NE(dynamic_cast<CTrcInfo*>(m_map.m_qelInfo.LookupCard("A"))->m_nRadioPatch, 4);

    // QELMAP.DAT cannot be written: a folder stands in its place.
    fs::remove(CQelMap::SystemMapPath());
    // The map's own path becomes a folder with something in it, which can neither be opened as a
    // file nor be deleted by a plain remove.
    fs::create_directories(CQelMap::SystemMapPath() / "x");
    Type(kPatchId, QStringLiteral("5"));
    m_boxes->SetNextAnswer(IDOK);
    m_sheet->ApplyButton()->click();
    const std::vector<std::string> told = TakeMessages();
    ASSERT_EQ(told.size(), 1U);
    // A result of 0 from rfind with start 0 means that the message begins with this text; whatever
    // follows is not compared.
    EXPECT_EQ(told[0].rfind("The system map could not be written to ", 0), 0U);
    EXPECT_TRUE(m_sheet->IsAnyPageModified());
    // OK: told once, and the sheet stays open with its edits.
    m_boxes->SetNextAnswer(IDOK);
    m_sheet->OkButton()->click();
    // OK also tries to save, yet the failure may give one message only, not one for the save and
    // another for the closing.
    EXPECT_EQ(TakeMessages().size(), 1U);
    EXPECT_TRUE(m_sheet->isVisible());
    EXPECT_TRUE(m_sheet->IsAnyPageModified());
}

TEST_F(CardSetupSheetTest, UneditedOkSavesTheMapByteIdentical) {
    Trc("A", 0, "B");
    // The two cards name each other, since a one-sided pairing would be dissolved on opening and
    // change the saved bytes.
    Trc("B", 1, "A");
    m_work.CopyFrom(m_map);
    m_work.m_qelInfo.LookupCard("A")->SetLineTime(CTime(kNow), 0);
    // The reference file is written from the working map before a sheet exists. Open is not used
    // afterwards, as it would copy the editor's map again and drop the stamp just set on A.
    ASSERT_TRUE(m_work.Save(m_root.Path() / "before.dat"));
    m_sheet = std::make_unique<CTestTrcSheet>(m_map, CCardSheetRequest{&m_work, "A"});
    m_sheet->show();
    m_sheet->OkButton()->click();
    EXPECT_FALSE(m_sheet->isVisible());
    EXPECT_EQ(Bytes(m_root.Path() / "before.dat"), Bytes(CQelMap::SystemMapPath()));
}

TEST_F(CardSetupSheetTest, CopyPasteKeepsTheDestinationsPlace) {
    Trc("A", 0)->m_nRadioPatch = 3;
    Trc("B", 9);
    Open("B");
    // Has to come before the click, which does not return until the dialog is closed. In the
    // sorted lists row 0 is A and row 1 is B.
    CopyOnNextDialog(0, 1);
    Page<QPushButton>(627)->click();
    EXPECT_EQ(Work("B")->m_nRadioPatch, 3);
    // The settings come from A, but B stays in slot 9 and does not take A's slot 0.
    EXPECT_EQ(Work("B")->m_card.m_wSlot, 9);
    EXPECT_EQ(Page<QLineEdit>(kPatchId)->text(), QStringLiteral("3"));
    EXPECT_TRUE(m_sheet->m_page.IsMarkedModified());
}

TEST(CardListFillers, LinesAndSectionsAreListed) {
    CQelMap map;
    auto qpl = std::make_unique<CQplInfo>();
    for (int line = 1; line <= 4; ++line) {
        qpl->SetLineName("Q" + std::to_string(line), line);
    }
    map.SetCard("Q1", std::move(qpl));
    auto qti = std::make_unique<CQtiInfo>();
    qti->SetLineName("T1", 1);
    map.SetCard("T1", std::move(qti));
    QComboBox lines;
    // Without the flag only the four QPL lines are listed; with it the QTI line T1 is found as
    // well.
    FillLineCombo(&lines, map, false);
    EXPECT_EQ(lines.count(), 4);
    FillLineCombo(&lines, map, true);
    EXPECT_GE(lines.findText(QStringLiteral("T1")), 0);
    QListWidget list;
    EXPECT_EQ(FillCardListBox(&list, map, kCardTypeQpl, true), 4);
    // The return value counts the rows added by this call, and the list is not cleared first: four
    // lines and then one card make five rows.
    EXPECT_EQ(FillCardListBox(&list, map, kCardTypeQpl, false), 1);
    EXPECT_EQ(list.count(), 5);
}

}  // namespace
