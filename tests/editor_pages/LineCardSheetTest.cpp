// The QPL and QTI sheets: one line edited at a time, the pairing on the
// "Common" page with the partner taking the card's settings, "Factory" on
// all four lines, and the QTI line's NPDs locked to the system's.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "editor/pages/cards/CCardSetupPage.h"
#include "editor/pages/cards/CQplSetupSheet.h"
#include "editor/pages/cards/CQtiSetupSheet.h"
#include "editor/pages/engine/PageMessages.h"
#include "model/cards/CQplInfo.h"
#include "model/cards/CQtiInfo.h"
#include "tests/editor_pages/CardSheetFixture.h"

namespace line_card_sheet_test {

// The values are page indexes for Show and On, so their order must follow the sheet's own page
// order. The first test checks that order through the captions; the last page, "Help", has no name
// here.
enum EQplPage { kQplPage, kQplCommonPage, kQplDialingPage, kQplLevelsPage, kQplMiscPage };
// Here the levels come before the dialing page, the reverse of the QPL sheet: index 2 is the
// levels page here but the dialing page there, so the two enums cannot be swapped.
enum EQtiPage { kQtiPage, kQtiCommonPage, kQtiLevelsPage, kQtiDialingPage, kQtiAliPage, kQtiMiscPage };

// A four-line card named after its first line, its other lines "<name>2"
// to "<name>4".
template <class TCard>
void NameLines(TCard* card, const std::string& name) {
    for (int line = 1; line <= 4; ++line) {
        card->SetLineName(line == 1 ? name : name + std::to_string(line), line);
    }
}

// Shared by both sheets; only the sheet and card types differ. Tests prepare the map through Card
// before Open and read what the sheet has stored through Work after it. The base class depends on
// a template parameter, so its members need "this->" to be found.
template <class TSheet, class TCard>
class CLineSheetTest : public CCardSheetTest<TSheet> {
protected:
    void AddLineCard(const std::string& name, uint16_t slot) {
        this->AddCard(name, TCard().GetCardType(), 1, slot);
        NameLines(this->template Card<TCard>(name), name);
    }
    // A pairing is held on both cards, so the flag and the name are set on each: Pair("A", "B")
    // makes A name B and B name A. Both cards must have been added before.
    void Pair(const std::string& a, const std::string& b) {
        for (const auto& [own, other] : {std::pair{a, b}, std::pair{b, a}}) {
            TCard* card = this->template Card<TCard>(own);
            card->m_nRedundant = 1;
            card->m_strBackupName = other;
        }
    }
    // Hides the base's template so that tests can write Work("A") without repeating the card type.
    TCard* Work(const std::string& name) const { return CCardSheetTest<TSheet>::template Work<TCard>(name); }
    QStringList Captions() const {
        QStringList captions;
        for (int i = 0; i < this->m_sheet->GetPageCount(); ++i) {
            captions << this->m_sheet->GetPage(i)->Caption();
        }
        return captions;
    }
};

using QplSetupSheetTest = CLineSheetTest<CQplSetupSheet, CQplInfo>;
using QtiSetupSheetTest = CLineSheetTest<CQtiSetupSheet, CQtiInfo>;

TEST_F(QplSetupSheetTest, TheLineChosenByNameIsTheOneEdited) {
    AddLineCard("A", 2);
    Card<CQplInfo>("A")->GetLineInfo(3)->m_nDigitDuration = 200;
    Card<CQplInfo>("A")->SetLineComment("third", 3);
    Open("A3");
    EXPECT_EQ(m_sheet->windowTitle(), QStringLiteral("QPL Setup"));
    EXPECT_EQ(Captions(),
              (QStringList{"QPL", "Common", "Dialing Properties", "Levels", "Miscellaneous", "Help"}));
    EXPECT_EQ(On<QLineEdit>(kQplPage, 379)->text(), QStringLiteral("third"));
    EXPECT_EQ(On<QLineEdit>(kQplDialingPage, 756)->text(), QStringLiteral("200"));
    Type(kQplDialingPage, 755, QStringLiteral("9"));
    Choose(kQplDialingPage, 776, QStringLiteral("Ground Start"));
    // OnKillActive is what stores the page's controls in the line; it returns true when the values
    // are accepted. No OK is needed for Work to show them.
    ASSERT_TRUE(Show(kQplDialingPage)->OnKillActive());
    EXPECT_EQ(Work("A")->GetLineInfo(3)->m_strDialingPrefix, "9");
    EXPECT_EQ(Work("A")->GetLineInfo(3)->m_nStartMethod, 1);
    EXPECT_TRUE(Work("A")->GetLineInfo(1)->m_strDialingPrefix.empty());
    // Storing the page does not clear its modified mark.
    EXPECT_TRUE(dynamic_cast<CCardSetupPage*>(Show(kQplDialingPage))->m_bModified);
    // The new line's defaults: speaker "Aux 10", barge-in and recording on.
    EXPECT_EQ(On<QComboBox>(kQplMiscPage, 407)->currentText(), QStringLiteral("Aux 10"));
    EXPECT_EQ(On<QComboBox>(kQplMiscPage, 835)->currentText(), QStringLiteral("Admin. Sound"));
    EXPECT_TRUE(On<QCheckBox>(kQplMiscPage, 846)->isChecked());
}

TEST_F(QplSetupSheetTest, FramesGroupTheirControls) {
    AddLineCard("A", 2);
    Open("A");
    ExpectFramed(kQplPage, "QPL Phone Line", {610, 379});
    ExpectFramed(kQplPage, "Settings", {627, 628});
    ExpectFramed(kQplCommonPage, "QPL", {610, 643});
    ExpectFramed(kQplCommonPage, "Redundancy", {374, 604, 644});
    // A framed control shows with its page unless the page hides it.
    for (const int id : {610, 643, 374}) {
        // isVisibleTo asks whether the control would show if the page did, so the answer does not
        // depend on the window itself being on screen.
        EXPECT_TRUE(Control<QWidget>(Show(kQplCommonPage), id)->isVisibleTo(Show(kQplCommonPage))) << id;
    }
    // The partner list stays hidden because this card is not paired.
    EXPECT_FALSE(Control<QWidget>(Show(kQplCommonPage), 604)->isVisibleTo(Show(kQplCommonPage)));
}

TEST_F(QtiSetupSheetTest, FramesGroupTheirControls) {
    AddLineCard("T", 2);
    Open("T");
    ExpectFramed(kQtiPage, "QTI Phone Line", {610, 379});
    ExpectFramed(kQtiCommonPage, "QTI", {610, 643});
    ExpectFramed(kQtiAliPage, "NPD Assignments", {803, 804, 805, 806, 807});
}

TEST_F(QplSetupSheetTest, EverySettingOfALineHasAControl) {
    // No card is needed, as only the controls matter. The result lists the indexes of the line's
    // fields that no control edits, so a field added without a control makes the comparison fail.
    Open("");
    // Name, comment (the QPL page's comment edits it) and time stamp.
    EXPECT_EQ(FieldsWithoutControl<CQplLineInfo>(), (std::vector<size_t>{1, 2, 3}));
}

TEST_F(QtiSetupSheetTest, EverySettingOfALineHasAControl) {
    Open("");
    EXPECT_EQ(FieldsWithoutControl<CQtiLineInfo>(), (std::vector<size_t>{1, 2, 3}));
}

TEST_F(QplSetupSheetTest, BoundsAreTakenAndJustOutsideIsRefused) {
    AddLineCard("A", 2);
    Open("A");
    using page_messages::IntegerOutOfRange;
    using page_messages::NumberOutOfRange;
    // Each row gives the page, the control, a text that is accepted, one just outside that is
    // refused, and the message for the refusal. A row tests one end of a range, so control 756 has
    // two: 50 passes and 49 fails, then 1000 passes and 1001 fails. The prefix is bounded by
    // length instead: 15 digits pass, 16 do not.
    const CEditBound bounds[] = {
        {kQplDialingPage, 755, "123456789012345", "1234567890123456", page_messages::TextTooLong(15)},
        {kQplDialingPage, 758, "-35", "-36", NumberOutOfRange(-35, 0)},
        {kQplDialingPage, 756, "50", "49", IntegerOutOfRange(50, 1000)},
        {kQplDialingPage, 756, "1000", "1001", IntegerOutOfRange(50, 1000)},
        {kQplDialingPage, 757, "1000", "1001", IntegerOutOfRange(0, 1000)},
        {kQplDialingPage, 793, "50", "49", IntegerOutOfRange(50, 2000)},
        {kQplDialingPage, 793, "2000", "2001", IntegerOutOfRange(50, 2000)},
        {kQplDialingPage, 794, "5000", "5001", IntegerOutOfRange(0, 5000)},
        {kQplLevelsPage, 762, "-15", "-14", NumberOutOfRange(-45, -15)},
        {kQplLevelsPage, 761, "-45", "-46", NumberOutOfRange(-45, -15)},
        // The label says -10 dBm at most; the card takes up to 10.
        {kQplLevelsPage, 759, "10", "11", NumberOutOfRange(-35, 10)},
        {kQplLevelsPage, 760, "0", "0.5", NumberOutOfRange(-35, 0)},
    };
    ExpectBounds(bounds);
}

TEST_F(QtiSetupSheetTest, BoundsAreTakenAndJustOutsideIsRefused) {
    AddLineCard("T", 2);
    Open("T");
    using page_messages::IntegerOutOfRange;
    using page_messages::NumberOutOfRange;
    // The same controls as on the QPL sheet often have the other end of their range tested here:
    // 757 is tried at 0 and -1, where the QPL rows use 1000 and 1001. The 10.5 for 759 shows that
    // a fraction past the limit is refused too, not rounded down to 10.
    const CEditBound bounds[] = {
        {kQtiLevelsPage, 762, "-45", "-46", NumberOutOfRange(-45, -15)},
        {kQtiLevelsPage, 759, "10", "10.5", NumberOutOfRange(-35, 10)},
        {kQtiLevelsPage, 760, "-35", "-36", NumberOutOfRange(-35, 0)},
        {kQtiLevelsPage, 800, "-15", "-14", NumberOutOfRange(-45, -15)},
        {kQtiDialingPage, 758, "0", "1", NumberOutOfRange(-35, 0)},
        {kQtiDialingPage, 756, "1000", "1001", IntegerOutOfRange(50, 1000)},
        {kQtiDialingPage, 757, "0", "-1", IntegerOutOfRange(0, 1000)},
        {kQtiDialingPage, 793, "2000", "2001", IntegerOutOfRange(50, 2000)},
        {kQtiDialingPage, 794, "0", "-1", IntegerOutOfRange(0, 5000)},
    };
    ExpectBounds(bounds);
}

// A saved line page of a paired QPL gives all four lines to the partner;
// a QTI's partner is left alone.
TEST_F(QplSetupSheetTest, SavingALinePageCopiesEveryLineToThePartner) {
    AddLineCard("A", 2);
    AddLineCard("B", 3);
    Pair("A", "B");
    Card<CQplInfo>("A")->GetLineInfo(2)->m_fReceiveAudioLevel = -3;
    Open("A");
    Type(kQplLevelsPage, 759, QStringLiteral("-5"));
    ASSERT_TRUE(Show(kQplLevelsPage)->OnKillActive());
    EXPECT_EQ(Work("B")->GetLineInfo(1)->m_fReceiveAudioLevel, -5.0F);
    EXPECT_EQ(Work("B")->GetLineInfo(2)->m_fReceiveAudioLevel, -3.0F);
    // Names and comments stay the partner's own.
    EXPECT_EQ(Work("B")->GetLineName(2), "B2");
}

TEST_F(QtiSetupSheetTest, SavingALinePageLeavesThePartnerAlone) {
    AddLineCard("A", 2);
    AddLineCard("B", 3);
    Pair("A", "B");
    Open("A");
    Type(kQtiLevelsPage, 759, QStringLiteral("-5"));
    ASSERT_TRUE(Show(kQtiLevelsPage)->OnKillActive());
    EXPECT_EQ(Work("A")->GetLineInfo(1)->m_fReceiveAudioLevel, -5.0F);
    // Nothing in this test sets B's level, so -19 is what a new line starts with, and the -5 saved
    // in A has not reached it.
    EXPECT_EQ(Work("B")->GetLineInfo(1)->m_fReceiveAudioLevel, -19.0F);
}

// Pairing A with B, which was paired with C, frees C; A and B then name
// each other and B has A's settings. Choosing C instead frees B.
TEST_F(QplSetupSheetTest, PairingTakesThePartnerFromItsOldPartner) {
    AddLineCard("A", 2);
    AddLineCard("B", 3);
    AddLineCard("C", 4);
    Pair("B", "C");
    Card<CQplInfo>("A")->GetLineInfo(4)->m_nDigitDuration = 400;
    Open("A");
    auto* redundant = On<QCheckBox>(kQplCommonPage, 374);
    EXPECT_FALSE(redundant->isChecked());
    auto* partners = On<QComboBox>(kQplCommonPage, 604);
    EXPECT_FALSE(partners->isVisible());
    // QPlainTextEdit gives its own text back with plain "\n" line ends, so the text is read from
    // the windowText property, where "\r\n" follows every name, the last included.
    EXPECT_EQ(On<QPlainTextEdit>(kQplCommonPage, 643)->property("windowText").toString(),
              QStringLiteral("A\r\nA2\r\nA3\r\nA4\r\n"));
    // Ticking the box pairs at once with the first card offered, B, without a choice in the list
    // or a page save; the checks on Work below rely on that.
    redundant->click();
    EXPECT_TRUE(partners->isVisible());
    QStringList offered;
    for (int i = 0; i < partners->count(); ++i) {
        offered << partners->itemText(i);
    }
    // A is not offered to itself, while B is offered although it was paired with C.
    EXPECT_EQ(offered, (QStringList{"B", "C"}));
    EXPECT_EQ(Work("C")->m_nRedundant, 0);
    EXPECT_TRUE(Work("C")->m_strBackupName.empty());
    EXPECT_EQ(Work("A")->m_nRedundant, 1);
    EXPECT_EQ(Work("A")->m_strBackupName, "B");
    EXPECT_EQ(Work("B")->m_nRedundant, 1);
    EXPECT_EQ(Work("B")->m_strBackupName, "A");
    EXPECT_EQ(Work("B")->GetLineInfo(4)->m_nDigitDuration, 400);
    EXPECT_EQ(On<QPlainTextEdit>(kQplCommonPage, 644)->property("windowText").toString(),
              QStringLiteral("B\r\nB2\r\nB3\r\nB4\r\n"));

    // Changing the partner has to clear the old one as well; otherwise B would go on naming A
    // while A names C.
    Choose(kQplCommonPage, 604, QStringLiteral("C"));
    EXPECT_EQ(Work("B")->m_nRedundant, 0);
    EXPECT_TRUE(Work("B")->m_strBackupName.empty());
    EXPECT_EQ(Work("C")->m_strBackupName, "A");
    EXPECT_EQ(Work("A")->m_strBackupName, "C");

    // Clearing the box unpairs both.
    redundant->click();
    EXPECT_FALSE(partners->isVisible());
    for (const char* name : {"A", "C"}) {
        EXPECT_EQ(Work(name)->m_nRedundant, 0) << name;
        EXPECT_TRUE(Work(name)->m_strBackupName.empty()) << name;
    }
}

// A partner name that names the card itself or a card of another type is
// no partner: a save copies nothing, and the card keeps the name and its
// flag (the Common page finds no such entry to pair with).
TEST_F(QplSetupSheetTest, AStrangePartnerNameIsNoPartner) {
    AddLineCard("A", 2);
    AddLineCard("B", 3);
    AddCard("X", kCardTypeTrc, 0, 4);
    // A names itself, and B names X, which exists but is not a QPL card.
    const std::pair<const char*, const char*> strange[] = {{"A", "A"}, {"B", "X"}};
    for (const auto& [name, partner] : strange) {
        Card<CQplInfo>(name)->m_nRedundant = 1;
        Card<CQplInfo>(name)->m_strBackupName = partner;
    }
    for (const auto& [name, partner] : strange) {
        SCOPED_TRACE(name);
        Open(name);
        // Storing a line page is the step that copies to a partner, so it is done here with a
        // changed level to give a wrong copy the chance to happen.
        Type(kQplLevelsPage, 759, QStringLiteral("-5"));
        ASSERT_TRUE(Show(kQplLevelsPage)->OnKillActive());
        EXPECT_EQ(Work(name)->GetLineInfo(1)->m_fReceiveAudioLevel, -5.0F);
        // Showing the Common page must not tidy up the odd name or untick the box: flag and name
        // are expected back unchanged.
        EXPECT_TRUE(On<QCheckBox>(kQplCommonPage, 374)->isChecked());
        EXPECT_EQ(Work(name)->m_strBackupName, partner);
        EXPECT_EQ(Work(name)->m_nRedundant, 1);
        // Ends this sheet before the loop opens the next card's.
        m_sheet->CancelButton()->click();
    }
}

// "Factory" resets all four lines (their names and comments stay) and
// those of the partner.
TEST_F(QplSetupSheetTest, FactoryResetsEveryLineAndThePartner) {
    AddLineCard("A", 2);
    AddLineCard("B", 3);
    Pair("A", "B");
    for (const char* name : {"A", "B"}) {
        for (int line = 1; line <= 4; ++line) {
            // Any value other than the default 150 would do; it makes the reset visible on every
            // line of both cards.
            Card<CQplInfo>(name)->GetLineInfo(line)->m_nDigitDuration = 300;
        }
    }
    Card<CQplInfo>("A")->SetLineComment("kept", 2);
    Open("A");
    // The answer has to be set before the click, because the question is asked and answered while
    // the click is being handled. Cancel must leave both the card and the shown edit at 300.
    m_boxes->SetNextAnswer(IDCANCEL);
    On<QPushButton>(kQplPage, 628)->click();
    EXPECT_EQ(TakeMessages(),
              std::vector<std::string>{"Use default data for all phone lines for this QPL card?"});
    EXPECT_EQ(Work("A")->GetLineInfo(1)->m_nDigitDuration, 300);
    EXPECT_EQ(On<QLineEdit>(kQplDialingPage, 756)->text(), QStringLiteral("300"));
    m_boxes->SetNextAnswer(IDOK);
    On<QPushButton>(kQplPage, 628)->click();
    // The open page is refreshed by the reset itself, without the sheet being reopened.
    EXPECT_EQ(On<QLineEdit>(kQplDialingPage, 756)->text(), QStringLiteral("150"));
    for (const char* name : {"A", "B"}) {
        for (int line = 1; line <= 4; ++line) {
            EXPECT_EQ(Work(name)->GetLineInfo(line)->m_nDigitDuration, 150) << name << line;
        }
        // The reset covers the settings only: line names such as "A3" and "B3" and the pairing
        // itself survive it.
        EXPECT_EQ(Work(name)->GetLineName(3), std::string(name) + "3");
        EXPECT_EQ(Work(name)->m_nRedundant, 1);
    }
    EXPECT_EQ(Work("A")->GetLineComment(2), "kept");
}

TEST_F(QtiSetupSheetTest, FactoryAsksForTheQtiCard) {
    AddLineCard("T", 2);
    Card<CQtiInfo>("T")->GetLineInfo(2)->m_strAliTrunkId = "12";
    Open("T2");
    m_boxes->SetNextAnswer(IDOK);
    On<QPushButton>(kQtiPage, 628)->click();
    EXPECT_EQ(TakeMessages(),
              std::vector<std::string>{"Use default data for all phone lines for this QTI card?"});
    EXPECT_TRUE(Work("T")->GetLineInfo(2)->m_strAliTrunkId.empty());
    EXPECT_TRUE(On<QLineEdit>(kQtiAliPage, 801)->text().isEmpty());
}

// The QTI sheet's card list on "Common" offers every line of each card; the
// QPL sheet's only the cards.
TEST_F(QtiSetupSheetTest, CommonOffersTheLineNamesOfEachCard) {
    AddLineCard("T", 2);
    AddLineCard("U", 3);
    Open("T");
    // Two cards of four lines each make 8 entries.
    EXPECT_EQ(On<QComboBox>(kQtiCommonPage, 610)->count(), 8);
    EXPECT_EQ(On<QComboBox>(kQtiCommonPage, 610)->currentText(), QStringLiteral("T"));
}

TEST_F(QplSetupSheetTest, CommonOffersOnlyTheCards) {
    AddLineCard("A", 2);
    AddLineCard("B", 3);
    // Opened by a line's name, yet the list holds just the two cards, so the entry shown is the
    // card's name "B" and not "B2".
    Open("B2");
    auto* names = On<QComboBox>(kQplCommonPage, 610);
    EXPECT_EQ(names->count(), 2);
    EXPECT_EQ(names->currentText(), QStringLiteral("B"));
}

// "Use System NPD Assignments" shows the system's NPDs and locks them;
// clearing it leaves them editable where they are.
TEST_F(QtiSetupSheetTest, SystemNpdsLockTheLinesNpds) {
    AddLineCard("T", 2);
    m_map.m_qelInfo.m_strNpd = {"111", "222", "333", "444"};
    CQtiLineInfo* line = Card<CQtiInfo>("T")->GetLineInfo(1);
    // A new line uses the system's NPDs, so the flag is cleared first; otherwise the sheet would
    // open locked and not show the line's own "9".
    line->m_nUseSystemNpd = 0;
    line->m_strNpd1 = "9";
    Open("T");
    auto* npd1 = On<QLineEdit>(kQtiAliPage, 804);
    auto* npd4 = On<QLineEdit>(kQtiAliPage, 807);
    EXPECT_EQ(npd1->text(), QStringLiteral("9"));
    EXPECT_FALSE(npd1->isReadOnly());
    On<QCheckBox>(kQtiAliPage, 803)->click();
    EXPECT_EQ(npd1->text(), QStringLiteral("111"));
    EXPECT_EQ(npd4->text(), QStringLiteral("444"));
    EXPECT_TRUE(npd4->isReadOnly());
    // The save writes the system values shown into the line's own fields, so its former "9" is
    // replaced by "111" and not merely hidden.
    ASSERT_TRUE(Show(kQtiAliPage)->OnKillActive());
    EXPECT_EQ(Work("T")->GetLineInfo(1)->m_strNpd1, "111");
    EXPECT_EQ(Work("T")->GetLineInfo(1)->m_nUseSystemNpd, 1);
    On<QCheckBox>(kQtiAliPage, 803)->click();
    EXPECT_FALSE(npd1->isReadOnly());
    // Unticking only unlocks the edits. The "9" does not come back; the system's "111" stays as
    // the starting text.
    EXPECT_EQ(npd1->text(), QStringLiteral("111"));
    // A line that uses them (line 2, as a new line does) opens locked; the
    // ids take digits only.
    m_boxes->SetNextAnswer(IDYES);
    Choose(kQtiAliPage, 610, QStringLiteral("T2"));
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Save the current changes?"});
    EXPECT_TRUE(npd1->isReadOnly());
    auto* trunk = On<QLineEdit>(kQtiAliPage, 801);
    // setText is not held back by a validator as typing is, so the letter does get into the edit;
    // hasAcceptableInput then tells whether the text would pass.
    trunk->setText(QStringLiteral("1A"));
    EXPECT_FALSE(trunk->hasAcceptableInput());
}

TEST_F(QplSetupSheetTest, UneditedOkLeavesTheMapByteIdenticalAndCancelWritesNothing) {
    AddLineCard("A", 2);
    AddLineCard("B", 3);
    // The pair makes this the harder case: an OK without edits must not change the partner's bytes
    // either.
    Pair("A", "B");
    for (const char* name : {"A", "B"}) {
        for (int line = 1; line <= 4; ++line) {
            // Every line of both cards gets the same known time. The stamp is part of a line's
            // data, so an OK that renewed it would break the byte comparison.
            Card<CQplInfo>(name)->SetLineTime(CTime(kNow), line);
        }
    }
    ExpectUneditedOkKeepsTheMap("A");
}

TEST_F(QtiSetupSheetTest, UneditedOkLeavesTheMapByteIdenticalAndCancelWritesNothing) {
    AddLineCard("T", 2);
    for (int line = 1; line <= 4; ++line) {
        // A single card is enough here, as saving a QTI line page does not touch a partner.
        Card<CQtiInfo>("T")->SetLineTime(CTime(kNow), line);
    }
    ExpectUneditedOkKeepsTheMap("T");
}

}  // namespace line_card_sheet_test
