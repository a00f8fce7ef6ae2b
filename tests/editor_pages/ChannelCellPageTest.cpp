/*
 * Works the page of a channel key through its function sheet and checks what is stored in the
 * key's CChannelCell. Each test makes a key and gives Run a function that changes controls on the
 * active page and clicks OK; the cell is read after Run returns. A second Run on the same key
 * shows how the page treats values already stored. The tests cover how the transmit list depends
 * on the receive list, how assignable channels are kept equal in both, and how the burst value
 * depends on the burst type.
 */
#include <gtest/gtest.h>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "editor/pages/engine/CTablePage.h"
#include "model/cards/CTriInfo.h"
#include "model/functions/CChannelCell.h"
#include "tests/editor_pages/PagesFixture.h"

namespace {

// Offers one channel that can transmit, TRC1, and a TRI card with a second receiver that cannot.
class ChannelCellPage : public CPagesTest {
protected:
    ChannelCellPage() {
        AddCard("TRC1", kCardTypeTrc, 0, 1);
        AddCard("TRI1", kCardTypeTri, 0, 2);
        auto* tri = dynamic_cast<CTriInfo*>(m_map.m_qelInfo.LookupCard("TRI1"));
        tri->SetLineName("TRI1", 1);
        tri->SetLineName("TRI1 B", 2);
    }
    // Sends activated by hand, since changing the index in code does not emit it. The text has to
    // match an item exactly, leading blanks included.
    static void Choose(QWidget* page, int id, const QString& text) {
        auto* combo = Control<QComboBox>(page, id);
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    static QString Shown(QWidget* page, int id) { return Control<QComboBox>(page, id)->currentText(); }
    // The key's function must be a CChannelCell, as it is for keys from MakeKey(14); the cast is
    // not checked.
    static CChannelCell& Cell(CKelvoKey& key) { return *dynamic_cast<CChannelCell*>(key.GetFunction()); }
};

}  // namespace

TEST_F(ChannelCellPage, TransmitFollowsTheReceiveChannel) {
    auto key = MakeKey(14);
    Run(*key, [&](CFunctionSheet& sheet) {
        QWidget* page = sheet.GetActivePage();
        EXPECT_EQ(Shown(page, 610), QStringLiteral("TRC1"));
        EXPECT_EQ(Shown(page, 1153), QStringLiteral("  Above"));
        // A TRI receiver cannot transmit: "  Above" goes, "  None" is taken.
        Choose(page, 610, QStringLiteral("TRI1 B"));
        EXPECT_EQ(Shown(page, 1153), QStringLiteral("  None"));
        EXPECT_EQ(Control<QComboBox>(page, 1153)->findText(QStringLiteral("  Above")), -1);
        Choose(page, 610, QStringLiteral("TRC1"));
        // Going back to a TRC channel selects "  Above" again; the "  None" taken in between is
        // not kept.
        EXPECT_EQ(Shown(page, 1153), QStringLiteral("  Above"));
        sheet.OkButton()->click();
    });
    EXPECT_EQ(Cell(*key).m_wBindingKind, BIND_TRC);
    EXPECT_EQ(Cell(*key).m_wTxBindingKind, BIND_ABOVE);
    Run(*key, [&](CFunctionSheet& sheet) {
        EXPECT_EQ(Shown(sheet.GetActivePage(), 1153), QStringLiteral("  Above"));
        Choose(sheet.GetActivePage(), 1153, QStringLiteral("TRC1"));
        sheet.OkButton()->click();
    });
    EXPECT_EQ(Cell(*key).m_wTxBindingKind, BIND_TRC);
    // TRC1 was added in slot 1, so the transmit side now names the card itself and no longer
    // follows the receive channel.
    EXPECT_EQ(Cell(*key).m_txCard.m_wSlot, 1);
}

TEST_F(ChannelCellPage, AssignableChannelsMirror) {
    // Set before the sheet opens, so that channels 2 and 3 are there to choose.
    m_map.m_qelInfo.m_wTotalAssignments = 3;
    auto key = MakeKey(14);
    Run(*key, [&](CFunctionSheet& sheet) {
        QWidget* page = sheet.GetActivePage();
        Choose(page, 610, QStringLiteral(" ASSIGNABLE CH #  2"));
        EXPECT_EQ(Shown(page, 1153), QStringLiteral(" ASSIGNABLE CH #  2"));
        Choose(page, 1153, QStringLiteral(" ASSIGNABLE CH #  3"));
        // The lists follow each other both ways: receive 2 sets transmit to 2, then transmit 3
        // sets receive to 3.
        EXPECT_EQ(Shown(page, 610), QStringLiteral(" ASSIGNABLE CH #  3"));
        sheet.OkButton()->click();
    });
    EXPECT_EQ(Cell(*key).m_wBindingKind, BIND_ASSIGNABLE);
    EXPECT_EQ(Cell(*key).m_wAssignableChannel, 3);
    EXPECT_EQ(Cell(*key).m_wTxBindingKind, BIND_ASSIGNABLE);
    EXPECT_EQ(Cell(*key).m_wTxAssignableChannel, 3);
}

TEST_F(ChannelCellPage, BurstValuesSurviveSwitchingAndSaveByType) {
    auto key = MakeKey(14);
    // Type 2 is the DTMF burst, whose value is the digits and not the frequency.
    Cell(*key).m_wBurstType = 2;
    Cell(*key).m_strBurstDigits = "12";
    Run(*key, [&](CFunctionSheet& sheet) {
        QWidget* page = sheet.GetActivePage();
        // A stored DTMF burst keeps the dialog's label texts until changed.
        EXPECT_EQ(Control<QLabel>(page, 1138)->text(), QStringLiteral("Burst Frequency "));
        EXPECT_EQ(Control<QLabel>(page, 1139)->text(), QStringLiteral("(0 to 3000 Hz)"));
        auto* edit = Control<QLineEdit>(page, 8016);
        EXPECT_EQ(edit->text(), QStringLiteral("12"));
        Choose(page, 8018, QStringLiteral("Single"));
        EXPECT_EQ(Control<QLabel>(page, 1138)->text(), QStringLiteral("Burst Frequency"));
        edit->setText(QStringLiteral("3000.5"));
        m_boxes->SetNextAnswer(IDOK);
        // 3000.5 is just above the limit, so OK is refused and the sheet stays open for the steps
        // that follow.
        sheet.OkButton()->click();
        EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Please enter a number between 0 and 3000."});
        edit->setText(QStringLiteral("1500"));
        Choose(page, 8018, QStringLiteral("DTMF"));
        EXPECT_EQ(Control<QLabel>(page, 1138)->text(), QStringLiteral("Burst Digits"));
        EXPECT_EQ(Control<QLabel>(page, 1139)->text(), QStringLiteral("(At most 6 Digits)"));
        // Each burst type keeps its own text while the sheet is open: "12" returns for DTMF, and
        // 1500 returns for Single below.
        EXPECT_EQ(edit->text(), QStringLiteral("12"));
        Choose(page, 8018, QStringLiteral("Single"));
        EXPECT_EQ(edit->text(), QStringLiteral("1500"));
        Choose(page, 8018, QStringLiteral("DTMF"));
        edit->clear();
        // Typed as key presses because setText would bypass the edit's input check. The x is
        // dropped and "9*" remains.
        QTest::keyClicks(edit, QStringLiteral("9x*"));
        EXPECT_EQ(edit->text(), QStringLiteral("9*"));
        sheet.OkButton()->click();
    });
    EXPECT_EQ(Cell(*key).m_wBurstType, 2);
    EXPECT_EQ(Cell(*key).m_strBurstDigits, "9*");
    // The 1500 entered for Single is not stored, because DTMF is the type chosen when OK is
    // clicked.
    EXPECT_EQ(Cell(*key).m_fBurstFrequency, 0.0F);
    Run(*key, [&](CFunctionSheet& sheet) {
        QWidget* page = sheet.GetActivePage();
        Choose(page, 8018, QStringLiteral("Current Burst"));
        for (const int id : {1138, 1139, 8016}) {
            EXPECT_TRUE(Control<QWidget>(page, id)->isHidden()) << id;
        }
        sheet.OkButton()->click();
    });
    EXPECT_EQ(Cell(*key).m_wBurstType, 0);
    // "Current Burst" has no value of its own, so saving it also clears the digits "9*" stored by
    // the first run.
    EXPECT_EQ(Cell(*key).m_strBurstDigits, "");
    EXPECT_EQ(Cell(*key).m_fBurstFrequency, 0.0F);
}
