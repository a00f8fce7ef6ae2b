/*
 * Checks the pages that edit the transmit, recorder and voter functions of a key. Each test makes
 * a key from a function number, may set the function's fields, and passes the key to Run, whose
 * callback works the controls of the open sheet and presses OK. The saved fields are then read
 * back from the same key through FunctionOf. Running a key a second time therefore starts from
 * what the first run saved.
 */
#include <gtest/gtest.h>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "editor/pages/engine/CTablePage.h"
#include "model/functions/CRecorder.h"
#include "model/functions/CRecorderInternal.h"
#include "model/functions/CTransmit.h"
#include "model/functions/CVoterCell.h"
#include "model/functions/CVoterControl.h"
#include "tests/editor_pages/PagesFixture.h"

namespace {

class RadioPages : public CPagesTest {
protected:
    // Picks an entry the way a user does. Qt emits activated only for user action, so
    // setCurrentIndex alone would not reach a page that listens for it, and the signal is sent by
    // hand. The text must match exactly, including double spaces. A missing entry ends only this
    // helper, not the calling test.
    static void Choose(QWidget* page, int id, const char* entry) {
        auto* combo = Control<QComboBox>(page, id);
        const int index = combo->findText(QString::fromLatin1(entry));
        ASSERT_GE(index, 0) << entry;
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    static QString Text(QWidget* page, int id) { return Control<QLabel>(page, id)->text(); }
};

// T must be the type the key's function really has, because a failed cast gives a null pointer.
// The reference is into the key and lasts no longer than the function it holds.
template <class T>
const T& FunctionOf(const CKelvoKey& key) {
    return *dynamic_cast<const T*>(key.GetFunction());
}

}  // namespace

TEST_F(RadioPages, TransmitBurstFollowsItsTypeAndKeepsBothValues) {
    auto key = MakeKey(59);
    auto* transmit = dynamic_cast<CTransmit*>(key->GetFunction());
    // Type 2 is DTMF, so the edit opens with the digits and a limit of 6 characters. Single raises
    // the limit to 8.
    transmit->m_wBurstType = 2;
    transmit->m_strBurstDigits = "12A#";
    Run(*key, [&](CFunctionSheet& sheet) {
        QWidget* page = ActivePage(sheet);
        auto* edit = Control<QLineEdit>(page, 8016);
        EXPECT_EQ(edit->text(), QStringLiteral("12A#"));
        EXPECT_EQ(edit->maxLength(), 6);
        // The dialog's texts until the type changes on the page.
        EXPECT_EQ(Text(page, 1138), QStringLiteral("Burst Frequency "));
        EXPECT_EQ(Text(page, 1139), QStringLiteral("(0 to 3000 Hz)"));
        Choose(page, 8018, "Single");
        EXPECT_EQ(Text(page, 1138), QStringLiteral("Burst Frequency"));
        EXPECT_EQ(edit->maxLength(), 8);
        // This is typed under Single and must come back when Single is chosen again, while the
        // DTMF digits are kept apart from it.
        edit->setText(QStringLiteral("1200"));
        Choose(page, 8018, "DTMF");
        EXPECT_EQ(Text(page, 1138), QStringLiteral("Burst Digits"));
        EXPECT_EQ(Text(page, 1139), QStringLiteral("(At most 6 Digits)"));
        EXPECT_EQ(edit->text(), QStringLiteral("12A#"));
        // Real key presses go through the edit's input check, which setText would bypass. The x is
        // dropped, so D and 9 bring the four characters 12A# to the limit of six.
        QTest::keyClicks(edit, QStringLiteral("xD9"));
        EXPECT_EQ(edit->text(), QStringLiteral("12A#D9"));
        Choose(page, 8018, "Single");
        EXPECT_EQ(edit->text(), QStringLiteral("1200"));
        Choose(page, 8018, "Current Burst");
        EXPECT_TRUE(edit->isHidden());
        // DTMF is chosen again before OK, so the digits are what gets saved. The 1200 typed under
        // Single is not stored, and the frequency reads 0.
        Choose(page, 8018, "DTMF");
        Choose(page, 1099, "Frequency  9");
        sheet.OkButton()->click();
    });
    const auto& saved = FunctionOf<CTransmit>(*key);
    EXPECT_EQ(saved.m_wBurstType, 2);
    EXPECT_EQ(saved.m_strBurstDigits, "12A#D9");
    EXPECT_EQ(saved.m_fBurstFrequency, 0.0F);
    EXPECT_EQ(saved.m_wTransmitFrequency, 9);
}

TEST_F(RadioPages, RecorderMakerChangeKeepsTheCommandsPlace) {
    auto key = MakeKey(45);
    auto* recorder = dynamic_cast<CRecorder*>(key->GetFunction());
    // The command is a place in the maker's list, and 5 is Restore for the first maker. Ports
    // count from 0, so 2 shows as COM3.
    recorder->m_wCommand = 5;
    recorder->m_wComPort = 2;
    Run(*key, [&](CFunctionSheet& sheet) {
        QWidget* page = ActivePage(sheet);
        auto* commands = Control<QComboBox>(page, 8005);
        EXPECT_EQ(commands->currentText(), QStringLiteral("Restore"));
        EXPECT_EQ(Control<QComboBox>(page, 8006)->currentText(), QStringLiteral("COM3"));
        // The list is refilled with the new maker's names but place 5 stays selected, so Restore
        // turns into Stop/Last and the saved command is still 5.
        Choose(page, 1114, "EXACOM");
        EXPECT_EQ(commands->currentText(), QStringLiteral("Stop/Last"));
        EXPECT_EQ(commands->itemText(7), QStringLiteral("Norm/Slow"));
        sheet.OkButton()->click();
    });
    const auto& saved = FunctionOf<CRecorder>(*key);
    EXPECT_EQ(saved.m_wManufacturer, 1);
    EXPECT_EQ(saved.m_wCommand, 5);
    EXPECT_EQ(saved.m_wComPort, 2);
}

TEST_F(RadioPages, RecorderOfAnUnknownMakerKeepsItsSettingsUntilOneIsChosen) {
    auto key = MakeKey(45);
    auto* recorder = dynamic_cast<CRecorder*>(key->GetFunction());
    // The known makers are 0 for ATIS and 1 for EXACOM, so 2 matches no entry. The page then
    // selects no maker and lists no commands.
    recorder->m_wManufacturer = 2;
    recorder->m_wCommand = 6;
    recorder->m_wComPort = 3;
    Run(*key, [&](CFunctionSheet& sheet) {
        QWidget* page = ActivePage(sheet);
        EXPECT_EQ(Control<QComboBox>(page, 8005)->count(), 0);
        EXPECT_EQ(Control<QComboBox>(page, 1114)->currentIndex(), -1);
        sheet.OkButton()->click();
    });
    // OK with nothing selected must leave the stored numbers alone and not write the -1 of an
    // empty selection over them.
    EXPECT_EQ(FunctionOf<CRecorder>(*key).m_wManufacturer, 2);
    EXPECT_EQ(FunctionOf<CRecorder>(*key).m_wCommand, 6);
    EXPECT_EQ(FunctionOf<CRecorder>(*key).m_wComPort, 3);
    // Choosing a maker gives the commands and keeps the port.
    Run(*key, [&](CFunctionSheet& sheet) {
        QWidget* page = ActivePage(sheet);
        // With no earlier list to keep a place in, the command starts at the first entry, Display,
        // so 6 becomes 0. Port 3 is kept and shows as COM4.
        Choose(page, 1114, "ATIS");
        EXPECT_EQ(Control<QComboBox>(page, 8005)->currentText(), QStringLiteral("Display"));
        EXPECT_EQ(Control<QComboBox>(page, 8006)->currentText(), QStringLiteral("COM4"));
        sheet.OkButton()->click();
    });
    EXPECT_EQ(FunctionOf<CRecorder>(*key).m_wManufacturer, 0);
    EXPECT_EQ(FunctionOf<CRecorder>(*key).m_wCommand, 0);
    EXPECT_EQ(FunctionOf<CRecorder>(*key).m_wComPort, 3);
}

TEST_F(RadioPages, UnknownValuesShowNoSelection) {
    // The internal recorder keeps a type it does not know.
    auto internal = MakeKey(80);
    dynamic_cast<CRecorderInternal*>(internal->GetFunction())->m_wRecorderType = 3;
    Run(*internal, [&](CFunctionSheet& sheet) {
        EXPECT_EQ(Control<QComboBox>(ActivePage(sheet), 1171)->currentIndex(), -1);
        sheet.OkButton()->click();
    });
    EXPECT_EQ(FunctionOf<CRecorderInternal>(*internal).m_wRecorderType, 3);
    // The voter control's empty entry stores none.
    auto control = MakeKey(63);
    Run(*control, [&](CFunctionSheet& sheet) {
        auto* types = Control<QComboBox>(ActivePage(sheet), 8005);
        ASSERT_EQ(types->count(), 4);
        EXPECT_EQ(types->currentText(), QStringLiteral("Select"));
        // The selection is changed without the activated signal, and OK still stores it.
        types->setCurrentIndex(0);
        sheet.OkButton()->click();
    });
    EXPECT_EQ(FunctionOf<CVoterControl>(*control).m_wVoterType, 0xFFFF);
    // A voter cell's interlock code takes digits only.
    auto cell = MakeKey(62);
    Run(*cell, [&](CFunctionSheet& sheet) {
        auto* code = Control<QLineEdit>(ActivePage(sheet), 1089);
        // Typed keys are checked one by one, so the letter is dropped and the 3 after it still
        // goes in.
        QTest::keyClicks(code, QStringLiteral("12a3"));
        EXPECT_EQ(code->text(), QStringLiteral("123"));
        sheet.OkButton()->click();
    });
    EXPECT_EQ(FunctionOf<CVoterCell>(*cell).m_strInterlockCode, "123");
}
