/*
 * Drives the key setup sheet by its control ids and checks what reaches the key, the system map
 * and the fixture's counters. Services gives the sheet callbacks into the fixture: a test sets
 * m_colour and m_functionPages to decide what the colour chooser and the function sheet return,
 * while saves and modifications are counted. The sheets are shown but not executed, so posted
 * events are delivered by hand where a test depends on them. The sheet edits the key in place, and
 * the key has to outlive it.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <optional>

#include "editor/shell/core/CEditorData.h"
#include "editor/shell/keysheet/CKeySetupSheet.h"
#include "model/FunctionTypeIds.h"
#include "model/functions/CChannelCell.h"
#include "model/keys/CKelvoKey.h"
#include "model/keys/CKeyDefault.h"
#include "tests/editor_dialogs/DialogTestUtil.h"

namespace {

class KeySheet : public CDialogRootTest {
protected:
    CKeySheetServices Services() {
        // Without a test's own setting the colour chooser returns no colour and the function sheet
        // is cancelled. A save is counted and reported as successful. The callbacks capture the
        // fixture, so they are valid only as long as it is.
        return {m_data,
                nullptr,
                [this](QWidget*, uint32_t initial) {
                    m_offered = initial;
                    return m_colour;
                },
                [this](uint16_t type, CKelvoKey& key, QWidget*) {
                    ++m_functionSheets;
                    return m_functionPages ? m_functionPages(type, key) : IDCANCEL;
                },
                [this] { return ++m_saves > 0; },
                [this] { ++m_modified; }};
    }
    // Chooses a function in list 194 as the user does.
    static void Choose(CKeySetupSheet& sheet, const char* name) {
        auto* list = Control<QComboBox>(&sheet.m_functionPage, "194");
        // setCurrentIndex does not emit activated, which Qt keeps for choices by the user, so the
        // signal is emitted by hand. The posted events are then sent so that their effects are in
        // place when this returns.
        list->setCurrentIndex(list->findText(QString::fromLatin1(name)));
        emit list->activated(list->currentIndex());
        QCoreApplication::sendPostedEvents();
    }
    static QStringList Captions(const CKeySetupSheet& sheet) {
        QStringList captions;
        for (int i = 0; i < sheet.GetPageCount(); ++i) {
            // Collects the object names of the pages, which are their ids, in tab order.
            captions << sheet.GetPage(i)->objectName();
        }
        return captions;
    }

    CEditorData m_data;
    std::optional<uint32_t> m_colour;
    uint32_t m_offered = 0;
    std::function<int(uint16_t, CKelvoKey&)> m_functionPages;
    int m_functionSheets = 0;
    int m_saves = 0;
    int m_modified = 0;
};

}  // namespace

TEST_F(KeySheet, AVolumeFunctionBringsTheStylePageAndHelpStaysLast) {
    CKelvoKey key;
    key.m_nWidth = 120;
    key.m_nHeight = 50;
    CKeySetupSheet sheet(key, Services(), nullptr);
    EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Button Function and Color Setup"));
    sheet.show();
    EXPECT_EQ(Captions(sheet), (QStringList{"1214", "1216", "249"}));
    EXPECT_EQ(Control<QComboBox>(&sheet.m_functionPage, "194")->currentText(), QStringLiteral("(None)"));
    Choose(sheet, "Channel Volume");
    // The volume function swaps page 1216 for 1542 in the same position, so the help page 249
    // remains last. The key's size must survive the swap.
    EXPECT_EQ(Captions(sheet), (QStringList{"1214", "1542", "249"}));
    EXPECT_EQ(key.m_wFunctionTypeId, FunctionTypeId::ChannelVolume);
    EXPECT_EQ(key.m_nWidth, 120);
    EXPECT_EQ(key.m_nHeight, 50);
    EXPECT_EQ(m_functionSheets, 1);
    ASSERT_TRUE(sheet.SetActivePage(1));
    EXPECT_NE(sheet.m_styleColorPage.findChild<QComboBox*>(QStringLiteral("634")), nullptr);
    ASSERT_TRUE(sheet.SetActivePage(0));
    Choose(sheet, "All Mute");
    EXPECT_EQ(Captions(sheet), (QStringList{"1214", "1216", "249"}));
    EXPECT_EQ(key.m_nWidth, 120);

    sheet.OkButton()->click();
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_EQ(key.m_nKeyWordA, 0);
    // Two functions were chosen and OK pressed, yet the key is reported as modified just once.
    EXPECT_EQ(m_modified, 1);
}

TEST_F(KeySheet, TheFunctionListShowsTheKeysFunctionEvenWithoutItsName) {
    CKelvoKey key;
    key.m_wFunctionTypeId = FunctionTypeId::ChannelMute;
    CKeySetupSheet sheet(key, Services(), nullptr);
    sheet.show();
    auto* list = Control<QComboBox>(&sheet.m_functionPage, "194");
    // Compares the id stored with the list entry, since the key itself has been given no function
    // name to look for.
    EXPECT_EQ(list->currentData().toInt(), FunctionTypeId::ChannelMute);

    // A key that was set up offers only its own function.
    CKelvoKey setUp;
    setUp.m_wFunctionTypeId = FunctionTypeId::ChannelMute;
    setUp.SetFunctionName("Channel Mute");
    setUp.m_nKeyWordA = 0;
    CKeySetupSheet own(setUp, Services(), nullptr);
    own.show();
    auto* only = Control<QComboBox>(&own.m_functionPage, "194");
    // With its name set and m_nKeyWordA at 0 the key counts as set up, and the list shrinks to a
    // single entry.
    EXPECT_EQ(only->count(), 1);
    EXPECT_EQ(only->currentText(), QStringLiteral("Channel Mute"));
}

TEST_F(KeySheet, AChannelCellGrowsToItsFormatsHeight) {
    struct SCase {
        int format;
        int height;
        int origHeight;
        int expected;
    };
    // Formats 3, 1 and 0 need heights of 100, 90 and 70, and the unknown format 9 is treated like
    // 0. The result is the larger of that and the original height: 130 stays 130 against 100. The
    // current height does not count, so the last case goes from 80 down to 70.
    const SCase cases[] = {
        {3, 40, 40, 100}, {1, 40, 40, 90}, {0, 40, 40, 70}, {3, 120, 130, 130}, {9, 80, 60, 70}};
    for (const SCase& c : cases) {
        CKelvoKey key;
        key.m_wFunctionTypeId = FunctionTypeId::ChannelCell;
        auto cell = std::make_unique<CChannelCell>();
        cell->m_wDisplayFormat = static_cast<uint16_t>(c.format);
        key.SetFunction(std::move(cell));
        // The sheet takes the original height from the key when it is constructed, so this must be
        // set before and the current height after.
        key.m_nHeight = c.origHeight;
        CKeySetupSheet sheet(key, Services(), nullptr);
        key.m_nHeight = c.height;
        sheet.ApplyHeightRule();
        EXPECT_EQ(key.m_nHeight, c.expected) << c.format << " " << c.height;
    }
}

TEST_F(KeySheet, ALargeKeyIsPreviewedScaledDown) {
    const QRect sample(10, 20, 150, 60);
    // One factor is used for both sides, so the shape is kept: 300 by 40 is halved to fit the
    // width of 150, 100 by 120 is halved to fit the height of 60. A key that already fits keeps
    // its size.
    EXPECT_EQ(CKeyColorPage::PreviewPlacement(sample, 300, 40).size(), QSize(150, 20));
    EXPECT_EQ(CKeyColorPage::PreviewPlacement(sample, 100, 120).size(), QSize(50, 60));
    EXPECT_EQ(CKeyColorPage::PreviewPlacement(sample, 80, 40), QRect(46, 42, 80, 40));
}

TEST_F(KeySheet, FactoryDefaultsThenCancelStillRewritesTheSystemMap) {
    CKelvoKey key;
    key.m_wFunctionTypeId = FunctionTypeId::ChannelMute;
    key.m_nWidth = 200;
    key.m_offLook.m_strText = "MINE";
    auto stored = std::make_unique<CKeyDefault>(FunctionTypeId::ChannelMute, nullptr);
    // The stored default has a width of its own, 333, so it can be told apart from the key's 200
    // and from the built-in default.
    stored->m_graphics.m_nWidth = 333;
    m_data.m_map.m_qelInfo.SetKeyDefault(FunctionTypeId::ChannelMute, std::move(stored));
    CKeySetupSheet sheet(key, Services(), nullptr);
    sheet.show();
    ASSERT_TRUE(sheet.SetActivePage(1));
    Control<QRadioButton>(&sheet.m_colorPage, "637")->click();
    EXPECT_EQ(sheet.m_nDefaultsChoice, 1);
    // Factory defaults drop the stored entry, and the key's width comes from a newly built
    // CKeyDefault. The key's text is its own and stays.
    EXPECT_EQ(m_data.m_map.m_qelInfo.LookupKeyDefault(FunctionTypeId::ChannelMute), nullptr);
    EXPECT_EQ(key.m_nWidth, CKeyDefault(FunctionTypeId::ChannelMute, nullptr).m_graphics.m_nWidth);
    EXPECT_EQ(key.m_offLook.m_strText, "MINE");
    EXPECT_EQ(m_saves, 1);
    // A second click only unchecks it.
    Control<QRadioButton>(&sheet.m_colorPage, "637")->click();
    // Unchecking brings nothing back and does not save again.
    EXPECT_EQ(sheet.m_nDefaultsChoice, 0);
    EXPECT_EQ(m_saves, 1);

    Control<QRadioButton>(&sheet.m_colorPage, "638")->click();
    const CKeyDefault* own = m_data.m_map.m_qelInfo.LookupKeyDefault(FunctionTypeId::ChannelMute);
    ASSERT_NE(own, nullptr);
    // The other choice works in the opposite direction: the key's present look becomes the stored
    // default and is saved at once.
    EXPECT_EQ(own->m_graphics.m_offLook.m_strText, "MINE");
    EXPECT_EQ(m_saves, 2);
    sheet.CancelButton()->click();
    EXPECT_EQ(sheet.result(), QDialog::Rejected);
    // Cancel rejects the sheet but does not take back what was already written to the system map.
    EXPECT_NE(m_data.m_map.m_qelInfo.LookupKeyDefault(FunctionTypeId::ChannelMute), nullptr);
}

TEST_F(KeySheet, StartListInTheFunctionSheetClosesTheKeySheetWithOk) {
    CKelvoKey key;
    key.m_wFunctionTypeId = FunctionTypeId::ChannelMute;
    // The function sheet ends with this code instead of OK or Cancel. The key sheet must pass it
    // on in m_nEndCode while it closes itself as accepted.
    m_functionPages = [](uint16_t, CKelvoKey&) { return 32808; };
    CKeySetupSheet sheet(key, Services(), nullptr);
    // Has to be set before the sheet is shown. The function sheet then opens from a posted event,
    // which is why the events are sent by hand below.
    sheet.m_bOpenFunctionAtStart = 1;
    sheet.show();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(m_functionSheets, 1);
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_EQ(sheet.m_nEndCode, 32808);

    m_boxes->SetNextAnswer(IDOK);
    sheet.OnHelp();
    ASSERT_EQ(m_boxes->Asked().size(), 1U);
    EXPECT_EQ(m_boxes->Asked()[0].text, "Use the help tab in the dialog");
}

TEST_F(KeySheet, ColoursAndWidthsGoIntoTheKeyAndItsSwatches) {
    CKelvoKey key;
    key.m_wFunctionTypeId = FunctionTypeId::ChannelMute;
    key.m_offLook.m_crBackColour = 0x808080;
    CKeySetupSheet sheet(key, Services(), nullptr);
    sheet.show();
    ASSERT_TRUE(sheet.SetActivePage(1));
    CKeyColorPage& page = sheet.m_colorPage;

    // A chooser closed without a colour changes nothing.
    Control<QPushButton>(&page, "617")->click();
    // The chooser is offered the key's present colour; the empty m_colour it returns must leave
    // that colour alone.
    EXPECT_EQ(m_offered, 0x808080U);
    EXPECT_EQ(key.m_offLook.m_crBackColour, 0x808080U);
    m_colour = 0x0000FF;
    Control<QPushButton>(&page, "617")->click();
    EXPECT_EQ(key.m_offLook.m_crBackColour, 0x0000FFU);
    auto* swatch = Control<QWidget>(&page, "621");
    QImage image(swatch->size(), QImage::Format_RGB32);
    swatch->render(&image);
    // The key keeps red in the lowest byte, whereas qRgb takes red first, so 0x0000FF must appear
    // as pure red and not blue.
    EXPECT_EQ(image.pixel(swatch->width() / 2, swatch->height() / 2), qRgb(0xFF, 0, 0));
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0));

    struct SWidth {
        const char* combo;
        const char* choice;
        // A pointer to the member lets one loop check border and bevel in both the on and the off
        // look.
        int32_t CKeyOnOffData::*field;
        bool on;
        int expected;
    };
    // Named choices stand for fixed widths, "Thick" for 6 and "None" for 0, while a digit stands
    // for itself. The four rows cover both looks, so a width written to the wrong one is noticed.
    const SWidth widths[] = {{"616", "Thick", &CKeyOnOffData::m_nBorderWidth, false, 6},
                             {"627", "None", &CKeyOnOffData::m_nBorderWidth, true, 0},
                             {"620", "7", &CKeyOnOffData::m_nBevelWidth, false, 7},
                             {"628", "2", &CKeyOnOffData::m_nBevelWidth, true, 2}};
    for (const SWidth& w : widths) {
        auto* combo = Control<QComboBox>(&page, w.combo);
        combo->setCurrentIndex(combo->findText(QString::fromLatin1(w.choice)));
        emit combo->activated(combo->currentIndex());
        EXPECT_EQ((w.on ? key.m_onLook : key.m_offLook).*w.field, w.expected) << w.combo;
    }
}
