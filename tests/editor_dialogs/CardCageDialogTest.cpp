// The card cage assignment dialog driven by its control ids: the number of
// cages, card types and the cage styles, generated and typed names, comments,
// the rows of the list and their colours, and what it hands to the editor.
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>

#include "editor/pages/cards/CCardSheetRequest.h"
#include "editor/shell/cage/CCardCageDialog.h"
#include "editor/shell/cage/CCardCageListBox.h"
#include "editor/shell/core/CEditorData.h"
#include "editor/shell/core/CEditorDialogs.h"
#include "model/cards/CQplInfo.h"
#include "model/cards/CTrcInfo.h"
#include "model/cards/CTriInfo.h"
#include "platform/FileSystem.h"
#include "tests/editor_dialogs/DialogTestUtil.h"
#include "tests/support/CClockGuard.h"

namespace {

// 2026-03-04 05:06:07 UTC.
constexpr int64_t kNow = 1772600767;

// Takes the place of the editor's real dialogs so that no modal window opens while a test runs.
// Every answer comes at once: the advanced setup is recorded and cancelled, the printer choice
// depends on whether a test has filled in pdf.
class CSheetRecorder : public CEditorDialogs {
public:
    int AdvancedSetup(QWidget*, CQelMap& map, CHintInfo*) override {
        // The id is written here and not received from the caller, so a test on sheets proves that
        // the call came and how often, not which id the dialog had in mind.
        sheets.push_back(32825);
        sheetMap = &map;
        return IDCANCEL;
    }
    // Prints to a PDF file when one is named, else cancels.
    bool ChoosePrinter(QWidget*, QPrinter& printer) override {
        ++printerChoices;
        // An empty path stands for a cancelled choice. The call is counted before this test, so
        // cancelled choices show up in printerChoices too.
        if (pdf.empty()) {
            return false;
        }
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf.string()));
        return true;
    }
    std::vector<uint32_t> sheets;
    // Borrowed from the caller and meant for comparing addresses, to tell the working map from a
    // copy of it.
    CQelMap* sheetMap = nullptr;
    std::filesystem::path pdf;
    int printerChoices = 0;
};

// Holds the map, the recorders and the dialog under test. A test fills m_map first, calls Open and
// then works the controls by id. Places are counted from 0 in the cards and in Place, but from 1
// in Row, Select and the texts the user sees.
class CardCageDialogTest : public CDialogRootTest {
protected:
    // Puts a card of type T into the map at a place counted from 0, so Place(1, 4) is what the
    // dialog shows as cage 2, slot 5. The map owns the card; the pointer returned is only borrowed
    // and ends with the card.
    template <class T>
    T* Place(const std::string& name, uint16_t cage, uint16_t slot) {
        auto card = std::make_unique<T>();
        card->m_card.m_wCage = cage;
        card->m_card.m_wSlot = slot;
        T* held = card.get();
        m_map.SetCard(name, std::move(card));
        return held;
    }

    // Builds the new dialog before the old one is destroyed, so on a second call both exist for a
    // moment on the same map. References taken from the earlier dialog or its list are dead
    // afterwards.
    CCardCageDialog& Open() {
        // Both callbacks add to m_posted, but only the one with a request adds to m_requests. The
        // two lists therefore need not have the same length, and back() of one may belong to an
        // earlier call than back() of the other.
        const CCardCageServices services{&m_dialogs, nullptr, [this](uint32_t id) { m_posted.push_back(id); },
                                         [this](uint32_t id, const CCardSheetRequest& request) {
                                             m_posted.push_back(id);
                                             m_requests.push_back(request);
                                         }};
        m_dialog = std::make_unique<CCardCageDialog>(m_map, services, nullptr);
        return *m_dialog;
    }

    CCardCageListBox& List() { return *m_dialog->List(); }

    // The row of a place's section; fails the test when there is none.
    int Row(int cage, int slot, int section = 0) {
        // Searches the list instead of computing an index, because a card with several receivers
        // takes several rows and shifts those after it. Section 0 is the row of an empty slot or a
        // TRC; the receivers of a TRI count from 1.
        for (int row = 0; row < List().count(); ++row) {
            const CCageListItem* item = List().Item(row);
            if (item->m_pCard->m_card.m_wCage == cage - 1 && item->m_pCard->m_card.m_wSlot == slot - 1 &&
                item->m_nSection == section) {
                return row;
            }
        }
        ADD_FAILURE() << "no row for cage " << cage << " slot " << slot << " section " << section;
        // Gives a usable index even after the failure is recorded, so the caller goes on with row
        // 0 and does not index outside the list.
        return 0;
    }
    void Select(int cage, int slot, int section = 0) { List().setCurrentRow(Row(cage, slot, section)); }
    void ChooseType(const char* text) {
        QComboBox* type = Control<QComboBox>(m_dialog.get(), "355");
        const int index = type->findText(QLatin1String(text));
        // ASSERT leaves only this helper, not the test that called it. Without the check a missing
        // text would give index -1 and clear the combo box.
        ASSERT_GE(index, 0) << text;
        type->setCurrentIndex(index);
    }
    QLineEdit* Edit(const char* id) { return Control<QLineEdit>(m_dialog.get(), id); }
    // Delivers the loss of focus directly to the control, so its handlers have run by the time
    // this returns and the window need not be active. sendEvent does not take over the event,
    // which may thus live on the stack.
    static void Leave(QWidget* control) {
        QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(control, &event);
    }
    // setText emits neither textEdited nor editingFinished, so the loss of focus after it plays
    // the part of the user tabbing out of the field.
    void Type(const char* id, const QString& text) {
        Edit(id)->setText(text);
        Leave(Edit(id));
    }
    // Gives an empty text when no box was shown, so a missing message fails the comparison instead
    // of calling back() on an empty list.
    std::string LastText() const { return m_boxes->Asked().empty() ? "" : m_boxes->Asked().back().text; }

    // Holds the time at kNow, which lets the tests compare stamps and the printed date exactly.
    CClockGuard m_clock{0, kNow};
    CQelMap m_map;
    CSheetRecorder m_dialogs;
    std::vector<uint32_t> m_posted;
    std::vector<CCardSheetRequest> m_requests;
    // Declared last so that it is destroyed first: the dialog refers to m_map and m_dialogs, and
    // its callbacks write to the two vectors above.
    std::unique_ptr<CCardCageDialog> m_dialog;
};

TEST_F(CardCageDialogTest, TotalCagesOutsideOneToSixteenAreRefused) {
    Open();
    // A new map has three cages of 16 slots, and an empty slot takes one row: 48 rows.
    ASSERT_EQ(List().count(), 3 * 16);
    for (const auto& [text, message] :
         {std::pair{"0", "Must have at least 1 cage."}, std::pair{"17", "Must have no more than 16 cages."},
          std::pair{"x", "Must have at least 1 cage."}}) {
        SCOPED_TRACE(text);
        // The answer has to be queued before the edit is left, since the box is shown and answered
        // inside that call.
        m_boxes->SetNextAnswer(IDOK);
        Type("358", QString::fromLatin1(text));
        EXPECT_EQ(LastText(), message);
        EXPECT_EQ(m_boxes->Asked().back().caption, CCardCageDialog::kCaption);
        // After a refusal the edit shows the old count again and the map keeps it. The text "x" is
        // handled like a count below 1.
        EXPECT_EQ(Edit("358")->text(), QStringLiteral("3"));
        EXPECT_EQ(m_map.m_qelInfo.m_wCageCount, 3);
    }
    Type("358", QStringLiteral("16"));
    EXPECT_EQ(List().count(), 16 * 16);
    EXPECT_EQ(m_map.m_qelInfo.m_wCageCount, 16);
}

TEST_F(CardCageDialogTest, FewerCagesAskOnlyWhenAGoingCageHoldsACard) {
    m_map.m_qelInfo.m_wCageCount = 4;
    // Index 1 is cage 2, the last one that stays when the count drops to 2, so this card must not
    // cause a warning.
    Place<CTrcInfo>("KEPT", 1, 4);
    Open();
    Type("358", QStringLiteral("2"));
    EXPECT_TRUE(m_boxes->Asked().empty());
    EXPECT_EQ(List().count(), 2 * 16);

    Type("358", QStringLiteral("4"));
    // The card enters the map while the dialog is already open, so the warning expected below has
    // to come from the map as it is when the count changes, not from what was there on opening.
    // Index 2 is cage 3, the first to go.
    Place<CTrcInfo>("GOING", 2, 0);
    m_boxes->SetNextAnswer(IDCANCEL);
    Type("358", QStringLiteral("2"));
    ASSERT_EQ(m_boxes->Asked().size(), 1U);
    EXPECT_EQ(
        LastText(),
        "Warning:  Some slots in Cage #3 and above had been assigned.  Their assignment information will be "
        "erased.");
    EXPECT_EQ(m_boxes->Asked().back().defaultAnswer, IDCANCEL);
    // Cancel undoes the whole change: the edit goes back to 4 and the card is still there.
    EXPECT_EQ(Edit("358")->text(), QStringLiteral("4"));
    EXPECT_NE(m_map.m_qelInfo.LookupCard("GOING"), nullptr);

    // The same change confirmed erases the card in cage 3 and leaves the one in cage 2 alone.
    m_boxes->SetNextAnswer(IDOK);
    Type("358", QStringLiteral("2"));
    EXPECT_EQ(m_map.m_qelInfo.LookupCard("GOING"), nullptr);
    EXPECT_NE(m_map.m_qelInfo.LookupCard("KEPT"), nullptr);
    EXPECT_EQ(m_map.m_qelInfo.m_wCageCount, 2);
}

TEST_F(CardCageDialogTest, CageStylesKeepRadioAndTelephoneCardsApart) {
    m_map.m_qelInfo.m_nEfjEnabled = 1;
    // One card is enough to settle the style of a cage: the TRC makes cage 1 a radio cage, the QPL
    // makes cage 2 a telephone cage.
    Place<CTrcInfo>("RADIO", 0, 0);
    Place<CQplInfo>("PHONE", 1, 0)->SetLineName("PHONE", 1);
    Open();

    Select(1, 2);
    m_boxes->SetNextAnswer(IDOK);
    ChooseType("QPL");
    EXPECT_EQ(LastText(), "Cannot assign this type of card to a radio style card cage");
    EXPECT_EQ(m_boxes->Asked().back().caption, CCardCageDialog::kAppTitle);
    // A refused type leaves the slot empty; not even a card without a type is made.
    EXPECT_EQ(m_map.FindCardAt(0, 1), nullptr);
    Select(1, 2);
    ChooseType("TRI-EFJ");
    ASSERT_NE(m_map.FindCardAt(0, 1), nullptr);
    EXPECT_EQ(m_map.FindCardAt(0, 1)->GetCardType(), kCardTypeTriEfj);
    // The generated name counts from 1 with two digits for each part, so indexes 0 and 1 give
    // Cage01Slot02.
    EXPECT_EQ(m_map.CardNameAt(0, 1), "Cage01Slot02");

    // The only telephone card of its cage cannot become a radio card; as
    // "None" first it can.
    Select(2, 1, 1);
    m_boxes->SetNextAnswer(IDOK);
    ChooseType("TRC");
    EXPECT_EQ(LastText(), "Cannot assign this card type to a telephone style card cage");
    EXPECT_EQ(m_map.FindCardAt(1, 0)->GetCardType(), kCardTypeQpl);
    ChooseType("None");
    // "None" keeps a card of type 0 in the slot. With that the cage has no telephone card left,
    // and the TRC refused above is accepted.
    EXPECT_EQ(m_map.FindCardAt(1, 0)->GetCardType(), 0);
    ChooseType("TRC");
    EXPECT_EQ(m_map.FindCardAt(1, 0)->GetCardType(), kCardTypeTrc);
    // The change of type keeps the name under which the map finds the card, and the first
    // frequency of the new TRC is named after it.
    EXPECT_NE(DynamicDowncast<CTrcInfo>(m_map.m_qelInfo.LookupCard("PHONE")), nullptr);
    EXPECT_EQ(m_map.m_qelInfo.LookupCard("PHONE")->m_freqList.at(0)->m_strName, "PHONE F1");

    // One PIC-AD in the rack.
    Select(1, 3);
    ChooseType("PIC-AD");
    Select(1, 4);
    m_boxes->SetNextAnswer(IDOK);
    ChooseType("PIC-AD");
    EXPECT_EQ(LastText(), "Already assigned a PIC-AD card.");
    // The second PIC-AD is refused although its slot is free, and the combo box falls back to the
    // type the slot really has.
    EXPECT_EQ(Control<QComboBox>(m_dialog.get(), "355")->currentText(), QStringLiteral("None"));
    EXPECT_EQ(Edit("363")->text(), QStringLiteral("1"));
}

TEST_F(CardCageDialogTest, NewTriIsNamedAfterItsPlaceAndSoIsAClearedReceiver) {
    Open();
    Select(1, 3);
    ChooseType("TRI");
    // The map knows the card by the name of its first receiver, which has no letter; the second
    // and third add B and C to the place name.
    const auto* tri = DynamicDowncast<CTriInfo>(m_map.m_qelInfo.LookupCard("Cage01Slot03"));
    ASSERT_NE(tri, nullptr);
    EXPECT_EQ(tri->GetLineName(2), "Cage01Slot03B");
    EXPECT_EQ(tri->GetLineName(3), "Cage01Slot03C");
    EXPECT_EQ(tri->GetLineTime(1).GetTime(), kNow);
    // The single row of the empty slot, section 0, has given way to a row per receiver, and the
    // selection must land on the first of them.
    EXPECT_EQ(List().currentRow(), Row(1, 3, 1));
    EXPECT_EQ(Control<QLabel>(m_dialog.get(), "562")->text(), QStringLiteral("Name RX1:"));
    EXPECT_FALSE(Edit("560")->isHidden());
    EXPECT_EQ(Edit("560")->text(), QStringLiteral("Cage01Slot03B"));
    // The row text begins with a tab, so field 0 is empty and cage, slot, type, name and time are
    // fields 1 to 5. That is why the next check takes field 3 for the type. The seconds of kNow
    // are not shown.
    EXPECT_EQ(List().RowText(Row(1, 3, 2)),
              QStringLiteral("\t 1\t 3\tTRI-B\tCage01Slot03B\t03/04/26 05:06 AM"));
    EXPECT_EQ(List().RowText(Row(1, 3, 3)).section(QLatin1Char('\t'), 3, 3), QStringLiteral("TRI-C"));
    EXPECT_EQ(List().RowText(Row(1, 4)), QStringLiteral("\t 1\t 4\t ---\t\t"));

    // Renamed, then cleared: the receiver takes its place name again.
    Select(1, 3, 2);
    // Blanks around the name are cut off, those inside it stay.
    Type("560", QStringLiteral("  North B "));
    EXPECT_EQ(tri->GetLineName(2), "North B");
    Type("560", QString());
    EXPECT_EQ(tri->GetLineName(2), "Cage01Slot03B");
    // The first receiver's name is the card's name in the map.
    Type("559", QStringLiteral("North"));
    // Comparing with the old pointer shows that the same card object was filed under the new name,
    // not replaced by a copy.
    EXPECT_EQ(m_map.m_qelInfo.LookupCard("North"), tri);
    EXPECT_EQ(m_map.m_qelInfo.LookupCard("Cage01Slot03"), nullptr);
    EXPECT_TRUE(m_boxes->Asked().empty());
}

TEST_F(CardCageDialogTest, ANameInUseIsRefusedAndTheOldOneComesBack) {
    Place<CTrcInfo>("FIRE", 0, 0);
    Open();
    Select(1, 2);
    ChooseType("TRC");
    m_boxes->SetNextAnswer(IDOK);
    // Differs from FIRE only in case and must still count as the same name. The message quotes it
    // as typed and gives the place counted from 1.
    Type("559", QStringLiteral("fire"));
    ASSERT_EQ(m_boxes->Asked().size(), 1U);
    EXPECT_EQ(LastText(),
              "\"fire\"\nhas already been assigned to TRC at cage 1-slot 1.\nPlease use a different name for "
              "current "
              "slot.");
    EXPECT_EQ(m_boxes->Asked().back().icon, MessageIcon::Warning);
    EXPECT_EQ(Edit("559")->text(), QStringLiteral("Cage01Slot02"));
    EXPECT_EQ(m_map.CardNameAt(0, 1), "Cage01Slot02");

    // Leaving a name as it was changes nothing, not even its time.
    m_clock.AdvanceTime(60);
    Type("559", QStringLiteral("Cage01Slot02"));
    EXPECT_EQ(m_map.FindCardAt(0, 1)->m_time.GetTime(), kNow);
}

TEST_F(CardCageDialogTest, ACommentOnAnEmptySlotMakesACardOfNoType) {
    Open();
    Select(2, 5);
    // The blanks around the comment are cut both in the card and in the edit, which is filled
    // again from the trimmed text.
    Type("357", QStringLiteral("  spare  "));
    const CCardDef* card = m_map.m_qelInfo.LookupCard("Cage02Slot05");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->GetCardType(), 0);
    EXPECT_EQ(card->m_strComment, "spare");
    // Cage 2, slot 5 on screen is stored as 1 and 4.
    EXPECT_EQ(card->m_card.m_wCage, 1);
    EXPECT_EQ(card->m_card.m_wSlot, 4);
    EXPECT_EQ(Edit("559")->text(), QStringLiteral("Cage02Slot05"));
    EXPECT_EQ(Edit("357")->text(), QStringLiteral("spare"));
}

// The type column stands on its colours: TRC black on cyan, TRI white on blue.
TEST_F(CardCageDialogTest, TypeColumnIsDrawnInTheTypesColours) {
    Place<CTrcInfo>("TRC", 0, 1);
    Place<CTriInfo>("TRI", 0, 2);
    Open();
    m_dialog->resize(900, 600);
    m_dialog->show();
    // Puts the selection on the empty first slot, so that its highlight cannot cover the colours
    // of the two rows examined.
    List().setCurrentRow(0);
    QImage image(List().viewport()->size(), QImage::Format_RGB32);
    List().viewport()->render(&image);
    // The type column lies between tab stops 2 and 3. Its last pixel is far enough right of the
    // short type text to show plain background.
    const int typeRight = List().TabStops()[3] - 1;
    for (const auto& [row, background, text] :
         {std::tuple{Row(1, 2), QColor(0, 255, 255), QColor(Qt::black)},
          std::tuple{Row(1, 3, 1), QColor(0, 0, 255), QColor(Qt::white)}}) {
        const QRect rect = List().visualItemRect(List().item(row));
        EXPECT_EQ(QColor(image.pixel(typeRight, rect.center().y())), background) << row;
        int textPixels = 0;
        for (int x = List().TabStops()[2] + 2; x < typeRight; ++x) {
            for (int y = rect.top(); y <= rect.bottom(); ++y) {
                // Counts only pixels of exactly the text colour. Smoothed edges of letters are
                // blends and do not match, so a small number above 5 is enough to prove that text
                // was drawn.
                textPixels += QColor(image.pixel(x, y)) == text ? 1 : 0;
            }
        }
        EXPECT_GT(textPixels, 5) << row;
    }
}

TEST_F(CardCageDialogTest, DoubleClickHandsTheWorkingMapToTheCardsSheet) {
    Place<CTrcInfo>("FIRE", 0, 0);
    Place<CTriInfo>("RX", 0, 1)->SetLineName("RX B", 2);
    {
        Open();
        // An empty slot has no card to set up, so nothing may be posted.
        emit List().itemDoubleClicked(List().item(Row(1, 3)));
        EXPECT_TRUE(m_posted.empty());
        emit List().itemDoubleClicked(List().item(Row(1, 2, 2)));
        EXPECT_EQ(m_posted, std::vector<uint32_t>{32790});
        ASSERT_EQ(m_requests.size(), 1U);
        EXPECT_EQ(m_requests.back().workMap, &m_map);
        // The request names the receiver whose row was clicked, "RX B", and not the card's own
        // name "RX".
        EXPECT_EQ(m_requests.back().selectedCard, "RX B");
        emit List().itemDoubleClicked(List().item(Row(1, 1)));
        EXPECT_EQ(m_posted.back(), 32777U);
        EXPECT_EQ(m_requests.back().selectedCard, "FIRE");

        Control<QPushButton>(m_dialog.get(), "224")->click();
        EXPECT_EQ(m_posted.back(), 57666U);
        Control<QPushButton>(m_dialog.get(), "480")->click();
        EXPECT_EQ(m_dialogs.sheets, std::vector<uint32_t>{32825});
        EXPECT_EQ(m_dialogs.sheetMap, &m_map);
    }
}

// "Print..." prints the working map on the printer chosen in the print
// dialog; a cancelled choice prints nothing.
TEST_F(CardCageDialogTest, PrintPrintsTheWorkingMapOnTheChosenPrinter) {
    Place<CTrcInfo>("FIRE", 0, 0);
    Open();
    QPushButton* print = Control<QPushButton>(m_dialog.get(), "print");
    ASSERT_EQ(print->text(), QStringLiteral("Print..."));
    // pdf is still empty, so this choice is cancelled: the count goes to 1 and printing stops
    // there.
    print->click();
    EXPECT_EQ(m_dialogs.printerChoices, 1);
    m_dialogs.pdf = m_root / "cage.pdf";
    print->click();
    EXPECT_EQ(m_dialogs.printerChoices, 2);
    // file_size throws when the file does not exist, so this line fails the test for a missing
    // file as well as for an empty one.
    EXPECT_GT(std::filesystem::file_size(m_dialogs.pdf), 0U);
    EXPECT_TRUE(m_boxes->Asked().empty());

    // A printer that cannot start its job prints nothing and says so.
    m_dialogs.pdf = m_root / "missing" / "cage.pdf";
    // The folder "missing" does not exist, so the PDF cannot be opened. Two boxes follow one
    // another, first for the job and then for the printer, and each needs its own queued answer.
    m_boxes->SetNextAnswer(IDOK);
    m_boxes->SetNextAnswer(IDOK);
    print->click();
    ASSERT_EQ(m_boxes->Asked().size(), 2U);
    EXPECT_EQ(m_boxes->Asked()[0].text, "The print job of copy 1 of 1 could not start.");
    EXPECT_EQ(m_boxes->Asked()[1].text, "Unable to initialize printer.");
    EXPECT_FALSE(std::filesystem::exists(m_dialogs.pdf));
}

// Opened again on a map it saved and ended with Save, walking every row and
// leaving every edit as it was, the dialog changes not one byte. (A section
// without a name would be given its place name on leaving its edit: every
// section here has one, as the dialog names them.)
TEST_F(CardCageDialogTest, UneditedSaveKeepsEveryByte) {
    Place<CTrcInfo>("FIRE", 0, 0)->m_strComment = "north";
    auto* tri = Place<CTriInfo>("RX", 0, 1);
    auto* qpl = Place<CQplInfo>("PHONES", 1, 0);
    for (const char* suffix : {"", " B", " C", " D"}) {
        // The empty suffix is section 1; otherwise the letter decides, so " B" gives 'B' - 'A' + 1
        // = 2 and " D" gives 4.
        const int section = suffix[0] == 0 ? 1 : suffix[1] - 'A' + 1;
        tri->SetLineName(std::string("RX") + suffix, section);
        qpl->SetLineName(std::string("PHONES") + suffix, section);
    }
    Open();
    Control<QPushButton>(m_dialog.get(), "565")->click();
    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
    // The first file is written after the dialog has saved once, so anything it settles on a first
    // save is already part of the bytes compared.
    ASSERT_TRUE(m_map.Save(m_root / "once.dat"));

    // An hour later any time stamp renewed in the second round would differ from the first file.
    m_clock.AdvanceTime(3600);
    Open();
    for (int row = 0; row < List().count(); ++row) {
        List().setCurrentRow(row);
        for (const char* id : {"559", "560", "561", "357", "358"}) {
            Leave(Edit(id));
        }
    }
    Control<QPushButton>(m_dialog.get(), "565")->click();
    ASSERT_TRUE(m_map.Save(m_root / "twice.dat"));
    std::vector<uint8_t> once;
    std::vector<uint8_t> twice;
    ASSERT_TRUE(ReadWholeFile(m_root / "once.dat", once));
    ASSERT_TRUE(ReadWholeFile(m_root / "twice.dat", twice));
    EXPECT_EQ(once, twice);
    EXPECT_TRUE(m_boxes->Asked().empty());
}

}  // namespace
